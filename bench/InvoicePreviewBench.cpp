// The preview of a 40-line invoice drawn offscreen: ours paints the placed texts onto an image
// of the sheet; the naive way lays one label per value on a white widget (a caption pool, as a
// form designer would) and grabs it. Goal: ours within 50 ms.
#include "BenchMain.h"
#include "invoices/InvoiceSheet.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

using namespace zozir;

namespace {

InvoiceSheet fortyLines()
{
    InvoiceHeader h;
    h.faturaNo = QStringLiteral("A-1001");
    h.firmaAdi = QStringLiteral("ÖZTÜRK GAZ VE SU DAĞITIM TİCARET LİMİTED ŞİRKETİ MERKEZ");
    h.adres = QStringLiteral("MERKEZ MAHALLESI ATATURK CADDESI ISTIKLAL SOKAK NO:12 KAT:3");
    h.il = QStringLiteral("ÇANKAYA / ANKARA");
    h.vd = QStringLiteral("MALTEPE");
    h.vno = QStringLiteral("1234567890");
    h.faturaTarih = QDate(2026, 12, 15);
    h.saat = QStringLiteral("14:05:09");
    h.aciklama[0] = true;
    QList<InvoiceLine> lines;
    const char *rates[] = {"18", "8", "1", "0"};
    for (int i = 0; i < 40; ++i) {
        InvoiceLine l;
        l.urun = QStringLiteral("TÜP %1 KG").arg(2 + i);
        l.miktar = 1 + i % 5;
        l.birim = QStringLiteral("Adet");
        l.birimFiyat = Money::lira(90 + i);
        l.tutar = l.birimFiyat.times(l.miktar);
        l.kdv = QString::fromLatin1(rates[i % 4]);
        l.iskTutar = i % 3 ? l.tutar : l.tutar - Money::lira(5);
        lines << l;
    }
    InvoiceLayout layout = InvoiceLayout::defaults();
    layout.tutarYaz = true;
    layout.yanliz = true;
    layout.aciklama[0] = QStringLiteral("İADE EDİLMEZ");
    return InvoiceSheet(layout, h, lines);
}

void BM_PreviewSheet(benchmark::State &state)
{
    const InvoiceSheet sheet = fortyLines();
    for (auto _ : state) {
        const QImage image = sheet.previewImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PreviewSheet)->Unit(benchmark::kMillisecond);

// The caption pool: one label per placed text, made once; each showing sets font, text and
// place of every label and grabs the sheet.
void BM_NaiveLabelPool(benchmark::State &state)
{
    const InvoiceSheet sheet = fortyLines();
    const QList<PlacedText> texts = sheet.previewTexts();
    QWidget page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.resize(sheet.previewSize());
    std::vector<QLabel *> pool;
    for (qsizetype i = 0; i < texts.size(); ++i)
        pool.push_back(new QLabel(&page));
    page.show();
    const QFont font = sheet.previewFont();
    for (auto _ : state) {
        for (size_t i = 0; i < pool.size(); ++i) {
            QLabel *label = pool[i];
            label->setFont(font);
            label->setText(texts[qsizetype(i)].text);
            label->move(texts[qsizetype(i)].at);
            label->adjustSize();
            label->show();
        }
        const QPixmap grabbed = page.grab();
        benchmark::DoNotOptimize(grabbed.cacheKey());
    }
}
BENCHMARK(BM_NaiveLabelPool)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv, {});
}
