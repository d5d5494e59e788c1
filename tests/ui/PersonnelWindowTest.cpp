/*
 * Checks the staff window's browse and edit states against an empty world that each test opens and
 * closes. Members are inserted straight into teslim_eden, and the window is shown and driven by
 * clicking named buttons. The enabled helper sums up which of the list, the panel and the buttons
 * can be used as one space-separated text, so each step of a flow is one comparison. The list is
 * read back in two ways: through the window's listed members to check the order by name, and from
 * the database to check what was stored.
 */
#include "tasks/PersonnelWindow.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Database.h"
#include "data/Sql.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace zozir;
using test::child;
using test::click;
using test::showActive;

class PersonnelWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(world.open()); }
    void cleanup() { world.close(); }

    // Browsing: the panel shows the chosen member, closed. "&Yeni" opens it empty with the
    // focus in the name, "&Kaydet" stores, tells the desk and lists by name.
    void newMemberFlow()
    {
        addMember("ZEKİ BAL", "05320000001");
        PersonnelWindow w(*dm);
        QSignalSpy changed(&w, &PersonnelWindow::staffChanged);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Personel"));
        // Browsing a stored member: editing is closed and the save and cancel buttons are off.
        QCOMPARE(enabled(w), QStringLiteral("liste yeni duzenle sil"));
        QCOMPARE(field(w, "adiSoyadi")->text(), QStringLiteral("ZEKİ BAL"));
        const auto *model = list(w)->model();
        QStringList captions;
        for (int c = 0; c < model->columnCount(); ++c)
            captions << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions,
                 (QStringList{"P. No", "Adı Soyadı", "Telefon", "Cep Tel", "Maaş", "Sigorta No"}));

        click(w, "yeni");
        QCOMPARE(enabled(w), QStringLiteral("panel kaydet iptal"));
        QCOMPARE(child<QPushButton>(w, "iptal")->text(), QStringLiteral("İ&ptal"));
        QVERIFY(field(w, "adiSoyadi")->hasFocus());
        // Yeni clears the panel instead of keeping the shown member's fields.
        QCOMPARE(field(w, "adiSoyadi")->text(), QString());
        // Enter moves to the next field.
        QTest::keyClicks(field(w, "adiSoyadi"), QStringLiteral("AHMET ÇINAR"));
        QTest::keyClick(field(w, "adiSoyadi"), Qt::Key_Return);
        QVERIFY(field(w, "adres")->hasFocus());
        field(w, "adres")->setText(QStringLiteral("Cumhuriyet Mah. 3. Sok."));
        field(w, "cepTel")->setText(QStringLiteral("05321112233"));
        field(w, "maas")->setText(QStringLiteral("22.500,50"));
        // The day.month.year text typed here is expected to be stored as year-month-day.
        field(w, "iseBaslama")->setText(QStringLiteral("01.02.2025"));
        field(w, "sigortaNo")->setText(QStringLiteral("12345678901"));
        click(w, "kaydet");
        QCOMPARE(messages.shown, QStringList{});
        // staffChanged fires exactly once for a single save.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(enabled(w), QStringLiteral("liste yeni duzenle sil"));
        QCOMPARE(child<QPushButton>(w, "duzenle")->text(), QStringLiteral("&Düzenle"));
        // The new name sorts ahead of the existing one, and the list selects it at row 0.
        QCOMPARE(names(w), (QStringList{"AHMET ÇINAR", "ZEKİ BAL"}));
        QCOMPARE(list(w)->currentIndex().row(), 0);
        // Column 4 shows the salary in the same grouped form it was typed in.
        QCOMPARE(list(w)->model()->index(0, 4).data().toString(), QStringLiteral("22.500,50"));
        QCOMPARE(Sql::scalar(dm->db(), QStringLiteral("SELECT ise_baslama FROM teslim_eden "
                                                      "WHERE adi_soyadi = 'AHMET ÇINAR'"))
                     .toString(),
                 QStringLiteral("2025-02-01"));
        test::screenshot(w, QStringLiteral("personel"));
    }

    // A salary or a date that cannot be stored is refused with the editing kept open.
    void refusedEntryStaysOpen()
    {
        PersonnelWindow w(*dm);
        QSignalSpy changed(&w, &PersonnelWindow::staffChanged);
        showActive(&w);
        click(w, "yeni");
        field(w, "adiSoyadi")->setText(QStringLiteral("AHMET"));
        field(w, "maas")->setText(QStringLiteral("yirmi bin"));
        click(w, "kaydet");
        // The warning is expected as title and text joined by a bar, and the editing stays open
        // with focus on the salary.
        QCOMPARE(messages.shown, QStringList{"Uyarı|Maaş: Geçerli bir tutar giriniz."});
        QVERIFY(field(w, "maas")->hasFocus());
        QVERIFY(w.editing());
        field(w, "maas")->clear();
        // There is no 31st of February, so this date cannot be stored.
        field(w, "dogumTarihi")->setText(QStringLiteral("31.02.1990"));
        click(w, "kaydet");
        QVERIFY(w.editing());
        // The refused date takes the focus, as the refused salary did.
        QVERIFY(field(w, "dogumTarihi")->hasFocus());
        QCOMPARE(changed.count(), 0);
        // Neither refused attempt may write a row.
        QCOMPARE(count(), 0);
        click(w, "iptal");
        QVERIFY(!w.editing());
        // With no member stored, only the list and Yeni stay usable after cancelling.
        QCOMPARE(enabled(w), QStringLiteral("liste yeni"));
    }

    // "&Düzenle" then "İ&ptal" drops the change; "&Kaydet" writes it over the same row.
    void editAndCancel()
    {
        addMember("AYŞE KARA", "05320000002");
        const qint64 no = addMember("BURAK ER", "05320000003");
        PersonnelWindow w(*dm);
        showActive(&w);
        // selectMember returns whether the member was found and made current.
        QVERIFY(w.selectMember(no));
        click(w, "duzenle");
        QCOMPARE(enabled(w), QStringLiteral("panel kaydet iptal"));
        field(w, "adiSoyadi")->setText(QStringLiteral("ATILMAYACAK"));
        click(w, "iptal");
        // Cancelling reloads the stored name into the panel.
        QCOMPARE(field(w, "adiSoyadi")->text(), QStringLiteral("BURAK ER"));
        QCOMPARE(names(w), (QStringList{"AYŞE KARA", "BURAK ER"}));

        click(w, "duzenle");
        field(w, "adiSoyadi")->setText(QStringLiteral("ALİ ER"));
        click(w, "kaydet");
        // The renamed member sorts first, and count below shows the row was overwritten rather
        // than added.
        QCOMPARE(names(w), (QStringList{"ALİ ER", "AYŞE KARA"}));
        QCOMPARE(count(), 2);
        QCOMPARE(Sql::scalar(dm->db(),
                             QStringLiteral("SELECT adi_soyadi FROM teslim_eden WHERE "
                                            "personel_no = ?"),
                             {no})
                     .toString(),
                 QStringLiteral("ALİ ER"));
    }

    void deleteAsksAndTakesOnlyThatMember()
    {
        addMember("AYŞE KARA", "1");
        const qint64 gone = addMember("BURAK ER", "2");
        addMember("CEM AK", "3");
        PersonnelWindow w(*dm);
        showActive(&w);
        QVERIFY(w.selectMember(gone));
        // The fake message box answers no to the confirmation, so nothing may be deleted.
        messages.answers = {false};
        click(w, "sil");
        QCOMPARE(messages.shown, QStringList{"Dikkat|Personele ait tüm bilgiler silinecektir.\n"
                                             "Silmek  istediğinize  emin misiniz ?"});
        QCOMPARE(count(), 3);
        messages.answers = {true};
        click(w, "sil");
        // With a yes, only the selected member goes, and its neighbours in name order remain.
        QCOMPARE(names(w), (QStringList{"AYŞE KARA", "CEM AK"}));
    }

