/*
 * Checks that SuggestionLink::clean folds Turkish letters to plain Latin, escapes the five XML
 * special characters and turns a line break into one space. It also checks that url puts the
 * cleaned values into the query of a sub.php link on the given base.
 */
#include "shell/SuggestionLink.h"
#include "TestDb.h"

#include <QUrlQuery>

using namespace zozir;

TEST(SuggestionLink, ValuesArePlainEscapedAndEncoded)
{
    EXPECT_EQ(SuggestionLink::clean(QStringLiteral("Öz & Şahin <Gaz> \"İyi\" 'su'\r\nÇığ")),
              QStringLiteral("Oz &amp; Sahin &lt;Gaz&gt; &quot;Iyi&quot; &apos;su&apos; Cig"));
    const QUrl url = SuggestionLink::url(QStringLiteral("https://ornek.com.tr/"),
                                         {QStringLiteral("10482"), QStringLiteral("SELİM"),
                                          QStringLiteral("A&B GAZ"), QStringLiteral("0216"),
                                          QStringLiteral("İSTANBUL")});
    EXPECT_EQ(url.path(), QStringLiteral("/sub.php"));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ne")), QStringLiteral("oneri_sikayet_formu"));
    // The value is escaped before it is URL-encoded, so even fully decoded the query still holds
    // "&amp;".
    EXPECT_EQ(q.queryItemValue(QStringLiteral("firma_adi"), QUrl::FullyDecoded),
              QStringLiteral("A&amp;B GAZ"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("sehir"), QUrl::FullyDecoded),
              QStringLiteral("ISTANBUL"));
    // With no base and no values there is no link to build, and the result is an invalid QUrl.
    EXPECT_FALSE(SuggestionLink::url(QString(), {}).isValid());
}
