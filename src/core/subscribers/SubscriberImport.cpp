/*
 * Imports subscribers from a delimited text file in three stages. read decodes the bytes as UTF-8
 * or, if that fails, as Windows-1254, guesses the separator, and splits the text into rows that
 * remember their file line. plan maps cells to `abone` columns through Options::mapping, checks
 * and normalises each row, and sorts the rows into drafts, bad rows and rows skipped for duplicate
 * phones, without writing anything. write then stores the drafts in one transaction through
 * SubscriberRegister::Batch. SubscriberImportRun calls write on its own thread and connection when
 * OwnConnection allows it, and otherwise inline in its constructor.
 */
#include "SubscriberImport.h"

#include "PhoneDuplicates.h"
#include "SubscriberRegister.h"
#include "callerid/CallerNumber.h"
#include "data/Clock.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Lookups.h"
#include "data/OwnConnection.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/TurkishText.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace zozir {

namespace {

// The phone columns of `abone`. plan reads all of them to find the stored owners, and isPhone uses
// this list to decide which mapped cells go through phone cleaning.
const QStringList PhoneColumns = {
    QStringLiteral("telefon"),  QStringLiteral("cep_tel"),  QStringLiteral("telefon2"),
    QStringLiteral("telefon3"), QStringLiteral("telefon4"), QStringLiteral("telefon5"),
    QStringLiteral("telefon6"), QStringLiteral("telefon7"), QStringLiteral("telefon8"),
    QStringLiteral("telefon9"), QStringLiteral("telefon10")};

// Windows-1254 differs from Latin-1 in 0x80–0x9F and in six Turkish letters.
constexpr char16_t High1254[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// Maps one byte to a character. Bytes 0x80–0x9F come from the table, six positions hold Turkish
// letters, and every other byte keeps its Latin-1 code point.
char16_t from1254(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return High1254[c - 0x80];
    switch (c) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return c;
    }
}

// The text's width in the schema (T30 → 30); 0 when it is not a sized text.
int widthOf(const QString &column)
{
    // Built on first use. A column whose type does not start with 'T' is left out, so value()
    // answers 0 for it; a missing table leaves the map empty.
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        if (const Schema::Table *t = Schema::table(QStringLiteral("abone")))
            for (const Schema::Column &c : t->columns)
                if (c.type.startsWith(QLatin1Char('T')))
                    w.insert(c.name, c.type.mid(1).toInt());
        return w;
    }();
    return widths.value(column);
}

// The record window writes these in capitals as they are typed.
bool upperCased(const QString &column)
{
    static const QSet<QString> upper = {
        QStringLiteral("adi"),      QStringLiteral("soyadi"),   QStringLiteral("ilgili"),
        QStringLiteral("vergidr"),  QStringLiteral("cadde"),    QStringLiteral("sokak"),
        QStringLiteral("site_adi"), QStringLiteral("apartman"), QStringLiteral("il")};
    return upper.contains(column);
}

QString quoted(const QString &cell, QChar separator)
{
    // Only cells holding the separator, a quote or a line break are quoted, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (!cell.contains(separator) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    QString q = cell;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The message for a register refusal; Saved has none and gives an empty text.
QString refusal(SubscriberRegister::SaveResult r)
{
    switch (r) {
    case SubscriberRegister::SaveResult::MobileLength:
        return QStringLiteral("Cep telefonu 11 haneli olmalı.");
    case SubscriberRegister::SaveResult::GroupMissing:
        return QStringLiteral("Grup boş.");
    case SubscriberRegister::SaveResult::BadBalance:
        return QStringLiteral("Bakiye bir tutar olmalı.");
    case SubscriberRegister::SaveResult::DuplicateNumber:
        return QStringLiteral("Abone numarası kullanılıyor ya da kaydedilemedi.");
    case SubscriberRegister::SaveResult::Saved:
        break;
    }
    return {};
}

} // namespace

