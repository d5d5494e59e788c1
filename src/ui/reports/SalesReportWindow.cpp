/*
 * Builds the "Satış Raporu" dialog and sends each command to one of two outlets. Upper-panel
 * "Göster", "Silinen Satışlar" and "Genel Satış Raporu" pass a SalesReports::Outcome to view(),
 * which hands a title, query and report file to ReportHandover::view. The other lower-panel
 * buttons run a query through start(), which hands the returned report to ReportHandover::start.
 * Every command reads its settings when clicked, through period() and days(). Buttons and radio
 * options are registered by object name in m_buttons and m_options, where relabel, togglePanel and
 * activate look them up. The window opens at ClosedHeight with the lower panel hidden.
 */
#include "SalesReportWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "sales/SalesDay.h"

#include "shell/FormHelpers.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Returns an untitled group box that frames one set of radio options; the caller gives it a
// layout.
QGroupBox *optionBox(QWidget *parent)
{
    auto *box = new QGroupBox(parent);
    return box;
}

} // namespace

SalesReportWindow::SalesReportWindow(Database &dm, Session &session, const SalesDay &deskDay,
                                     QWidget *parent)
    : QDialog(parent), m_dm(dm), m_deskDay(deskDay), m_reports(dm.db())
{
    Q_UNUSED(session); // its commands need no right beyond the one that opens it
    setObjectName(QStringLiteral("SalesReportWindow"));
    setWindowTitle(QStringLiteral("Satış Raporu"));

    // ---- upper panel: the report viewer ------------------------------------------------
    auto *upper = new QGroupBox(QStringLiteral("Satış Raporları"), this);

    auto *periodBox = optionBox(upper);
    m_period = new QButtonGroup(this);
    auto *pl = new QVBoxLayout(periodBox);
    static const char *const periodNames[] = {"gunluk", "aylik", "yillik"};
    // Period ids are 1 to 3, so checkedId() gives -1 only while none is checked, and period()
    // clamps that to 0.
    for (int i = 0; i < 3; ++i)
        pl->addWidget(addOption(QString::fromLatin1(periodNames[i]),
                                SalesReports::periodCaptions()[i], m_period, i + 1, periodBox));
    // idToggled fires for the button turning off as well as the one turning on; acting only on
    // "on" relabels once per change.
    connect(m_period, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            relabel();
    });

    auto *criterionBox = optionBox(upper);
    m_criterion = new QButtonGroup(this);
    auto *cl = new QGridLayout(criterionBox);
    static const char *const criterionNames[] = {"urun", "hasilat", "teslimEden",
                                                 "grup", "mahalle", "odemeSekli"};
    // Row i % 3 and column i / 3 fill two columns of three, top to bottom: i = 4 ("mahalle") lands
    // at row 1, column 1.
    for (int i = 0; i < 6; ++i)
        cl->addWidget(addOption(QString::fromLatin1(criterionNames[i]),
                                SalesReports::criterionCaptions()[i], m_criterion, i + 1,
                                criterionBox),
                      i % 3, i / 3);

    auto *chartBox = optionBox(upper);
    m_chart = new QButtonGroup(this);
    auto *gl = new QVBoxLayout(chartBox);
    static const char *const chartNames[] = {"grafiksiz", "pastaGrafikli", "cizgiGrafikli"};
    for (int i = 0; i < 3; ++i)
        gl->addWidget(addOption(QString::fromLatin1(chartNames[i]),
                                SalesReports::chartCaptions()[i], m_chart, i + 1, chartBox));

    m_byDate = new QCheckBox(QStringLiteral("Tarihe Göre"), upper);
    m_byDate->setObjectName(QStringLiteral("tariheGore"));
    m_first = dayPicker(upper, QStringLiteral("ilkTarih"));
    m_last = dayPicker(upper, QStringLiteral("sonTarih"));
    // The pickers only matter while "Tarihe Göre" is checked (see days()), so they start disabled
    // and then follow the checkbox.
    m_first->setEnabled(false);
    m_last->setEnabled(false);
    connect(m_byDate, &QCheckBox::toggled, m_first, &QWidget::setEnabled);
    connect(m_byDate, &QCheckBox::toggled, m_last, &QWidget::setEnabled);

    m_subGrouping = new QComboBox(upper);
    m_subGrouping->setObjectName(QStringLiteral("altGruplama"));

    auto *dates = new QGridLayout;
    dates->addWidget(m_byDate, 0, 0, 1, 2);
    dates->addWidget(m_first, 1, 0);
    dates->addWidget(m_last, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Alt Gruplama"), upper), 2, 0);
    dates->addWidget(m_subGrouping, 2, 1);

    auto *commands = new QVBoxLayout;
    commands->addWidget(
        addButton(QStringLiteral("goster"), QStringLiteral("Göster"), upper, [this] {
            // An unchecked criterion or chart group gives checkedId() -1, which is clamped to 0
            // before the enum cast.
            view(SalesReports::show(period(),
                                    SalesReports::Criterion(qMax(0, m_criterion->checkedId())),
                                    SalesReports::Chart(qMax(0, m_chart->checkedId())), days()));
        }));
    commands->addWidget(
        addButton(QStringLiteral("kapat"), QStringLiteral("Kapat"), upper, [this] { close(); }));
    commands->addWidget(
        addButton(QStringLiteral("panel"), QStringLiteral(">>"), upper, [this] { togglePanel(); }));
    commands->addStretch();

    auto *u = new QGridLayout(upper);
    u->addWidget(periodBox, 0, 0);
    u->addWidget(criterionBox, 0, 1);
    u->addWidget(chartBox, 0, 2);
    u->addLayout(commands, 0, 3, 2, 1);
    u->addLayout(dates, 1, 0, 1, 3);

    // ---- lower panel: the report program -----------------------------------------------
    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("altPanel"));
    auto *programs = new QGridLayout;
    QList<QPushButton *> list;
    // Each lower-panel query is wrapped in a lambda so start() runs it inside its DbError handler,
    // and the date and period are read at click time.
    list << addButton(QStringLiteral("siparisler"), QStringLiteral("Siparişler"), m_lower,
                      [this] { start([this] { return m_reports.orders(m_first->date()); }); });
    // The caption starts as the daily one; relabel() rewrites it whenever the chosen period
    // changes.
    list << addButton(
        QStringLiteral("urunRaporu"), SalesReports::productCaption(SalesReports::Period::Daily),
        m_lower,
        [this] { start([this] { return m_reports.productSales(period(), m_first->date()); }); });
    list << addButton(QStringLiteral("hasilatRaporu"),
                      SalesReports::revenueCaption(SalesReports::Period::Daily), m_lower, [this] {
                          start([this] { return m_reports.revenue(period(), m_first->date()); });
                      });
    list << addButton(QStringLiteral("ortalamaFiyat"), QStringLiteral("Ortalama Fiyat"), m_lower,
                      [this] { start([this] { return m_reports.averagePrice(days()); }); });
    list << addButton(QStringLiteral("silinenSatislar"), QStringLiteral("Silinen Satışlar"),
                      m_lower, [this] {
                          view({SalesReports::deletedSales(days()), {}});
                      });
    list << addButton(QStringLiteral("genelSatis"), QStringLiteral("Genel Satış Raporu"), m_lower,
                      [this] { view(SalesReports::general(period(), days())); });
    // Row-major this time: i / 3 is the row, so six buttons make two rows of three and i = 4
    // ("silinenSatislar") sits at row 1, column 1.
    for (int i = 0; i < list.size(); ++i)
        programs->addWidget(list[i], i / 3, i % 3);

    auto *byDateBox = new QGroupBox(QStringLiteral("Tarihe Göre"), m_lower);
    m_detail = new QButtonGroup(this);
    auto *b = new QHBoxLayout(byDateBox);
    b->addWidget(new QLabel(QStringLiteral("Detay"), byDateBox));
    b->addWidget(
        addOption(QStringLiteral("detayHayir"), QStringLiteral("Hayır"), m_detail, 0, byDateBox));
    b->addWidget(
        addOption(QStringLiteral("detayEvet"), QStringLiteral("Evet"), m_detail, 1, byDateBox));
    // Detail ids are 0 and 1, and the grouped report asks for detail only when id 1 is checked.
    option(QStringLiteral("detayHayir"))->setChecked(true);
    b->addSpacing(12);
    b->addWidget(new QLabel(QStringLiteral("Gruplama"), byDateBox));
    m_grouping = new QComboBox(byDateBox);
    m_grouping->setObjectName(QStringLiteral("gruplama"));
    m_grouping->addItems(SalesReports::groupingCaptions());
    b->addWidget(m_grouping, 1);
    b->addWidget(
        addButton(QStringLiteral("gosterAlt"), QStringLiteral("Göster"), byDateBox, [this] {
            start([this] {
                // The sub-grouping is passed as a flag: any entry after index 0 turns it on.
                return m_reports.grouped(
                    period(), SalesReports::Grouping(m_grouping->currentIndex()),
                    m_subGrouping->currentIndex() > 0, m_detail->checkedId() == 1, days());
            });
        }));
    // The sub-grouping choices depend on the grouping, so every change of grouping rebuilds them.
    connect(m_grouping, &QComboBox::currentIndexChanged, this, [this] { refillSubGrouping(); });
    m_grouping->setCurrentIndex(int(SalesReports::Grouping::None));
    // QComboBox emits currentIndexChanged only on a real change, so this call still fills the list
    // when None is already the current index.
    refillSubGrouping();

    auto *l = new QVBoxLayout(m_lower);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(programs);
    l->addWidget(byDateBox);
    m_lower->hide();

    auto *main = new QVBoxLayout(this);
    main->addWidget(upper);
    main->addWidget(m_lower);
    main->addStretch();
    // The height stays fixed and togglePanel() swaps it, so the dialog resizes only in width.
    setFixedHeight(ClosedHeight);
    resize(600, ClosedHeight);
}