private:
    // Inserts a member with a fixed salary of 1000 and returns the new personel_no for later
    // selection.
    qint64 addMember(const char *name, const char *cep)
    {
        const QSqlQuery q = Sql::exec(
            dm->db(),
            QStringLiteral(
                "INSERT INTO teslim_eden (adi_soyadi, cep_tel, maas) VALUES (?, ?, 1000)"),
            {QString::fromUtf8(name), QString::fromUtf8(cep)});
        return q.lastInsertId().toLongLong();
    }
    int count()
    {
        return Sql::scalar(dm->db(), QStringLiteral("SELECT COUNT(*) FROM teslim_eden")).toInt();
    }
    static QTableView *list(QWidget &w) { return child<QTableView>(w, "liste"); }
    static QLineEdit *field(QWidget &w, const char *name) { return child<QLineEdit>(w, name); }
    static QStringList names(QWidget &w)
    {
        QStringList out;
        // The cast holds only for a PersonnelWindow; the names come from the window's own listed
        // members, in list order.
        for (const Personnel::Member &m : static_cast<PersonnelWindow &>(w).listed())
            out << m.adiSoyadi;
        return out;
    }
    // The enabled ones among the list, the panel and the buttons, in that order.
    static QString enabled(QWidget &w)
    {
        QStringList on;
        if (list(w)->isEnabled())
            on << QStringLiteral("liste");
        if (w.findChild<QWidget *>(QStringLiteral("panel"))->isEnabled())
            on << QStringLiteral("panel");
        // A button that is missing is skipped, so it never shows up as enabled.
        for (const char *b : {"yeni", "kaydet", "duzenle", "iptal", "sil"})
            if (auto *button = w.findChild<QPushButton *>(QLatin1String(b));
                button && button->isEnabled())
                on << QLatin1String(b);
        return on.join(QLatin1Char(' '));
    }

    // An empty world, so each test sees only the members it adds itself.
    test::BlankWorld world;
    std::unique_ptr<Database> &dm = world.dm;
    test::FakeMessages &messages = world.messages;
};

ZOZIR_TEST_MAIN(PersonnelWindowTest)
#include "PersonnelWindowTest.moc"