const std::vector<SubscriberImport::Field> &SubscriberImport::fields()
{
    // Built once. This order is the order in which guessMapping tries the fields and callers list
    // them.
    static const std::vector<Field> list = [] {
        std::vector<Field> f = {
            {QStringLiteral("abone_no"), QStringLiteral("Abone No")},
            {QStringLiteral("adi"), QStringLiteral("Adı")},
            {QStringLiteral("soyadi"), QStringLiteral("Soyadı")},
            {QStringLiteral("firma_adi"), QStringLiteral("Firma Adı")},
            {QStringLiteral("telefon"), QStringLiteral("Telefon")},
            {QStringLiteral("cep_tel"), QStringLiteral("Cep Telefonu")},
            {QStringLiteral("telefon2"), QStringLiteral("Telefon 2")},
        };
        // Telefon 3 to Telefon 10 follow Telefon 2, so the list keeps the phones together.
        for (int i = 3; i <= 10; ++i)
            f.push_back({QStringLiteral("telefon%1").arg(i), QStringLiteral("Telefon %1").arg(i)});
        const std::vector<Field> rest = {
            {QStringLiteral("il"), QStringLiteral("İl")},
            {QStringLiteral("ilce"), QStringLiteral("İlçe")},
            {QStringLiteral("mahalle"), QStringLiteral("Mahalle")},
            {QStringLiteral("cadde"), QStringLiteral("Cadde")},
            {QStringLiteral("sokak"), QStringLiteral("Sokak")},
            {QStringLiteral("site_adi"), QStringLiteral("Site Adı")},
            {QStringLiteral("apartman"), QStringLiteral("Apartman")},
            {QStringLiteral("blok"), QStringLiteral("Blok")},
            {QStringLiteral("no1"), QStringLiteral("No")},
            {QStringLiteral("kat"), QStringLiteral("Kat")},
            {QStringLiteral("abonelik"), QStringLiteral("Daire")},
            {QStringLiteral("grup"), QStringLiteral("Grup")},
            {QStringLiteral("sonbakiye"), QStringLiteral("Açılış Bakiyesi")},
            {QStringLiteral("aciklama"), QStringLiteral("Açıklama")},
            {QStringLiteral("ilgili"), QStringLiteral("İlgili")},
            {QStringLiteral("vergidr"), QStringLiteral("Vergi Dairesi")},
            {QStringLiteral("vergino"), QStringLiteral("Vergi No")},
        };
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }();
    return list;
}

QString SubscriberImport::captionOf(const QString &column)
{
    // A column that is not in the list is answered with its own name.
    for (const Field &f : fields())
        if (f.column == column)
            return f.caption;
    return column;
}

bool SubscriberImport::isPhone(const QString &column)
{
    return PhoneColumns.contains(column);
}

QString SubscriberImport::decode1254(const QByteArray &bytes)
{
    // One character per byte, since each Windows-1254 byte is exactly one character.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (char c : bytes)
        *d++ = QChar(from1254(static_cast<unsigned char>(c)));
    return out;
}

QString SubscriberImport::decode(const QByteArray &bytes, QString *encoding)
{
    // The whole buffer is decoded statelessly. Any invalid sequence sets hasError, and the file is
    // then read as Windows-1254 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // A leading byte-order mark is dropped, so it does not become part of the first heading.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (encoding)
            *encoding = QStringLiteral("UTF-8");
        return text;
    }
    if (encoding)
        *encoding = QStringLiteral("Windows-1254");
    return decode1254(bytes);
}

