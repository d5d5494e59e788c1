/*
 * Maps each invoice form element to its paired left/top columns, its caption and its default
 * position, and moves a layout between memory and the lowest-id row of `fatura_dizayn`.
 * `elements()` pairs the caption table with `invoicePositions()` by index into one static list.
 * `info`, `defaults`, `load` and `save` all walk that list. `load` clamps the two indexes and
 * stops at the first position it cannot read. `save` writes every column pair and option back,
 * inserting a row first when the table has none.
 */
#include "InvoiceLayout.h"

#include "data/InvoicePositions.h"
#include "data/Sql.h"

#include <QSqlField>
#include <QSqlRecord>
#include <optional>

namespace zozir {

namespace {

using E = InvoiceLayout::Element;

// The designer's elements in their number order, as the schema lists their column pairs.
struct Caption
{
    E element;
    const char *caption;
};
// Entry i is paired with entry i of `invoicePositions()`, and `elements()` only asserts that the
// two sizes agree, so an entry added here without a matching entry there at the same index moves
// every later caption onto another element's columns.
const Caption Captions[] = {
    {E::Unvan, "Ünvan / Adı Soyadı"},
    {E::Adres, "Adresi"},
    {E::Il, "İlce / İl"},
    {E::Vd, "Vergi Dairesi"},
    {E::Vno, "Vergi No"},
    {E::Urun, "Ürün Adı"},
    {E::Miktar, "Miktar"},
    {E::Birim, "Birim"},
    {E::Tutar, "Tutar"},
    {E::Ttutar, "Toplam Tutar"},
    {E::Kdv, "Kdv %"},
    {E::Gtoplam, "Genel Toplam"},
    {E::Yazi, "Yazı ile.............TL"},
    {E::Tarih, "Tarih"},
    {E::Bfiyat, "Birim Fiyatı"},
    {E::Iskonto, "iskonto"},
    {E::Irsaliye, "İrsaliye No"},
    {E::Saat, "Düzenleme Saati"},
    {E::Sevk, "Fiili Sevk Tarihi"},
    {E::Eden, "Teslim Eden"},
    {E::Alan, "Teslim Alan"},
    {E::KdvTutar, "Kdv Tutar"},
    {E::AraToplam, "Ara Toplam"},
    {E::Aciklama1, "Açıklama 1"},
    {E::Aciklama2, "Açıklama 2"},
    {E::Aciklama3, "Açıklama 3"},
};

// Writes the spelling `load` tests for; `load` counts only an exact "True" as set, so any other
// text reads back as false.
QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The record's values by column name in lower case: the columns are matched without regard
// to case (`Vd_left`).
QHash<QString, QString> firstRow(const QSqlDatabase &db)
{
    // This is the same lowest-id row that `save` and `reset` reach through MIN(id); if the record
    // has no fields, every lookup in `load` returns an empty string.
    const QSqlRecord r =
        Sql::row(db, QStringLiteral("SELECT * FROM fatura_dizayn ORDER BY id LIMIT 1"));
    QHash<QString, QString> out;
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i).toLower(), r.value(i).toString());
    return out;
}

// Blanks around the number are allowed: " 120 " gives 120, while "", "abc" or "-5" give nothing,
// and `load` then marks the layout as unpositioned.
std::optional<int> positionValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

const QList<InvoiceLayout::ElementInfo> &InvoiceLayout::elements()
{
    // Built once, on the first call; every later call returns the same list.
    static const QList<ElementInfo> all = [] {
        QList<ElementInfo> out;
        const auto &positions = invoicePositions();
        Q_ASSERT(positions.size() == std::size(Captions));
        for (size_t i = 0; i < positions.size(); ++i)
            out.push_back({Captions[i].element, positions[i].left, positions[i].top,
                           QString::fromUtf8(Captions[i].caption),
                           QPoint(positions[i].x, positions[i].y)});
        return out;
    }();
    return all;
}

const InvoiceLayout::ElementInfo &InvoiceLayout::info(Element e)
{
    for (const auto &i : elements())
        if (i.element == e)
            return i;
    // An element missing from the list gets a value-initialised info: empty column names and a (0,
    // 0) default position.
    static const ElementInfo none{};
    return none;
}

