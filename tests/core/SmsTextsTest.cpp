/*
 * Tests the SMS text helpers and request builders: how typed text is folded for a modem and for
 * the bulk windows, timestamps and number lists, escaping into XML elements and CDATA, translation
 * of the service's answer codes, and the exact body, path, interface and masked copy each
 * SmsRequests builder gives. Every builder is fed the same account from account(), so a difference
 * between bodies comes from the builder alone. Markup and CDATA terminators are pushed through
 * each field to show typed text cannot open or close an element of the request.
 */
#include "messaging/SmsTexts.h"
#include "TestText.h"
#include "messaging/SmsRequests.h"

#include <gtest/gtest.h>

using namespace zozir;
using namespace zozir::test;

TEST(SmsTexts, FoldsMessagesForTheModemAndTheBulkWindows)
{
    struct Case
    {
        const char *typed, *modem, *bulk;
    };
    const Case cases[] = {
        {"Şişe", "Sise", "SISE"},
        {"iıİI", "iiII", "IIII"},
        {"Öğüç ÇĞÜÖŞ", "Oguc CGUOS", "OGUC CGUOS"},
        {"Tüp 2 adet, 45,50 TL!", "Tup 2 adet, 45,50 TL!", "TUP 2 ADET, 45,50 TL!"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s(SmsTexts::modemText(s(c.typed))), c.modem) << c.typed;
        EXPECT_EQ(s(SmsTexts::bulkText(s(c.typed))), c.bulk) << c.typed;
    }
    // The modem routine ends the text with its own Ctrl-Z.
    EXPECT_EQ(s(SmsTexts::modemText(s("Şişe") + QChar(26))), "Sise");
}

// timeStamp writes day, month, year, hour and minute; with true it adds two zero digits for
// seconds, so the 42 seconds of the input still print as 00.
TEST(SmsTexts, TimeStampAndNumberList)
{
    const QDateTime march5{QDate(2026, 3, 5), QTime(9, 7, 42)};
    EXPECT_EQ(s(SmsTexts::timeStamp(march5, true)), "05032026090700");
    EXPECT_EQ(s(SmsTexts::timeStamp(march5, false)), "050320260907");
    // A day above twelve shows day and month are not swapped, and the late hour shows a 24-hour
    // clock.
    EXPECT_EQ(s(SmsTexts::timeStamp({QDate(2026, 12, 31), QTime(23, 59)}, false)), "311220262359");

    // numberList joins with commas; with true each number gets a leading 9, turning 0532... into
    // 90532...; one number has no comma and an empty list gives an empty result.
    const QStringList two = {s("05321112233"), s("05334445566")};
    EXPECT_EQ(s(SmsTexts::numberList(two, true)), "905321112233,905334445566");
    EXPECT_EQ(s(SmsTexts::numberList(two, false)), "05321112233,05334445566");
    EXPECT_EQ(s(SmsTexts::numberList({s("05321112233")}, true)), "905321112233");
    EXPECT_EQ(s(SmsTexts::numberList({}, true)), "");
}

// xmlValue escapes all five XML special characters and leaves non-ASCII letters alone; cdataValue
// splits each ]]> into ]] closing one CDATA section and > opening the next, so the value can sit
// inside one CDATA wrapper.
TEST(SmsTexts, ValuesCannotLeaveTheirElement)
{
    EXPECT_EQ(s(SmsTexts::xmlValue(s("a<b>&\"c'd"))), "a&lt;b&gt;&amp;&quot;c&apos;d");
    // An entity already present is escaped again, so the service receives exactly the characters
    // typed.
    EXPECT_EQ(s(SmsTexts::xmlValue(s("&amp;"))), "&amp;amp;");
    EXPECT_EQ(s(SmsTexts::xmlValue(s("Şişe 12"))), "Şişe 12");
    EXPECT_EQ(s(SmsTexts::cdataValue(s("a]]>b"))), "a]]]]><![CDATA[>b");
    EXPECT_EQ(s(SmsTexts::cdataValue(s("]]>]]>"))), "]]]]><![CDATA[>]]]]><![CDATA[>");
    // Brackets without a following > and markup characters need no change inside CDATA.
    EXPECT_EQ(s(SmsTexts::cdataValue(s("a]]b<&"))), "a]]b<&");
}