QPushButton *SalesReportWindow::addButton(const QString &name, const QString &caption,
                                          QWidget *parent, std::function<void()> action)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, Enter in the dialog does not press whichever button has focus.
    b->setAutoDefault(false);
    // The action is moved into the slot, so each button keeps its own copy.
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    // Registered by object name so button(), relabel() and togglePanel() can reach it; a repeated
    // name would replace the earlier entry in the hash.
    m_buttons.insert(name, b);
    return b;
}

QRadioButton *SalesReportWindow::addOption(const QString &name, const QString &caption,
                                           QButtonGroup *group, int id, QWidget *parent)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    group->addButton(r, id);
    m_options.insert(name, r);
    return r;
}

void SalesReportWindow::showEvent(QShowEvent *event)
{
    // Taken when the window opens rather than on every return to it, so the days chosen
    // here survive a look at a report's preview.
    if (!event->spontaneous())
        activate();
    QDialog::showEvent(event);
}

void SalesReportWindow::activate()
{
    // Falls back to today only when the desk's day is invalid.
    QDate day = Clock::today();
    if (m_deskDay.day().isValid())
        day = m_deskDay.day();
    m_first->setDate(day);
    m_last->setDate(day);
    // Checking an already-checked "gunluk" emits no toggle, so relabel() is called directly to
    // keep the captions right.
    option(QStringLiteral("gunluk"))->setChecked(true);
    relabel();
}