QChar SubscriberImport::detectSeparator(const QString &text)
{
    // Counts outside quotes, line by line, over the first lines with anything on them.
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    std::vector<std::array<int, 3>> lines;
    std::array<int, 3> cur{};
    bool inQuotes = false, any = false;
    // At most 20 non-empty lines are sampled; a line break inside quotes does not end a line.
    for (qsizetype i = 0; i < text.size() && lines.size() < 20; ++i) {
        const QChar c = text.at(i);
        // A quote switches the quoted state and also makes the line count as non-empty.
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            any = true;
        } else if (!inQuotes && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            if (any)
                lines.push_back(cur);
            cur = {};
            any = false;
        } else {
            if (!inQuotes)
                for (int k = 0; k < 3; ++k)
                    if (c == candidates[k])
                        ++cur[k];
            if (!c.isSpace())
                any = true;
        }
    }
    if (any)
        lines.push_back(cur);
    // The best: the same count on every line, the most cells; else the most in all.
    int best = -1, bestCount = 0;
    for (int k = 0; k < 3; ++k) {
        // A candidate missing from the first line can never be the steady choice.
        if (lines.empty() || lines.front()[k] == 0)
            continue;
        bool steady = true;
        for (const auto &l : lines)
            steady = steady && l[k] == lines.front()[k];
        // Example: if every line has two ';' and one ',', both are steady and ';' wins with the
        // higher count.
        if (steady && lines.front()[k] > bestCount) {
            best = k;
            bestCount = lines.front()[k];
        }
    }
    // With no steady candidate, the one with the highest total over all sampled lines is taken.
    // Ties keep the earlier of ';', tab and ','.
    if (best < 0) {
        int most = 0;
        for (int k = 0; k < 3; ++k) {
            int sum = 0;
            for (const auto &l : lines)
                sum += l[k];
            if (sum > most) {
                most = sum;
                best = k;
            }
        }
    }
    // If nothing is found, for instance in an empty text, the result falls back to ';'.
    return best < 0 ? QLatin1Char(';') : candidates[best];
}

std::vector<SubscriberImport::Row> SubscriberImport::parse(const QString &text, QChar separator)
{
    std::vector<Row> rows;
    Row row;
    QString cell;
    bool inQuotes = false;
    bool quotedCell = false; // the cell was quoted: an empty "" still counts as a cell
    int line = 1;
    row.line = 1;
    // Closes the current row: adds the open cell, keeps the row unless it holds only blank
    // unquoted cells, and resets the per-row state.
    auto endRow = [&] {
        row.cells << cell;
        // A line of separators alone is a spreadsheet's empty row.
        bool empty = !quotedCell;
        for (const QString &c : std::as_const(row.cells))
            empty = empty && c.trimmed().isEmpty();
        if (!empty)
            rows.push_back(std::move(row));
        row = Row();
        cell.clear();
        quotedCell = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one literal quote.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    // After the closing quote, any characters up to the next separator are
                    // appended to the same cell.
                    inQuotes = false;
                }
            } else {
                // A newline inside a quoted cell still advances the counter, so later rows keep
                // their true file line.
                if (c == QLatin1Char('\n'))
                    ++line;
                if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                    continue; // a spreadsheet's CRLF inside a cell is one line break
                // A lone CR inside quotes is stored as LF, so every break inside a cell is '\n'.
                cell += c == QLatin1Char('\r') ? QChar(QLatin1Char('\n')) : c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only when blanks alone came before it in the cell, and
            // those blanks are dropped.
            cell.clear();
            inQuotes = true;
            quotedCell = true;
        } else if (c == separator) {
            // A separator always closes a cell, even an empty one, so "a;;b" gives three cells.
            row.cells << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CRLF counts as one line end; a lone CR or LF also ends the row.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            row.line = line;
        } else {
            cell += c;
        }
    }
    // The last row is closed only when something is pending, so a final line break adds no empty
    // row.
    if (!cell.isEmpty() || !row.cells.isEmpty() || quotedCell)
        endRow();
    return rows;
}

SubscriberImport::Table SubscriberImport::read(const QByteArray &bytes)
{
    Table t;
    // Separator detection and parsing both work on the decoded text, so decoding must come first.
    const QString text = decode(bytes, &t.encoding);
    t.separator = detectSeparator(text);
    t.rows = parse(text, t.separator);
    return t;
}

bool SubscriberImport::readFile(const QString &path, Table *table, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Dosya açılamadı: ") + path;
        return false;
    }
    *table = read(f.readAll());
    // A file that reads but holds no non-empty row is refused as well.
    if (table->rows.empty()) {
        if (error)
            *error = QStringLiteral("Dosyada aktarılacak satır yok.");
        return false;
    }
    return true;
}

