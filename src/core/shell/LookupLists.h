#pragma once

#include "data/Lookups.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zozir {

class SnapshotModel;

// The short lists of the settings pages (neighbourhoods, payment types, groups, accounts,
// units, main and sub categories of the cash book) kept the same way for every list: add,
// rename, delete, list. Other tables store these entries by name, so a rename carries the new
// name into them in the same transaction, and a name still in use is not deleted. A refusal is
// shown through Messages (title "Uyarı") and answered as false or -1 with nothing written;
// failed statements rise as DbError.
class LookupLists
{
public:
    enum class Kind {
        Neighbourhoods, // mahalle.mahalle_adi
        PaymentKinds,   // odeme_sekli.odeme_sekli
        Groups,         // gruplar.grup_adi
        Accounts,       // hesaplar.hesap_adi (key hesap_no)
        Units,          // birim.birim
        MainCategories, // kategori_ana.kategori_adi (key sira_no)
        SubCategories,  // kategori.kategori_adi (key sira_no, owner ana_sira_no)
    };

    // A column that stores the list's names.
    struct Use
    {
        const char *table;
        const char *column;
        const char *counted; // how a refusal counts its rows: "abonede", "satışta", ...
        bool carried;        // a rename is written into it
        bool blocksDelete;   // a name it still holds is not deleted
    };
    struct ListInfo
    {
        Kind kind;
        const char *table;
        const char *column;
        const char *key;      // the key column; "rowid" for the tables without one
        bool byName;          // listed in Turkish order of the name, else as entered
        const char *question; // the delete question
        const char *subject;  // "Bu mahalle", the refusals' subject
        const char *caption;  // "Mahalle adı", the refusals' name of the field
        std::vector<Use> uses;
        std::vector<Lookups::List> pickLists; // the choice-box lists read from this table
        QStringList fixedNames; // names the program itself writes or tests: kept as they are
    };
    static const std::vector<ListInfo> &table();
    static const ListInfo &info(Kind kind);
    // The longest name the list takes: the narrowest of its own column and those a rename is
    // written into, so a carried name is never cut.
    static int width(Kind kind);
    // The same name to a Turkish reader: compared in this form ("çınar" = "ÇINAR",
    // "Işık" ≠ "İşık").
    static QString folded(const QString &name);
    // A text column's width in the schema; 255 for one without a stated width.
    static int columnWidth(const char *table, const char *column);

    explicit LookupLists(QSqlDatabase db) : m_db(std::move(db)) {}

    // The list's rows in its order: "anahtar" (the key) and the name column; accounts with
    // all their columns; sub categories only those of `mainKey`.
    void list(Kind kind, SnapshotModel &into, qint64 mainKey = -1) const;
    QString name(Kind kind, qint64 key) const;

    // A new entry (a sub category under `mainKey`); its key, or -1 when refused.
    qint64 add(Kind kind, const QString &name, qint64 mainKey = -1);
    // The entry and every column that carries its name, in one transaction.
    bool rename(Kind kind, qint64 key, const QString &newName);
    // Deletes the entry unless its name is still in use. A group's discount rows go with it.
    bool remove(Kind kind, qint64 key);

    // An account as the accounts page edits it.
    struct Account
    {
        qint64 no = -1; // hesap_no; -1 for a new one
        QString name;
        QString currency = QStringLiteral("TL"); // "TL", "EUR", "USD"
        bool paymentPlace = true;                // odeme_yeri
        QString mobile;                          // ceptel, digits only
        bool mainDepot = true;                   // ana_depo
        QString colour;                          // renk
    };
    static const QStringList &currencies();
    std::optional<Account> account(qint64 no) const;
    // Adds (no < 0) or updates an account, a new name carried along; the key, or -1 refused.
    qint64 saveAccount(const Account &account);

    // A group's discount rows (id, urun_adi, fiyat) by product name; a product without a row
    // for the group gets an empty one first (all of them on the group's first choosing), in
    // one transaction, so there is never a second row for a product.
    void discounts(const QString &group, SnapshotModel &into);
    // Whether the group has its discount rows already (nothing is made here).
    bool hasDiscounts(const QString &group) const;
    // What is wrong with a typed discount; empty when DataRoutines::applyDiscount reads it as
    // typed: nothing, an amount, or "%" and a percentage of at most three characters.
    static QString discountProblem(const QString &text);
    bool setDiscount(qint64 id, const QString &text);

    // Puts a sub category under another main category and writes that main category's name
    // into the cash rows of the sub category, in one transaction.
    bool moveSub(qint64 subKey, qint64 mainKey);

private:
    bool refuseName(const ListInfo &l, const QString &name, qint64 key, qint64 mainKey) const;
    bool refuseFixed(const ListInfo &l, const QString &name) const;
    void carry(const ListInfo &l, const QString &oldName, const QString &newName) const;

    QSqlDatabase m_db;
};

} // namespace zozir
