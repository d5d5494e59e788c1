/*
 * Checks DepositDialog, a per-subscriber list of deposited items in which each row gives out or
 * takes back a count of one material and moves that material's stock in urunler. Rows are added
 * through "emanetVer" and "emanetAl", or by calling give() and takeBack(). Before a row is written
 * the count is checked first, then the state. Rows are listed newest first in the "hareketler"
 * table. The "ozet" label and the draft's emanet value both hold the net count per material.
 * Deleting one row reverses its stock; deleting all rows leaves stock alone.
 */
#include "sales/DepositDialog.h"
#include "DemoWorld.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;
using test::click;

class DepositDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        QVERIFY(world.open(10));
        test::prepareAyseKaya(*dm);
        dm->currentSubscriber().select(3);
    }
    void cleanup() { world.close(); }

    void depositsAreAddedColouredAndRemoved()
    {
        DepositDialog w(*dm, *session);
        w.setSubscriber(3);
        test::showActive(&w);
        QCOMPARE(label(w, "aboneNo"), QStringLiteral("3"));
        QCOMPARE(label(w, "adi"), QStringLiteral("AYŞE"));
        auto *material = w.findChild<QComboBox *>(QStringLiteral("malzeme"));
        auto *count = w.findChild<QLineEdit *>(QStringLiteral("adet"));
        auto *status = w.findChild<QComboBox *>(QStringLiteral("durum"));
        // No state is chosen at first, so the combo shows only its placeholder.
        QCOMPARE(status->currentIndex(), -1);
        QCOMPARE(status->placeholderText(), QStringLiteral("Seçiniz.."));
        // Stock of the material used below, the baseline for every later stock check.
        const double before = stock();

        // The two refusals, in their order; nothing is written.
        material->setCurrentText(QStringLiteral("19 Lt Boş Damacana"));
        // With no count, "ekle" refuses and moves focus to the count box; with a count but no
        // state, it refuses with the second message.
        click(w, "ekle");
        QCOMPARE(messages.shown.last(), QStringLiteral("Dikkat|Adet alanını doldurunuz."));
        QCOMPARE(QApplication::focusWidget(), count);
        QTest::keyClicks(count, QStringLiteral("3a"));
        QCOMPARE(count->text(), QStringLiteral("3")); // digits only
        click(w, "ekle");
        QCOMPARE(messages.shown.last(), QStringLiteral("Dikkat|Durumu giriniz."));
        QCOMPARE(rowCount(w), 0);

        // Enter moves on from the count to the state.
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), status);

        // Gives the 3 typed earlier, then takes back 1: stock drops by 3 and rises by 1, netting
        // before - 2, and the summary nets to 2.
        click(w, "emanetVer");
        count->setText(QStringLiteral("1"));
        click(w, "emanetAl");
        QCOMPARE(rowCount(w), 2);
        QCOMPARE(stock(), before - 2);
        // The summary reads "material : net / ", the same in the label and in the draft.
        QCOMPARE(label(w, "ozet"), QStringLiteral("19 Lt Boş Damacana : 2 / "));
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("emanet")).toString(),
                 QStringLiteral("19 Lt Boş Damacana : 2 / "));
        // Newest first: the return in money green with black text, the given ones red/white.
        auto *model = qobject_cast<QStandardItemModel *>(list(w)->model());
        QCOMPARE(model->item(0, 3)->text(), QStringLiteral("1"));
        QCOMPARE(model->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
        QCOMPARE(model->item(0, 0)->foreground().color(), QColor(Qt::black));
        QCOMPARE(model->item(1, 2)->background().color(), QColor(Qt::red));
        QCOMPARE(model->item(1, 2)->foreground().color(), QColor(Qt::white));

        // "Satır Sil": No keeps the row, Yes removes it and undoes its stock.
        list(w)->selectRow(1);
        // Row 1 is the give of 3; with No queued, the question is shown and the row stays.
        messages.answers = {false};
        click(w, "satirSil");
        QCOMPARE(messages.shown.last(),
                 QStringLiteral("Dikkat|Satırı silmek istediğinize  emin misiniz ?"));
        QCOMPARE(rowCount(w), 2);
        messages.answers = {true};
        // With Yes, deleting the give of 3 reverses its stock, so before - 2 + 3 = before + 1, and
        // only the return remains, netting -1.
        click(w, "satirSil");
        QCOMPARE(rowCount(w), 1);
        QCOMPARE(stock(), before + 1);
        QCOMPARE(label(w, "ozet"), QStringLiteral("19 Lt Boş Damacana : -1 / "));

        // "Tüm Emanetlerini Sil" after its notice and question; stock stays.
        messages.shown.clear();
        // A single Yes is queued although two messages appear: a notice, then the question that
        // uses the answer.
        messages.answers = {true};
        click(w, "tumunuSil");
        QCOMPARE(
            messages.shown,
            QStringList({QStringLiteral("Dikkat|Bu müşteriye ait emanetlerin tümünü silmek "
                                        "için Evet, İşlemi iptal etmek için Hayır tıklayınız."),
                         QStringLiteral("Dikkat|Emanetler silinecektir.\rSilmek  "
                                        "istediğinize  emin misiniz ?")}));
        QCOMPARE(rowCount(w), 0);
        QCOMPARE(stock(), before + 1);
        // The draft's emanet becomes empty once no rows remain.
        QCOMPARE(dm->currentSubscriber().value(QStringLiteral("emanet")).toString(), QString());
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("ZOZIR_SCREENSHOTS"))
            QSKIP("ZOZIR_SCREENSHOTS not set");
        const QString folder = qEnvironmentVariable("ZOZIR_SCREENSHOTS");
        Sql::exec(dm->db(),
                  QStringLiteral("UPDATE abone SET mahalle = 'İNÖNÜ', cadde = 'ATATÜRK', "
                                 "no1 = '12', kat = '3', abonelik = '7' WHERE abone_no = 3"));
        DepositDialog e(*dm, *session);
        e.setSubscriber(3);
        test::showActive(&e);
        e.findChild<QComboBox *>(QStringLiteral("malzeme"))
            ->setCurrentText(QStringLiteral("19 Lt Boş Damacana"));
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("3"));
        // Calls give() and takeBack() directly, without choosing a state, to fill the list with
        // rows of two materials.
        e.give();
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("1"));
        e.takeBack();
        e.findChild<QComboBox *>(QStringLiteral("malzeme"))
            ->setCurrentText(QStringLiteral("12 Kg Boş Tüp"));
        e.findChild<QLineEdit *>(QStringLiteral("adet"))->setText(QStringLiteral("2"));
        e.give();
        QVERIFY(e.grab().save(folder + QStringLiteral("/emanet.png")));
    }

private:
    double stock()
    {
        // Current stock of the material the test uses, read directly from urunler.
        return Sql::scalar(dm->db(), QStringLiteral("SELECT stok_durumu FROM urunler WHERE "
                                                    "urun_adi = '19 Lt Boş Damacana'"))
            .toDouble();
    }
    static QString label(QWidget &w, const char *name)
    {
        auto *l = w.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // The dialog's list of rows, found by object name.
    static QTableView *list(QWidget &w) { return child<QTableView>(w, "hareketler"); }
    static int rowCount(QWidget &w) { return list(w)->model()->rowCount(); }

    test::DemoWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    std::unique_ptr<Session> &session = world.session;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(DepositDialogTest)
#include "DepositDialogTest.moc"
