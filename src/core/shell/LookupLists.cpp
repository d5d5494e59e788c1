/*
 * Manages the small named lists that other tables refer to by name, driven by one description per
 * list in table(). Adding and renaming check the name for emptiness, width and Turkish-folded
 * uniqueness; renaming then copies the new name into every carried column in the same transaction,
 * and removing is refused while any blocking column still holds the name. Fixed names can be
 * neither renamed nor removed. Accounts have their own record and rules, and a group's discount
 * rows are filled with one row per product whenever the group is chosen. Refusals are shown as
 * warnings and reported by the return value.
 */
#include "LookupLists.h"

#include "data/DataRoutines.h"
#include "data/Flags.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/SnapshotModel.h"
#include "data/Sql.h"
#include "data/TurkishCollation.h"
#include "data/TurkishText.h"

#include <QSqlQuery>

#include <algorithm>

namespace zozir {

namespace {

// The title of every refusal warning.
const QString Uyari = QStringLiteral("Uyarı");

// Shows the refusal to the user; callers then return their failure value.
void refuse(const QString &text)
{
    Messages::instance().warning(Uyari, text);
}

// Wraps a name in double quotes for the warning texts.
QString quoted(const QString &name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

} // namespace

// Names are told apart as a Turkish reader tells them: "çınar" and "ÇINAR" are one name,
// "Işık" and "İşık" are two.
QString LookupLists::folded(const QString &name)
{
    // Blanks around the name are ignored too, so "Ev " and "ev" fold to the same text.
    return TurkishText::upper(name.trimmed());
}

// Reads the text width from the schema, where a text column's type is "T" followed by its length:
// "T40" gives 40. A column that is not found, not of a T type, or whose length does not parse
// gives 255.
int LookupLists::columnWidth(const char *table, const char *column)
{
    if (const Schema::Table *t = Schema::table(QLatin1String(table)))
        for (const Schema::Column &c : t->columns)
            if (c.name == QLatin1String(column) && c.type.startsWith(QLatin1Char('T'))) {
                bool ok = false;
                const int n = c.type.mid(1).toInt(&ok);
                return ok ? n : 255;
            }
    return 255;
}

// One entry per Kind, in the enum's order, since info() indexes by the enum's value. Each entry
// gives the table, the name column, the key column, whether to sort by name, the delete question,
// the subject and caption used in warnings, the uses, its Lookups::List values and its fixed
// names. In a use, the first flag says whether a rename is carried into that column and the second
// whether rows there block a delete; uses with an empty count text only carry.
const std::vector<LookupLists::ListInfo> &LookupLists::table()
{
    using L = Lookups::List;
    static const std::vector<ListInfo> t = {
        {Kind::Neighbourhoods,
         "mahalle",
         "mahalle_adi",
         "rowid",
         true,
         "Kayıtlı Mahalle'yi silmek istediğinize Emin misiniz",
         "Bu mahalle",
         "Mahalle adı",
         {{"abone", "mahalle", "abonede", true, true}, {"admin", "mahalle", "", true, false}},
         {L::Neighbourhoods},
         {}},
        {Kind::PaymentKinds,
         "odeme_sekli",
         "odeme_sekli",
         "rowid",
         false,
         "Kayıtlı Ödeme Şeklini silmek istediğinize Emin misiniz",
         "Bu ödeme şekli",
         "Ödeme şekli",
         {{"abone", "o_sekli", "abonede", true, true}},
         {L::PaymentKinds},
         // Credit sales and cash payments are told apart by these two texts.
         {QStringLiteral("Nakit"), QStringLiteral("Veresiye")}},
        {Kind::Groups,
         "gruplar",
         "grup_adi",
         "rowid",
         false,
         "Kayıtlı Grubu silmek istediğinize Emin misiniz",
         "Bu grup",
         "Grup adı",
         {{"abone", "grup", "abonede", true, true},
          {"iskonto", "grup_adi", "", true, false},
          {"admin", "grup", "", true, false}},
         {L::Groups},
         {}},
        {Kind::Accounts,
         "hesaplar",
         "hesap_adi",
         "hesap_no",
         true,
         "Kayıtlı Hesabı silmek istediğinize Emin misiniz",
         "Bu hesap",
         "Hesap adı",
         {{"abone", "hesap_adi", "abonede", true, true},
          {"satislar", "teslim_eden", "satışta", true, true},
          {"satislar", "hesap_adi", "", true, false},
          {"gelir_gider", "hesap_adi", "kasa kaydında", true, true},
          {"admin", "hesap_adi", "hızlı satış ayarında", true, true},
          {"depo_urunler", "hesap_adi", "depo stoğunda", true, true},
          {"depo_aktarim", "gelen_depo", "", true, false},
          {"depo_aktarim", "giden_depo", "", true, false}},
         {L::Places, L::PaymentPlaces},
         {}},
        {Kind::Units,
         "birim",
         "birim",
         "rowid",
         false,
         "Birim'i silmek istediğinize Emin misiniz",
         "Bu birim",
         "Birim adı",
         {{"urunler", "birim", "üründe", true, true}, {"depo_urunler", "birim", "", true, false}},
         {L::Units},
         {}},
        {Kind::MainCategories,
         "kategori_ana",
         "kategori_adi",
         "sira_no",
         true,
         "Kayıtlı Kategori'yi silmek istediğinize Emin misiniz",
         "Bu ana kategori",
         "Ana kategori adı",
         {{"gelir_gider", "ana_kategori", "kasa kaydında", true, true}},
         {},
         {}},
        {Kind::SubCategories,
         "kategori",
         "kategori_adi",
         "sira_no",
         true,
         "Kayıtlı Alt Kategori'yi silmek istediğinize Emin misiniz",
         "Bu alt kategori",
         "Alt kategori adı",
         {{"gelir_gider", "kategori", "kasa kaydında", true, true}},
         {},
         // The daily sales rows and the legs of a transfer are found by these.
         {QStringLiteral("Satış"), QStringLiteral("Virman")}},
    };
    return t;
}

const LookupLists::ListInfo &LookupLists::info(Kind kind)
{
    // at() throws std::out_of_range for a value past the table's end.
    return table().at(size_t(kind));
}

// The longest name allowed: the list's own width, lowered to the narrowest carried column so that
// a rename fits wherever it is copied. With a T30 list column and a T20 carried column the answer
// is 20.
int LookupLists::width(Kind kind)
{
    const ListInfo &l = info(kind);
    int w = columnWidth(l.table, l.column);
    for (const Use &u : l.uses)
        if (u.carried)
            w = std::min(w, columnWidth(u.table, u.column));
    return w;
}

// The key is selected again as anahtar in front of all the table's columns. Sub categories are
// limited to the one main category given by mainKey. Lists that sort by name use the Turkish
// collation first and the key to break ties; the others sort by key alone.
void LookupLists::list(Kind kind, SnapshotModel &into, qint64 mainKey) const
{
    const ListInfo &l = info(kind);
    const QString column = QLatin1String(l.column);
    QString sql = QStringLiteral("SELECT %1 AS anahtar, %2.* FROM %2")
                      .arg(QLatin1String(l.key), QLatin1String(l.table));
    QVariantList binds;
    if (kind == Kind::SubCategories) {
        sql += QStringLiteral(" WHERE ana_sira_no = ?");
        binds << mainKey;
    }
    sql += QStringLiteral(" ORDER BY ") +
           (l.byName ? TurkishCollation::orderBy(column, m_db) + QStringLiteral(", ") : QString()) +
           QLatin1String(l.key);
    QSqlQuery q = Sql::exec(m_db, sql, binds);
    into.load(q);
}

// The name column of the row with this key, as text.
QString LookupLists::name(Kind kind, qint64 key) const
{
    const ListInfo &l = info(kind);
    return Sql::scalar(
               m_db,
               QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                   .arg(QLatin1String(l.column), QLatin1String(l.table), QLatin1String(l.key)),
               {key})
        .toString();
}

// Warns and returns true when the name is one of the list's fixed names; the comparison is exact,
// not folded.
bool LookupLists::refuseFixed(const ListInfo &l, const QString &name) const
{
    if (!l.fixedNames.contains(name))
        return false;
    refuse(QStringLiteral("%1 programın kendi kullandığı bir addır; değiştirilemez ve silinemez.")
               .arg(quoted(name)));
    return true;
}

// key is the row being renamed and is left out of the duplicate check; -1 stands for a new name.
// The empty and width checks use the trimmed name, so with a width of 20 a 21-character name is
// refused.
bool LookupLists::refuseName(const ListInfo &l, const QString &name, qint64 key,
                             qint64 mainKey) const
{
    Q_UNUSED(mainKey);
    const QString caption = QString::fromUtf8(l.caption);
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("%1 boş olamaz.").arg(caption));
        return true;
    }
    const int w = width(l.kind);
    if (name.trimmed().size() > w) {
        refuse(QStringLiteral("%1 en fazla %2 karakter olabilir.").arg(caption).arg(w));
        return true;
    }
    // Every name once in its table (sub categories across all main categories: the cash rows
    // keep only the sub category's name).
    QSqlQuery q = Sql::exec(
        m_db, QStringLiteral("SELECT %1, %2 FROM %3")
                  .arg(QLatin1String(l.key), QLatin1String(l.column), QLatin1String(l.table)));
    const QString mine = folded(name);
    // Each row's name is folded and compared in turn, so the check reads the whole table.
    while (q.next()) {
        if (q.value(0).toLongLong() == key)
            continue;
        if (folded(q.value(1).toString()) == mine) {
            refuse(QStringLiteral("%1 listede zaten var.").arg(quoted(q.value(1).toString())));
            return true;
        }
    }
    return false;
}

