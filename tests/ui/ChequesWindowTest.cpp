/*
 * Drives the cheque and bond window through its widgets against a fresh test database seeded with
 * four records, A, B, D and F, and checks what it lists, counts, stores and passes to the report
 * program. Each test gets its own world, session and reportProgram from init and loses them in
 * cleanup, so no record or setting crosses from one test to the next. Helpers read results back
 * with plain SQL. inDialog works the modal entry dialog from a polling timer while the window's
 * button click is still in progress.
 */
#include "cash/ChequesWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "cash/ChequeEntryDialog.h"
#include "data/Database.h"
#include "data/SortToggle.h"
#include "data/Sql.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace zozir;
using test::child;

class ChequesWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths to separate test folders, and the organisation name gives
        // the default QSettings() used in init and cleanup a fixed scope to clear.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZozirUiTest"));
    }
    void init()
    {
        // Saved settings and the sort toggle are wiped before the world opens, so state left by an
        // earlier test cannot change what this one lists or how a title click orders it.
        QSettings().clear();
        SortToggle::reset();
        QVERIFY(world.open());
        session = std::make_unique<Session>(*world.dm);
        // Dates are day.month.year text. By transaction date the newest-first order is F (in the
        // later year), then B, D and A. F falls due in December and the other three in July, and
        // the filter and sort checks below rely on both facts.
        exec(QStringLiteral(
            "INSERT INTO cek_senet (evrak_no, islem_tarihi, vade_tarihi, cinsi, turu, durum, "
            "tutar, banka_adi, kesideci, cirolu) VALUES "
            "('A', '05.06.2025', '10.07.2025', 'Çek', 'Alınan (Alacak)', 'Portföyde', 1000, "
            "'ZİRAAT', 'AYŞE KAYA', 'False'), "
            "('B', '20.06.2025', '31.07.2025', 'Senet', 'Alınan (Alacak)', 'Tahsil Edildi', 900, "
            "'', 'MEHMET ÖZ', 'False'), "
            "('D', '15.06.2025', '15.07.2025', 'Çek', 'Verilen (Borç)', 'Ödendi', 2500, "
            "'VAKIFBANK', 'ÖZKARDEŞLER', 'False'), "
            "('F', '02.01.2026', '20.12.2025', 'Çek', 'Alınan (Alacak)', 'Karşılıksız', 50, "
            "'İŞ BANKASI', 'HASAN ÇELİK', 'False')"));
        // The stand-in report program: it notes the report names it is started with.
        QVERIFY(reportProgram.install());
    }
    void cleanup()
    {
        // The session is dropped before the world closes, because it was built over the world's
        // database manager.
        session.reset();
        world.close();
        reportProgram.remove();
        QSettings().clear();
    }

    // The filter bar, the status panel, the order by a title and the print: each search lists
    // what it selects and counts it.
    void filtersListAndPrint()
    {
        ChequesWindow w(*world.dm, *session);
        test::showActive(&w);
        auto *list = child<QTableView>(w, "liste");
        auto *count = child<QLabel>(w, "kayitSayisi");
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A")); // newest transaction first
        QCOMPARE(count->text(), QStringLiteral(" Kayıt Sayısı: 4"));
        QCOMPARE(list->model()->headerData(5, Qt::Horizontal).toString(),
                 QStringLiteral("Vade Tar."));
        // Column 6 holds the amount with a comma decimal and two places, so F's stored 50 reads
        // "50,00".
        QCOMPARE(list->model()->index(0, 6).data().toString(), QStringLiteral("50,00"));

        // The pickers stand at today and wait for their tick.
        auto *byVade = child<QCheckBox>(w, "vadeTarihineGore");
        auto *vadeFrom = child<QDateEdit>(w, "vadeBasla");
        auto *vadeTo = child<QDateEdit>(w, "vadeBitis");
        QCOMPARE(vadeFrom->date(), QDate(2026, 12, 15));
        QCOMPARE(child<QDateEdit>(w, "islemBitis")->date(), QDate(2026, 12, 15));
        QVERIFY(!vadeFrom->isEnabled());
        byVade->setChecked(true);
        QVERIFY(vadeFrom->isEnabled() && vadeTo->isEnabled());

        // Receivables due in July, newest transaction first.
        vadeFrom->setDate(QDate(2025, 7, 1));
        vadeTo->setDate(QDate(2025, 7, 31));
        child<QComboBox>(w, "turuSuz")->setCurrentText(QStringLiteral("Alınan (Alacak)"));
        test::click(w, "ara");
        // D is a given cheque and F falls due in December, so only B and A pass both filters.
        QCOMPARE(listed(w), QStringLiteral("B,A"));
        QCOMPARE(count->text(), QStringLiteral(" Kayıt Sayısı: 2"));

        // Both ranges apply.
        child<QComboBox>(w, "turuSuz")->setCurrentIndex(0);
        // The July due range is still ticked, so the transaction range of the second half of June
        // narrows it further: B and D pass, while A's transaction is before the range and F's is
        // after it.
        child<QCheckBox>(w, "islemTarihineGore")->setChecked(true);
        child<QDateEdit>(w, "islemBasla")->setDate(QDate(2025, 6, 10));
        child<QDateEdit>(w, "islemBitis")->setDate(QDate(2025, 6, 30));
        test::click(w, "ara");
        QCOMPARE(listed(w), QStringLiteral("B,D"));

        // "&Temizle" lists everything and unticks the ranges.
        test::click(w, "temizle");
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A"));
        QVERIFY(!byVade->isChecked() && !vadeFrom->isEnabled());
        QCOMPARE(child<QComboBox>(w, "turuSuz")->currentText(), QStringLiteral("Tümü"));

        // A typed beginning of the state, Enter searches.
        auto *status = child<QComboBox>(w, "durumuSuz");
        // "port" matches "Portföyde" by its beginning, and A is the only record in that state.
        QTest::keyClicks(status, QStringLiteral("port"));
        QTest::keyClick(status, Qt::Key_Return);
        QCOMPARE(listed(w), QStringLiteral("A"));

        // Two states chosen in the panel: "Özel Seçim" lists either.
        auto *panel = child<QFrame>(w, "durumPaneli");
        QVERIFY(!panel->isVisible());
        test::click(w, "durumSec");
        QVERIFY(panel->isVisible());
        auto *pick = child<QComboBox>(w, "durumListesi");
        QCOMPARE(pick->itemText(0), QStringLiteral("Bankaya Verildi"));
        pick->setCurrentText(QStringLiteral("Ödendi"));
        test::click(w, "durumEkle");
        pick->setCurrentText(QStringLiteral("Karşılıksız"));
        test::click(w, "durumEkle");
        test::click(w, "durumEkle"); // once only
        auto *chosen = child<QListWidget>(w, "secilenDurumlar");
        QCOMPARE(chosen->count(), 2);
        test::click(w, "durumKapat");
        QVERIFY(!panel->isVisible());
        // With states chosen in the panel, the box shows "Özel Seçim" instead of a single state,
        // and the search lists D ("Ödendi") and F ("Karşılıksız").
        QCOMPARE(status->currentText(), QStringLiteral("Özel Seçim"));
        test::click(w, "ara");
        QCOMPARE(listed(w), QStringLiteral("F,D"));
        // Every state; an emptied panel empties the box.
        test::click(w, "durumSec");
        test::click(w, "tumunuEkle");
        // tumunuEkle puts all seven states in the chosen list; deleting the current first row
        // leaves "Ciro Edildi" at the top.
        QCOMPARE(chosen->count(), 7);
        chosen->setCurrentRow(0);
        test::click(w, "durumSil");
        QCOMPARE(chosen->item(0)->text(), QStringLiteral("Ciro Edildi"));
        test::click(w, "durumTemizle");
        test::click(w, "durumKapat");
        // Closing an emptied panel leaves the status box blank rather than "Özel Seçim", and a
        // blank status filters nothing, so all four rows come back.
        QCOMPARE(status->currentText(), QString());
        test::click(w, "ara");
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A"));

        // The due dates' title orders by the day, over the turn of the year.
        const int vadeColumn = 5;
        // Column 5 is the due date whose header was checked at the start; the click lands 4 pixels
        // inside the section's left edge, in header viewport coordinates.
        QTest::mouseClick(
            list->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(list->horizontalHeader()->sectionViewportPosition(vadeColumn) + 4, 4));
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A")); // 20.12.2025, 31.07, 15.07, 10.07
        // A second click on the same title reverses the order, putting the earliest due first.
        QTest::mouseClick(
            list->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(list->horizontalHeader()->sectionViewportPosition(vadeColumn) + 4, 4));
        QCOMPARE(listed(w), QStringLiteral("A,D,B,F"));

        // "Rapor Yazdır": the listed rows in list order, the report started.
        test::click(w, "raporYazdir");
        // The abone_no column of rapor_suz carries each listed record's sira_no, so no() turns the
        // evrak numbers into the expected values. A, D, B, F is the list order after the second
        // title click.
        QCOMPARE(handedOver(), (QStringList{no("A"), no("D"), no("B"), no("F")}));
        // The report program runs apart from the test, so QTRY_COMPARE keeps processing events and
        // retrying until the recorded name appears or its timeout passes.
        QTRY_COMPARE(started(), QStringLiteral("cek_senet"));
        // If any message box text appeared during the run, QVERIFY2 prints all of them, one per
        // line.
        QVERIFY2(world.messages.shown.isEmpty(), qPrintable(world.messages.shown.join('\n')));
    }

    // "&Yeni", "&Düzenle", "&Sil" and the note: the entry dialog types dates with their dots,
    // moves on with Enter, refuses a bad amount and stays open, stores on "&Kaydet".
    void entryEditDelete()
    {
        ChequesWindow w(*world.dm, *session);
        test::showActive(&w);
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A"));
        // The spy counts chequesChanged. It gets one emission for the add, one for the edit, none
        // for the cancelled edit and one for the delete, which is why it ends at 3.
        QSignalSpy changed(&w, &ChequesWindow::chequesChanged);

        inDialog(w, "yeni", [&](ChequeEntryDialog &d) {
            auto *islem = child<QLineEdit>(d, "islemTarihi");
            auto *vade = child<QLineEdit>(d, "vadeTarihi");
            QCOMPARE(islem->text(), QString()); // the fields stay empty
            // Dots come after the day and the month, not after Backspace; letters do not go in.
            QTest::keyClicks(islem, QStringLiteral("15"));
            QCOMPARE(islem->text(), QStringLiteral("15."));
            QTest::keyClick(islem, Qt::Key_Backspace);
            QCOMPARE(islem->text(), QStringLiteral("15"));
            QTest::keyClick(islem, Qt::Key_Backspace);
            QTest::keyClick(islem, Qt::Key_Backspace);
            // In "1a507/2025" the letter and the slash are dropped, and dots are inserted after
            // "15" and "07", giving "15.07.2025".
            QTest::keyClicks(islem, QStringLiteral("1a507/2025"));
            QCOMPARE(islem->text(), QStringLiteral("15.07.2025"));
            islem->setFocus();
            // Enter in a date field moves focus to the next field instead of saving: from the
            // transaction date to the due date, then from the due date to the kind box.
            QTest::keyClick(islem, Qt::Key_Return);
            QCOMPARE(d.focusWidget(), vade);
            // The picker stands at today and writes the picked day.
            auto *calendar = child<QCalendarWidget>(d, "vadeTarihiTakvim");
            QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 15));
            // The clicked signal is emitted by hand, as a mouse click on the calendar would emit
            // it; the field then holds the day, month and year separated by dots.
            calendar->setSelectedDate(QDate(2026, 2, 3));
            emit calendar->clicked(QDate(2026, 2, 3));
            QCOMPARE(vade->text(), QStringLiteral("03.02.2026"));
            QTest::keyClick(vade, Qt::Key_Return);
            QCOMPARE(d.focusWidget(), child<QComboBox>(d, "cinsi"));

            child<QComboBox>(d, "cinsi")->setCurrentText(QStringLiteral("Senet"));
            child<QComboBox>(d, "turu")->setCurrentText(QStringLiteral("Verilen (Borç)"));
            child<QComboBox>(d, "durumu")->setCurrentText(QStringLiteral("Portföyde"));
            child<QLineEdit>(d, "kesideci")->setText(QStringLiteral("YENİ FİRMA"));
            auto *amount = child<QLineEdit>(d, "tutar");
            // Letters are dropped as they are typed, but commas are not limited, so "1,2,3"
            // reaches the field and is refused only on save.
            QTest::keyClicks(amount, QStringLiteral("1,2a,3"));
            QCOMPARE(amount->text(), QStringLiteral("1,2,3"));
            test::click(d, "kaydet");
            QCOMPARE(world.messages.shown,
                     QStringList{QStringLiteral("Uyarı|Geçerli bir tutar giriniz.")});
            // A refused save keeps the dialog open, moves focus back to the amount and writes
            // nothing, so the table still holds four records.
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget(), amount);
            QCOMPARE(rowsIn(), 4);
            world.messages.shown.clear();
            // "1.250,50" is read with the dot grouping thousands and the comma before the
            // decimals, so it is stored as 1250.5.
            amount->setText(QStringLiteral("1.250,50"));
            test::click(d, "kaydet");
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(rowsIn(), 5);
        QCOMPARE(changed.count(), 1);
        const QSqlRecord added = row(QStringLiteral("YENİ FİRMA"));
        QCOMPARE(added.value("islem_tarihi").toString(), QStringLiteral("15.07.2025"));
        QCOMPARE(added.value("vade_tarihi").toString(), QStringLiteral("03.02.2026"));
        QCOMPARE(added.value("cinsi").toString(), QStringLiteral("Senet"));
        QCOMPARE(added.value("turu").toString(), QStringLiteral("Verilen (Borç)"));
        QCOMPARE(added.value("tutar").toDouble(), 1250.5);
        // A record saved without the endorsement box ticked stores cirolu as the text "False", as
        // the seeded rows do.
        QCOMPARE(added.value("cirolu").toString(), QStringLiteral("False"));
        // The list after "&Temizle", the new row current.
        QCOMPARE(listed(w), QStringLiteral("F,,B,D,A"));
        auto *list = child<QTableView>(w, "liste");
        // The new record has no evrak number, so it appears as an empty entry between commas; its
        // transaction date puts it second, between F and B, and that row is current.
        QCOMPARE(list->currentIndex().row(), 1);

        // Edited: the kind and direction as stored; the endorsement added.
        inDialog(w, "duzenle", [&](ChequeEntryDialog &d) {
            QCOMPARE(child<QComboBox>(d, "cinsi")->currentText(), QStringLiteral("Senet"));
            QCOMPARE(child<QComboBox>(d, "turu")->currentText(), QStringLiteral("Verilen (Borç)"));
            // The stored 1250.5 comes back as "1250,5", with a comma decimal, no grouping and no
            // trailing zero.
            QCOMPARE(child<QLineEdit>(d, "tutar")->text(), QStringLiteral("1250,5"));
            child<QCheckBox>(d, "cirolu")->setChecked(true);
            child<QLineEdit>(d, "ciroEdilen")->setText(QStringLiteral("GAZ A.Ş."));
            child<QComboBox>(d, "durumu")->setCurrentText(QStringLiteral("Ciro Edildi"));
            test::click(d, "kaydet");
        });
        QSqlRecord edited = row(QStringLiteral("YENİ FİRMA"));
        QCOMPARE(edited.value("cinsi").toString(), QStringLiteral("Senet"));
        QCOMPARE(edited.value("turu").toString(), QStringLiteral("Verilen (Borç)"));
        // Ticking the endorsement stores cirolu as the text "True", with the endorsee's name in
        // ciro_edilen.
        QCOMPARE(edited.value("cirolu").toString(), QStringLiteral("True"));
        QCOMPARE(edited.value("ciro_edilen").toString(), QStringLiteral("GAZ A.Ş."));
        QCOMPARE(edited.value("durum").toString(), QStringLiteral("Ciro Edildi"));
        QCOMPARE(edited.value("tutar").toDouble(), 1250.5);

        // "İ&ptal" leaves the row as it was.
        inDialog(w, "duzenle", [&](ChequeEntryDialog &d) {
            child<QComboBox>(d, "cinsi")->setCurrentText(QStringLiteral("Çek"));
            child<QLineEdit>(d, "tutar")->setText(QStringLiteral("1"));
            test::click(d, "iptal");
        });
        QCOMPARE(row(QStringLiteral("YENİ FİRMA")).value("cinsi").toString(),
                 QStringLiteral("Senet"));
        QCOMPARE(changed.count(), 2);

        // The note under the list is stored when it is left.
        auto *note = child<QLineEdit>(w, "aciklama");
        QTest::keyClicks(note, QStringLiteral("Elden"));
        // Return is enough to store the note; the test reads it back from the table straight away.
        QTest::keyClick(note, Qt::Key_Return);
        QCOMPARE(row(QStringLiteral("YENİ FİRMA")).value("aciklama").toString(),
                 QStringLiteral("Elden"));

        // A note still being typed when the window closes is kept; shown again, the window
        // reads the list again and stays on its row.
        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("Bankada"));
        // kapat only hides the window, since the same w is shown again below; the unfinished text
        // replaced the earlier note in the table on closing.
        test::click(w, "kapat");
        QVERIFY(!w.isVisible());
        QCOMPARE(row(QStringLiteral("YENİ FİRMA")).value("aciklama").toString(),
                 QStringLiteral("Bankada"));
        test::showActive(&w);
        QCOMPARE(listed(w), QStringLiteral("F,,B,D,A"));
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(note->text(), QStringLiteral("Bankada"));
        test::screenshot(w, QStringLiteral("cek_senet"));

        // "&Sil" asks; No keeps the row, Yes deletes it and the next row becomes current.
        world.messages.answers = {false};
        // answers supplies the reply to the confirmation question; false means No, so the row
        // count stays at five.
        test::click(w, "sil");
        QCOMPARE(world.messages.shown,
                 QStringList{QStringLiteral("Dikkat|Kaydı silmek istediğinize emin misiniz")});
        QCOMPARE(rowsIn(), 5);
        world.messages.answers = {true};
        test::click(w, "sil");
        QCOMPARE(rowsIn(), 4);
        QCOMPARE(listed(w), QStringLiteral("F,B,D,A"));
        // After the delete the four seeded rows are listed, and row 1, now B, is current.
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(child<QLabel>(w, "kayitSayisi")->text(), QStringLiteral(" Kayıt Sayısı: 4"));
        QCOMPARE(changed.count(), 3);

        // Nothing listed: nothing to edit or delete.
        child<QComboBox>(w, "cinsiSuz")->setCurrentText(QStringLiteral("Senet"));
        child<QComboBox>(w, "turuSuz")->setCurrentText(QStringLiteral("Verilen (Borç)"));
        // The only given bond was the record just deleted, so this filter lists nothing and the
        // edit and delete buttons turn off.
        test::click(w, "ara");
        QCOMPARE(listed(w), QString());
        QVERIFY(!child<QPushButton>(w, "duzenle")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "sil")->isEnabled());
        // None of the window's adds, edits or deletes writes a row to gelir_gider.
        QCOMPARE(scalar("SELECT COUNT(*) FROM gelir_gider").toInt(), 0);
    }