void SalesReportWindow::togglePanel()
{
    // The panel's current visibility decides the direction, so repeated calls alternate between
    // OpenHeight and ClosedHeight, with "<<" shown while the panel is open.
    const bool open = !m_lower->isVisible();
    m_lower->setVisible(open);
    setFixedHeight(open ? OpenHeight : ClosedHeight);
    m_buttons.value(QStringLiteral("panel"))
        ->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
}

SalesReports::Period SalesReportWindow::period() const
{
    return SalesReports::Period(qMax(0, m_period->checkedId()));
}

ReportPeriod SalesReportWindow::days() const
{
    // Without "Tarihe Göre", the pickers are ignored and every day counts.
    return m_byDate->isChecked() ? ReportPeriod::between(m_first->date(), m_last->date())
                                 : ReportPeriod::all();
}

void SalesReportWindow::relabel()
{
    const SalesReports::Period p = period();
    m_buttons.value(QStringLiteral("urunRaporu"))->setText(SalesReports::productCaption(p));
    m_buttons.value(QStringLiteral("hasilatRaporu"))->setText(SalesReports::revenueCaption(p));
}

void SalesReportWindow::refillSubGrouping()
{
    m_subGrouping->clear();
    // An empty grouping combo reports index -1, which is clamped to 0.
    m_subGrouping->addItems(
        SalesReports::subGroupings(SalesReports::Grouping(qMax(0, m_grouping->currentIndex()))));
    m_subGrouping->setCurrentIndex(0); // "Yok"
}

void SalesReportWindow::start(const std::function<QString()> &write)
{
    QString report;
    try {
        // Only DbError is caught: its message is shown and nothing is handed over.
        report = write();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // An empty result means there is nothing to start.
    if (report.isEmpty())
        return;
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

void SalesReportWindow::view(const SalesReports::Outcome &outcome)
{
    // A warning takes the place of the report: it is shown and nothing is viewed.
    if (!outcome.warning.isEmpty()) {
        Messages::instance().warning(SalesReports::WarningCaption, outcome.warning);
        return;
    }
    const ViewerReport &r = outcome.report;
    // An outcome without a query is dropped without a message.
    if (r.sql.isEmpty())
        return;
    // A false answer from the hand-over is reported as no viewer being found.
    if (!ReportHandover::view(r.title, r.sql, r.file))
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Rapor görüntüleyicisi bulunamadı."));
}

} // namespace zozir
