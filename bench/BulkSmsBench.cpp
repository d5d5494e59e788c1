// "Listedekilere Mesaj Gönder" to a whole register: 100 000 recipients (default).
//   zozir_bulk_sms_bench [--recipients N] [benchmark flags]
// Ours: the number list built in one allocation, every value escaped by one scan, the body
// posted to a loopback service and the answer waited for. Goal: one second at most.
// The naive way beside it: the list grown by copying it for every number (QString::arg) and
// each number escaped with regular expressions; it runs over a tenth of the list (it grows
// with the square of the list, so the whole one would take far longer than ten times).
#include "BenchMain.h"
#include "FakeSmsService.h"
#include "messaging/SmsRequests.h"
#include "messaging/SmsTexts.h"
#include "messaging/SmsWebClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

using namespace zozir;

namespace {

int g_recipients = 100000;

const QString Path = QStringLiteral("/xml/process.aspx");

SmsAccount account()
{
    SmsAccount a;
    a.user = QStringLiteral("bayi");
    a.password = QStringLiteral("gizli");
    a.channel = QStringLiteral("K7");
    return a;
}

QStringList numbers(int count)
{
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("053%1").arg(10000000 + i, 8, 10, QLatin1Char('0'));
    return out;
}

struct Loopback
{
    test::FakeSmsService service;
    SmsWebClient client;
    Loopback()
    {
        if (!service.listening())
            qFatal("no loopback port");
        client.setBaseAddress(SmsInterface::Processing, service.address());
        client.setTimeout(60000);
    }
    // Posts and runs the event loop until the service's answer is back.
    void post(const SmsRequest &request, benchmark::State &state)
    {
        service.answer(Path, QByteArrayLiteral("ID:4711"));
        std::optional<SmsWebClient::Reply> reply;
        client.post(request, nullptr, [&reply](const SmsWebClient::Reply &r) { reply = r; });
        QDeadlineTimer deadline(60000);
        while (!reply && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!reply || reply->answer != QLatin1String("ID:4711"))
            state.SkipWithError("no answer from the loopback service");
        service.clearRequests();
    }
};

Loopback &loopback()
{
    static Loopback l;
    return l;
}

void BM_BulkSend(benchmark::State &state)
{
    const QStringList list = numbers(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString text = SmsTexts::bulkText(QStringLiteral("Şişe su kampanyası <%20> & tüp"));
        const SmsRequest request = SmsRequests::sendProcessing(
            account(), text, SmsTexts::numberList(list, true),
            SmsTexts::timeStamp(QDateTime(QDate(2026, 3, 5), QTime(9, 7)), true));
        bytes = request.body.size();
        loopback().post(request, state);
    }
    state.counters["recipients"] = double(list.size());
    state.counters["body_kB"] = double(bytes) / 1024.0;
}

// Escaping as one would with a pattern per character class, one number at a time.
QString naiveEscape(QString value)
{
    static const QRegularExpression amp(QStringLiteral("&")), lt(QStringLiteral("<")),
        gt(QStringLiteral(">")), quot(QStringLiteral("\"")), apos(QStringLiteral("'"));
    value.replace(amp, QStringLiteral("&amp;"));
    value.replace(lt, QStringLiteral("&lt;"));
    value.replace(gt, QStringLiteral("&gt;"));
    value.replace(quot, QStringLiteral("&quot;"));
    value.replace(apos, QStringLiteral("&apos;"));
    return value;
}

void BM_BulkSendNaive(benchmark::State &state)
{
    const QStringList list = numbers(int(state.range(0)));
    for (auto _ : state) {
        QString joined;
        for (const QString &n : list)
            joined = joined.isEmpty() ? QStringLiteral("9%1").arg(naiveEscape(n))
                                      : QStringLiteral("%1,9%2").arg(joined, naiveEscape(n));
        const QString body =
            QStringLiteral("<MainmsgBody> <Command>0</Command> <PlatformID>1</PlatformID>"
                           "<UserName>bayi</UserName> <ChannelCode>K7</ChannelCode> "
                           "<PassWord>gizli</PassWord> <Mesgbody>%1</Mesgbody> "
                           "<Numbers>%2</Numbers> <Type>1</Type><Originator></Originator> "
                           "<SDate>05032026090700</SDate><EDate></EDate> </MainmsgBody>")
                .arg(naiveEscape(QStringLiteral("SISE SU")), joined);
        SmsRequest request;
        request.interface = SmsInterface::Processing;
        request.path = Path;
        request.body = body.toUtf8();
        loopback().post(request, state);
    }
    state.counters["recipients"] = double(list.size());
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    std::vector<std::pair<std::string, int *>> sizes = {{"--recipients", &g_recipients}};
    // The sizes must be known before the benchmarks are registered.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--recipients")
            g_recipients = std::atoi(argv[i + 1]);
    benchmark::RegisterBenchmark("BM_BulkSend", BM_BulkSend)
        ->Arg(g_recipients)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    // The naive build grows with the square of the list: one run at the same size.
    benchmark::RegisterBenchmark("BM_BulkSendNaive", BM_BulkSendNaive)
        ->Arg(g_recipients)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    return runBenchmarks(argc, argv, sizes);
}
