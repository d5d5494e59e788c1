/*
 * Tests the map address built for a subscriber and the static map URL made from it, with the
 * service address and key read from QSettings. The address is upper-cased, Turkish letters turned
 * to ASCII, words joined by +, and the dealer's district and province added after the subscriber's
 * own fields.
 */
#include "subscribers/StaticMap.h"
#include "PhotoMapTermsFixture.h"
#include "data/DataRoutines.h"

#include <QSettings>

namespace zozir::test {
namespace {

TEST_F(PhotoMapTermsTest, MapRequestFoldsTheAddressAndFallsBackToTheDealersPlace)
{
    exec(QStringLiteral("UPDATE admin SET bayi_il = ?, bayi_ilce = ?"),
         {QStringLiteral("İstanbul"), QStringLiteral("Kadıköy")});
    addSubscriber(3, {{QStringLiteral("mahalle"), QStringLiteral("Göztepe")},
                      {QStringLiteral("sokak"), QStringLiteral("Şükrü Çınar")}});
    const QString address = DataRoutines(db()).SubscriberMapAddress(3);

    // With no service address in QSettings the URL is empty.
    EXPECT_EQ(StaticMap::requestUrl(address, 16), QString()); // no service set
    QSettings().setValue(QStringLiteral("harita/adres"),
                         QStringLiteral("https://harita.example/staticmap"));
    EXPECT_EQ(StaticMap::requestUrl(address, 16),
              QStringLiteral("https://harita.example/staticmap?maptype=roadmap&markers=size:mid|"
                             "color:blue|center=GOZTEPE+MAH+SUKRU+CINAR+SOK+KADIKOY+ISTANBUL+"
                             "&zoom=16&size=800x600&sensor=false&f=q&source=s_q&hl=tr"));

    // A key goes last; a typed "&" or "#" stays inside the address.
    QSettings().setValue(QStringLiteral("harita/anahtar"), QStringLiteral("k-1"));
    // & and # are percent-encoded as %26 and %23 so they cannot start a parameter or a fragment,
    // and spaces become +.
    EXPECT_EQ(StaticMap::requestUrl(QStringLiteral("A&B Sok #3"), 9),
              QStringLiteral("https://harita.example/staticmap?maptype=roadmap&markers=size:mid|"
                             "color:blue|center=A%26B+SOK+%233&zoom=9"
                             "&size=800x600&sensor=false&f=q&source=s_q&hl=tr&key=k-1"));
}

} // namespace
} // namespace zozir::test
