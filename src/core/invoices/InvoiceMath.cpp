/*
 * Turns the typed boxes of one invoice line into an `InvoiceLine`, sums lines into totals and at
 * most five VAT groups, finds where a long text breaks and spells an amount in Turkish words.
 * Percentages are worked in Money raw units against `Hundred`, so the Money scale cancels out.
 * `line()` checks its inputs in a fixed order and reports only the first failure through `why`.
 * `totals()` parses each stored `kdv` text again, and `amountInWords` parses the display text of
 * `numberText`.
 */
#include "InvoiceMath.h"

namespace zozir::InvoiceMath {

namespace {

// A typed number of a line box, or nothing with the reason the operator reads.
std::optional<Money> typedAmount(const QString &text, const QString &box, QString *why)
{
    // Negative values are refused together with unparsable ones; the message names the box and
    // shows the trimmed text.
    bool ok = false;
    const Money m = Money::parse(text, &ok);
    if (!ok || m < Money{}) {
        if (why)
            *why = QStringLiteral("\"%1\" alanındaki \"%2\" geçerli bir sayı değil.")
                       .arg(box, text.trimmed());
        return std::nullopt;
    }
    return m;
}

// The rate of a stored line: its text as a number, 0 for a text that is none (the line grid
// stores what is typed into it).
Money rateOf(const QString &kdv)
{
    // A `kdv` text that does not parse counts as 0 %, so its line adds no VAT and lands in a group
    // of rate 0.
    bool ok = false;
    const Money r = Money::parse(kdv, &ok);
    return ok ? r : Money{};
}

// 100 in Money raw units; for example, `mulDiv(Hundred, Hundred + rate.raw())` is price × 100 /
// (100 + rate).
constexpr int64_t Hundred = 100 * Money::Scale;

} // namespace

std::optional<InvoiceLine> line(const LineInput &in, QString *why)
{
    // The order matters: a missing invoice number is reported before empty boxes, and empty boxes
    // before unreadable numbers.
    if (in.faturaNo.trimmed().isEmpty()) {
        if (why)
            *why = QStringLiteral("Lütfen kesilen fatura numarasını belirtiniz.");
        return std::nullopt;
    }
    // Only quantity, price and rate are required; product, unit and discount may be left empty.
    if (in.miktar.trimmed().isEmpty() || in.birimFiyat.trimmed().isEmpty() ||
        in.kdv.trimmed().isEmpty()) {
        if (why)
            *why = QStringLiteral("Lütfen gerekli alanları doldurunuz.");
        return std::nullopt;
    }
    const auto quantity = typedAmount(in.miktar, QStringLiteral("Miktar"), why);
    if (!quantity)
        return std::nullopt;
    const auto price = typedAmount(in.birimFiyat, QStringLiteral("Birim Fiyat"), why);
    if (!price)
        return std::nullopt;
    const auto rate = typedAmount(in.kdv, QStringLiteral("Kdv %"), why);
    if (!rate)
        return std::nullopt;

    InvoiceLine l;
    l.urun = in.urun;
    l.miktar = quantity->toDouble();
    l.birim = in.birim;
    l.kdv = in.kdv;
    l.elIskontosu = in.iskonto;
    // price / (1 + rate/100), as one quotient rounded once.
    l.birimFiyat = in.kdvli ? price->mulDiv(Hundred, Hundred + rate->raw()) : *price;
    l.tutar = l.birimFiyat.times(*quantity);

    const QString discount = in.iskonto.trimmed();
    if (discount.isEmpty()) {
        l.iskTutar = l.tutar;
    } else if (discount.startsWith(QLatin1Char('%'))) {
        // Only up to three characters after '%' are read: "% 5" gives 5, and "%1000" is read as
        // 100.
        const QString percentText = discount.mid(1, 3).trimmed();
        const auto percent = typedAmount(percentText, QStringLiteral("İskonto"), why);
        if (!percent)
            return std::nullopt;
        // For example, a line total of 200 with "%15" gives 200 × 85 / 100 = 170.
        l.iskTutar = l.tutar.mulDiv(Hundred - percent->raw(), Hundred);
    } else {
        const auto off = typedAmount(discount, QStringLiteral("İskonto"), why);
        if (!off)
            return std::nullopt;
        // The amount is subtracted with no lower bound, so a discount larger than the line gives a
        // negative `iskTutar`.
        l.iskTutar = l.tutar - *off;
    }
    return l;
}

Totals totals(const QList<InvoiceLine> &lines)
{
    Totals t;
    // Counts the groups handed out so far; `groups[opened]` is the next free one.
    int opened = 0;
    for (const InvoiceLine &l : lines) {
        const Money rate = rateOf(l.kdv);
        // For example, 170 at 18 % gives a share of 30.6.
        const Money share = l.iskTutar.mulDiv(rate.raw(), Hundred);
        t.gross += l.tutar;
        t.net += l.iskTutar;
        t.vat += share;
        // The first line always opens group 0 with its own rate, even when that rate is 0.
        if (opened == 0) {
            t.groups[0].rate = rate;
            t.groups[0].opened = true;
            opened = 1;
        }
        // An unopened group still has rate 0, so a 0 % line finds one without opening it.
        VatGroup *target = nullptr;
        for (VatGroup &g : t.groups)
            if (g.rate == rate) {
                target = &g;
                break;
            }
        // For example, rates 18, 8, 18 and 1 fill groups 18, 8 and 1 in that order; a sixth
        // distinct rate finds no free group.
        if (!target && opened < int(t.groups.size())) {
            target = &t.groups[size_t(opened++)];
            target->rate = rate;
            target->opened = true;
        }
        // A share with no group sets the overflow flag only when it is non-zero; a zero share is
        // simply dropped.
        if (target)
            target->amount += share;
        else if (!share.isZero())
            t.vatOverflow = true;
    }
    return t;
}

int wrapPosition(const QString &text)
{
    const int length = int(text.size());
    // Texts shorter than 35 characters never break.
    if (length < 35)
        return length;
    int nonBlank = 0;
    bool firstBlank = true;
    // Non-blank characters are counted, and the first blank is always passed over. At a later
    // blank, once 35 non-blanks have been seen, the 1-based position of that blank is returned: 20
    // letters, a blank, then 20 letters and a blank gives 42.
    for (int i = 0; i < length; ++i) {
        if (text[i] != QLatin1Char(' ')) {
            ++nonBlank;
            continue;
        }
        if (firstBlank) {
            firstBlank = false;
            continue;
        }
        if (nonBlank >= 35)
            return i + 1;
    }
    return length;
}

namespace {

// Index 0 is empty, so a zero digit adds nothing.
const char *const Units[] = {"",    "Bir",  "İki",  "Üç",    "Dört",
                             "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
const char *const Tens[] = {"",     "On",     "Yirmi",  "Otuz",   "Kırk",
                            "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};
// One scale for each of the twelve three-digit groups of the 36-digit field, largest first; the
// last group, the units, has no scale word.
const char *const Scales[] = {"Desilyon",   "Nonilyon",  "Oktilyon",  "Septilyon",
                              "Sekstilyon", "Kentilyon", "Katrilyon", "Trilyon",
                              "Milyar",     "Milyon",    "Bin",       ""};

QString words(QString digits)
{
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    // Left-padded with zeros to 36 digits, so group i covers digits 3i to 3i+2.
    digits = digits.rightJustified(36, QLatin1Char('0'), true);
    QString out;
    for (int i = 0; i < 12; ++i) {
        const QStringView g = QStringView(digits).mid(i * 3, 3);
        if (g == u"000")
            continue;
        const int h = g[0].unicode() - '0', t = g[1].unicode() - '0', u = g[2].unicode() - '0';
        // "Bin", never "BirBin".
        if (!(i == 10 && g == u"001")) {
            if (h == 1)
                out += QStringLiteral("Yüz");
            else if (h > 1)
                out += QString::fromUtf8(Units[h]) + QStringLiteral("Yüz");
            out += QString::fromUtf8(Tens[t]) + QString::fromUtf8(Units[u]);
        }
        out += QString::fromUtf8(Scales[i]);
    }
    return out;
}

} // namespace

QString amountInWords(Money amount, bool yanliz)
{
    // A negative total (an amount discount beyond the lines) must not read as a positive one.
    const bool negative = amount < Money{};
    // The absolute value is spelled, and the sign is added as a word below.
    QString number = numberText(negative ? -amount : amount);
    // "1.234,50" becomes "1234,50", which then splits into "1234" and "50".
    number.remove(QLatin1Char('.'));
    const int comma = int(number.indexOf(QLatin1Char(',')));
    const QString whole = comma < 0 ? number : number.left(comma);
    QString fraction = comma < 0 ? QString() : number.mid(comma + 1);
    fraction.remove(QLatin1Char(','));
    if (fraction.isEmpty())
        fraction = QStringLiteral("0");

    QString out = words(whole) + QStringLiteral(" TL  ");
    // "00" kuruş are left out: "1.234,00" spells only the TL part, while "50" adds "Elli KR".
    if (fraction != QLatin1String("00"))
        out += words(fraction) + QStringLiteral(" KR");
    if (negative)
        out.prepend(QStringLiteral("Eksi "));
    if (yanliz)
        out.prepend(QStringLiteral("Yanlız : "));
    return out;
}

QString numberText(Money amount)
{
    return amount.toDisplay();
}

QString currencyText(Money amount)
{
    return amount.toPlain();
}

} // namespace zozir::InvoiceMath
