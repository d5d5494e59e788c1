/*
 * Checks the settings pages built on ListEditor: neighbourhoods, groups with their discounts,
 * accounts, and cash-book categories. init seeds a blank database with two neighbourhoods, three
 * subscribers of group Ev on account Araç 1, two accounts, two products, main and sub categories,
 * and one cash-book row. makePage builds a page, keeps it in pages, shows it and calls opening().
 * Helpers find rows by visible text, select them and report which controls are enabled. Pages
 * report lasting changes through the changed signal with a SettingsChange, which the tests read
 * through QSignalSpy.
 */
#include "shell/LookupPages.h"
#include "TestMain.h"
#include "WindowTestKit.h"
#include "data/Sql.h"
#include "shell/ListEditor.h"
#include "shell/PickLists.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

using namespace zozir;
using namespace zozir::test;

// Registering SettingsChange as a metatype lets QSignalSpy store it and value<SettingsChange>()
// read it back.
Q_DECLARE_METATYPE(zozir::SettingsChange)

class LookupPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(world.open());
        session = std::make_unique<Session>(*world.dm);
        exec("INSERT INTO mahalle (mahalle_adi) VALUES ('A'), ('C')");
        // Subscribers 1 and 2 live in A and subscriber 3 in C, all in group Ev on account Araç 1,
        // so renames and deletes can be counted per name.
        for (int no = 1; no <= 3; ++no)
            Sql::exec(
                world.dm->db(),
                QStringLiteral("INSERT INTO abone (abone_no, grup, mahalle, hesap_adi, aktif) "
                               "VALUES (?, 'Ev', ?, 'Araç 1', '1')"),
                {no, no < 3 ? QStringLiteral("A") : QStringLiteral("C")});
        exec("INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri, ana_depo, ceptel) VALUES "
             "('Araç 1', 'TL', 'True', 0, '05321110011'), ('Kasa', 'TL', 'True', 1, '')");
        exec("INSERT INTO urunler (urun_adi) VALUES ('Su'), ('12 Kg Tüp')");
        exec("INSERT INTO kategori_ana (kategori_adi) VALUES ('Gelir'), ('Gider')");
        // ana_sira_no ties Yakıt and Kira to main category 2 and Faiz to 1.
        exec("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES ('Yakıt', 2), ('Kira', 2), "
             "('Faiz', 1)");
        exec("INSERT INTO odeme_sekli (odeme_sekli) VALUES ('Havale')");
        exec("INSERT INTO birim (birim) VALUES ('Adet'), ('Koli')");
        // One cash-book row uses Gider and Yakıt; moveASubCategory expects it to follow the move.
        exec("INSERT INTO gelir_gider (ana_kategori, kategori) VALUES ('Gider', 'Yakıt')");
    }
    void cleanup()
    {
        // The pages are freed first, while the session and database they were built on still
        // exist.
        pages.clear();
        session.reset();
        world.close();
    }

    // Browsing: the grid and the list buttons; editing: the entry box (and the account's
    // fields), "Kaydet" and "İptal"; back to browsing after "İptal" and after "Kaydet".
    void buttonsFollowTheMode_data()
    {
        // Each row gives a page index for makePage, a ListEditor object name, and the extra
        // control enabled while editing, with a leading space so it joins the expected text.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("extra");
        QTest::newRow("mahalle") << 0 << QStringLiteral("mahalleler") << QStringLiteral("");
        QTest::newRow("ödeme şekli") << 0 << QStringLiteral("odemeSekilleri") << QStringLiteral("");
        QTest::newRow("grup") << 1 << QStringLiteral("gruplar") << QStringLiteral("");
        QTest::newRow("hesap") << 2 << QStringLiteral("hesaplar") << QStringLiteral(" hesapCinsi");
        QTest::newRow("birim") << 2 << QStringLiteral("birimler") << QStringLiteral("");
        QTest::newRow("ana kategori")
            << 3 << QStringLiteral("anaKategoriler") << QStringLiteral("");
        QTest::newRow("alt kategori")
            << 3 << QStringLiteral("altKategoriler") << QStringLiteral("");
    }
    void buttonsFollowTheMode()
    {
        QFETCH(int, page);
        QFETCH(QString, editor);
        QFETCH(QString, extra);
        SettingsPage *p = makePage(page);
        ListEditor *e = child<ListEditor>(*p, qPrintable(editor));
        // The last row: the first payment kind is "Nakit", which is never renamed.
        const int last = e->grid()->model()->rowCount() - 1;
        QVERIFY(last >= 0);
        selectRow(e, last);
        // These are the expected outputs of state(): enabled control names in its fixed order. For
        // the accounts row, editing reads "ad hesapCinsi kaydet iptal".
        const QString browsing = QStringLiteral("liste yeniEkle duzenle sil");
        const QString editing = QStringLiteral("ad") + extra + QStringLiteral(" kaydet iptal");
        QCOMPARE(state(e), browsing);

        // A new entry starts empty with focus in the box; İptal goes back to browsing.
        click(*e, "yeniEkle");
        QCOMPARE(state(e), editing);
        QVERIFY(e->entry()->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), e->entry());
        click(*e, "iptal");
        QCOMPARE(state(e), browsing);

        // Düzenle fills the box with the selected name; saving it with a suffix renames that row,
        // and the row stays selected.
        click(*e, "duzenle");
        QCOMPARE(state(e), editing);
        QCOMPARE(e->entry()->text(), e->currentName());
        e->entry()->setText(e->currentName() + QStringLiteral(" 2"));
        click(*e, "kaydet");
        QCOMPARE(state(e), browsing);
        QVERIFY(e->currentName().endsWith(QStringLiteral(" 2")));
    }

    // Enter in the entry box saves; the choice boxes elsewhere list the new name at once.
    void enterSavesAndChoiceBoxesFollow()
    {
        QComboBox elsewhere;
        // The combo box shows the neighbourhood model from PickLists, and the test expects it to
        // gain the new name without a reload.
        PickLists::show(&elsewhere, PickLists::of(*world.dm).model(Lookups::List::Neighbourhoods));
        QCOMPARE(items(elsewhere), QStringList({"A", "C"}));

        ListEditor *e = neighbourhoods();
        click(*e, "yeniEkle");
        e->entry()->insert(QStringLiteral("Bahçe"));
        // Return in the entry box saves as Kaydet does; the new name is listed between A and C.
        QTest::keyClick(e->entry(), Qt::Key_Return);

        QVERIFY(!e->editing());
        QCOMPARE(e->currentName(), QStringLiteral("Bahçe"));
        QCOMPARE(items(elsewhere), QStringList({"A", "Bahçe", "C"}));
    }

    // "Düzenle" then "İptal" remembers nothing: the next new entry renames no subscriber.
    void aCancelledEditLeavesNoRenameBehind()
    {
        ListEditor *e = neighbourhoods();
        QSignalSpy changes(pages.front().get(), &SettingsPage::changed);
        // The first row is A. İptal drops the typed Z and the box shows A again. Saving the new D
        // must then rename nobody: A keeps its two subscribers, the list holds three names and
        // changed is never emitted.
        click(*e, "duzenle"); // "A"
        e->entry()->setText(QStringLiteral("Z"));
        click(*e, "iptal");
        QCOMPARE(e->entry()->text(), QStringLiteral("A"));
        click(*e, "yeniEkle");
        e->entry()->insert(QStringLiteral("D"));
        click(*e, "kaydet");

        QCOMPARE(count("SELECT COUNT(*) FROM abone WHERE mahalle = 'A'"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM mahalle"), 3);
        QCOMPARE(changes.count(), 0);
    }

    void renameThroughThePageReachesTheSubscribers()
    {
        ListEditor *e = neighbourhoods();
        QSignalSpy changes(pages.front().get(), &SettingsPage::changed);
        click(*e, "duzenle");
        e->entry()->setText(QStringLiteral("B"));
        // Renaming A to B moves both of A's subscribers and leaves C's alone; one changed signal
        // carries SubscriberNames.
        QTest::keyClick(e->entry(), Qt::Key_Return);

        QCOMPARE(count("SELECT COUNT(*) FROM abone WHERE mahalle = 'B'"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM abone WHERE mahalle = 'C'"), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<SettingsChange>(), SettingsChange::SubscriberNames);

        // A refused name keeps the entry box open with what was typed.
        click(*e, "duzenle");
        // c differs from the stored C only by case and is refused. The warning quotes the stored
        // C, editing stays on and the typed c is kept.
        e->entry()->setText(QStringLiteral("c"));
        click(*e, "kaydet");
        QVERIFY(e->editing());
        QCOMPARE(world.messages.shown.last(), QStringLiteral("Uyarı|\"C\" listede zaten var."));
        QCOMPARE(e->entry()->text(), QStringLiteral("c"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("refusal");
        // Boş has no subscribers, so a no keeps three names and a yes leaves two; A is used by two
        // subscribers, so a refusal follows the yes and nothing is deleted.
        QTest::newRow("Hayır") << QStringLiteral("Boş") << false << 3 << QStringLiteral("");
        QTest::newRow("Evet") << QStringLiteral("Boş") << true << 2 << QStringLiteral("");
        QTest::newRow("Evet, kullanılıyor")
            << QStringLiteral("A") << true << 3
            << QStringLiteral("Uyarı|Bu mahalle 2 abonede kayıtlı; silinemez.");
    }
    void deleteAsksFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(int, left);
        QFETCH(QString, refusal);
        exec("INSERT INTO mahalle (mahalle_adi) VALUES ('Boş')");
        ListEditor *e = neighbourhoods();
        // Reloading makes the grid list the Boş row inserted after the page was built.
        e->reload();
        selectName(e, name);
        world.messages.answers = {yes};
        // The question always comes first; the refusal, when one is expected, follows it.
        click(*e, "sil");
        QStringList expected = {
            QStringLiteral("Dikkat|Kayıtlı Mahalle'yi silmek istediğinize Emin misiniz")};
        if (!refusal.isEmpty())
            expected << refusal;
        QCOMPARE(world.messages.shown, expected);
        QCOMPARE(count("SELECT COUNT(*) FROM mahalle"), left);
    }

    void accountForm()
    {
        auto *page = static_cast<AccountsPage *>(makePage(2));
        ListEditor *e = page->accounts();
        QSignalSpy changes(page, &SettingsPage::changed);
        auto *paymentPlace = child<QCheckBox>(*page, "odemeYeri");
        auto *mainDepot = child<QCheckBox>(*page, "anaDepo");
        auto *mobile = child<QLineEdit>(*page, "cepTel");
        auto *currency = child<QComboBox>(*page, "hesapCinsi");
        // The area exists with a layout of its own and keeps its object name through the accessor.
        QVERIFY(child<QWidget>(*page, "vehicleAccountArea")->layout());
        QCOMPARE(page->vehicleAccountArea()->objectName(), QStringLiteral("vehicleAccountArea"));

        // Selecting Araç 1 fills the fields from its row: main depot unticked and its mobile
        // number shown.
        selectName(e, QStringLiteral("Araç 1"));
        QVERIFY(!mainDepot->isChecked());
        QCOMPARE(mobile->text(), QStringLiteral("05321110011"));

        // A new account starts with payment place and main depot ticked and no mobile number.
        click(*e, "yeniEkle");
        QVERIFY(paymentPlace->isChecked());
        QVERIFY(mainDepot->isChecked());
        QVERIFY(mobile->text().isEmpty());
        e->entry()->insert(QStringLiteral("Araç 2"));
        // Return in the name box moves focus to the currency box instead of saving, so the other
        // fields can still be filled.
        QTest::keyClick(e->entry(), Qt::Key_Return); // moves on, does not save
        QVERIFY(e->editing());
        QCOMPARE(QApplication::focusWidget(), currency);
        currency->setCurrentText(QStringLiteral("EUR"));
        // Only digits get into the mobile box: 0532a-444 becomes 0532444.
        QTest::keyClicks(mobile, QStringLiteral("0532a-444"));
        QCOMPARE(mobile->text(), QStringLiteral("0532444"));
        mainDepot->setChecked(false);
        click(*e, "kaydet");

        QVERIFY(!e->editing());
        const QSqlRecord r =
            Sql::row(world.dm->db(), QStringLiteral("SELECT * FROM hesaplar WHERE hesap_adi = "
                                                    "'Araç 2'"));
        // The saved row keeps the currency, stores payment place as the text True, keeps only the
        // digits, and stores 0 for the unticked main depot; one changed signal with Accounts
        // follows.
        QCOMPARE(r.value("cins").toString(), QStringLiteral("EUR"));
        QCOMPARE(r.value("odeme_yeri").toString(), QStringLiteral("True"));
        QCOMPARE(r.value("ceptel").toString(), QStringLiteral("0532444"));
        QCOMPARE(r.value("ana_depo").toInt(), 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<SettingsChange>(), SettingsChange::Accounts);

        // "İnt.Hesabı" asks for the selected account's internet login.
        QSignalSpy wanted(page, &AccountsPage::vehicleAccountRequested);
        // The request carries the selected account's hesap_no and name, here the Araç 2 just
        // saved.
        click(*page, "intHesabi");
        QCOMPARE(wanted.count(), 1);
        QCOMPARE(wanted.at(0).at(0).toInt(), r.value("hesap_no").toInt());
        QCOMPARE(wanted.at(0).at(1).toString(), QStringLiteral("Araç 2"));

        click(*page, "anaDepoBilgi");
        QCOMPARE(world.messages.shown.last(),
                 QStringLiteral("Bilgi|Yapılan satışları Ana depodan direk düşer.\nÖr:Motor "
                                "satışlarında motora stok girmeden, motordan satılacak ürünü ana "
                                "deponun stoğundan düşer."));
    }

    void groupDiscounts()
    {
        auto *page = static_cast<GroupsPage *>(makePage(1));
        auto *chosen = child<QComboBox>(*page, "grupSecin");
        auto *grid = child<QTableView>(*page, "iskontolar");
        // Opening the page writes no discount rows; none exist until a group is chosen.
        QCOMPARE(count("SELECT COUNT(*) FROM iskonto"), 0); // nothing until a group is chosen
        QCOMPARE(chosen->currentIndex(), -1);
        QCOMPARE(grid->model()->rowCount(), 0);
        chosen->setCurrentIndex(chosen->findText(QStringLiteral("Ev")));
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand.
        emit chosen->activated(chosen->currentIndex());
        // There is one row per product, and 12 Kg Tüp comes first although Su was inserted first;
        // the product column is read-only.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("12 Kg Tüp"));
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));

        // Typed in the cell, stored by "Kaydet".
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // Row 1, column 1 is Su's discount cell; the editor opened there is the QLineEdit in the
        // viewport, limited to five characters.
        grid->edit(grid->currentIndex());
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->maxLength(), 5);
        editor->setText(QStringLiteral("%5"));
        // Kaydet stores the typed text exactly, percent sign included.
        click(*page, "iskontoKaydet");
        QCOMPARE(Sql::scalar(world.dm->db(),
                             QStringLiteral("SELECT fiyat FROM iskonto WHERE urun_adi = 'Su'")),
                 QVariant(QStringLiteral("%5")));

        // "Tamam" asks the window to store every page and close.
        QSignalSpy finish(page, &SettingsPage::finishRequested);
        click(*page, "iskontoTamam");
        QCOMPARE(finish.count(), 1);

        // A text the price rule cannot read is refused and the stored one shown again.
        grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("abc"));
        // The model refused abc: the cell shows the stored %5 again and a warning starting with
        // İskonto was shown.
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("%5"));
        QVERIFY(world.messages.shown.last().startsWith(QStringLiteral("Uyarı|İskonto")));

        // Choosing the group again makes no second set of rows.
        emit chosen->activated(chosen->currentIndex());
        // A second activation of Ev still leaves two discount rows, not four.
        QCOMPARE(count("SELECT COUNT(*) FROM iskonto"), 2);

        // Renaming the group shown carries its rows and makes none for a group nobody chose.
        exec("INSERT INTO gruplar (grup_adi) VALUES ('Otel')");
        // Otel is a group nobody chose, so the rename below must create no rows for it.
        ListEditor *groups = page->groups();
        groups->reload();
        selectName(groups, QStringLiteral("Ev"));
        click(*groups, "duzenle");
        groups->entry()->setText(QStringLiteral("Konut"));
        // Renaming Ev to Konut moves both discount rows and all three subscribers to the new name.
        click(*groups, "kaydet");
        QCOMPARE(count("SELECT COUNT(*) FROM iskonto WHERE grup_adi = 'Konut'"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM iskonto WHERE grup_adi <> 'Konut'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM abone WHERE grup = 'Konut'"), 3);
    }

    void moveASubCategory()
    {
        auto *page = static_cast<CashCategoriesPage *>(makePage(3));
        QSignalSpy changes(page, &SettingsPage::changed);
        ListEditor *mains = page->mains();
        ListEditor *subs = page->subs();
        selectName(mains, QStringLiteral("Gider"));
        selectName(subs, QStringLiteral("Yakıt"));
        // Taşı starts a move of the selected sub category; a later click on a main category
        // finishes it.
        click(*page, "tasi");
        QVERIFY(page->moving());

        // Closing the window forgets the move.
        page->closing();
        // closing() dropped the pending move, so the click on Gelir below asks nothing.
        QVERIFY(!page->moving());
        clickMain(mains, QStringLiteral("Gelir"));
        QVERIFY(world.messages.shown.isEmpty());

        selectName(mains, QStringLiteral("Gider"));
        selectName(subs, QStringLiteral("Yakıt"));
        click(*page, "tasi");
        world.messages.answers = {true};
        // With a yes queued, the click on Gelir asks once and moves Yakıt under Gelir. It then
        // ends move mode, shows Gelir's list with Yakıt current and changes the cash-book row to
        // Gelir; changed carries CashBook.
        clickMain(mains, QStringLiteral("Gelir"));
        QCOMPARE(world.messages.shown,
                 QStringList{
                     QStringLiteral("Dikkat|Alt Kategori'yi taşımak istediğinize Emin misiniz")});
        QVERIFY(!page->moving());
        QCOMPARE(subs->currentName(), QStringLiteral("Yakıt")); // the list of "Gelir" now
        QCOMPARE(count("SELECT COUNT(*) FROM gelir_gider WHERE ana_kategori = 'Gelir'"), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<SettingsChange>(), SettingsChange::CashBook);
    }

private:
    void exec(const char *sql) { Sql::exec(world.dm->db(), QString::fromUtf8(sql)); }
    int count(const char *sql)
    {
        return Sql::scalar(world.dm->db(), QString::fromUtf8(sql)).toInt();
    }
    // Indexes 0 to 2 choose the neighbourhood, group and account pages; 3 or any other number
    // gives the cash-category page. Each page is shown at a fixed size and told opening() before
    // use.
    SettingsPage *makePage(int which)
    {
        SettingsPage *p = nullptr;
        switch (which) {
        case 0:
            p = new NeighbourhoodsPage(*world.dm, *session);
            break;
        case 1:
            p = new GroupsPage(*world.dm, *session);
            break;
        case 2:
            p = new AccountsPage(*world.dm, *session);
            break;
        default:
            p = new CashCategoriesPage(*world.dm, *session);
            break;
        }
        // pages owns the page until cleanup, so the raw pointer returned stays valid for the whole
        // test.
        pages.push_back(std::unique_ptr<SettingsPage>(p));
        p->resize(900, 560);
        showActive(p);
        p->opening();
        return p;
    }
    ListEditor *neighbourhoods()
    {
        // Each call builds a new neighbourhood page and returns its editor.
        return static_cast<NeighbourhoodsPage *>(makePage(0))->neighbourhoods();
    }
    // The enabled controls of an editor, by object name in a fixed order.
    static QString state(ListEditor *e)
    {
        QStringList on;
        // Names missing from this editor, such as hesapCinsi outside the accounts page, are
        // skipped, so the text lists only controls that exist and are enabled.
        for (const char *name :
             {"liste", "ad", "hesapCinsi", "yeniEkle", "duzenle", "sil", "kaydet", "iptal"})
            if (auto *w = e->findChild<QWidget *>(QLatin1String(name)); w && w->isEnabled())
                on << QLatin1String(name);
        return on.join(QLatin1Char(' '));
    }
    static QStringList items(const QComboBox &box)
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out << box.itemText(i);
        return out;
    }
    static int rowOf(ListEditor *e, const QString &name)
    {
        // Only visible columns are searched, so values in hidden columns never match; -1 means the
        // name is absent.
        QAbstractItemModel *m = e->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (!e->grid()->isColumnHidden(c) && m->index(r, c).data().toString() == name)
                    return r;
        return -1;
    }
    // Setting the current index on each visible column in turn leaves the last visible column
    // current on row r.
    static void selectRow(ListEditor *e, int r)
    {
        for (int c = 0; c < e->grid()->model()->columnCount(); ++c)
            if (!e->grid()->isColumnHidden(c))
                e->grid()->setCurrentIndex(e->grid()->model()->index(r, c));
    }
    static void selectName(ListEditor *e, const QString &name)
    {
        const int r = rowOf(e, name);
        QVERIFY2(r >= 0, qPrintable(name));
        for (int c = 0; c < e->grid()->model()->columnCount(); ++c)
            if (!e->grid()->isColumnHidden(c))
                e->grid()->setCurrentIndex(e->grid()->model()->index(r, c));
        // Confirms the editor took the selection as its current name.
        QCOMPARE(e->currentName(), name);
    }
    // Clicks the centre of the row's first visible cell through the viewport, as a user would, so
    // the main list's mouse handling runs rather than only a change of current index.
    static void clickMain(ListEditor *mains, const QString &name)
    {
        const int r = rowOf(mains, name);
        QVERIFY(r >= 0);
        int column = 0;
        while (mains->grid()->isColumnHidden(column))
            ++column;
        const QRect cell = mains->grid()->visualRect(mains->grid()->model()->index(r, column));
        QTest::mouseClick(mains->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    BlankWorld world;
    std::unique_ptr<Session> session;
    std::vector<std::unique_ptr<SettingsPage>> pages;
};

ZOZIR_TEST_MAIN(LookupPagesTest)
#include "LookupPagesTest.moc"