const QStringList &InvoiceLayout::fontFaces()
{
    // The index into this list is what the `font` column stores, so the order must not change.
    static const QStringList f = {QStringLiteral("Arial"),           QStringLiteral("Courier"),
                                  QStringLiteral("Courier New"),     QStringLiteral("Tahoma"),
                                  QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
    return f;
}

const QStringList &InvoiceLayout::printerTypes()
{
    // The index is what `yazici_turu` stores, and `factors` switches on the same indexes.
    static const QStringList p = {QStringLiteral("Yok"), QStringLiteral("Nokta Vuruşlu"),
                                  QStringLiteral("Lazer"), QStringLiteral("Nokta Vuruşlu (3x)"),
                                  QStringLiteral("Nokta Vuruşlu (4x)")};
    return p;
}

// Type 2 multiplies a designer pixel by 7 on both axes; types 3 and 4 multiply by their own
// number; 0, 1 and any other value use 2 across and 1 down. For example, (100, 200) becomes (700,
// 1400) on type 2 and (200, 200) on type 0.
std::pair<int, int> InvoiceLayout::factors(int printerType)
{
    switch (printerType) {
    case 2:
        return {7, 7};
    case 3:
        return {3, 3};
    case 4:
        return {4, 4};
    default: // "Yok", "Nokta Vuruşlu" and anything unknown
        return {2, 1};
    }
}

InvoiceLayout InvoiceLayout::defaults()
{
    // The options keep the class initialisers, so `punto` stays "12" and the printer type stays 0.
    InvoiceLayout l;
    for (const auto &i : elements())
        l.positions.insert(i.element, i.defaultPosition);
    return l;
}

InvoiceLayout InvoiceLayout::load(const QSqlDatabase &db)
{
    InvoiceLayout l;
    const QHash<QString, QString> row = firstRow(db);
    // Lower-casing the name matches the keys built by `firstRow`; a column the row lacks reads as
    // an empty string.
    auto text = [&row](const QString &column) { return row.value(column.toLower()); };

    // A failed `toInt` gives 0, and an index past the six faces also falls back to 0; for example,
    // "7" becomes 0.
    l.font = text(QStringLiteral("font")).trimmed().toInt();
    if (l.font < 0 || l.font >= fontFaces().size())
        l.font = 0;
    l.punto = text(QStringLiteral("punto")).trimmed();
    // The three flags are compared untrimmed, so " True" reads as false.
    l.bold = text(QStringLiteral("bold")) == QLatin1String("True");
    l.irsaliye = text(QStringLiteral("irsaliye")) == QLatin1String("True");
    l.yanliz = text(QStringLiteral("yanliz")) == QLatin1String("True");
    l.tutarYaz = text(QStringLiteral("tutar_yaz")) == QLatin1String("True");
    l.satirArasi = text(QStringLiteral("satir_arasi")).trimmed();
    l.yaziciTuru = text(QStringLiteral("yazici_turu")).trimmed().toInt();
    if (l.yaziciTuru < 0 || l.yaziciTuru >= printerTypes().size())
        l.yaziciTuru = 0;
    for (int n = 0; n < 3; ++n)
        l.aciklama[n] = text(QStringLiteral("aciklama%1").arg(n + 1));

    // Positions in the designer's order, stopping at the first one that is no number: what
    // came before it stays, the rest is missing and the layout cannot be printed.
    if (text(QStringLiteral("unvan_top")).trimmed().isEmpty()) {
        // The options read above are kept, `positions` stays empty, and `printRefusal` will then
        // refuse this layout.
        l.positioned = false;
        return l;
    }
    // When `aciklama1_left` is empty, the three note elements are skipped and left out of
    // `positions`, so `position()` returns their defaults.
    const bool notes = !text(QStringLiteral("aciklama1_left")).trimmed().isEmpty();
    for (const auto &i : elements()) {
        const bool note = i.element == Element::Aciklama1 || i.element == Element::Aciklama2 ||
                          i.element == Element::Aciklama3;
        if (note && !notes)
            continue;
        const auto x = positionValue(text(i.leftColumn));
        const auto y = positionValue(text(i.topColumn));
        // Positions already read stay in `positions`, but with `positioned` false none of them can
        // be printed.
        if (!x || !y) {
            l.positioned = false;
            return l;
        }
        l.positions.insert(i.element, QPoint(*x, *y));
    }
    return l;
}

void InvoiceLayout::save(const QSqlDatabase &db) const
{
    // Each `set` call appends one placeholder and one bind in the same order; the row id is
    // appended last to fill the WHERE placeholder.
    QStringList sets;
    QVariantList binds;
    auto set = [&](const QString &column, const QString &value) {
        sets << column + QStringLiteral(" = ?");
        binds << value;
    };
    for (const auto &i : elements()) {
        // `position()` falls back to the default, so skipped or missing elements are written at
        // their defaults and every column pair ends up holding a number.
        const QPoint p = position(i.element);
        set(i.leftColumn, QString::number(p.x()));
        set(i.topColumn, QString::number(p.y()));
    }
    set(QStringLiteral("font"), QString::number(font));
    set(QStringLiteral("punto"), punto);
    set(QStringLiteral("bold"), boolText(bold));
    set(QStringLiteral("irsaliye"), boolText(irsaliye));
    set(QStringLiteral("yanliz"), boolText(yanliz));
    set(QStringLiteral("tutar_yaz"), boolText(tutarYaz));
    set(QStringLiteral("satir_arasi"), satirArasi);
    set(QStringLiteral("yazici_turu"), QString::number(yaziciTuru));
    // The note texts are cut to 50 characters before they are stored.
    for (int n = 0; n < 3; ++n)
        set(QStringLiteral("aciklama%1").arg(n + 1), aciklama[n].left(50));

    Transaction t(db);
    QVariant id = Sql::scalar(db, QStringLiteral("SELECT MIN(id) FROM fatura_dizayn"));
    // MIN(id) is null on an empty table, so a row of column defaults is inserted and its id is
    // read again for the update below.
    if (id.isNull() || !id.isValid()) {
        Sql::insertDefaults(db, QStringLiteral("fatura_dizayn"));
        id = Sql::scalar(db, QStringLiteral("SELECT MIN(id) FROM fatura_dizayn"));
    }
    // Bound after every SET value because the `WHERE id = ?` placeholder comes last in the
    // statement.
    binds << id;
    Sql::exec(db,
              QStringLiteral("UPDATE fatura_dizayn SET %1 WHERE id = ?")
                  .arg(sets.join(QStringLiteral(", "))),
              binds);
    t.commit();
}

void InvoiceLayout::reset(const QSqlDatabase &db)
{
    // An empty `unvan_top` is the marker `load` checks, so the layout reads as unpositioned until
    // the next save. The id is read through a nested derived table and targets the same lowest-id
    // row.
    Sql::exec(db, QStringLiteral("UPDATE fatura_dizayn SET unvan_top = '' WHERE id = "
                                 "(SELECT MIN(id) FROM (SELECT id FROM fatura_dizayn) f)"));
}

int InvoiceLayout::linePitch() const
{
    bool ok = false;
    const int v = satirArasi.trimmed().toInt(&ok);
    // " 30 " gives 30 and 0 is accepted; an empty, non-numeric or negative value gives 25.
    return ok && v >= 0 ? v : 25;
}

int InvoiceLayout::pointSize() const
{
    // The print's own fallback for a record without a size.
    bool ok = false;
    const int v = punto.trimmed().toInt(&ok);
    // Unlike `linePitch`, 0 is also rejected here; the fallback of 9 differs from the class
    // default text of "12".
    return ok && v > 0 ? v : 9;
}

QFont InvoiceLayout::printFont() const
{
    // `value()` with a fallback guards against a `font` index that was set out of range after
    // loading.
    QFont f(fontFaces().value(font, fontFaces().first()));
    f.setPointSize(pointSize());
    f.setBold(bold);
    return f;
}

} // namespace zozir