// Replaces the old name with the new one in every carried column; rows holding other names are
// untouched. Callers run it inside their own transaction.
void LookupLists::carry(const ListInfo &l, const QString &oldName, const QString &newName) const
{
    for (const Use &u : l.uses)
        if (u.carried)
            Sql::exec(m_db,
                      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                          .arg(QLatin1String(u.table), QLatin1String(u.column)),
                      {newName, oldName});
}

qint64 LookupLists::add(Kind kind, const QString &name, qint64 mainKey)
{
    const ListInfo &l = info(kind);
    // The name is checked before the main category, so an empty name is reported first.
    if (refuseName(l, name, -1, mainKey))
        return -1;
    if (kind == Kind::SubCategories && mainKey < 0) {
        refuse(QStringLiteral("Önce bir ana kategori seçin."));
        return -1;
    }
    // Accounts go through saveAccount with only the name set, so its currency and telephone rules
    // apply as well.
    if (kind == Kind::Accounts) {
        Account a;
        a.name = name;
        return saveAccount(a);
    }
    // The trimmed name is stored, and the returned key is the one the insert made.
    QSqlQuery q =
        kind == Kind::SubCategories
            ? Sql::exec(
                  m_db,
                  QStringLiteral("INSERT INTO kategori (kategori_adi, ana_sira_no) VALUES (?, ?)"),
                  {name.trimmed(), mainKey})
            : Sql::exec(m_db,
                        QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                            .arg(QLatin1String(l.table), QLatin1String(l.column)),
                        {name.trimmed()});
    return q.lastInsertId().toLongLong();
}

