#pragma once

#include "reports/ReportBuilder.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QPagedPaintDevice;

namespace zozir {

class ReportPainter;

// The pages of a report one under the other, painted when they come into view: page 1 is on
// screen while the pages after it are still being counted (a few at a time between events).
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    ReportPageView(ReportPainter &painter, const QPageLayout &layout, QWidget *parent = nullptr);
    ~ReportPageView() override;

    int pageCount() const; // the pages counted so far
    bool counted() const;  // the count is complete
    // The pages painted so far, in the order they were painted.
    const QList<int> &paintedPages() const { return m_painted; }
    // Pages counted between two events (a test counts one at a time).
    void setCountStep(int pages) { m_step = qMax(1, pages); }
    // The page as it shows.
    QImage pageImage(int index);

    void zoomIn();
    void zoomOut();
    void fitInView();

signals:
    void countChanged(int pages, bool complete);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void countMore();
    void updateRange();
    QSize pageSize() const; // on screen, zoomed

    ReportPainter &m_painter;
    QPageLayout m_layout;
    QImage m_metrics; // the device the pages are measured on
    QRect m_content;  // the printable area on a page image
    QSize m_full;     // a whole page image, margins included
    QHash<int, QImage> m_cache;
    QList<int> m_painted;
    QTimer m_count;
    int m_step = 40;
    double m_zoom = 0; // 0: fit to the width
};

// A report on screen as it will print: pages, zoom, "Yazdır" (the printer dialog) and
// "PDF Kaydet".
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument document, QWidget *parent = nullptr);
    // A report of any size: its lines are read from the stream as pages are shown.
    explicit ReportPreview(std::unique_ptr<ReportStream> stream, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const ReportDocument &document() const;
    ReportPageView *preview() const { return m_view; }

    void printDialog();
    void savePdf();

private:
    void setUp();

    std::unique_ptr<ReportDocument> m_doc;
    std::unique_ptr<ReportStream> m_stream;
    std::unique_ptr<ReportPainter> m_painter; // the pages on screen
    ReportPageView *m_view = nullptr;
    QLabel *m_state = nullptr;
};

// Prints or writes a report with a progress dialog ("İptal") that shows when the work takes
// longer than a second. Answers false when it failed or was stopped; a stopped PDF leaves no
// file behind.
class ReportOutput
{
public:
    static bool writePdf(ReportStream &stream, const QString &path, QWidget *parent,
                         bool *stopped = nullptr);
    static bool print(ReportStream &stream, QPagedPaintDevice &device, QWidget *parent,
                      bool *stopped = nullptr);
    static bool writePdf(const ReportDocument &document, const QString &path, QWidget *parent,
                         bool *stopped = nullptr);
    // The dialog's hook: called with each step (total 0 while pages are counted); a test
    // stands in for the dealer's "İptal" with it.
    static void setWatcher(std::function<bool(int done, int total)> watcher);
};

// Where reports are shown: the report program's reports by name, and the viewer's reports
// that windows hand over with a selection (installed as the report hand-over's viewer).
class ReportViewer
{
public:
    // Builds a report by name (a definition file) with the given selection, or the
    // definition's own; a Turkish error text when it cannot.
    static std::optional<ReportDocument> build(const QSqlDatabase &db, const QString &name,
                                               const QString &sql, const QString &title,
                                               QString *error);
    // The same report as a stream, for showing or writing it page by page.
    static std::unique_ptr<ReportStream> open(const QSqlDatabase &db, const QString &name,
                                              const QString &sql, const QString &title,
                                              QString *error);
    // Installs the in-process viewer: reports open in a preview window.
    static void install(const QSqlDatabase &db, QWidget *parent);
};

} // namespace zozir
