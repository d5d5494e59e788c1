/*
 * Builds the XML bodies of the SMS service requests and wraps each in an SmsRequest with its
 * interface, path and the password needed for masking. Each builder joins fixed markup with values
 * escaped through SmsTexts: xmlValue between tags, cdataValue inside CDATA. It then hands the text
 * to make(), which encodes it as UTF-8 or, for the many-sender send alone, as ISO-8859-9 through
 * latin5(). masked() undoes that choice by spotting the ISO-8859-9 declaration at the start of the
 * body, decodes it with fromLatin5(), and hides the password element for the diagnostic view.
 */
#include "SmsRequests.h"

#include "SmsTexts.h"

namespace zozir {

namespace {

// The exact start of the many-sender send body; masked() compares the body's first bytes with it
// to choose the decoding.
const QLatin1String ManySenderDeclaration("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>");

// The Turkish letters ISO-8859-9 puts where Latin-1 has Ð, Ý, Þ, ð, ý, þ.
struct TurkishCode
{
    char16_t letter;
    uchar code;
};
constexpr TurkishCode TurkishCodes[] = {{u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE},
                                        {u'ğ', 0xF0}, {u'ı', 0xFD}, {u'ş', 0xFE}};

// The many-sender service reads its body in ISO-8859-9, as the declaration says; a letter
// that encoding has no place for goes as '?', never as bytes the service would misread.
QByteArray latin5(const QString &text)
{
    // One output byte per UTF-16 unit, so the array is sized once and filled through a raw
    // pointer.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        uchar b = '?';
        // ASCII passes unchanged, so 'A' stays 0x41.
        if (u < 0x80) {
            b = uchar(u);
        } else {
            // Set when the character is one of the six Turkish letters, or is the Latin-1 letter
            // whose byte they take; either way it must not be copied as its own code below.
            bool turkish = false;
            for (const TurkishCode &t : TurkishCodes) {
                if (t.letter == u) {
                    b = t.code;
                    turkish = true;
                    break;
                }
                // For example 'ý' (U+00FD) equals the code given to 'ı', so it leaves the loop
                // marked and ends up as '?'.
                if (t.code == u) // Latin-1's letter at a Turkish place: none in ISO-8859-9
                    turkish = true;
            }
            // Any other Latin-1 letter keeps its own byte, as 'é' (U+00E9) becomes 0xE9; a
            // character above 0xFF that is not in the table, such as '€', stays '?'.
            if (!turkish && u <= 0xFF)
                b = uchar(u);
        }
        *to++ = char(b);
    }
    return out;
}

// Reverses latin5 for display: it decodes as Latin-1, then swaps each of the six codes back to its
// Turkish letter, so 0xFE reads as 'ş'; a '?' written by latin5 stays '?'.
QString fromLatin5(const QByteArray &bytes)
{
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out)
        for (const TurkishCode &t : TurkishCodes)
            if (c.unicode() == t.code) {
                c = QChar(t.letter);
                break;
            }
    return out;
}

// Writes <name>value</name>; the value must already be escaped, and the name goes in as it is.
QString tag(const char *name, const QString &escapedValue)
{
    const QString n = QLatin1String(name);
    return QLatin1Char('<') + n + QLatin1Char('>') + escapedValue + QStringLiteral("</") + n +
           QLatin1Char('>');
}

// Only the many-sender send passes latin5Body; every other body, including the other many-sender
// paths, goes as UTF-8. The password is kept in its escaped form because masked() searches the
// body for exactly that text.
SmsRequest make(SmsInterface interface, const char *path, const QString &body,
                const QString &password, bool latin5Body = false)
{
    SmsRequest r;
    r.interface = interface;
    r.path = QLatin1String(path);
    r.body = latin5Body ? latin5(body) : body.toUtf8();
    r.password = password;
    return r;
}

QString user(const SmsAccount &a)
{
    return SmsTexts::xmlValue(a.user);
}
// The suffix is appended before escaping, so it is escaped together with the name.
QString gatewayUser(const SmsAccount &a)
{
    return SmsTexts::xmlValue(a.user + a.accountSuffix);
}
QString password(const SmsAccount &a)
{
    return SmsTexts::xmlValue(a.password);
}

const char *const ProcessingPath = "/xml/process.aspx";
const char *const GatewayPath = "/com.mobilus";

} // namespace