// sendAnswerText takes the answer's first line, cut at a carriage return or line feed, and
// compares it with the known codes as a whole; an answer not in the table comes back unchanged.
TEST(SmsTexts, SendAnswersTranslateTheirWholeFirstLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"01", "Kullanıcı Adı hatalı"},
        {"09", "Yanlış Tarih formatı , Tarihler ddmmyyyyhhmm formatında olmalıdır."},
        {"WP:00", "Hatalı Kullanıcı Adı yada Şifresi"},
        {"WP:100", "Servis aktif değil"},
        {"10:01", "Tarih hatası"},
        {"02:04", "Numara sayısı sıfır"},
        {"06:01", "Verilen ID için kayıt bulunamadı"},
        {"NKO", "Müşteri Tipi Kontörlü Değil"},
        {"WP:00\r\nayrıntı", "Hatalı Kullanıcı Adı yada Şifresi"},
        {"03:02\n", "Verilen dönem için kayıt bulunamadı"},
        // Compared whole: a longer code or another text is shown as it came.
        {"WP:001", "WP:001"},
        {"ID:4711", "ID:4711"},
        {"1500", "1500"},
        {"", ""},
    };
    for (const auto &[answer, shown] : cases)
        EXPECT_EQ(s(SmsTexts::sendAnswerText(s(answer))), shown) << answer;
}

// reportAnswerText looks up only the first five characters, so a longer answer that starts with a
// known code matches it, while a short answer like 01x that is no code comes back as it was.
TEST(SmsTexts, ReportAnswersTranslateTheirFirstFiveCharacters)
{
    const std::pair<const char *, const char *> cases[] = {
        {"01", "Kullanıcı Adı veya Şifre Hatalı"},
        {"08", "İşlem kullanıcı  tarafından iptal edilmiş."},
        {"03:02", "Verilen dönem için kayıt bulunamadı"},
        {"03:02#", "Verilen dönem için kayıt bulunamadı"},
        {"WP:10", "Sunucular şuanda meşgül lütfen daha sonra deneyiniz."},
        // Five characters only: the service's "WP:100" reads as "WP:10".
        {"WP:100", "Sunucular şuanda meşgül lütfen daha sonra deneyiniz."},
        {"WP:90 XML", "XML Hatası"},
        {"01x", "01x"},
        {"#", "#"},
        {"", ""},
    };
    for (const auto &[answer, shown] : cases)
        EXPECT_EQ(s(SmsTexts::reportAnswerText(s(answer))), shown) << answer;
}

namespace {

// Every field holds a distinct value, so each body shows which fields its builder uses: processing
// bodies carry user, channel and password, the many-sender send adds developer and organizer, and
// gateway bodies append accountSuffix to the user.
SmsAccount account()
{
    SmsAccount a;
    a.user = s("bayi");
    a.password = s("gizli");
    a.channel = s("K7");
    a.organizer = s("GAZCI");
    a.developerCode = s("DEV9");
    a.accountSuffix = s("-zz");
    return a;
}

} // namespace