private:
    void exec(const QString &sql) { Sql::exec(world.dm->db(), sql); }
    QVariant scalar(const char *sql) { return Sql::scalar(world.dm->db(), QLatin1String(sql)); }
    // rowsIn counts cek_senet directly, so it sees every stored record whatever the window's
    // filter shows.
    int rowsIn() { return scalar("SELECT COUNT(*) FROM cek_senet").toInt(); }
    QSqlRecord row(const QString &kesideci)
    {
        return Sql::row(world.dm->db(),
                        QStringLiteral("SELECT * FROM cek_senet WHERE kesideci = ?"), {kesideci});
    }
    // no maps an evrak number to that record's sira_no as text, the same form handedOver yields,
    // so the two lists compare directly.
    QString no(const char *evrak)
    {
        return Sql::scalar(world.dm->db(),
                           QStringLiteral("SELECT sira_no FROM cek_senet WHERE evrak_no = ?"),
                           {QString::fromUtf8(evrak)})
            .toString();
    }
    // started joins the names reportProgram recorded with newlines; a single start gives just that
    // one name.
    QString started() const { return reportProgram.started().join(QLatin1Char('\n')); }
    QStringList handedOver()
    {
        QStringList out;
        QSqlQuery q = Sql::exec(world.dm->db(),
                                QStringLiteral("SELECT abone_no FROM rapor_suz ORDER BY rowid"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // listed joins the evrakNo of the window's rows in display order with commas. An empty evrak
    // number leaves an empty entry, and an empty list gives an empty string.
    static QString listed(const ChequesWindow &w)
    {
        QStringList out;
        for (const Cheques::Row &r : w.rows())
            out << r.evrakNo;
        return out.join(QLatin1Char(','));
    }
    // Clicks the window's button and works the entry dialog it opens; the dialog is closed
    // afterwards whatever the steps did, so a failed step cannot hold the test.
    void inDialog(ChequesWindow &w, const char *button,
                  const std::function<void(ChequeEntryDialog &)> &steps)
    {
        // ran lets the test fail when no dialog ever appeared, because then the poll never reached
        // the steps.
        bool ran = false;
        // The timer is started before the click because the steps must run while the click is
        // still in progress and the dialog is up; its ticks are what start them.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<ChequeEntryDialog *>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is shown, or while another modal widget is active,
            // are ignored, and polling goes on.
            if (!d || !d->isVisible())
                return;
            // The timer is stopped first, so a tick arriving during the steps cannot start them a
            // second time on the same dialog.
            poll.stop();
            // The guard rejects the dialog after the steps if they left it open, including when a
            // failed check returns from the lambda early. A dialog already closed by saving or
            // cancelling is left alone.
            auto closeIt = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            ran = true;
            steps(*d);
        });
        poll.start();
        test::click(w, button);
        QVERIFY(ran);
    }

    test::BlankWorld world;
    std::unique_ptr<Session> session;
    test::StandInReportProgram reportProgram;
};

ZOZIR_TEST_MAIN(ChequesWindowTest)
#include "ChequesWindowTest.moc"