QStringList SubscriberImport::guessMapping(const QStringList &header)
{
    QStringList out;
    QSet<QString> taken;
    // Headings and field names are compared folded, with blanks, underscores and dots removed, so
    // "Cep Telefonu" matches the caption and "cep_tel" the column of the same field.
    const auto key = [](const QString &s) {
        QString k = TurkishText::searchFold(s.trimmed());
        k.remove(QLatin1Char(' ')).remove(QLatin1Char('_')).remove(QLatin1Char('.'));
        return k;
    };
    for (const QString &h : header) {
        const QString k = key(h);
        QString found;
        // Each field goes to at most one heading. The first heading that matches takes it, and
        // later ones fall back to the usual names or stay unmapped.
        for (const Field &f : fields())
            if (!taken.contains(f.column) && !k.isEmpty() &&
                (k == key(f.caption) || k == key(f.column))) {
                found = f.column;
                break;
            }
        if (found.isEmpty() && !k.isEmpty()) {
            // The usual spreadsheet headings.
            static const QHash<QString, QString> usual = {
                {QStringLiteral("ad"), QStringLiteral("adi")},
                {QStringLiteral("isim"), QStringLiteral("adi")},
                {QStringLiteral("soyad"), QStringLiteral("soyadi")},
                {QStringLiteral("firma"), QStringLiteral("firma_adi")},
                {QStringLiteral("cep"), QStringLiteral("cep_tel")},
                {QStringLiteral("ceptel"), QStringLiteral("cep_tel")},
                {QStringLiteral("gsm"), QStringLiteral("cep_tel")},
                {QStringLiteral("tel"), QStringLiteral("telefon")},
                {QStringLiteral("bakiye"), QStringLiteral("sonbakiye")},
                {QStringLiteral("site"), QStringLiteral("site_adi")},
                {QStringLiteral("apt"), QStringLiteral("apartman")},
                {QStringLiteral("no"), QStringLiteral("no1")},
            };
            // Example: the heading "GSM" folds to "gsm" and maps to cep_tel, unless an earlier
            // heading already took that field.
            const QString u = usual.value(k);
            if (!u.isEmpty() && !taken.contains(u))
                found = u;
        }
        if (!found.isEmpty())
            taken.insert(found);
        // An empty entry leaves the column unmapped; the result has exactly one entry per heading.
        out << found;
    }
    return out;
}

QStringList SubscriberImport::remembered(const QStringList &header, const QStringList &mapping)
{
    QStringList out;
    // Stored as "heading<TAB>field" in column order; when the mapping is longer than the header,
    // the missing headings are empty.
    for (int i = 0; i < mapping.size(); ++i)
        out << header.value(i).trimmed() + QLatin1Char('\t') + mapping.at(i);
    return out;
}

QStringList SubscriberImport::recalled(const QStringList &header, const QStringList &remembered)
{
    QHash<QString, QString> byHeading;
    QStringList byPlace;
    for (const QString &r : remembered) {
        // An entry without a tab gives an empty field. Because left(-1) returns the whole text,
        // the whole entry then serves as its heading.
        const qsizetype tab = r.indexOf(QLatin1Char('\t'));
        const QString field = tab < 0 ? QString() : r.mid(tab + 1);
        byHeading.insert(TurkishText::searchFold(r.left(tab)), field);
        byPlace << field;
    }
    QStringList out;
    bool met = false;
    for (const QString &h : header) {
        const QString k = TurkishText::searchFold(h.trimmed());
        // A heading counts as known when its folded text was remembered, even with an empty field.
        const bool known = !k.isEmpty() && byHeading.contains(k);
        met = met || known;
        out << (known ? byHeading.value(k) : QString());
    }
    // When any heading is recognised, the mapping follows the headings. New headings get their
    // guess only when no other column already uses that field.
    if (met) {
        // Headings not seen before get their guess, unless the field is taken already.
        const QStringList guess = guessMapping(header);
        for (int i = 0; i < out.size(); ++i) {
            const QString k = TurkishText::searchFold(header.at(i).trimmed());
            if (!byHeading.contains(k) && !guess.at(i).isEmpty() && !out.contains(guess.at(i)))
                out[i] = guess.at(i);
        }
        return out;
    }
    // When no heading is recognised, the remembered fields are reused by position if the column
    // count matches; otherwise the mapping is guessed afresh.
    if (byPlace.size() == header.size() && !remembered.isEmpty())
        return byPlace;
    return guessMapping(header);
}

