/*
 * Checks MessageLog against the test database: smsType follows sms_ayari, logSent writes one
 * giden_sms row, and loadMessages fills a snapshot with Tarih and Mesaj columns.
 */
#include "sales/MessageLog.h"
#include "WindowServicesFixture.h"
#include "data/SnapshotModel.h"

using namespace zozir;
using namespace zozir::test;

TEST_F(WindowServicesTest, MessageLogWritesReadsAndLists)
{
    const MessageLog log(db());
    EXPECT_EQ(log.smsType().toInt(), 0);
    exec(s("UPDATE sms_ayari SET sms_tipi = 1"));
    EXPECT_EQ(log.smsType().toInt(), 1);

    log.logSent(s("05551112233"), s("Merhaba"), QDate(2026, 12, 15));
    const auto sent = rows(s("SELECT numara, mesaj, tarih FROM giden_sms"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(0).toString(), s("05551112233"));
    EXPECT_EQ(sent[0].value(1).toString(), s("Merhaba"));
    // The date is stored as day, month and year text: 15 December 2026 reads 15.12.2026.
    EXPECT_EQ(sent[0].value(2).toString(), s("15.12.2026"));

    exec(s("INSERT INTO mesajlar (tarih, mesaj) VALUES ('2026-12-14', 'dün'), "
           "('2026-12-15', 'bugün')"));
    SnapshotModel messages;
    log.loadMessages(messages);
    ASSERT_EQ(messages.rowCount(), 2);
    EXPECT_EQ(messages.headerData(0, Qt::Horizontal).toString(), s("Tarih"));
    EXPECT_EQ(messages.headerData(1, Qt::Horizontal).toString(), s("Mesaj"));
    // Row 0 holds the 2026-12-15 message, so the newer message is listed first.
    EXPECT_EQ(messages.index(0, 1).data().toString(), s("bugün"));
}