// The text is decoded the same way the body was encoded; otherwise the Turkish bytes of a
// many-sender send would show as Latin-1 letters.
QString SmsRequest::masked() const
{
    QString text =
        body.startsWith(QByteArray(ManySenderDeclaration.data(), ManySenderDeclaration.size()))
            ? fromLatin5(body)
            : QString::fromUtf8(body);
    if (password.isEmpty())
        return text;
    // Only the password element: the same characters elsewhere (a number, the text) stay.
    const QString open = QStringLiteral("<PassWord>");
    // `password` is the escaped form, as it stands in the body: a password "a&b" is stored as
    // "a&amp;b" and shown as seven asterisks.
    const QString element = open + password + QStringLiteral("</PassWord>");
    const QString hidden =
        open + QString(password.size(), QLatin1Char('*')) + QStringLiteral("</PassWord>");
    // replace() hides every occurrence of the whole element and nothing else.
    text.replace(element, hidden);
    return text;
}

namespace SmsRequests {

// Value fields go through xmlValue; the fixed parts, blanks included, are written as the
// processing interface reads them.
SmsRequest sendProcessing(const SmsAccount &a, const QString &text, const QString &numbers,
                          const QString &stamp)
{
    const QString body =
        QStringLiteral("<MainmsgBody> <Command>0</Command> <PlatformID>1</PlatformID>") +
        tag("UserName", user(a)) + QLatin1Char(' ') +
        tag("ChannelCode", SmsTexts::xmlValue(a.channel)) + QLatin1Char(' ') +
        tag("PassWord", password(a)) + QLatin1Char(' ') +
        tag("Mesgbody", SmsTexts::xmlValue(text)) + QLatin1Char(' ') +
        tag("Numbers", SmsTexts::xmlValue(numbers)) + QLatin1Char(' ') +
        QStringLiteral("<Type>1</Type><Originator></Originator> ") +
        tag("SDate", SmsTexts::xmlValue(stamp)) + QStringLiteral("<EDate></EDate> </MainmsgBody>");
    return make(SmsInterface::Processing, ProcessingPath, body, password(a));
}

// The originator and the message sit in CDATA sections, so they go through cdataValue rather than
// xmlValue; the whole body, declaration included, is then encoded as ISO-8859-9.
SmsRequest sendManySender(const SmsAccount &a, const QString &text, const QString &numbers,
                          const QString &stamp)
{
    const QString body =
        ManySenderDeclaration + QStringLiteral(" <MainmsgBody> ") + tag("UserName", user(a)) +
        QLatin1Char(' ') + tag("PassWord", password(a)) + QLatin1Char(' ') +
        tag("Developer", SmsTexts::xmlValue(a.developerCode)) +
        QStringLiteral("<Originator><![CDATA[") + SmsTexts::cdataValue(a.organizer) +
        QStringLiteral("]]></Originator> <Version>ZURUDU 1.0</Version><Mesgbody><![CDATA[") +
        SmsTexts::cdataValue(text) + QStringLiteral("]]></Mesgbody> ") +
        tag("Numbers", SmsTexts::xmlValue(numbers)) + QLatin1Char(' ') +
        QStringLiteral("<Type>1</Type>") + tag("SDate", SmsTexts::xmlValue(stamp)) +
        QStringLiteral("<EDate></EDate> </MainmsgBody>");
    return make(SmsInterface::ManySender, "/ManySender.aspx", body, password(a), true);
}

// No channel code is sent here, unlike the processing send, and the user name carries the account
// suffix.
SmsRequest sendGateway(const SmsAccount &a, const QString &text, const QString &numbers,
                       const QString &stamp)
{
    const QString body = QStringLiteral("<MainmsgBody> ") + tag("UserName", gatewayUser(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) +
                         QStringLiteral(" <Action>0</Action>") +
                         tag("Mesgbody", SmsTexts::xmlValue(text)) + QLatin1Char(' ') +
                         tag("Numbers", SmsTexts::xmlValue(numbers)) +
                         QStringLiteral(" <Originator></Originator> ") +
                         tag("SDate", SmsTexts::xmlValue(stamp)) + QStringLiteral("</MainmsgBody>");
    return make(SmsInterface::Gateway, GatewayPath, body, password(a));
}

// Posted to the many-sender interface but encoded as UTF-8, because this body carries no
// declaration and make() is not asked for ISO-8859-9.
SmsRequest creditsManySender(const SmsAccount &a)
{
    const QString body = QStringLiteral("<ContourMain>") + tag("UserName", user(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) +
                         QStringLiteral(" </ContourMain>");
    return make(SmsInterface::ManySender, "/GetContour.aspx", body, password(a));
}

SmsRequest creditsProcessing(const SmsAccount &a)
{
    const QString body =
        QStringLiteral("<MainReportRoot> <Command>6</Command> <PlatformID>1</PlatformID>") +
        tag("UserName", user(a)) + QLatin1Char(' ') +
        tag("ChannelCode", SmsTexts::xmlValue(a.channel)) + QLatin1Char(' ') +
        tag("PassWord", password(a)) + QStringLiteral(" </MainReportRoot>");
    return make(SmsInterface::Processing, ProcessingPath, body, password(a));
}

SmsRequest creditsGateway(const SmsAccount &a)
{
    const QString body = QStringLiteral("<MainReportRoot> ") + tag("UserName", gatewayUser(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) +
                         QStringLiteral(" <Action>4</Action></MainReportRoot>");
    return make(SmsInterface::Gateway, GatewayPath, body, password(a));
}

SmsRequest jobReportProcessing(const SmsAccount &a, const QString &jobId)
{
    const QString body =
        QStringLiteral("<MainReportRoot> <Command>3</Command> <PlatformID>1</PlatformID>") +
        tag("UserName", user(a)) + QLatin1Char(' ') +
        tag("ChannelCode", SmsTexts::xmlValue(a.channel)) + QLatin1Char(' ') +
        tag("PassWord", password(a)) + QLatin1Char(' ') + tag("MsgID", SmsTexts::xmlValue(jobId)) +
        QStringLiteral(" </MainReportRoot>");
    return make(SmsInterface::Processing, ProcessingPath, body, password(a));
}

// The report asks for ';' between the values of its lines, and its id tag is spelt "MsgId" where
// the other interfaces use "MsgID".
SmsRequest jobReportManySender(const SmsAccount &a, const QString &jobId)
{
    const QString body = QStringLiteral("<ReportMain>") + tag("UserName", user(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) + QLatin1Char(' ') +
                         tag("MsgId", SmsTexts::xmlValue(jobId)) +
                         QStringLiteral(" <RType></RType><Delimiter>;</Delimiter></ReportMain>");
    return make(SmsInterface::ManySender, "/Report.aspx", body, password(a));
}

SmsRequest monthList(const SmsAccount &a, int year, int month)
{
    // The four-digit year is followed by the two-digit month, both zero-padded, so month 3 is
    // written as "03" after the year; for years up to 9999 the value is always six digits.
    const QString period = QStringLiteral("%1%2")
                               .arg(year, 4, 10, QLatin1Char('0'))
                               .arg(month, 2, 10, QLatin1Char('0'));
    const QString body = QStringLiteral("<ReportMain>") + tag("UserName", user(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) + QLatin1Char(' ') +
                         tag("DateGuid", period) + QStringLiteral("</ReportMain>");
    return make(SmsInterface::ManySender, "/SmsList.aspx", body, password(a));
}

SmsRequest jobReportGateway(const SmsAccount &a, const QString &jobId)
{
    const QString body =
        QStringLiteral("<MainReportRoot> ") + tag("UserName", gatewayUser(a)) + QLatin1Char(' ') +
        tag("PassWord", password(a)) + QStringLiteral(" <Action>3</Action>") +
        tag("MsgID", SmsTexts::xmlValue(jobId)) + QStringLiteral(" </MainReportRoot>");
    return make(SmsInterface::Gateway, GatewayPath, body, password(a));
}

// Both bounds are written as yyyy-MM-dd; an invalid QDate gives an empty string and so an empty
// element.
SmsRequest periodReportGateway(const SmsAccount &a, const QString &jobId, const QDate &from,
                               const QDate &to)
{
    const QString body = QStringLiteral("<MainReportRoot> ") + tag("UserName", gatewayUser(a)) +
                         QLatin1Char(' ') + tag("PassWord", password(a)) +
                         QStringLiteral(" <Action>2</Action>") +
                         tag("MsgID", SmsTexts::xmlValue(jobId)) + QLatin1Char(' ') +
                         tag("FDate", from.toString(QStringLiteral("yyyy-MM-dd"))) +
                         tag("LDate", to.toString(QStringLiteral("yyyy-MM-dd"))) +
                         QStringLiteral("</MainReportRoot>");
    return make(SmsInterface::Gateway, GatewayPath, body, password(a));
}

} // namespace SmsRequests
} // namespace zozir
