#include "ReportPreview.h"

#include "ReportPainter.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"

#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace zozir {

ReportPreview::ReportPreview(ReportDocument document, QWidget *parent)
    : QDialog(parent), m_doc(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc.title);
    setAttribute(Qt::WA_DeleteOnClose);
    m_preview = new QPrintPreviewWidget(this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *p) { ReportPainter(m_doc).print(*p); });

    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Yazdır"), this, &ReportPreview::printDialog);
    bar->addAction(QStringLiteral("PDF Kaydet"), this, &ReportPreview::savePdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Büyüt"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(QStringLiteral("Küçült"), m_preview, [this] { m_preview->zoomOut(); });
    bar->addAction(QStringLiteral("Sayfaya Sığdır"), m_preview, &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Kapat"), this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    resize(900, 1000);
}

void ReportPreview::printDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() == QDialog::Accepted)
        ReportPainter(m_doc).print(printer);
}

void ReportPreview::savePdf()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF Kaydet"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
            m_doc.definition.name + QStringLiteral(".pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!ReportPainter(m_doc).writePdf(path))
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("PDF yazılamadı: ") + path);
}

std::optional<ReportDocument> ReportViewer::build(const QSqlDatabase &db, const QString &name,
                                                  const QString &sql, const QString &title,
                                                  QString *error)
{
    return ReportBuilder(db).document(name, sql, title, error);
}

void ReportViewer::install(const QSqlDatabase &db, QWidget *parent)
{
    // The viewer lives as long as the program, longer than the data module: it keeps the
    // connection's name, not a copy of it, which would keep the connection in use at exit.
    ReportHandover::setViewer(
        [connection = db.connectionName(), parent = QPointer<QWidget>(parent)](
            const QString &title, const QString &sql, const QString &file) {
            QString error;
            auto doc = ReportBuilder::documentOn(connection, file, sql, title, &error);
            if (!doc) {
                Messages::instance().warning(QStringLiteral("Rapor"), error);
                return;
            }
            // The window's title is the one the calling window chose.
            auto *preview = new ReportPreview(std::move(*doc), parent);
            preview->setWindowTitle(title.isEmpty() ? preview->document().title : title);
            preview->show();
        });
}

} // namespace zozir
