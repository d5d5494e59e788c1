/*
 * Drives the photo window, the camera dialog, the map window and the special-terms dialog through
 * their widgets and accessors. Each slot gets a new database in a fresh temporary data folder, a
 * fixed clock and recorded message boxes from init, and cleanup undoes them so no setting or path
 * reaches the next slot. The map slots point the "harita/adres" setting at a local FakeMapServer
 * and then wait on the window's own state, since replies arrive through the event loop. Helpers at
 * the end add subscribers, type into grid cells through their editors, and read back subscriber
 * 5's stored discount rows.
 */
#include "FakeMessages.h"
#include "TestMain.h"
#include "data/AppPaths.h"
#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "subscribers/CameraDialog.h"
#include "subscribers/MapWindow.h"
#include "subscribers/PhotoWindow.h"
#include "subscribers/SpecialTermsDialog.h"
#include "subscribers/StaticMap.h"
#include "subscribers/SubscriberPhoto.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace zozir;

namespace {

// A static-map service on 127.0.0.1: answers every GET with a picture, an error page, a text
// that is no picture, or nothing at all, and keeps the request targets it was sent.
class FakeMapServer
{
public:
    // The kind of reply every later request gets; a test sets it before the window asks for a map.
    enum class Answer { Map, NotFound, NotPicture, Silent };
    Answer answer = Answer::Map;
    // Request targets (path and query) in arrival order; tests compare its size before and after a
    // click to know a new fetch was made.
    QStringList requests;

    FakeMapServer()
    {
        // Listens on any free loopback port; serviceAddress reads the chosen port back.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // One newConnection signal can stand for several sockets, so the loop drains them all;
        // each socket is the context of its own readyRead connection.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(socket); });
        });
    }
    QString serviceAddress() const
    {
        // The port comes from listen, so each FakeMapServer has its own address.
        return QStringLiteral("http://127.0.0.1:%1/staticmap").arg(server.serverPort());
    }
    // Drawn again for each Map answer; its 800x600 size is the pixmap size the map test expects
    // the window to show.
    static QImage mapPicture()
    {
        // Enough of a street map to judge the window by.
        QImage map(800, 600, QImage::Format_RGB32);
        map.fill(QColor(0xF2, 0xEF, 0xE9));
        QPainter p(&map);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(520, 60, 200, 150), QColor(0xC8, 0xE6, 0xC0));
        p.fillRect(QRect(60, 380, 180, 160), QColor(0xAA, 0xD3, 0xDF));
        const auto road = [&p](QLineF line, int width) {
            p.setPen(QPen(QColor(0xC9, 0xC3, 0xB8), width + 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(line);
            p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(line);
        };
        // Sloping roads start every 170 px, at x = 100, 270, 440, 610 and 780.
        for (int x = 100; x < 800; x += 170)
            road(QLineF(x, 0, x + 60, 600), 8);
        for (int y = 80; y < 600; y += 140)
            road(QLineF(0, y, 800, y - 40), 8);
        // One wider road is drawn with the same helper, so its border is 19 px against a 16 px
        // inner line.
        road(QLineF(0, 520, 800, 150), 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x6F, 0xDB));
        // A marker at the middle: a filled circle, a triangle pointing down under it and a small
        // white dot on top.
        p.drawEllipse(QPointF(400, 288), 11, 11);
        QPolygonF pin;
        pin << QPointF(391, 294) << QPointF(409, 294) << QPointF(400, 312);
        p.drawPolygon(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(400, 288), 4, 4);
        return map;
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Keyed by socket, because a request can arrive split over several reads; bytes collect
        // here until the header ends.
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        // A GET has no body, so the blank line that ends the headers marks a whole request.
        if (!pending.contains("\r\n\r\n"))
            return;
        // The request line reads "GET <target> HTTP/1.1", so the second space-separated field is
        // the target; value(1) gives an empty string on a line with no space.
        requests << QString::fromLatin1(pending.split(' ').value(1));
        pending.clear();
        // The defaults are a 200 answer; NotPicture changes only the type and body, so the client
        // sees success but a body that is no image.
        QByteArray status = "200 OK", type = "image/png", body;
        switch (answer) {
        case Answer::Map: {
            QBuffer png(&body);
            png.open(QIODevice::WriteOnly);
            mapPicture().save(&png, "PNG");
            break;
        }
        case Answer::NotFound:
            status = "404 Not Found";
            type = "text/plain";
            body = "yok";
            break;
        case Answer::NotPicture:
            type = "text/html";
            body = "<html>bakım çalışması</html>";
            break;
        // Sends nothing and keeps the socket open, so the client has to give up on its own
        // timeout.
        case Answer::Silent:
            return;
        }
        // Content-Length and "Connection: close" tell the client where the body ends.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
};