SubscriberImport::Plan SubscriberImport::plan(const Table &table, const Options &options) const
{
    Plan p;
    // At least one name column must be mapped, or no row could pass the empty-name check below.
    if (!options.mapping.contains(QStringLiteral("adi")) &&
        !options.mapping.contains(QStringLiteral("soyadi")) &&
        !options.mapping.contains(QStringLiteral("firma_adi"))) {
        p.error = QStringLiteral("Adı, soyadı ya da firma adı sütunlarından biri seçilmeli.");
        return p;
    }
    {
        QSet<QString> seen;
        // Two columns mapped to the same field are refused before any row is looked at.
        for (const QString &m : options.mapping)
            if (!m.isEmpty() && seen.contains(m)) {
                p.error =
                    QStringLiteral("\"%1\" alanı birden çok sütuna seçilmiş.").arg(captionOf(m));
                return p;
            } else if (!m.isEmpty()) {
                seen.insert(m);
            }
    }
    const SubscriberRegister reg(m_db);
    // newRow supplies the defaults each draft starts from. A NULL abone_no there means the
    // register gives out no numbers itself, so the file must carry them.
    const QSqlRecord blank = reg.newRow(Clock::now());
    const bool numbered = options.mapping.contains(QStringLiteral("abone_no"));
    if (!numbered && blank.value(QStringLiteral("abone_no")).isNull()) {
        p.error = QStringLiteral("Abone numaraları elle verildiği için \"Abone No\" sütunu "
                                 "seçilmeli.");
        return p;
    }

    // Every stored phone once, by the key the register's duplicate check compares.
    QHash<QString, int> owners;
    {
        // Subscriber 0 is left out; the phones of every other subscriber, active or not, are
        // collected.
        QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT abone_no, %1 FROM abone WHERE "
                                                     "abone_no <> 0")
                                          .arg(PhoneColumns.join(QStringLiteral(", "))));
        while (q.next())
            for (int i = 1; i <= PhoneColumns.size(); ++i) {
                // When several subscribers share a key, the one read last is the one named in the
                // message.
                const QString ph = q.value(i).toString();
                if (!ph.isEmpty())
                    owners.insert(PhoneDuplicates::lookupKey(ph), q.value(0).toInt());
            }
        q.finish();
    }
    const Lookups lookups(m_db);
    // Folded text → the list's own spelling, which a row then takes ("ev" is the group "Ev").
    const auto known = [&](Lookups::List list) {
        QHash<QString, QString> s;
        // Each list maps a folded value to its stored spelling, so a row can take that spelling.
        for (const QString &v : lookups.list(list, {Lookups::Order::AsStored, true, true}))
            s.insert(TurkishText::searchFold(v.trimmed()), v);
        return s;
    };
    const QHash<QString, QString> neighbourhoods = known(Lookups::List::Neighbourhoods);
    const QHash<QString, QString> groups = known(Lookups::List::Groups);
    // Values already reported as new, keyed by column plus folded value, so a neighbourhood typed
    // on many rows is listed only once.
    QSet<QString> newSeen;

    QHash<QString, int> inFile; // phone key → file line of the row that has it
    const int columns = options.mapping.size();
    // With a header, the first parsed row is skipped; row.line still reports the real file line.
    for (size_t r = options.header ? 1 : 0; r < table.rows.size(); ++r) {
        const Row &row = table.rows[r];
        const auto reject = [&](std::vector<Rejected> &to, const QString &why) {
            to.push_back({row.line, row.cells, why});
        };
        // More cells than mapped columns is an error. Fewer is allowed, and the rest keep the
        // blank row's defaults.
        if (row.cells.size() > columns) {
            reject(p.bad, QStringLiteral("Satırda %1 sütun var, başlıkta %2.")
                              .arg(row.cells.size())
                              .arg(columns));
            continue;
        }
        QSqlRecord d = blank;
        QString why;
        QStringList phones;
        // Cells are read until the first error; the loop stops as soon as why is set.
        for (int c = 0; c < row.cells.size() && why.isEmpty(); ++c) {
            const QString &column = options.mapping.at(c);
            if (column.isEmpty())
                continue;
            QString v = row.cells.at(c).trimmed();
            // Phone cells are cleaned by CallerNumber::reported. A non-empty cell that cleans to
            // nothing rejects the row, and the cleaned numbers are kept for the duplicate check.
            if (isPhone(column)) {
                if (v.isEmpty())
                    continue;
                const QString clean = CallerNumber::reported(v);
                if (clean.isEmpty()) {
                    why = QStringLiteral("%1 okunamadı: %2").arg(captionOf(column), v);
                    break;
                }
                v = clean;
                phones << v;
            } else if (column == QLatin1String("abone_no")) {
                bool ok = false;
                // abone_no must be a positive integer. A clash with a stored number surfaces only
                // when the row is written.
                const int no = v.toInt(&ok);
                if (!ok || no <= 0) {
                    why = QStringLiteral("Abone numarası okunamadı: %1").arg(v);
                    break;
                }
                d.setValue(column, no);
                continue;
            } else if (column == QLatin1String("sonbakiye")) {
                if (v.isEmpty())
                    continue;
                QString wrong;
                const auto amount = Limits::parseAmount(v, &wrong);
                if (!amount) {
                    why = QStringLiteral("Açılış bakiyesi okunamadı: %1. %2").arg(v, wrong);
                    break;
                }
                // The balance is stored in Money's variant form; an empty cell leaves the blank
                // row's default.
                d.setValue(column, amount->toVariant());
                continue;
            }
            // The width is checked on the text as it will be stored, after upper-casing.
            if (upperCased(column))
                v = TurkishText::upper(v);
            const int width = widthOf(column);
            // Example: a column of type T30 given 31 letters rejects the row instead of being
            // shortened.
            if (width > 0 && v.size() > width) {
                why = QStringLiteral("%1 en çok %2 harf olabilir: %3")
                          .arg(captionOf(column))
                          .arg(width)
                          .arg(v);
                break;
            }
            d.setValue(column, v);
        }
        // The name check runs on the merged record, so names left empty by the blank row also
        // count as empty.
        if (why.isEmpty() && d.value(QStringLiteral("adi")).toString().isEmpty() &&
            d.value(QStringLiteral("soyadi")).toString().isEmpty() &&
            d.value(QStringLiteral("firma_adi")).toString().isEmpty())
            why = QStringLiteral("Adı, soyadı ve firma adı boş.");
        const QString mobile = d.value(QStringLiteral("cep_tel")).toString();
        // Only a mobile that is present is length-checked: exactly 11 characters, the same rule as
        // the register's MobileLength refusal.
        if (why.isEmpty() && !mobile.isEmpty() && mobile.size() != 11)
            why = QStringLiteral("Cep telefonu 11 haneli olmalı: %1").arg(mobile);
        // A missing group takes the option's default group; without a default the row is bad.
        if (why.isEmpty() && d.value(QStringLiteral("grup")).toString().isEmpty()) {
            if (options.defaultGroup.isEmpty())
                why = QStringLiteral("Grup boş.");
            else
                d.setValue(QStringLiteral("grup"), options.defaultGroup);
        }
        if (!why.isEmpty()) {
            reject(p.bad, why);
            continue;
        }
        // A phone already stored, or in an earlier row of the file: the row is left out.
        QString known;
        // Stored phones are checked before those of earlier file rows, so a row matching both
        // reports the stored owner.
        for (const QString &ph : phones) {
            const QString key = PhoneDuplicates::lookupKey(ph);
            if (const auto o = owners.constFind(key); o != owners.constEnd()) {
                known = QStringLiteral("%1 telefonu %2 no'lu abonede kayıtlı.").arg(ph).arg(*o);
                break;
            }
            if (const auto f = inFile.constFind(key); f != inFile.constEnd()) {
                known =
                    QStringLiteral("%1 telefonu dosyanın %2. satırında da var.").arg(ph).arg(*f);
                break;
            }
        }
        if (!known.isEmpty()) {
            reject(p.skipped, known);
            continue;
        }
        // A row's phones are recorded only once it has passed, so bad or skipped rows never block
        // later ones.
        for (const QString &ph : phones)
            inFile.insert(PhoneDuplicates::lookupKey(ph), row.line);
        const auto noteNew = [&](const QString &column, const QHash<QString, QString> &list,
                                 QStringList &out) {
            // A value found in the list takes the list's spelling. An unknown value stays as typed
            // and is reported once as new.
            const QString v = d.value(column).toString();
            const QString k = TurkishText::searchFold(v);
            if (v.isEmpty())
                return;
            if (const auto stored = list.constFind(k); stored != list.constEnd())
                d.setValue(column, *stored);
            else if (!newSeen.contains(column + k)) {
                newSeen.insert(column + k);
                out << v;
            }
        };
        noteNew(QStringLiteral("mahalle"), neighbourhoods, p.newNeighbourhoods);
        noteNew(QStringLiteral("grup"), groups, p.newGroups);
        // drafts, lines and cells grow together, so index i of each belongs to the same row, and
        // write relies on that.
        p.drafts.push_back(d);
        p.lines.push_back(row.line);
        p.cells.push_back(row.cells);
    }
    return p;
}