bool LookupLists::rename(Kind kind, qint64 key, const QString &newName)
{
    const ListInfo &l = info(kind);
    const QString oldName = name(kind, key);
    const QString to = newName.trimmed();
    // A new name that differs only by surrounding blanks counts as unchanged and is accepted
    // without any write.
    if (oldName == to)
        return true;
    if (refuseFixed(l, oldName) || refuseName(l, to, key, -1))
        return false;
    // The list row and every carried copy change together in one transaction.
    Transaction tx(m_db);
    Sql::exec(m_db,
              QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(QLatin1String(l.table), QLatin1String(l.column), QLatin1String(l.key)),
              {to, key});
    carry(l, oldName, to);
    tx.commit();
    return true;
}

bool LookupLists::remove(Kind kind, qint64 key)
{
    const ListInfo &l = info(kind);
    const QString gone = name(kind, key);
    if (refuseFixed(l, gone))
        return false;
    QStringList inUse;
    // A main category that still has sub categories under it counts as in use.
    if (kind == Kind::MainCategories) {
        const int subs = Sql::scalar(m_db,
                                     QStringLiteral("SELECT COUNT(*) FROM kategori WHERE "
                                                    "ana_sira_no = ?"),
                                     {key})
                             .toInt();
        if (subs > 0)
            inUse << QStringLiteral("%1 alt kategoride").arg(subs);
    }
    // Uses are counted only for a non-empty name. An account held by 3 subscribers and 2 sales
    // gives "Bu hesap 3 abonede, 2 satışta kayıtlı; silinemez."
    if (!gone.isEmpty())
        for (const Use &u : l.uses) {
            if (!u.blocksDelete)
                continue;
            const int n = Sql::scalar(m_db,
                                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                          .arg(QLatin1String(u.table), QLatin1String(u.column)),
                                      {gone})
                              .toInt();
            if (n > 0)
                inUse << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(u.counted));
        }
    if (!inUse.isEmpty()) {
        refuse(QStringLiteral("%1 %2 kayıtlı; silinemez.")
                   .arg(QString::fromUtf8(l.subject), inUse.join(QStringLiteral(", "))));
        return false;
    }
    // The group's discount rows and the list row are deleted in the same transaction.
    Transaction tx(m_db);
    // Discount rows of a deleted group would come back to a new group of the same name.
    if (kind == Kind::Groups && !gone.isEmpty())
        Sql::exec(m_db, QStringLiteral("DELETE FROM iskonto WHERE grup_adi = ?"), {gone});
    // True only when a row with this key was deleted.
    const int n = Sql::execCount(m_db,
                                 QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                     .arg(QLatin1String(l.table), QLatin1String(l.key)),
                                 {key});
    tx.commit();
    return n > 0;
}

