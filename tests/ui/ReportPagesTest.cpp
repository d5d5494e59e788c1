#include "DemoWorld.h"
#include "TestMain.h"
#include "data/DataRoutines.h"
#include "data/Sql.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPreview.h"
#include "reports/ReportReadAhead.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>
#include <thread>

using namespace zozir;

namespace {

// Order lines of three carriers, enough for several pages: groups break inside pages and
// across them.
const char *const Carriers =
    R"({"title": "Teslimatlar", "query": "SELECT teslim_eden, tarih, urun, miktar, kdv_tutar, alinan FROM satislar ORDER BY teslim_eden, satis_no",
    "columns": [{"field": "tarih", "caption": "Tarih", "format": "date"},
                {"field": "urun", "caption": "Ürün", "width": 2},
                {"field": "miktar", "caption": "Miktar", "format": "number", "total": true},
                {"field": "kdv_tutar", "caption": "Tutar", "format": "money", "total": true}],
    "groups": [{"field": "teslim_eden", "caption": "Teslim Eden"}],
    "running": {"debit": "kdv_tutar", "credit": "alinan", "caption": "Bakiye"}})";

ReportDefinition definition(const char *json)
{
    QString error;
    auto d = ReportDefinition::parse(QByteArray(json), QStringLiteral("teslimatlar"), &error);
    if (!d)
        qFatal("%s", qPrintable(error));
    return *d;
}

// Every page of a painter as an image, laid out on one device as the preview does.
QList<QImage> pages(ReportPainter &painter)
{
    QImage device(QSize(16, 16), QImage::Format_RGB32);
    device.setDotsPerMeterX(4000);
    device.setDotsPerMeterY(4000);
    const QRect page(0, 0, 760, 1100);
    {
        QPainter p(&device);
        painter.layOut(p, page);
    }
    QList<QImage> out;
    for (int i = 0; i < painter.pagesKnown(); ++i) {
        QImage image(page.size(), QImage::Format_RGB32);
        image.setDotsPerMeterX(4000);
        image.setDotsPerMeterY(4000);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paintPage(p, page, i);
        p.end();
        out << image;
    }
    return out;
}

