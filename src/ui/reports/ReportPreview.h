#pragma once

#include "reports/ReportBuilder.h"

#include <QDialog>

class QPrintPreviewWidget;

namespace zozir {

// A report on screen as it will print: pages, zoom, "Yazdır" (the printer dialog) and
// "PDF Kaydet".
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument document, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_doc; }
    QPrintPreviewWidget *preview() const { return m_preview; }

    void printDialog();
    void savePdf();

private:
    ReportDocument m_doc;
    QPrintPreviewWidget *m_preview;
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
    // Installs the in-process viewer: reports open in a preview window.
    static void install(const QSqlDatabase &db, QWidget *parent);
};

} // namespace zozir
