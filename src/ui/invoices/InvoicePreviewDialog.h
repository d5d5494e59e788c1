#pragma once

// "Önizleme"

#include "InvoicePreviewer.h"
#include "invoices/InvoiceSheet.h"
#include "shell/FutureWindows.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zozir {

class Database;
class WindowRegistry;

// The invoice on the white sheet at the layout's positions, one layout pixel to one screen
// pixel, drawn by the same InvoiceSheet the print uses. Every invoice line is shown: the sheet
// grows downwards and scrolls when the lines need more room than 897 × 1400. A layout that
// cannot be drawn shows why instead of the sheet. "Yazdır" prints through the printer dialog,
// "Fatura Dizayn" opens the designer and draws again with the layout it saved.
class InvoicePreviewDialog : public QDialog, public InvoicePreviewer, public SaleLinesPreview
{
    Q_OBJECT
public:
    InvoicePreviewDialog(Database &dm, WindowRegistry &windows, QWidget *parent = nullptr);

    // "Fatura Önizleme" of the issue window: the invoice as it stands there, modally.
    void previewInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines) override;
    // "Fatura (F10)" of the desk: the day's waiting lines of the line's subscriber, modally.
    void showSaleLines(qint64 line, const QDate &day) override;

    // The invoice to show, without opening the window (tests, screenshots).
    void setInvoice(const InvoiceHeader &header, const QList<InvoiceLine> &lines);
    // Reads the layout again and draws the sheet (every showing, and after "Fatura Dizayn").
    void render();
    // "Yazdır": the printer dialog, then the print; into the PDF file instead when one is set.
    void print();
    // "Fatura Dizayn".
    void openDesigner();
    // Tests and screenshots: "Yazdır" writes this PDF file and shows no printer dialog.
    void setPdfTarget(const QString &path) { m_pdfTarget = path; }

    // The drawn sheet; none while the layout cannot be drawn.
    const InvoiceSheet *sheet() const { return m_sheet ? &*m_sheet : nullptr; }
    // The grand total in words of the last drawing, which the print uses.
    QString amountInWords() const { return m_words; }

signals:
    void printed(); // after a print (or the PDF) was written

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database &m_dm;
    WindowRegistry &m_windows;
    InvoiceHeader m_header;
    QList<InvoiceLine> m_lines;
    std::optional<InvoiceSheet> m_sheet;
    QString m_words;
    QString m_pdfTarget;
    QScrollArea *m_scroll;
    QWidget *m_page;
    QLabel *m_refusal;
    QPushButton *m_print;
};

} // namespace zozir