QString pdfText(const QString &pdf, int page = 0)
{
    QProcess p;
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    // In the order things were drawn: a wrapped cell's lines stay together.
    p.start(QStringLiteral("pdftotext"),
            args << QStringLiteral("-raw") << pdf << QStringLiteral("-"));
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Reports laid out page by page from a stream: the same pages as from a document in memory,
// "Sayfa N / M" right on every page, a stopped PDF gone, the preview's first page before the
// rest are counted, and long cells wrapped, never cut.
class ReportPagesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(world.open(6));
        QSqlDatabase db = world.dm->db();
        Sql::exec(db, QStringLiteral("DELETE FROM satislar"));
        const char *carriers[] = {"Araç 1", "Araç 2", "Kasa"};
        const int sizes[] = {70, 45, 33};
        int n = 0;
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < sizes[c]; ++i, ++n)
                Sql::exec(
                    db,
                    QStringLiteral("INSERT INTO satislar (abone_no, tarih, urun, miktar, "
                                   "kdv_tutar, alinan, teslim_eden) VALUES (?, ?, ?, ?, ?, "
                                   "?, ?)"),
                    {1 + n % 6,
                     QStringLiteral("2026-03-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                     n % 2 ? QStringLiteral("12 Kg Tüp") : QStringLiteral("19 Lt Damacana Su"),
                     1 + n % 3, 100 + n, n % 4 ? 100 + n : 0, QString::fromUtf8(carriers[c])});
    }
    void cleanupTestCase()
    {
        ReportOutput::setWatcher({});
        world.close();
    }

    void streamedPagesAreTheDocumentsPages()
    {
        const ReportDefinition d = definition(Carriers);
        const ReportDocument whole = ReportBuilder(world.dm->db()).build(d);
        ReportStream stream(world.dm->db(), d);
        ReportPainter inMemory(whole);
        ReportPainter streamed(stream);
        const QList<QImage> a = pages(inMemory);
        const QList<QImage> b = pages(streamed);
        QVERIFY(a.size() >= 3);
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i)
            QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("page %1").arg(i + 1)));
        // Painted again out of order, a page is the same: it starts where the count left it.
        QCOMPARE(pages(streamed).size(), a.size());
        QImage again(a[1].size(), QImage::Format_RGB32);
        again.setDotsPerMeterX(4000);
        again.setDotsPerMeterY(4000);
        again.fill(Qt::white);
        {
            QPainter p(&again);
            streamed.paintPage(p, QRect(QPoint(0, 0), again.size()), 1);
        }
        QVERIFY(again == a[1]);
    }

    void everyPageKnowsHowManyThereAre()
    {
        const QString pdf = world.dir->filePath(QStringLiteral("teslimatlar.pdf"));
        ReportStream stream(world.dm->db(), definition(Carriers));
        QVERIFY(ReportOutput::writePdf(stream, pdf, nullptr));
        ReportPainter counter(stream);
        QPdfWriter probe(world.dir->filePath(QStringLiteral("probe.pdf")));
        probe.setResolution(300);
        probe.setPageLayout(ReportPainter::pageLayout(stream.document().definition));
        QPainter p(&probe);
        const int m = counter.pageCount(p, QRect(0, 0, probe.width(), probe.height()));
        p.end();
        QVERIFY(m >= 3);
        const QString all = pdfText(pdf);
        QCOMPARE(all.count(QStringLiteral("Sayfa ")), m);
        for (int i = 1; i <= m; ++i)
            QVERIFY2(pdfText(pdf, i).contains(QStringLiteral("Sayfa %1 / %2").arg(i).arg(m)),
                     qPrintable(QString::number(i)));
        // Each group closes with its total, once; the grand total ends the report.
        for (const char *carrier : {"Araç 1", "Araç 2", "Kasa"}) {
            QCOMPARE(all.count(QString::fromUtf8(carrier) + QStringLiteral(" Toplamı")), 1);
            QCOMPARE(all.count(QStringLiteral("Teslim Eden: ") + QString::fromUtf8(carrier)), 1);
        }
        QVERIFY(pdfText(pdf, m).contains(QStringLiteral("Genel Toplam")));
    }

    // "İptal" while pages are written: no file is left, and an older file of that name stays
    // as it was.
    void stoppingLeavesNoHalfWrittenPdf()
    {
        const QDir dir(world.dir->filePath(QStringLiteral("iptal")));
        QVERIFY(QDir().mkpath(dir.path()));
        struct Case
        {
            const char *name;
            int stopAt;       // the page painted when the dealer stops; 0: while counting
            QByteArray older; // a file already there
        };
        const QList<Case> cases = {
            {"yeni.pdf", 2, {}}, {"eski.pdf", 2, "eski dosya"}, {"sayim.pdf", 0, {}}};
        for (const Case &c : cases) {
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            if (!c.older.isEmpty()) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(c.older);
            }
            QList<int> seen;
            ReportOutput::setWatcher([&](int done, int total) {
                seen << done;
                return c.stopAt == 0 ? !(total == 0 && done >= 2)
                                     : !(total > 0 && done >= c.stopAt);
            });
            ReportStream stream(world.dm->db(), definition(Carriers));
            bool stopped = false;
            QVERIFY(!ReportOutput::writePdf(stream, path, nullptr, &stopped));
            QVERIFY(stopped);
            ReportOutput::setWatcher({});
            if (c.older.isEmpty()) {
                QVERIFY(!QFile::exists(path));
            } else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), c.older);
            }
            // The work stopped where it was told to.
            QCOMPARE(seen.last(), c.stopAt == 0 ? 2 : c.stopAt);
        }
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), 1); // only the older file
    }

    // A PDF sent to a pipe (or a device such as /dev/stdout) is written into it; the pipe is
    // not replaced by a file, as renaming a finished file over it would do.
    void aPipeIsWrittenIntoNotReplaced()
    {
        const QString fifo = world.dir->filePath(QStringLiteral("kuyruk"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QByteArray received;
        std::thread reader([&] {
            QFile in(fifo);
            if (in.open(QIODevice::ReadOnly))
                received = in.readAll();
        });
        ReportStream stream(world.dm->db(), definition(Carriers));
        const bool written = ReportOutput::writePdf(stream, fifo, nullptr, nullptr);
        reader.join();
        QVERIFY(written);
        QVERIFY(received.startsWith("%PDF-"));
        QVERIFY(received.trimmed().endsWith("%%EOF"));
        struct stat st
        {
        };
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &st) == 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    // The lines the PDF is painted from are read on a thread of their own while the pages
    // are counted: the same report as from the document in memory, line for line, chart and
    // all.
    void linesReadAheadMakeTheSamePdf()
    {
        QByteArray json(Carriers);
        json.chop(1);
        json += R"(, "chart": {"type": "bar", "category": "teslim_eden", "value": "miktar"}})";
        const ReportDefinition d = definition(json.constData());
        const ReportDocument whole = ReportBuilder(world.dm->db()).build(d);
        ReportStream stream(world.dm->db(), d);
        QVERIFY(ReportReadAhead::available(stream));
        const QString a = world.dir->filePath(QStringLiteral("bellekte.pdf"));
        const QString b = world.dir->filePath(QStringLiteral("okuyarak.pdf"));
        QVERIFY(ReportPainter(whole).writePdf(a));
        QVERIFY(ReportPainter(stream).writePdf(b));
        const QString expected = pdfText(a);
        QVERIFY(expected.contains(QStringLiteral("Genel Toplam")));
        QVERIFY(expected.contains(QStringLiteral("Miktar")));
        QVERIFY(!whole.chart.isEmpty());
        QCOMPARE(pdfText(b), expected);
    }

    // The thread cannot read the lines (the database file was taken away after the report
    // began): no PDF rather than one with empty pages.
    void aReadingThatFailsWritesNoPdf()
    {
        Sql::exec(world.dm->db(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString copy = world.dir->filePath(QStringLiteral("kopya.db"));
        QVERIFY(QFile::copy(world.dm->path(), copy));
        Database other;
        QVERIFY(other.open(copy));
        {
            ReportStream stream(other.db(), definition(Carriers));
            QVERIFY(QFile::rename(copy, copy + QStringLiteral(".tasindi")));
            const QString pdf = world.dir->filePath(QStringLiteral("eksik.pdf"));
            QVERIFY(!ReportPainter(stream).writePdf(pdf));
            QVERIFY(!QFile::exists(pdf));
        }
        other.close();
    }

    void previewShowsTheFirstPageBeforeCountingTheRest()
    {
        ReportPreview preview(std::make_unique<ReportStream>(world.dm->db(), definition(Carriers)));
        preview.setAttribute(Qt::WA_DeleteOnClose, false);
        ReportPageView *view = preview.preview();
        view->setCountStep(1);
        QVERIFY(!view->counted());
        QCOMPARE(view->pageCount(), 1);
        const QImage first = view->pageImage(0);
        QCOMPARE(view->paintedPages(), QList<int>{0});
        QCOMPARE(view->pageCount(), 1); // page 1 painted, page 2 not yet known
        QTRY_VERIFY(view->counted());
        QVERIFY(view->pageCount() >= 3);
        // Once counted, page 1 is painted again: it now says how many pages there are.
        QVERIFY(view->pageImage(0) != first);
        const QImage last = view->pageImage(view->pageCount() - 1);
        QVERIFY(!last.isNull());
    }

    // A long address and a phone number print whole: the cell wraps, the row grows.
    void longCellsWrapInsteadOfBeingCut()
    {
        QSqlDatabase db = world.dm->db();
        Sql::exec(db, QStringLiteral(
                          "UPDATE abone SET mahalle = 'Cumhuriyet', cadde = 'Gazi Mustafa Kemal "
                          "Bulvari', sokak = 'Yesil Vadi Sokagi', site_adi = 'Gunes Konutlari', "
                          "apartman = 'Menekse', blok = 'C4', no1 = '127', kat = '11', "
                          "telefon = '02124445566', cep_tel = '05321234567', aktif = '1' "
                          "WHERE abone_no = 1"));
        const QString address = DataRoutines::SubscriberAddressLine(
            Sql::row(db, QStringLiteral("SELECT * FROM abone WHERE abone_no = 1")));
        QVERIFY(address.size() > 60);
        QString error;
        auto stream = ReportViewer::open(db, QStringLiteral("aboneler"), {}, {}, &error);
        QVERIFY2(stream, qPrintable(error));
        const QString pdf = world.dir->filePath(QStringLiteral("aboneler.pdf"));
        QVERIFY(ReportOutput::writePdf(*stream, pdf, nullptr));
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(address.simplified()),
                 qPrintable(address + QStringLiteral("\n") + text.left(2000)));
        QVERIFY(text.contains(QStringLiteral("02124445566")));
        QVERIFY(text.contains(QStringLiteral("05321234567")));
    }

    // A label whose lines do not fit its place at the usual size is written smaller, never
    // cut: the last line (the phone) is on the sheet too.
    void aCrowdedLabelIsWrittenSmallerNotCut()
    {
        ReportDocument doc;
        QString error;
        auto d = ReportDefinition::parse(
            R"({"layout": "labels", "label": {"columns": 3, "rows": 8, "lines": ["{a}"]}})",
            QStringLiteral("etiket"), &error);
        QVERIFY2(d, qPrintable(error));
        doc.definition = *d;
        QString address;
        for (int i = 0; address.size() < 300; ++i)
            address += QStringLiteral("Uzun Sokak %1 Sitesi ").arg(i + 1);
        doc.labels = {{QStringLiteral("Ayşe Yılmaz"), address.trimmed(),
                       QStringLiteral("Kadıköy / İstanbul"),
                       QStringLiteral("Tel: 02161234567 / 05321234567")}};
        const QString pdf = world.dir->filePath(QStringLiteral("etiket.pdf"));
        QVERIFY(ReportPainter(doc).writePdf(pdf));
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(address.simplified()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Tel: 02161234567 / 05321234567")), qPrintable(text));
    }

private:
    test::DemoWorld world;
};

ZOZIR_TEST_MAIN(ReportPagesTest)
#include "ReportPagesTest.moc"
