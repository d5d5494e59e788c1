/*
 * Converts message texts, time stamps, number lists and request values into the forms the SMS
 * requests need, and turns the services' answer codes into Turkish messages. The folding functions
 * leave the letter mapping to TurkishText, and the escaping functions work character by character.
 * Each of the two answer lookups builds a static code table on its first call and falls back to
 * the answer text when no code matches.
 */
#include "SmsTexts.h"

#include "data/TurkishText.h"

#include <QHash>

namespace zozir::SmsTexts {

QString modemText(const QString &text)
{
    QString out = TurkishText::plainKeepCase(text);
    // Every trailing Ctrl-Z is removed, not just one: "Merhaba" followed by two of them becomes
    // "Merhaba".
    while (out.endsWith(QChar(26)))
        out.chop(1);
    return out;
}

QString bulkText(const QString &text)
{
    return TurkishText::plainUpper(text);
}

QString timeStamp(const QDateTime &when, bool withSeconds)
{
    QString out = when.toString(QStringLiteral("ddMMyyyyHHmm"));
    // The seconds are never read from `when`; the fourteen-character form always ends in "00".
    if (withSeconds)
        out += QStringLiteral("00");
    return out;
}

QString numberList(const QStringList &numbers, bool countryPrefix)
{
    // An empty list gives an empty string in both branches.
    if (!countryPrefix)
        return numbers.join(QLatin1Char(','));
    // One allocation for the whole list: a bulk list may hold a whole register.
    qsizetype size = 0;
    // Two extra characters per number, one for the '9' and one for the comma; the last number's
    // comma slot goes unused.
    for (const QString &n : numbers)
        size += n.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &n : numbers) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        // For numbers "051" and "052" the result is "9051,9052".
        out += QLatin1Char('9');
        out += n;
    }
    return out;
}

QString xmlValue(const QString &value)
{
    // Most values need nothing; they are returned without a copy.
    qsizetype at = 0;
    // A first pass finds the first character that needs escaping; when there is none, the input is
    // returned, and Qt shares it rather than copying it.
    for (; at < value.size(); ++at) {
        const QChar c = value.at(at);
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            break;
    }
    if (at == value.size())
        return value;
    QString out;
    out.reserve(value.size() + 16);
    out += QStringView(value).left(at);
    for (; at < value.size(); ++at) {
        const QChar c = value.at(at);
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString cdataValue(const QString &value)
{
    QString out = value;
    // "x]]>y" becomes "x]]]]><![CDATA[>y": the first section ends after "x]]", a new one opens
    // with ">y", and a reader joining the two gets the original text back.
    out.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return out;
}

namespace {

QString firstLine(const QString &answer)
{
    // Only the first line is looked up, and only it is returned when unknown: an answer
    // "12345\nmore" gives "12345". A trailing '\r' is removed so CRLF answers match too.
    QString line = answer.section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

QString sendAnswerText(const QString &answer)
{
    // Built on the first call only; C++ runs this initialisation once, even across threads.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char *> codes, const char *text) {
            for (const char *code : codes)
                t.insert(QString::fromUtf8(code), QString::fromUtf8(text));
        };
        add({"01"}, "Kullanıcı Adı hatalı");
        add({"02"}, "SMS Kredisi Yeterli Değil");
        add({"04"}, "Bilinmeyen SMS Tipi");
        add({"05"}, "Yanlış Originator seçimi yapılmış.");
        add({"06"}, "Mesaj metni yada numaralar boş girilmiş");
        add({"09"}, "Yanlış Tarih formatı , Tarihler ddmmyyyyhhmm formatında olmalıdır.");
        add({"WP:00"}, "Hatalı Kullanıcı Adı yada Şifresi");
        add({"WP:01"}, "Geçersiz IP Adresi");
        add({"WP:02"}, "Kullanıcının işlem yapma yetkisi yok");
        add({"WP:03"}, "Originator hatası");
        add({"WP:04"}, "Bu yazılıma ait kullanıcı değil");
        add({"WP:05"}, "Kullanıcı hesabı aktif değil");
        add({"WP:80"}, "Tanımlanamayan hata");
        add({"WP:90"}, "XML Hatası");
        add({"WP:100"}, "Servis aktif değil");
        // Several interfaces share one text, so the text is inserted under each of its codes.
        add({"01:01", "02:01", "10:01"}, "Tarih hatası");
        add({"01:02", "02:02", "10:02"}, "Kontür zaman aşımı");
        add({"01:03", "02:03", "10:03"}, "Kontür yetersiz");
        add({"01:04"}, "Mesaj metni boş");
        add({"01:05"}, "Mesaj metni 160 karakterden büyük");
        add({"01:06", "02:04", "10:06"}, "Numara sayısı sıfır");
        add({"10:05"}, "Mesaj Metni(ContentItem) alanları boş yada hatalı");
        add({"03:01"}, "DateGuid parametresi hatalı");
        add({"03:02"}, "Verilen dönem için kayıt bulunamadı");
        add({"04:01", "06:01"}, "Verilen ID için kayıt bulunamadı");
        add({"04:02"}, "RType parametresi yanlış girilmiş");
        add({"05:01"}, "Tanımlı originator bulunamadı");
        add({"06:02"}, "İşlem iptal edilmiş");
        add({"NKO"}, "Müşteri Tipi Kontörlü Değil");
        return t;
    }();
    const QString line = firstLine(answer);
    return table.value(line, line);
}

QString reportAnswerText(const QString &answer)
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](const char *code, const char *text) {
            t.insert(QString::fromUtf8(code), QString::fromUtf8(text));
        };
        add("01", "Kullanıcı Adı veya Şifre Hatalı");
        add("02", "Kullanıcıya ait, verilen ID numarali bir işlem bulunamadı.");
        add("03", "ID girilmemiş veya genel bir hata oluştu.");
        add("04", "İşlem başarısız olmuştur.(Multisenders gönderim ise mesaj metinleri yada "
                  "numaralar boştur)");
        add("05", "Verilen IDli işlem şuanda yazılıyor-filtreleniyor veya gönderiliyor. Bu "
                  "işleme ait SMS bulunamadı.");
        add("07", "Verilen IDli işleme ait SMS bulunamadı. Yani boş bir işlem.");
        add("08", "İşlem kullanıcı  tarafından iptal edilmiş.");
        add("WP:00", "Hatalı Kullanıcı Adı yada Şifresi");
        add("WP:01", "Geçersiz IP Adresi");
        add("WP:02", "Kullanıcının işlem yapma yetkisi yok");
        add("WP:03", "Originator hatası");
        add("WP:04", "Bu yazılıma ait kullanıcı değil");
        add("WP:05", "Kullanıcı hesabı aktif değil");
        add("WP:80", "Tanımlanamayan hata");
        add("WP:90", "XML Hatası");
        add("WP:10", "Sunucular şuanda meşgül lütfen daha sonra deneyiniz.");
        add("03:01", "DateGuid parametresi hatalı");
        add("03:02", "Verilen dönem için kayıt bulunamadı");
        add("04:01", "Verilen ID için kayıt bulunamadı");
        add("04:02", "RType parametresi yanlış girilmiş");
        return t;
    }();
    // Only the first five characters are compared: "WP:100" reads as "WP:10".
    const auto hit = table.constFind(answer.left(5));
    return hit != table.constEnd() ? *hit : answer;
}

} // namespace zozir::SmsTexts