// Each body as the service reads it, written out by hand from the formats.
TEST(SmsRequests, BodiesAreByteExact)
{
    const SmsAccount a = account();
    // Each case pairs a built request with the body, path and interface it must carry.
    struct Case
    {
        const char *name;
        SmsRequest request;
        SmsInterface interface;
        const char *path;
        const char *body;
    };
    const QString text = s("TUP GELDI");
    const QString numbers = s("905321112233,905334445566");
    // Processing and many-sender sends take the 14-digit stamp and the 9-prefixed list, the
    // gateway the 12-digit stamp and a number without it. Only the many-sender send opens with an
    // XML declaration. monthList writes year and month as six digits, and periodReportGateway
    // writes its dates as yyyy-MM-dd.
    const Case cases[] = {
        {"send processing", SmsRequests::sendProcessing(a, text, numbers, s("05032026090700")),
         SmsInterface::Processing, "/xml/process.aspx",
         "<MainmsgBody> <Command>0</Command> <PlatformID>1</PlatformID><UserName>bayi</UserName> "
         "<ChannelCode>K7</ChannelCode> <PassWord>gizli</PassWord> <Mesgbody>TUP GELDI</Mesgbody> "
         "<Numbers>905321112233,905334445566</Numbers> <Type>1</Type><Originator></Originator> "
         "<SDate>05032026090700</SDate><EDate></EDate> </MainmsgBody>"},
        {"send many-sender", SmsRequests::sendManySender(a, text, numbers, s("05032026090700")),
         SmsInterface::ManySender, "/ManySender.aspx",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?> <MainmsgBody> <UserName>bayi</UserName> "
         "<PassWord>gizli</PassWord> <Developer>DEV9</Developer><Originator><![CDATA[GAZCI]]>"
         "</Originator> <Version>ZURUDU 1.0</Version><Mesgbody><![CDATA[TUP GELDI]]></Mesgbody> "
         "<Numbers>905321112233,905334445566</Numbers> <Type>1</Type><SDate>05032026090700</SDate>"
         "<EDate></EDate> </MainmsgBody>"},
        {"send gateway", SmsRequests::sendGateway(a, text, s("05321112233"), s("050320260907")),
         SmsInterface::Gateway, "/com.mobilus",
         "<MainmsgBody> <UserName>bayi-zz</UserName> <PassWord>gizli</PassWord> "
         "<Action>0</Action><Mesgbody>TUP GELDI</Mesgbody> <Numbers>05321112233</Numbers> "
         "<Originator></Originator> <SDate>050320260907</SDate></MainmsgBody>"},
        {"credits many-sender", SmsRequests::creditsManySender(a), SmsInterface::ManySender,
         "/GetContour.aspx",
         "<ContourMain><UserName>bayi</UserName> <PassWord>gizli</PassWord> </ContourMain>"},
        {"credits processing", SmsRequests::creditsProcessing(a), SmsInterface::Processing,
         "/xml/process.aspx",
         "<MainReportRoot> <Command>6</Command> <PlatformID>1</PlatformID><UserName>bayi"
         "</UserName> <ChannelCode>K7</ChannelCode> <PassWord>gizli</PassWord> </MainReportRoot>"},
        {"credits gateway", SmsRequests::creditsGateway(a), SmsInterface::Gateway, "/com.mobilus",
         "<MainReportRoot> <UserName>bayi-zz</UserName> <PassWord>gizli</PassWord> "
         "<Action>4</Action></MainReportRoot>"},
        {"job report processing", SmsRequests::jobReportProcessing(a, s("4711")),
         SmsInterface::Processing, "/xml/process.aspx",
         "<MainReportRoot> <Command>3</Command> <PlatformID>1</PlatformID><UserName>bayi"
         "</UserName> <ChannelCode>K7</ChannelCode> <PassWord>gizli</PassWord> "
         "<MsgID>4711</MsgID> </MainReportRoot>"},
        {"job report many-sender", SmsRequests::jobReportManySender(a, s("4711")),
         SmsInterface::ManySender, "/Report.aspx",
         "<ReportMain><UserName>bayi</UserName> <PassWord>gizli</PassWord> <MsgId>4711</MsgId> "
         "<RType></RType><Delimiter>;</Delimiter></ReportMain>"},
        {"month list", SmsRequests::monthList(a, 2026, 3), SmsInterface::ManySender,
         "/SmsList.aspx",
         "<ReportMain><UserName>bayi</UserName> <PassWord>gizli</PassWord> "
         "<DateGuid>202603</DateGuid></ReportMain>"},
        {"job report gateway", SmsRequests::jobReportGateway(a, s("4711")), SmsInterface::Gateway,
         "/com.mobilus",
         "<MainReportRoot> <UserName>bayi-zz</UserName> <PassWord>gizli</PassWord> "
         "<Action>3</Action><MsgID>4711</MsgID> </MainReportRoot>"},
        {"period report gateway",
         SmsRequests::periodReportGateway(a, s("4711"), QDate(2026, 3, 5), QDate(2026, 12, 15)),
         SmsInterface::Gateway, "/com.mobilus",
         "<MainReportRoot> <UserName>bayi-zz</UserName> <PassWord>gizli</PassWord> "
         "<Action>2</Action><MsgID>4711</MsgID> <FDate>2026-03-05</FDate>"
         "<LDate>2026-12-15</LDate></MainReportRoot>"},
    };
    for (const Case &c : cases) {
        // Compared as std::string, so a difference shows byte by byte.
        EXPECT_EQ(c.request.body.toStdString(), std::string(c.body)) << c.name;
        EXPECT_EQ(s(c.request.path), c.path) << c.name;
        EXPECT_EQ(c.request.interface, c.interface) << c.name;
        // The diagnostic view: the same text, the password hidden and nothing else changed.
        QString masked = s(c.body);
        // The five-letter password becomes five asterisks; only this whole element is replaced.
        masked.replace(s("<PassWord>gizli</PassWord>"), s("<PassWord>*****</PassWord>"));
        EXPECT_EQ(s(c.request.masked()), s(masked)) << c.name;
    }
}