// Saves a picture of the window only when ZOZIR_SCREENSHOTS names a folder; otherwise it does
// nothing.
void screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Lets pending layout and paint events run so the grab shows the finished window.
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class PhotoMapTermsWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves standard locations to test ones, and the organization name gives
        // QSettings its own store for these tests.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // A new folder per slot keeps one slot's photos and database out of the next; the old
        // folder goes when the pointer is replaced.
        dir = std::make_unique<QTemporaryDir>();
        AppPaths::setDataDir(dir->path());
        // A fixed clock makes anything date-dependent give the same result on every run.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(11, 0)));
        // The map rows depend on "harita/adres" being set only where they set it; the "servis yok"
        // row needs it absent.
        QSettings().clear();
        // From here on, message boxes go to messages: shown records "title|text" entries and
        // answers supplies the replies.
        Messages::install(&messages);
        messages.shown.clear();
        messages.answers.clear();
        dm = std::make_unique<Database>();
        QVERIFY(dm->open(dir->filePath(QStringLiteral("zurudu.db"))));
    }
    void cleanup()
    {
        // The database is closed before the data folder setting is reset.
        dm.reset();
        Messages::install(nullptr);
        QSettings().clear();
        Clock::reset();
        AppPaths::reset();
    }

    void photoAddedDeletedAndTakenFromTheCamera()
    {
        addSubscriber(5);
        addSubscriber(6);
        dm->currentSubscriber().select(5);
        PhotoWindow window(*dm);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Fotograf"));
        QVERIFY(window.showingPlaceholder());
        QVERIFY(!window.deleteButton()->isEnabled());

        // A 600x400 file is stored as 150x100: a quarter of the size, keeping the 3:2 shape.
        QImage large(600, 400, QImage::Format_RGB32);
        large.fill(QColor(0x8A, 0x6E, 0x5A));
        const QString file = dir->filePath(QStringLiteral("vesikalik.jpg"));
        QVERIFY(large.save(file));
        int asked = 0;
        // Replaces the file dialog; asked counts how often the window asks for a file.
        window.choosePicture = [&](QWidget *) {
            ++asked;
            return file;
        };
        QTest::mouseClick(window.addButton(), Qt::LeftButton);
        QVERIFY(!window.showingPlaceholder());
        QCOMPARE(window.picture()->pixmap().size(), QSize(150, 100));
        QCOMPARE(SubscriberPhoto::load(5).size(), QSize(150, 100));
        screenshot(window, QStringLiteral("fotograf"));

        // The record's list shows another subscriber's photo here, and back.
        window.showPhotoOf(6);
        QVERIFY(window.showingPlaceholder());
        window.showPhotoOf(5);
        QVERIFY(!window.showingPlaceholder());

        // The confirmation is answered No, so the photo must remain; the next click answers Yes.
        messages.answers = {false};
        QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Dikkat|Seçili Resim Silinecektir")});
        QVERIFY(SubscriberPhoto::exists(5));
        messages.answers = {true};
        QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
        QVERIFY(!SubscriberPhoto::exists(5));
        QVERIFY(window.showingPlaceholder());
        // Closing and reopening must not bring the deleted photo back.
        window.close();
        window.show();
        QVERIFY(window.showingPlaceholder());
        QCOMPARE(window.picture()->pixmap().toImage(), PhotoWindow::placeholder());
        screenshot(window, QStringLiteral("fotograf_yok"));

        // The webcam's still becomes the photo; closing the camera without one changes nothing.
        window.captureStill = [](QWidget *) {
            QImage still(640, 480, QImage::Format_RGB32);
            still.fill(Qt::darkCyan);
            return still;
        };
        QTest::mouseClick(window.cameraButton(), Qt::LeftButton);
        // A 640x480 still scales to 150 x 112.5, shown here as 112.
        QCOMPARE(SubscriberPhoto::load(5).size(), QSize(150, 112));
        QVERIFY(!window.showingPlaceholder());
        // A null image stands for a camera closed without a still; the stored photo remains.
        window.captureStill = [](QWidget *) { return QImage(); };
        QTest::mouseClick(window.cameraButton(), Qt::LeftButton);
        QVERIFY(SubscriberPhoto::exists(5));

        // Following the current subscriber; without one nothing can be added.
        dm->currentSubscriber().select(6);
        QCOMPARE(window.aboneNo(), 6);
        QVERIFY(window.showingPlaceholder());
        // With no current subscriber the add button is disabled, and calling addPhoto directly
        // does not ask for a file, so asked stays 1.
        dm->currentSubscriber().select(-1);
        QVERIFY(!window.addButton()->isEnabled());
        window.addPhoto();
        QCOMPARE(asked, 1);
    }

    void cameraWindowWithoutACamera()
    {
        CameraDialog camera;
        // Without a camera the dialog's capture is expected to do nothing; with one the checks
        // below do not hold.
        if (camera.hasCamera())
            QSKIP("a camera is attached to this machine");
        camera.show();
        QCOMPARE(camera.status()->text(), QStringLiteral("Kamera bulunamadı."));
        QVERIFY(!camera.captureButton()->isEnabled());
        // Capturing and then rejecting leaves no image behind.
        camera.capture();
        camera.reject();
        QVERIFY(camera.captured().isNull());
    }

    void mapShownAndZoomed()
    {
        // The server is built before the window so the address setting can point at it.
        FakeMapServer server;
        QSettings().setValue(QStringLiteral("harita/adres"), server.serviceAddress());
        // The dealer's district and city from the admin table end the address.
        Sql::exec(dm->db(), QStringLiteral("UPDATE admin SET bayi_il = ?, bayi_ilce = ?"),
                  {QStringLiteral("İstanbul"), QStringLiteral("Kadıköy")});
        addSubscriber(3, QStringLiteral("Göztepe"), QStringLiteral("Şükrü Çınar"));

        MapWindow window(*dm);
        // The record window reaches it by name, through the meta-object.
        QVERIFY(QMetaObject::invokeMethod(&window, "setSubscriber", Q_ARG(int, 3)));
        QVERIFY(server.requests.isEmpty()); // the address is looked up when the window shows
        window.show();
        // Polls with the event loop running until the map arrives or qWaitFor's timeout passes.
        QVERIFY(QTest::qWaitFor([&] { return window.showingMap(); }));
        // The address joins mahalle + "MAH", sokak + "SOK", district and city, with a trailing
        // space.
        const QString address = QStringLiteral("Göztepe MAH Şükrü Çınar SOK Kadıköy İstanbul ");
        QCOMPARE(window.addressBox()->text(), address);
        QCOMPARE(window.addressLabel()->text(), QStringLiteral("Adres : ") + address);
        QCOMPARE(window.mapView()->pixmap().size(), QSize(800, 600));
        // The request is percent-decoded before comparison; the expected center is the address in
        // upper case, without Turkish letters, with + for each space, at zoom 16 and size 800x600.
        QCOMPARE(QUrl::fromPercentEncoding(server.requests.value(0).toLatin1()),
                 QStringLiteral("/staticmap?maptype=roadmap&markers=size:mid|color:blue|center="
                                "GOZTEPE+MAH+SUKRU+CINAR+SOK+KADIKOY+ISTANBUL+&zoom=16"
                                "&size=800x600&sensor=false&f=q&source=s_q&hl=tr"));
        screenshot(window, QStringLiteral("harita"));

        // Each step pairs a button with the zoom the box must show after it: from 16, in gives 17,
        // then out gives 16 and 15.
        struct Step
        {
            QPushButton *button;
            const char *zoom;
        };
        for (const Step &step :
             {Step{window.zoomInButton(), "17"}, Step{window.zoomOutButton(), "16"},
              Step{window.zoomOutButton(), "15"}}) {
            // Taken before the click, so the wait sees a new request and not the one before.
            const qsizetype before = server.requests.size();
            QTest::mouseClick(step.button, Qt::LeftButton);
            QVERIFY(QTest::qWaitFor(
                [&] { return server.requests.size() > before && window.showingMap(); }));
            QCOMPARE(window.zoomBox()->text(), QString::fromLatin1(step.zoom));
            // On failure the last request target is printed.
            QVERIFY2(server.requests.last().contains(QStringLiteral("&zoom=%1&").arg(step.zoom)),
                     qPrintable(server.requests.last()));
        }

        // An edited address is searched with Enter.
        window.addressBox()->setText(QStringLiteral("Bağdat Cad 12/3"));
        QTest::keyClick(window.addressBox(), Qt::Key_Return);
        // Five requests: the first showing, three zoom steps and this search.
        QVERIFY(
            QTest::qWaitFor([&] { return server.requests.size() == 5 && window.showingMap(); }));
        QCOMPARE(window.addressLabel()->text(), QStringLiteral("Adres : Bağdat Cad 12/3"));
        // The zoom stays at 15 from the last step.
        QVERIFY(QUrl::fromPercentEncoding(server.requests.last().toLatin1())
                    .contains(QStringLiteral("center=BAGDAT+CAD+12/3&zoom=15&")));

        // A zoom that is no whole number stops every search with a message.
        window.zoomBox()->setText(QStringLiteral("on"));
        for (QPushButton *b :
             {window.zoomInButton(), window.zoomOutButton(), window.searchButton()})
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(messages.shown,
                 QStringList(3, QStringLiteral("Dikkat|'on' geçerli bir tam sayı değil.")));
        QCOMPARE(window.zoomBox()->text(), QStringLiteral("on"));
        // The refused searches must leave the map idle and still showing the last picture.
        QVERIFY(!window.map().busy());
        QVERIFY(window.showingMap());
    }

    // Each row gives the server's answer, where the address setting points ("fake" at the server,
    // "dead" at a closed port, empty leaves it unset) and the text the map view must show.
    void mapFailureIsToldInTheWindow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("text");
        // Used by the rows where the server's answer is never reached.
        const int map = int(FakeMapServer::Answer::Map);
        QTest::newRow("kapalı port")
            << map << QStringLiteral("dead")
            << QStringLiteral("Harita alınamadı: harita sunucusu bağlantıyı kabul etmedi.");
        QTest::newRow("HTTP 404")
            << int(FakeMapServer::Answer::NotFound) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: harita sunucusu hata verdi (HTTP 404).");
        QTest::newRow("resim değil")
            << int(FakeMapServer::Answer::NotPicture) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: sunucunun yanıtı bir resim değil.");
        QTest::newRow("yanıt yok")
            << int(FakeMapServer::Answer::Silent) << QStringLiteral("fake")
            << QStringLiteral("Harita alınamadı: harita sunucusu zamanında yanıt vermedi.");
        QTest::newRow("servis yok")
            << map << QString() << QStringLiteral("Harita servisi ayarlanmamış.");
    }
    void mapFailureIsToldInTheWindow()
    {
        QFETCH(int, answer);
        QFETCH(QString, service);
        QFETCH(QString, text);
        FakeMapServer server;
        server.answer = FakeMapServer::Answer(answer);
        if (service == QLatin1String("fake")) {
            QSettings().setValue(QStringLiteral("harita/adres"), server.serviceAddress());
        } else if (service == QLatin1String("dead")) {
            // Listening and closing yields a loopback port that nothing listens on, so a
            // connection to it is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            QSettings().setValue(QStringLiteral("harita/adres"),
                                 QStringLiteral("http://127.0.0.1:%1/staticmap").arg(port));
        }
        // Only a neighbourhood is given; the failure text does not depend on the address.
        addSubscriber(3, QStringLiteral("Göztepe"), QString());
        MapWindow window(*dm);
        // A short timeout lets the Silent row fail before the signal spy's wait ends.
        window.map().setTimeout(300);
        // The window emits mapUpdated on failure too, so one wait covers every row.
        QSignalSpy updated(&window, &MapWindow::mapUpdated);
        window.setSubscriber(3);
        window.show();
        QVERIFY(updated.wait());
        QCOMPARE(window.mapView()->text(), text);
        QVERIFY(!window.showingMap());
        // Failures are written in the map view; no message box appears.
        QVERIFY(messages.shown.isEmpty());
        if (service == QLatin1String("dead"))
            screenshot(window, QStringLiteral("harita_hata"));
    }

    void specialTermsAddedTypedDeletedSavedAndDropped()
    {
        // Three products fill the product box in the dialog.
        Sql::exec(dm->db(), QStringLiteral("INSERT INTO urunler (urun_adi) VALUES ('12 Kg Tüp'), "
                                           "('Damacana 19 L'), ('2 Kg Tüp')"));
        addSubscriber(5);
        addSubscriber(6);
        // Subscriber 6's row must survive every change to subscriber 5; the last check counts it.
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO urun_iskonto (abone_no, urun_adi, net_fiyat) "
                                 "VALUES (6, '12 Kg Tüp', 99)"));
        dm->currentSubscriber().select(5);
        SpecialTermsDialog window(*dm);
        window.show();
        // The window must be active for key clicks to reach the cell editors.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Özelleştir"));
        QTableWidget *grid = window.grid();
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(headers(grid), (QStringList{"Ürün Adı", "Fiyat", "İskonto"}));
        QCOMPARE(window.product()->count(), 3);

        // Nothing chosen: a row without a product; then a chosen one.
        QCOMPARE(window.product()->currentIndex(), -1);
        QTest::mouseClick(window.addButton(), Qt::LeftButton);
        window.product()->setCurrentIndex(1);
        QTest::mouseClick(window.addButton(), Qt::LeftButton);
        QCOMPARE(column(grid, 0), (QStringList{"", "Damacana 19 L"}));
        QCOMPARE(stored(QStringLiteral("urun_adi")), (QStringList{"", "Damacana 19 L"}));

        // A price typed with the comma is stored when the cursor leaves the row.
        type(grid, 1, SpecialTermsDialog::PriceColumn, QStringLiteral("1.045,5"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("1.045,50"));
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", ""}));
        grid->setCurrentCell(0, 0);
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", "1045.5"}));

        // A price that is no amount is refused and the cell keeps what it had.
        type(grid, 1, SpecialTermsDialog::PriceColumn, QStringLiteral("on iki"));
        QCOMPARE(messages.shown, QStringList{QStringLiteral(
                                     "Uyarı|Fiyat olarak bir tutar yazınız (örneğin 12,50).")});
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("1.045,50"));
        grid->setCurrentCell(0, 0);
        QCOMPARE(stored(QStringLiteral("net_fiyat")), (QStringList{"", "1045.5"}));
        messages.shown.clear();

        // "Kapat" drops the row being typed.
        type(grid, 1, SpecialTermsDialog::DiscountColumn, QStringLiteral("%10"));
        QTest::mouseClick(window.closeButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(stored(QStringLiteral("fiyat")), (QStringList{"", ""}));

        // "Kaydet" stores it, even with the editor still open, and closes.
        window.show();
        // On reopening, the discount typed before Kapat is gone from the grid too.
        QCOMPARE(column(grid, 2), (QStringList{"", ""}));
        // typeInto leaves the editor open with no Enter; Kaydet must commit it anyway.
        QVERIFY(typeInto(grid, 1, SpecialTermsDialog::DiscountColumn, QStringLiteral("%10")));
        screenshot(window, QStringLiteral("ozellestir"));
        QTest::mouseClick(window.saveButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(stored(QStringLiteral("fiyat")), (QStringList{"", "%10"}));

        // "Sil": No deletes nothing; Yes deletes the current row only.
        window.show();
        // Row 0, the one without a product, is made current so only it can be deleted.
        grid->setCurrentCell(0, 0);
        messages.answers = {false};
        QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
        QCOMPARE(messages.shown,
                 QStringList{QStringLiteral("Dikkat|Ürünü silmek  istediğinize  emin misiniz ?")});
        QCOMPARE(grid->rowCount(), 2);
        messages.answers = {true};
        QTest::mouseClick(window.deleteButton(), Qt::LeftButton);
        QCOMPARE(column(grid, 0), QStringList{"Damacana 19 L"});
        QCOMPARE(stored(QStringLiteral("urun_adi")), QStringList{"Damacana 19 L"});
        // Deleting subscriber 5's row leaves subscriber 6's row in place.
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT COUNT(*) FROM urun_iskonto WHERE abone_no = 6"))
                     .toInt(),
                 1);
    }

