/*
 * The report preview and its outputs. ReportOutput runs a ReportPainter for a PDF or a printer
 * under a progress dialog, and a process-wide watcher can stop the run. ReportPageView shows the
 * pages stacked in a scroll area: it counts them a few at a time on a zero-interval timer and
 * paints each visible page into an image kept by index. ReportPreview owns the document or stream,
 * the painter and the view, and its print and PDF actions run on a painter of their own so the
 * pages on screen stay as they are.
 */
#include "ReportPreview.h"

#include "ReportPainter.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Pages on screen are painted at this resolution, then scaled to the zoom.
constexpr int ScreenDpi = 110;
// Pixels between the pages and around them in the view, at the view's scale.
constexpr int Gap = 12;
// The most page images held at once; pageImage drops one before adding another past this count.
constexpr int CachedPages = 12;

// An image whose dots per meter match ScreenDpi (110 / 0.0254 ≈ 4331), so a painter on it measures
// and lays text out as on a 110 dpi page.
QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(ScreenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(ScreenDpi / 0.0254));
    return image;
}

// A progress hook shared by every run, set by ReportOutput::setWatcher; it is asked before the
// dialog, and its false stops the run.
std::function<bool(int, int)> &watcher()
{
    static std::function<bool(int, int)> w;
    return w;
}

// Runs the painter's work under a progress dialog that appears after a second.
bool withProgress(ReportPainter &painter, const std::function<bool()> &work, QWidget *parent,
                  bool *stopped)
{
    // The dialog exists only under a QApplication; otherwise only the watcher sees progress.
    std::unique_ptr<QProgressDialog> dialog;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Qt's own cancel button: "İptal".
        dialog = std::make_unique<QProgressDialog>(parent);
        dialog->setLabelText(QStringLiteral("Sayfalar hazırlanıyor…"));
        // A 0..0 range shows a busy bar until a total is known; autoClose and autoReset are off so
        // reaching the maximum neither hides nor resets the dialog mid-run.
        dialog->setRange(0, 0);
        dialog->setWindowTitle(QStringLiteral("Rapor"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(1000);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
    }
    QElapsedTimer shown;
    shown.start();
    // The callback captures dialog and shown by reference; it is cleared at the end, before they
    // go out of scope.
    painter.setProgress([&](int done, int total) {
        if (watcher() && !watcher()(done, total))
            return false;
        if (!dialog)
            return true;
        // The dialog is brought up to date a few times a second, not on every page.
        if (shown.elapsed() < 100 && done != total)
            return !dialog->wasCanceled();
        shown.restart();
        // Total 0 means the counting pass; processEvents lets the dialog show and take a cancel
        // click while no page is painted yet.
        if (total == 0) {
            dialog->setLabelText(QStringLiteral("Sayfalar hesaplanıyor… (%1)").arg(done));
            dialog->setValue(0);
            QCoreApplication::processEvents();
        } else {
            dialog->setLabelText(QStringLiteral("Sayfa %1 / %2 hazırlanıyor…").arg(done).arg(total));
            dialog->setMaximum(total);
            dialog->setValue(done);
        }
        return !dialog->wasCanceled();
    });
    // The work runs to the end here; stopped is read before the callback is removed.
    const bool done = work();
    if (stopped)
        *stopped = painter.stopped();
    painter.setProgress({});
    return done && !painter.stopped();
}

} // namespace

// Each output runs on a painter of its own, made for this call.
bool ReportOutput::writePdf(ReportStream &stream, const QString &path, QWidget *parent,
                            bool *stopped)
{
    ReportPainter painter(stream);
    return withProgress(painter, [&] { return painter.writePdf(path); }, parent, stopped);
}

bool ReportOutput::writePdf(const ReportDocument &document, const QString &path, QWidget *parent,
                            bool *stopped)
{
    ReportPainter painter(document);
    return withProgress(painter, [&] { return painter.writePdf(path); }, parent, stopped);
}

// Success means at least one page was painted; print answers 0 when stopped.
bool ReportOutput::print(ReportStream &stream, QPagedPaintDevice &device, QWidget *parent,
                         bool *stopped)
{
    ReportPainter painter(stream);
    return withProgress(painter, [&] { return painter.print(device) > 0; }, parent, stopped);
}

void ReportOutput::setWatcher(std::function<bool(int, int)> w)
{
    watcher() = std::move(w);
}

