/*
 * Modal dialog that picks a cash report's grouping period, criterion and chart from three radio
 * groups, optionally limited to a date range, and asks CashReports to produce it. Button ids in
 * each group are caption positions, and showReport casts the checked ids straight back to
 * CashReports enums, so caption order has to follow enum order. The range box is enabled only
 * while "Tarih Aralığı" is ticked, and each showing resets both range dates to today. A warning
 * from CashReports stops the run; otherwise the report goes to the viewer, or to the report
 * program when the viewer does not take it.
 */
#include "CashReportWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "shell/FormHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zozir {

CashReportWindow::CashReportWindow(Database &dm, Session &, QWidget *parent)
    : QDialog(parent), m_reports(dm.db())
{
    setWindowTitle(CashReports::Title);
    setModal(true);

    auto *heading = new QLabel(CashReports::Title, this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);

    // These are filled by radioGroup through its out-parameter and then placed side by side.
    QGroupBox *periodBox = nullptr;
    QGroupBox *criterionBox = nullptr;
    QGroupBox *chartBox = nullptr;
    m_period = radioGroup(QStringLiteral("Dönem"), CashReports::periodCaptions(),
                          QStringLiteral("donem"), &periodBox);
    m_criterion = radioGroup(QStringLiteral("Kriter"), CashReports::criterionCaptions(),
                             QStringLiteral("kriter"), &criterionBox);
    m_chart = radioGroup(QStringLiteral("Grafik"), CashReports::chartCaptions(),
                         QStringLiteral("grafik"), &chartBox);
    auto *choices = new QHBoxLayout;
    choices->addWidget(periodBox);
    choices->addWidget(criterionBox);
    choices->addWidget(chartBox);

    m_ranged = new QCheckBox(QStringLiteral("Tarih Aralığı"), this);
    m_ranged->setObjectName(QStringLiteral("tarihAraligi"));
    m_range = new QGroupBox(this);
    m_range->setObjectName(QStringLiteral("tarihler"));
    m_first = dayPicker(m_range, QStringLiteral("ilkTarih"));
    m_last = dayPicker(m_range, QStringLiteral("sonTarih"));
    auto *dates = new QFormLayout(m_range);
    dates->addRow(QStringLiteral("İlk Tarih:"), m_first);
    dates->addRow(QStringLiteral("Son Tarih:"), m_last);
    // The range starts disabled to match the unticked box; the toggled connection keeps the two in
    // step afterwards.
    m_range->setEnabled(false);

    auto *goster = new QPushButton(QStringLiteral("Göster"), this);
    goster->setObjectName(QStringLiteral("goster"));
    // As the default button, "Göster" is pressed by Enter anywhere in the dialog.
    goster->setDefault(true);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("kapat"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(goster);
    buttons->addWidget(kapat);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addLayout(choices);
    layout->addWidget(m_ranged);
    layout->addWidget(m_range);
    layout->addLayout(buttons);

    connect(m_ranged, &QCheckBox::toggled, m_range, &QWidget::setEnabled);
    connect(goster, &QPushButton::clicked, this, &CashReportWindow::showReport);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Creates a titled box with one radio button per caption; button i gets id i and object name
// objectName + i, e.g. "donem0". No button starts checked, so checkedId() is -1 until one is
// chosen.
QButtonGroup *CashReportWindow::radioGroup(const QString &title, const QStringList &captions,
                                           const QString &objectName, QGroupBox **box)
{
    *box = new QGroupBox(title, this);
    auto *group = new QButtonGroup(this);
    group->setObjectName(objectName);
    auto *column = new QVBoxLayout(*box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions.at(i), *box);
        r->setObjectName(objectName + QString::number(i));
        group->addButton(r, i);
        column->addWidget(r);
    }
    // The stretch keeps the buttons at the top when the three columns hold different numbers of
    // captions.
    column->addStretch();
    return group;
}

void CashReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activated();
}

void CashReportWindow::activated()
{
    // Only the dates are reset; the radio choices and the range tick stay as the previous showing
    // left them.
    m_first->setDate(Clock::today());
    m_last->setDate(Clock::today());
}

void CashReportWindow::choose(CashReports::Period period, CashReports::Criterion criterion,
                              CashReports::Chart chart)
{
    // A negative id unchecks the whole group; any other id has to be one of the group's caption
    // indexes.
    const auto set = [](QButtonGroup *group, int id) {
        if (id < 0) {
            // An exclusive group keeps one button checked; letting go of it clears the choice.
            group->setExclusive(false);
            for (QAbstractButton *b : group->buttons())
                b->setChecked(false);
            group->setExclusive(true);
        } else {
            group->button(id)->setChecked(true);
        }
    };
    set(m_period, int(period));
    set(m_criterion, int(criterion));
    set(m_chart, int(chart));
}

void CashReportWindow::setRange(const QDate &first, const QDate &last)
{
    // Setting the tick emits toggled, which also enables or disables the range box.
    m_ranged->setChecked(first.isValid());
    if (first.isValid()) {
        // With an invalid `first` both pickers keep their dates; they are simply ignored while
        // unticked.
        m_first->setDate(first);
        m_last->setDate(last);
    }
}

void CashReportWindow::showReport()
{
    // Unticked means every date, whatever the pickers show.
    const ReportPeriod days = m_ranged->isChecked()
                                  ? ReportPeriod::between(m_first->date(), m_last->date())
                                  : ReportPeriod::all();
    CashReports::Outcome outcome;
    try {
        // A group with nothing checked passes -1 through the cast unchanged.
        outcome = m_reports.show(CashReports::Period(m_period->checkedId()),
                                 CashReports::Criterion(m_criterion->checkedId()),
                                 CashReports::Chart(m_chart->checkedId()), days);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // A non-empty warning means no report was produced, so nothing is shown or started.
    if (!outcome.warning.isEmpty()) {
        Messages::instance().warning(CashReports::WarningCaption, outcome.warning);
        return;
    }
    const ViewerReport &r = outcome.report;
    // view() returning true means the viewer took the report and the program is not started.
    if (ReportHandover::view(r.title, r.sql, r.file))
        return;
    // Without the viewer the report program prints it over the period written into `rapor`.
    ReportHandover::start(outcome.name); // a launch that fails is told by the hand-over
}

} // namespace zozir