// User, password, organizer, text and numbers each carry markup or a CDATA terminator. The
// processing body escapes them all as XML text; the many-sender body wraps organizer and text in
// CDATA, split at each ]]>, and escapes the numbers; the gateway escapes the user before appending
// the suffix.
TEST(SmsRequests, TypedTextsCannotChangeTheRequest)
{
    SmsAccount a = account();
    a.user = s("a</UserName><X>");
    a.password = s("p&<1>");
    a.organizer = s("O]]>R");
    const QString text = s("<Numbers>1</Numbers> & ]]> \"'");
    const QString numbers = s("0532<1>");

    const SmsRequest processing = SmsRequests::sendProcessing(a, text, numbers, s("x"));
    EXPECT_EQ(processing.body.toStdString(),
              "<MainmsgBody> <Command>0</Command> <PlatformID>1</PlatformID><UserName>a&lt;/"
              "UserName&gt;&lt;X&gt;</UserName> <ChannelCode>K7</ChannelCode> <PassWord>p&amp;"
              "&lt;1&gt;</PassWord> <Mesgbody>&lt;Numbers&gt;1&lt;/Numbers&gt; &amp; ]]&gt; "
              "&quot;&apos;</Mesgbody> <Numbers>0532&lt;1&gt;</Numbers> <Type>1</Type>"
              "<Originator></Originator> <SDate>x</SDate><EDate></EDate> </MainmsgBody>");
    // The password is hidden as written in the body, asterisk for character.
    EXPECT_NE(processing.masked().indexOf(s("<PassWord>***************</PassWord>")), -1);
    // The escaped password is p, three five- or four-letter entities and 1, fifteen characters in
    // all, hence fifteen asterisks; no piece of it stays visible.
    EXPECT_EQ(processing.masked().indexOf(s("p&amp;")), -1);

    const SmsRequest many = SmsRequests::sendManySender(a, text, numbers, s("x"));
    const std::string body = many.body.toStdString();
    // The organizer's ]]> is split across two CDATA sections.
    EXPECT_NE(body.find("<Originator><![CDATA[O]]]]><![CDATA[>R]]></Originator>"),
              std::string::npos);
    EXPECT_NE(body.find("<Mesgbody><![CDATA[<Numbers>1</Numbers> & ]]]]><![CDATA[> \"']]>"
                        "</Mesgbody> <Numbers>0532&lt;1&gt;</Numbers>"),
              std::string::npos);

    const SmsRequest gateway = SmsRequests::sendGateway(a, text, numbers, s("x"));
    // The suffix follows the user only after the user is escaped.
    EXPECT_NE(gateway.body.indexOf("<UserName>a&lt;/UserName&gt;&lt;X&gt;-zz</UserName>"), -1);

    // A password that also stands in the text: only the password element is hidden.
    SmsAccount same = account();
    same.password = s("TUP");
    // Three asterisks for the three-letter password, while the same letters in Mesgbody stay.
    EXPECT_EQ(s(SmsRequests::sendProcessing(same, s("TUP"), s("9"), s("x")).masked()),
              "<MainmsgBody> <Command>0</Command> <PlatformID>1</PlatformID><UserName>bayi"
              "</UserName> <ChannelCode>K7</ChannelCode> <PassWord>***</PassWord> <Mesgbody>TUP"
              "</Mesgbody> <Numbers>9</Numbers> <Type>1</Type><Originator></Originator> "
              "<SDate>x</SDate><EDate></EDate> </MainmsgBody>");
}

// The many-sender body is bytes matching its ISO-8859-9 declaration; masked() turns them back into
// text, so letters the encoding holds read as typed and the rest as ?.
TEST(SmsRequests, ManySenderBodyIsInIso8859_9)
{
    SmsAccount a = account();
    a.organizer = s("ŞİŞECİ");
    // Turkish letters at their ISO-8859-9 places, Latin-1 letters as they are, the rest '?'.
    const SmsRequest r = SmsRequests::sendManySender(a, s("ğĞıİşŞ çÇöÖüÜ é € ð"), s("9"), s("x"));
    // Compared as raw bytes of the body.
    EXPECT_NE(r.body.indexOf(QByteArray("<Originator><![CDATA[\xDE\xDD\xDE"
                                        "EC\xDD]]>")),
              -1);
    EXPECT_NE(r.body.indexOf(QByteArray("<![CDATA[\xF0\xD0\xFD\xDD\xFE\xDE \xE7\xC7\xF6\xD6\xFC"
                                        "\xDC \xE9 ? ?]]>")),
              -1);
    // The masked view reads the encoded body back, so the euro sign and the other letter outside
    // the encoding stay as ?.
    EXPECT_NE(r.masked().indexOf(s("ğĞıİşŞ çÇöÖüÜ é ? ?")), -1);
    // The others go in UTF-8.
    EXPECT_NE(SmsRequests::sendProcessing(a, s("Ş"), s("9"), s("x")).body.indexOf("\xC5\x9E"), -1);
}