// m_full is the whole sheet in pixels at ScreenDpi and m_content the printable area inside it;
// m_metrics is a small canvas used only as the measuring device for layOut.
ReportPageView::ReportPageView(ReportPainter &painter, const QPageLayout &layout, QWidget *parent)
    : QAbstractScrollArea(parent), m_painter(painter), m_layout(layout)
{
    setObjectName(QStringLiteral("ReportPageView"));
    m_full = m_layout.fullRectPixels(ScreenDpi).size();
    m_content = m_layout.paintRectPixels(ScreenDpi);
    m_metrics = canvas(QSize(16, 16));
    viewport()->setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(40);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    // The first page is known at once; the rest are counted a few at a time between events.
    m_count.setInterval(0);
    connect(&m_count, &QTimer::timeout, this, &ReportPageView::countMore);
    // The first round counts a single page so it can be shown at once; later timer rounds count
    // m_step pages each.
    const int step = m_step;
    m_step = 1;
    countMore();
    m_step = step;
}

ReportPageView::~ReportPageView() = default;

int ReportPageView::pageCount() const
{
    return m_painter.pagesKnown();
}

bool ReportPageView::counted() const
{
    return m_painter.laidOut();
}

// Each round lays out up to m_step more pages on the measuring image; while the count is
// incomplete the zero-interval timer keeps calling this between events.
void ReportPageView::countMore()
{
    const bool before = m_painter.laidOut();
    {
        QPainter p(&m_metrics);
        m_painter.layOut(p, QRect(QPoint(0, 0), m_content.size()), m_step);
    }
    const bool complete = m_painter.laidOut();
    if (complete) {
        m_count.stop();
        // Cleared only on the round that completes the count.
        if (!before)
            m_cache.clear(); // the pages painted so far say "Sayfa N / …"
    } else if (!m_count.isActive()) {
        m_count.start();
    }
    updateRange();
    viewport()->update();
    emit countChanged(pageCount(), complete);
}

// Answers the cached image or paints a new one: a white sheet, with the painter moved to the
// content's corner so the page rect starts at 0,0.
QImage ReportPageView::pageImage(int index)
{
    if (const auto it = m_cache.constFind(index); it != m_cache.cend())
        return *it;
    QImage image = canvas(m_full);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(m_content.topLeft());
        m_painter.paintPage(p, QRect(QPoint(0, 0), m_content.size()), index);
    }
    m_painted << index;
    // Example: with 0..11 held and page 12 asked for, page 0 (distance 12) goes; on a tie the key
    // met first stays, since only a strictly greater distance replaces it.
    if (m_cache.size() >= CachedPages) {
        // The page farthest from this one goes.
        int far = m_cache.constBegin().key();
        for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it)
            if (qAbs(it.key() - index) > qAbs(far - index))
                far = it.key();
        m_cache.remove(far);
    }
    m_cache.insert(index, image);
    return image;
}

QSize ReportPageView::pageSize() const
{
    // A positive m_zoom is a fixed scale; 0 fits the width. Example: viewport 624 and sheet 900
    // give (624 − 24) / 900 ≈ 0.667, a page 600 wide. The width used is at least 100.
    const double scale =
        m_zoom > 0 ? m_zoom
                   : double(qMax(100, viewport()->width() - 2 * Gap)) / qMax(1, m_full.width());
    return QSize(qRound(m_full.width() * scale), qRound(m_full.height() * scale));
}