SubscriberImport::Outcome
SubscriberImport::write(const Plan &plan, const Options &options, bool addLookups,
                        const std::function<bool(int, int)> &progress) const
{
    Outcome out;
    // Rows rejected by plan are carried into the outcome, so the caller gets a single list.
    out.bad = plan.bad;
    if (!plan.error.isEmpty()) {
        out.error = plan.error;
        return out;
    }
    // Without keepGood, any bad row stops the import before a transaction is opened.
    if (!options.keepGood && !plan.bad.empty()) {
        out.error = QStringLiteral("%1 satır hatalı olduğu için hiçbir abone aktarılmadı.")
                        .arg(plan.bad.size());
        return out;
    }
    const int total = int(plan.drafts.size());
    try {
        // Everything below, the lookup inserts included, runs in one transaction. A return or
        // exception before commit leaves the database unchanged, and the early returns depend on
        // this.
        Transaction tx(m_db);
        // New neighbourhood and group names from plan are inserted only when asked; otherwise the
        // rows keep their typed values.
        if (addLookups) {
            for (const QString &m : plan.newNeighbourhoods)
                Sql::exec(m_db, QStringLiteral("INSERT INTO mahalle (mahalle_adi) VALUES (?)"),
                          {m});
            for (const QString &g : plan.newGroups)
                Sql::exec(m_db, QStringLiteral("INSERT INTO gruplar (grup_adi) VALUES (?)"), {g});
        }
        const SubscriberRegister reg(m_db);
        SubscriberRegister::Batch batch(m_db);
        const bool numbered = options.mapping.contains(QStringLiteral("abone_no"));
        // The register's next number, asked for the first row and again once a row of ours
        // is in (the active list then has rows); from there each row is the last plus one,
        // which is what the register would answer inside this transaction.
        QVariant next;
        bool ask = true;
        for (int i = 0; i < total; ++i) {
            // progress is called every 100 rows, starting at row 0, and a false answer cancels the
            // run.
            if (progress && i % 100 == 0 && !progress(i, total)) {
                out.cancelled = true;
                return out; // the transaction rolls back
            }
            QSqlRecord d = plan.drafts[size_t(i)];
            if (!numbered) {
                if (ask)
                    next = reg.nextNumber();
                ask = false;
                d.setValue(QStringLiteral("abone_no"), next);
            }
            // batch.add applies the register's own checks; its refusals are reported per row
            // below.
            const auto result = batch.add(d);
            if (result == SubscriberRegister::SaveResult::Saved) {
                ++out.added;
                // Example: the first row gets the register's answer, say 41. After it is saved the
                // register is asked again, and every later saved row adds one. A refused row
                // leaves next unchanged, so the following row tries the same number.
                if (out.added == 1)
                    ask = true;
                else
                    next = next.toInt() + 1;
                continue;
            }
            // The message gives the register's reason, and the row's file line and cells come from
            // the parallel plan lists.
            out.bad.push_back({plan.lines[size_t(i)], plan.cells[size_t(i)], refusal(result)});
            if (!options.keepGood) {
                // Without keepGood, a single refusal undoes the whole run: added is reset and the
                // transaction is never committed.
                out.added = 0;
                out.error = QStringLiteral("%1. satır kaydedilemedi (%2); hiçbir abone "
                                           "aktarılmadı.")
                                .arg(plan.lines[size_t(i)])
                                .arg(refusal(result));
                return out;
            }
        }
        tx.commit();
    } catch (const DbError &e) {
        // A database error anywhere in the transaction reports nothing added.
        out.added = 0;
        out.error = QStringLiteral("Aktarım yapılamadı, hiçbir abone aktarılmadı: ") + e.message();
        return out;
    }
    // The final progress call reports completion, and its answer is ignored.
    if (progress)
        progress(total, total);
    // plan's bad rows and write's refusals are merged and ordered by file line.
    std::sort(out.bad.begin(), out.bad.end(),
              [](const Rejected &a, const Rejected &b) { return a.line < b.line; });
    return out;
}

