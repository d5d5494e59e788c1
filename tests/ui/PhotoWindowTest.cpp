/*
 * Tests the photo window and the camera dialog, finding buttons and the picture label by object
 * name through test::child instead of accessors. test::BlankWorld supplies the database, data
 * folder and recorded message boxes; init opens it for each slot after clearing settings, and
 * cleanup closes it. The photo slot adds, switches, deletes and recaptures a photo through hooks
 * that stand in for the file dialog and the webcam.
 */
#include "subscribers/PhotoWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "subscribers/CameraDialog.h"
#include "subscribers/SubscriberPhoto.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace zozir;
using test::child;
using test::screenshot;

// The photo window and the camera dialog it opens.
class PhotoWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode keeps standard locations away from real ones, and the organization name gives
        // QSettings a separate store.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QSettings().clear();
        // The world must open before each slot; dm and messages below are references into it.
        QVERIFY(world.open());
    }
    void cleanup()
    {
        // The world is closed before settings are cleared, the reverse of init.
        world.close();
        QSettings().clear();
    }

    void photoAddedDeletedAndTakenFromTheCamera()
    {
        test::addSubscriberAt(*dm, 5);
        test::addSubscriberAt(*dm, 6);
        dm->currentSubscriber().select(5);
        PhotoWindow window(*dm);
        // Widgets are looked up by object name, so renaming "add", "delete", "camera" or "Image1"
        // breaks this test.
        auto *addButton = child<QPushButton>(window, "add");
        auto *deleteButton = child<QPushButton>(window, "delete");
        auto *cameraButton = child<QPushButton>(window, "camera");
        auto *picture = child<QLabel>(window, "Image1");
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Fotograf"));
        QVERIFY(window.showingPlaceholder());
        QVERIFY(!deleteButton->isEnabled());

        // A 600x400 file is stored at a quarter size, 150x100.
        QImage large(600, 400, QImage::Format_RGB32);
        large.fill(QColor(0x8A, 0x6E, 0x5A));
        const QString file = world.dir->filePath(QStringLiteral("vesikalik.jpg"));
        QVERIFY(large.save(file));
        int asked = 0;
        window.choosePicture = [&](QWidget *) {
            ++asked;
            return file;
        };
        QTest::mouseClick(addButton, Qt::LeftButton);
        QVERIFY(!window.showingPlaceholder());
        QCOMPARE(picture->pixmap().size(), QSize(150, 100));
        QCOMPARE(SubscriberPhoto::load(5).size(), QSize(150, 100));
        screenshot(window, QStringLiteral("fotograf"));

        // The record's list shows another subscriber's photo here, and back.
        window.showPhotoOf(6);
        QVERIFY(window.showingPlaceholder());
        window.showPhotoOf(5);
        QVERIFY(!window.showingPlaceholder());

        // The first confirmation is answered No and the photo stays; the second answers Yes.
        messages.answers = {false};
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Dikkat|Seçili Resim Silinecektir")});
        QVERIFY(SubscriberPhoto::exists(5));
        messages.answers = {true};
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QVERIFY(!SubscriberPhoto::exists(5));
        QVERIFY(window.showingPlaceholder());
        window.close();
        window.show();
        QVERIFY(window.showingPlaceholder());
        QCOMPARE(picture->pixmap().toImage(), PhotoWindow::placeholder());
        screenshot(window, QStringLiteral("fotograf_yok"));

        // The webcam's still becomes the photo; closing the camera without one changes nothing.
        window.captureStill = [](QWidget *) {
            QImage still(640, 480, QImage::Format_RGB32);
            still.fill(Qt::darkCyan);
            return still;
        };
        QTest::mouseClick(cameraButton, Qt::LeftButton);
        // A 640x480 still scales to 150 x 112.5, shown as 112.
        QCOMPARE(SubscriberPhoto::load(5).size(), QSize(150, 112));
        QVERIFY(!window.showingPlaceholder());
        window.captureStill = [](QWidget *) { return QImage(); };
        QTest::mouseClick(cameraButton, Qt::LeftButton);
        QVERIFY(SubscriberPhoto::exists(5));

        // Following the current subscriber; without one nothing can be added.
        dm->currentSubscriber().select(6);
        QCOMPARE(window.aboneNo(), 6);
        QVERIFY(window.showingPlaceholder());
        // With no current subscriber, adding is disabled and a direct addPhoto never asks for a
        // file, so asked stays 1.
        dm->currentSubscriber().select(-1);
        QVERIFY(!addButton->isEnabled());
        window.addPhoto();
        QCOMPARE(asked, 1);
    }

    void cameraWindowWithoutACamera()
    {
        CameraDialog camera;
        if (camera.hasCamera())
            QSKIP("a camera is attached to this machine");
        camera.show();
        // The status label and capture button are also found by name.
        QCOMPARE(child<QLabel>(camera, "status")->text(), QStringLiteral("Kamera bulunamadı."));
        QVERIFY(!child<QPushButton>(camera, "capture")->isEnabled());
        camera.capture();
        camera.reject();
        QVERIFY(camera.captured().isNull());
    }

private:
    test::BlankWorld world;
    // Members are built in declaration order, so world exists before these references bind to its
    // members.
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(PhotoWindowTest)
#include "PhotoWindowTest.moc"