void ReportPageView::updateRange()
{
    const QSize page = pageSize();
    // Example: 3 pages 800 high give 12 + 3 × 812 = 2448 pixels.
    const int height = Gap + pageCount() * (page.height() + Gap);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, page.width() + 2 * Gap - viewport()->width()));
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().dark());
    const QSize page = pageSize();
    const int step = page.height() + Gap;
    const int top = verticalScrollBar()->value();
    // Example: step 812 and scroll 900 give (900 − 12) / 812 = 1, so painting starts at page 1;
    // qMax keeps a scroll under Gap at page 0.
    const int first = qMax(0, (top - Gap) / step);
    // Centred when the viewport is wider than the page, else at Gap, then shifted by the
    // horizontal scroll.
    const int x = qMax(Gap, (viewport()->width() - page.width()) / 2) -
                  horizontalScrollBar()->value();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = first; i < pageCount(); ++i) {
        // Stops at the first page below the viewport, so only visible pages are painted or made.
        const int y = Gap + i * step - top;
        if (y > viewport()->height())
            break;
        p.drawImage(QRect(QPoint(x, y), page), pageImage(i));
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void ReportPageView::zoomIn()
{
    // Scales from the size shown now, so it also works from fit mode: 0.667 becomes 0.833.
    m_zoom = double(pageSize().width()) / m_full.width() * 1.25;
    updateRange();
    viewport()->update();
}

void ReportPageView::zoomOut()
{
    m_zoom = qMax(0.1, double(pageSize().width()) / m_full.width() / 1.25);
    updateRange();
    viewport()->update();
}

void ReportPageView::fitInView()
{
    // Zero returns to fitting the width.
    m_zoom = 0;
    updateRange();
    viewport()->update();
}

ReportPreview::ReportPreview(ReportDocument document, QWidget *parent)
    : QDialog(parent), m_doc(std::make_unique<ReportDocument>(std::move(document)))
{
    // The painter refers to *m_doc, so the document must be in place first.
    m_painter = std::make_unique<ReportPainter>(*m_doc);
    setUp();
}

ReportPreview::ReportPreview(std::unique_ptr<ReportStream> stream, QWidget *parent)
    : QDialog(parent), m_stream(std::move(stream))
{
    m_painter = std::make_unique<ReportPainter>(*m_stream);
    setUp();
}

ReportPreview::~ReportPreview()
{
    // The view is a child widget, deleted by QDialog only after the members, the painter among
    // them; it holds a reference to the painter, so it goes first here.
    delete m_view; // before the painter it shows
    m_view = nullptr;
}

const ReportDocument &ReportPreview::document() const
{
    // Exactly one of the two is set, by the constructor used.
    return m_stream ? m_stream->document() : *m_doc;
}

void ReportPreview::setUp()
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(document().title);
    // Closing frees the dialog, and with it the painter and any stream.
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new ReportPageView(*m_painter, ReportPainter::pageLayout(document().definition), this);
    m_state = new QLabel(this);
    auto showCount = [this](int pages, bool complete) {
        m_state->setText(complete ? QStringLiteral("%1 sayfa").arg(pages)
                                  : QStringLiteral("Sayfalar hesaplanıyor… %1").arg(pages));
    };
    // The view's first countChanged came from its constructor, before this connect, so the label
    // is also set directly.
    connect(m_view, &ReportPageView::countChanged, this, showCount);
    showCount(m_view->pageCount(), m_view->counted());

    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Yazdır"), this, &ReportPreview::printDialog);
    bar->addAction(QStringLiteral("PDF Kaydet"), this, &ReportPreview::savePdf);
    bar->addSeparator();
    // The view is the context object, so these connections go away with it.
    bar->addAction(QStringLiteral("Büyüt"), m_view, [this] { m_view->zoomIn(); });
    bar->addAction(QStringLiteral("Küçült"), m_view, [this] { m_view->zoomOut(); });
    bar->addAction(QStringLiteral("Sayfaya Sığdır"), m_view, [this] { m_view->fitInView(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Kapat"), this, &QDialog::close);
    bar->addSeparator();
    bar->addWidget(m_state);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    resize(900, 1000);
}

void ReportPreview::printDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing reads the report on its own, leaving the pages on screen as they are.
    if (m_stream) {
        const auto other = m_stream->twin();
        ReportOutput::print(*other, printer, this);
    } else {
        ReportPainter painter(*m_doc);
        withProgress(painter, [&] { return painter.print(printer) > 0; }, this, nullptr);
    }
}

void ReportPreview::savePdf()
{
    // The suggested name is the definition's name in the Documents folder.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF Kaydet"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
            document().definition.name + QStringLiteral(".pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    bool stopped = false;
    bool written = false;
    if (m_stream) {
        const auto other = m_stream->twin();
        written = ReportOutput::writePdf(*other, path, this, &stopped);
    } else {
        written = ReportOutput::writePdf(*m_doc, path, this, &stopped);
    }
    // A run the user stopped gives no warning; any other failure does.
    if (!written && !stopped)
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("PDF yazılamadı: ") + path);
}

std::optional<ReportDocument> ReportViewer::build(const QSqlDatabase &db, const QString &name,
                                                  const QString &sql, const QString &title,
                                                  QString *error)
{
    // The whole report in memory; open below answers a stream read as it is painted.
    return ReportBuilder(db).document(name, sql, title, error);
}

std::unique_ptr<ReportStream> ReportViewer::open(const QSqlDatabase &db, const QString &name,
                                                 const QString &sql, const QString &title,
                                                 QString *error)
{
    return ReportBuilder(db).stream(name, sql, title, error);
}

void ReportViewer::install(const QSqlDatabase &db, QWidget *parent)
{
    // The viewer lives as long as the program, longer than the data module: it keeps the
    // connection's name, not a copy of it, which would keep the connection in use at exit.
    ReportHandover::setViewer(
        [connection = db.connectionName(), parent = QPointer<QWidget>(parent)](
            const QString &title, const QString &sql, const QString &file) {
            // Each request opens a new stream on the named connection.
            QString error;
            auto stream = ReportBuilder::streamOn(connection, file, sql, title, &error);
            if (!stream) {
                Messages::instance().warning(QStringLiteral("Rapor"), error);
                return;
            }
            // The window's title is the one the calling window chose.
            auto *preview = new ReportPreview(std::move(stream), parent);
            preview->setWindowTitle(title.isEmpty() ? preview->document().title : title);
            preview->show();
        });
}

} // namespace zozir