QString SubscriberImport::rejectedPath(const QString &csvPath)
{
    const QFileInfo fi(csvPath);
    // Example: "/data/liste.v2.csv" gives "/data/liste.v2.hatalar.csv" beside it, since only the
    // last suffix is dropped.
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".hatalar.csv"));
}

bool SubscriberImport::writeRejected(const QString &path, QChar separator,
                                     const QStringList &header, const std::vector<Rejected> &rows,
                                     QString *error)
{
    QString text;
    const auto line = [&](const QStringList &cells) {
        QStringList q;
        for (const QString &c : cells)
            q << quoted(c, separator);
        text += q.join(separator) + QStringLiteral("\r\n");
    };
    // The heading line gets "Satır" before the file's headings and "Neden" after them, matching
    // the line number and reason written on each row.
    if (!header.isEmpty())
        line(QStringList{QStringLiteral("Satır")} + header + QStringList{QStringLiteral("Neden")});
    for (const Rejected &r : rows)
        line(QStringList{QString::number(r.line)} + r.cells + QStringList{r.reason});
    QSaveFile f(path);
    // The file starts with a UTF-8 byte-order mark. QSaveFile replaces the target only on commit,
    // so a failed write leaves any earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF") < 0 ||
        f.write(text.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Hatalı satırlar dosyası yazılamadı: ") + path;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------

SubscriberImportRun::SubscriberImportRun(const QSqlDatabase &db, SubscriberImport::Plan plan,
                                         SubscriberImport::Options options, bool addLookups)
    : m_plan(std::move(plan)), m_options(std::move(options)), m_addLookups(addLookups),
      m_total(int(m_plan.drafts.size())), m_source(db.connectionName())
{
    // Without a separate connection the whole import runs here, blocking the caller, and has
    // finished when the constructor returns.
    if (!OwnConnection::possible(db)) {
        run(db);
        return;
    }
    // The thread opens its own connection from the source connection's name. If that fails, the
    // outcome carries an error and is marked finished.
    m_thread = std::thread([this] {
        if (!OwnConnection::run(m_source, QStringLiteral("zozir-import"),
                                [this](const QSqlDatabase &own) { run(own); })) {
            m_outcome.error = QStringLiteral("Aktarım için veritabanı açılamadı.");
            m_finished.store(true);
        }
    });
}

SubscriberImportRun::~SubscriberImportRun()
{
    // Destruction cancels and then waits for the thread, so the members the work uses outlive it.
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void SubscriberImportRun::run(const QSqlDatabase &db)
{
    // The callback stores how many rows are done and answers false once cancel has been asked,
    // which stops write at its next 100-row check.
    m_outcome = SubscriberImport(db).write(m_plan, m_options, m_addLookups, [this](int done, int) {
        m_done.store(done);
        return !m_cancel.load();
    });
    // finished is set only after m_outcome has been assigned.
    m_finished.store(true);
}

} // namespace zozir