const QStringList &LookupLists::currencies()
{
    // The only currency codes saveAccount accepts for cins.
    static const QStringList c = {QStringLiteral("TL"), QStringLiteral("EUR"),
                                  QStringLiteral("USD")};
    return c;
}

// Empty when no account has this number. paymentPlace and mainDepot are read through different
// Flags helpers, matching how saveAccount writes them.
std::optional<LookupLists::Account> LookupLists::account(qint64 no) const
{
    const QSqlRecord r =
        Sql::row(m_db,
                 QStringLiteral("SELECT hesap_no, hesap_adi, cins, odeme_yeri, ceptel, ana_depo, "
                                "renk FROM hesaplar WHERE hesap_no = ?"),
                 {no});
    if (r.isEmpty())
        return std::nullopt;
    Account a;
    a.no = r.value(0).toLongLong();
    a.name = r.value(1).toString();
    a.currency = r.value(2).toString();
    a.paymentPlace = Flags::on(r.value(3));
    a.mobile = r.value(4).toString();
    a.mainDepot = Flags::boolean(r.value(5));
    a.colour = r.value(6).toString();
    return a;
}

qint64 LookupLists::saveAccount(const Account &a)
{
    const ListInfo &l = info(Kind::Accounts);
    const QString name = a.name.trimmed();
    if (refuseName(l, name, a.no, -1))
        return -1;
    // The currency must match one of the three codes exactly, case included.
    if (!currencies().contains(a.currency)) {
        refuse(QStringLiteral("Hesap cinsi TL, EUR ya da USD olmalıdır."));
        return -1;
    }
    const QString mobile = a.mobile.trimmed();
    // QChar::isDigit also accepts digits of other scripts, so code points above 127 are refused
    // and only 0 to 9 pass.
    for (QChar c : mobile)
        if (!c.isDigit() || c.unicode() > 127) {
            refuse(QStringLiteral("Cep telefonu yalnız rakamlardan oluşmalıdır."));
            return -1;
        }
    const int mobileWidth = columnWidth("hesaplar", "ceptel");
    if (mobile.size() > mobileWidth) {
        refuse(QStringLiteral("Cep telefonu en fazla %1 rakam olabilir.").arg(mobileWidth));
        return -1;
    }
    // paymentPlace is stored as its flag text, mainDepot as 1 or 0.
    const QVariantList values = {name,   a.currency,          Flags::onText(a.paymentPlace),
                                 mobile, a.mainDepot ? 1 : 0, a.colour};
    // A negative number means a new account; the key of the insert is returned.
    if (a.no < 0) {
        QSqlQuery q = Sql::exec(m_db,
                                QStringLiteral("INSERT INTO hesaplar (hesap_adi, cins, odeme_yeri, "
                                               "ceptel, ana_depo, renk) VALUES (?, ?, ?, ?, ?, ?)"),
                                values);
        return q.lastInsertId().toLongLong();
    }
    // Read before the update, so that the carry can still find the rows holding the old name.
    const QString oldName = this->name(Kind::Accounts, a.no);
    Transaction tx(m_db);
    QVariantList binds = values;
    binds << a.no;
    // When no row has this number, -1 is returned without committing.
    if (Sql::execCount(
            m_db,
            QStringLiteral("UPDATE hesaplar SET hesap_adi = ?, cins = ?, odeme_yeri = ?, "
                           "ceptel = ?, ana_depo = ?, renk = ? WHERE hesap_no = ?"),
            binds) == 0)
        return -1;
    if (oldName != name)
        carry(l, oldName, name);
    tx.commit();
    return a.no;
}