private:
    // Name, group and active flag are fixed; neighbourhood and street default to empty.
    void addSubscriber(int no, const QString &mahalle = {}, const QString &sokak = {})
    {
        Sql::exec(dm->db(),
                  QStringLiteral("INSERT INTO abone (abone_no, adi, grup, aktif, mahalle, sokak) "
                                 "VALUES (?, 'Ayşe', 'Ev', '1', ?, ?)"),
                  {no, mahalle, sokak});
    }
    // Types into a cell through its editor and ends the edit with Enter, as the dealer would.
    // Opens the cell's editor and types into it, as the dealer would.
    static QWidget *typeInto(QTableWidget *grid, int row, int column, const QString &text)
    {
        // Making the cell current first means that moving off the row later is what stores it.
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        QLineEdit *editor = nullptr;
        for (QLineEdit *open : grid->viewport()->findChildren<QLineEdit *>()) // closed ones linger
            if (open->isVisible())
                editor = open;
        // Null when no editor opened, for example on a cell that cannot be edited.
        if (!editor)
            return nullptr;
        // Selecting everything first makes the typed text replace the cell's old text.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }
    // ... and ends the edit with Enter.
    static void type(QTableWidget *grid, int row, int column, const QString &text)
    {
        QWidget *editor = typeInto(grid, row, column, text);
        // Fails the calling slot when no editor could be opened.
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over queued
    }
    static QStringList headers(QTableWidget *grid)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->horizontalHeaderItem(c)->text();
        return out;
    }
    // Reads the item text of each row, so every cell in the column must have an item.
    static QStringList column(QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    }
    // A column of subscriber 5's rows as stored, NULL as empty.
    QStringList stored(const QString &name)
    {
        // The column name is placed into the SQL text; only fixed column names are passed in.
        QSqlQuery q = Sql::exec(
            dm->db(),
            QStringLiteral("SELECT %1 FROM urun_iskonto WHERE abone_no = 5 ORDER BY rowid")
                .arg(name));
        QStringList out;
        // NULL turns into an empty string through toString.
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Database> dm;
    test::FakeMessages messages;
};

// The .moc include after it is needed because the Q_OBJECT class is declared in this .cpp file.
ZOZIR_TEST_MAIN(PhotoMapTermsWindowsTest)
#include "PhotoMapTermsWindowsTest.moc"
