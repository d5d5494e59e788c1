/*
 * Builds the main window: an MDI area as the central widget and a left dock that shows DM's
 * Q_arayanlar model with a count label below it. When Obscure::dealerShow returns a non-empty text
 * for the bayi_adi setting, that text is added to the title. Each DM::callsChanged signal
 * reapplies the column titles, hidden columns and widths, and updates the count. The constructor
 * calls it once, so the list is set up before the first signal arrives.
 */
#include "TMainForm.h"

#include "data/DM.h"
#include "data/Obscure.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

TMainForm::TMainForm(DM &dm, QWidget *parent) : QMainWindow(parent), m_dm(dm)
{
    QString title = QStringLiteral("Zozir - Tüp && Su Abone Takip Programı");
    const QString firm = Obscure::dealerShow(m_dm.setting(QStringLiteral("bayi_adi")).toString());
    if (!firm.isEmpty())
        title += QStringLiteral(" - ") + firm;
    setWindowTitle(title);
    resize(1024, 768);

    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);

    auto *dock = new QDockWidget(QStringLiteral("Arayanlar"), this);
    dock->setObjectName(QStringLiteral("arayanlar"));
    auto *panel = new QWidget(dock);
    auto *layout = new QVBoxLayout(panel);
    m_calls = new QTableView(panel);
    m_calls->setModel(m_dm.Q_arayanlar());
    m_calls->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_calls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_calls->verticalHeader()->hide();
    m_count = new QLabel(panel);
    layout->addWidget(m_calls);
    layout->addWidget(m_count);
    dock->setWidget(panel);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // The dock starts 430 pixels wide.
    resizeDocks({dock}, {430}, Qt::Horizontal);

    connect(&m_dm, &DM::callsChanged, this, &TMainForm::callsChanged);
    callsChanged();
    statusBar()->showMessage(QStringLiteral("Veritabanı: ") + m_dm.path());
}

void TMainForm::callsChanged()
{
    SnapshotModel *m = m_dm.Q_arayanlar();
    static const char *const titles[] = {"Kimlik", "Adı Soyadı", "Telefon", "Tarih",
                                         "Saat",   "Abone No",   "Kayıt",   "Kaçıncı"};
    // Titles go only to the columns the model has, and to at most the eight titles above.
    for (int i = 0; i < m->columnCount() && i < 8; ++i)
        m->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titles[i]));
    for (int hidden : {0, 3, 6}) // id, the day (always today), the device mark
        m_calls->hideColumn(hidden);
    // Column widths follow the contents after each refresh.
    m_calls->resizeColumnsToContents();
    m_count->setText(QStringLiteral("Bugün arayan: %1").arg(m->rowCount()));
}

} // namespace zozir