void LookupLists::discounts(const QString &group, SnapshotModel &into)
{
    const QString select =
        QStringLiteral("SELECT id, urun_adi, fiyat FROM iskonto WHERE grup_adi = ? ORDER BY ") +
        TurkishCollation::orderBy(QStringLiteral("urun_adi"), m_db) + QStringLiteral(", id");
    // An empty group only clears the model; nothing is inserted.
    if (group.isEmpty()) {
        into.clear();
        return;
    }
    {
        // Every product gets its row once: the group's first choosing makes them all, a later
        // one only those of products added since (else their discount could not be set).
        Transaction tx(m_db);
        // Adds one row with an empty price for each named product the group lacks; GROUP BY keeps
        // one row per product name even when several products share it.
        Sql::exec(m_db,
                  QStringLiteral("INSERT INTO iskonto (urun_adi, grup_adi, fiyat) SELECT "
                                 "u.urun_adi, ?, '' FROM urunler u WHERE COALESCE(u.urun_adi, '') "
                                 "<> '' AND NOT EXISTS (SELECT 1 FROM iskonto i WHERE i.grup_adi "
                                 "= ? AND i.urun_adi = u.urun_adi) GROUP BY u.urun_adi ORDER BY ") +
                      TurkishCollation::orderBy(QStringLiteral("u.urun_adi"), m_db),
                  {group, group});
        tx.commit();
    }
    QSqlQuery q = Sql::exec(m_db, select, {group});
    into.load(q);
}

bool LookupLists::hasDiscounts(const QString &group) const
{
    // True when the group has at least one discount row, whatever its price.
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM iskonto WHERE grup_adi = ? LIMIT 1"),
                       {group})
        .isValid();
}

// Returns the warning for a discount text, empty when the text is acceptable, blank included. "%5"
// passes; "%12,5" has four characters after the sign and gets the form message; "%150" is above
// 100; "-3" is refused as negative; "123456" is longer than five characters.
QString LookupLists::discountProblem(const QString &text)
{
    const QString t = text.trimmed();
    const QString form =
        QStringLiteral("İskonto bir tutar (ör. 10 ya da 2,5) ya da % ve yüzde (ör. %5) olmalıdır.");
    if (t.isEmpty())
        return {};
    if (t.size() > 5)
        return QStringLiteral("İskonto en fazla 5 karakter olabilir.");
    if (t.startsWith(QLatin1Char('%'))) {
        const QString p = t.mid(1).trimmed();
        // The price rule reads three characters after the sign; more would be cut unseen.
        if (p.isEmpty() || t.mid(1).size() > 3)
            return form;
        bool ok = false;
        const Money percent = Money::parse(p, &ok);
        if (!ok || percent < Money() || percent > Money::lira(100))
            return QStringLiteral("Yüzde 0 ile 100 arasında olmalıdır.");
        return {};
    }
    bool ok = false;
    const Money amount = Money::parse(t, &ok);
    if (!ok)
        return form;
    if (amount < Money())
        return QStringLiteral("İskonto eksi olamaz.");
    return {};
}

// The trimmed text is stored as typed; false when refused or when no row has this id.
bool LookupLists::setDiscount(qint64 id, const QString &text)
{
    const QString problem = discountProblem(text);
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    return Sql::execCount(m_db, QStringLiteral("UPDATE iskonto SET fiyat = ? WHERE id = ?"),
                          {text.trimmed(), id}) > 0;
}

// Moves a sub category under another main category and rewrites the main category name on every
// cash row carrying the sub category's name. Returns false, with nothing written, when either name
// comes back empty.
bool LookupLists::moveSub(qint64 subKey, qint64 mainKey)
{
    const QString mainName = name(Kind::MainCategories, mainKey);
    const QString subName = name(Kind::SubCategories, subKey);
    if (mainName.isEmpty() || subName.isEmpty())
        return false;
    Transaction tx(m_db);
    Sql::exec(m_db, QStringLiteral("UPDATE kategori SET ana_sira_no = ? WHERE sira_no = ?"),
              {mainKey, subKey});
    Sql::exec(m_db, QStringLiteral("UPDATE gelir_gider SET ana_kategori = ? WHERE kategori = ?"),
              {mainName, subName});
    tx.commit();
    return true;
}

} // namespace zozir
