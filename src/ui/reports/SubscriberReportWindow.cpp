/*
 * Builds the modal "Abone Raporu" dialog from three columns: the choices on the left (period,
 * "Detaylı", debt order, sort order), a two-column grid of report-program buttons, and the
 * "Listeler" column, whose buttons send SQL-backed lists to the report viewer. Each program
 * button's lambda first checks a session right with allowed(). It then either starts a fixed
 * report name with start(), or goes through handOver(), where a SubscriberReports method writes
 * the report's parameters and returns the name to start. period(), recordNumber() and recordList()
 * read the dialog's widgets and the record window's state at click time, not at construction.
 * activate() runs on each showing and each activation, hiding the sort choice and re-reading the
 * group names.
 */
#include "SubscriberReportWindow.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "reports/ReportHandover.h"
#include "shell/PickLists.h"
#include "shell/Session.h"
#include "subscribers/SubscriberListing.h"

#include "shell/FormHelpers.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zozir {

SubscriberReportWindow::SubscriberReportWindow(Database &dm, Session &session,
                                               const SubscriberListing &listing,
                                               QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_recordList(listing),
      m_reports(dm.db())
{
    setObjectName(QStringLiteral("SubscriberReportWindow"));
    setWindowTitle(QStringLiteral("Abone Raporu"));
    setModal(true);

    // ---- choices -----------------------------------------------------------------------
    auto *periodBox = new QGroupBox(this);
    // m_all and m_between share this group, so exactly one period choice holds; m_all starts
    // checked, so period() gives ReportPeriod::all() until the user picks "İki tarih arası".
    auto *periodGroup = new QButtonGroup(this);
    m_all =
        addOption(QStringLiteral("tumHareketler"), QStringLiteral("Tüm Hareketler"), periodGroup);
    m_between =
        addOption(QStringLiteral("ikiTarihArasi"), QStringLiteral("İki tarih arası"), periodGroup);
    m_all->setChecked(true);
    m_datePanel = new QWidget(periodBox);
    m_datePanel->setObjectName(QStringLiteral("tarihPaneli"));
    m_first = dayPicker(m_datePanel, QStringLiteral("ilk"));
    m_last = dayPicker(m_datePanel, QStringLiteral("son"));
    auto *dates = new QGridLayout(m_datePanel);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("İlk"), m_datePanel), 0, 0);
    dates->addWidget(m_first, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Son"), m_datePanel), 1, 0);
    dates->addWidget(m_last, 1, 1);
    m_datePanel->hide();
    // toggled carries the checked state, so the date pickers show only while "İki tarih arası" is
    // checked and hide again when "Tüm Hareketler" is chosen.
    connect(m_between, &QRadioButton::toggled, m_datePanel, &QWidget::setVisible);
    auto *p = new QVBoxLayout(periodBox);
    p->addWidget(m_all);
    p->addWidget(m_between);
    p->addWidget(m_datePanel);

    m_detailed = new QCheckBox(QStringLiteral("Detaylı"), this);
    m_detailed->setObjectName(QStringLiteral("detayli"));

    auto *debtBox = new QGroupBox(QStringLiteral("Borcu Olanlar "), this);
    m_debtOrder = new QButtonGroup(this);
    auto *d = new QHBoxLayout(debtBox);
    d->addWidget(addOption(QStringLiteral("artan"), QStringLiteral("Artan"), m_debtOrder));
    d->addWidget(addOption(QStringLiteral("azalan"), QStringLiteral("Azalan"), m_debtOrder));
    // Neither debt option starts checked, so checkedId() is -1 until one is clicked; the "Borcu
    // Olanlar" button clamps that with qMax to 0 and so still runs, as DebtOrder(0).
    m_debtOrder->setId(option(QStringLiteral("artan")),
                       int(SubscriberReports::DebtOrder::Ascending));
    m_debtOrder->setId(option(QStringLiteral("azalan")),
                       int(SubscriberReports::DebtOrder::Descending));

    m_sortCaption = new QLabel(QStringLiteral("Sıralama"), this);
    m_sortCaption->setObjectName(QStringLiteral("sortCaption"));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("siralama"));
    m_sort->addItems(SubscriberReports::sortCaptions());
    // Index -1 means no sort is chosen; allSubscribers() treats that as its first click and only
    // reveals this box.
    m_sort->setCurrentIndex(-1);
    m_sortCaption->setBuddy(m_sort);

    auto *left = new QVBoxLayout;
    left->addWidget(periodBox);
    left->addWidget(m_detailed);
    left->addWidget(debtBox);
    left->addWidget(m_sortCaption);
    left->addWidget(m_sort);
    left->addStretch();

    // ---- the report program --------------------------------------------------------------
    auto *programBox = new QGroupBox(QStringLiteral("Raporlar"), this);
    auto *g = new QGridLayout(programBox);
    QList<QPushButton *> program;
    program << addButton(
        QStringLiteral("tedarikciRaporu"), QStringLiteral("Tedarikçi Raporu"), [this] {
            // The right is checked before handOver, so without it no parameters are written and
            // nothing starts.
            if (allowed(Right::Suppliers))
                handOver([this] {
                    return m_reports.supplierStatement(recordNumber(), m_detailed->isChecked());
                });
        });
    program << addButton(QStringLiteral("tumFirmalar"), QStringLiteral("Tüm Firmalar"), [this] {
        if (allowed(Right::Suppliers))
            handOver([this] { return m_reports.allFirms(); });
    });
    program << addButton(
        QStringLiteral("musteriCari"), QStringLiteral("Müşteri Cari Raporu"), [this] {
            if (allowed(Right::CustomerAccount))
                handOver([this] { return m_reports.customerStatement(recordNumber(), period()); });
        });
    // Builds the click action for a report that needs no parameters: with std::nullopt, as for
    // "Şikayetler", it starts for every user; otherwise it starts only when the session grants the
    // right.
    auto plain = [this](std::optional<Right> right, const QString &report) {
        return [this, right, report] {
            if (!right || allowed(*right))
                start(report);
        };
    };
    program << addButton(QStringLiteral("almayanlar"), QStringLiteral("Almayan Müşteriler"),
                         plain(Right::NotBuying, QStringLiteral("almayanlar")));
    program << addButton(QStringLiteral("borcuOlanlar"), QStringLiteral("Borcu Olanlar"), [this] {
        if (allowed(Right::InDebt))
            start(SubscriberReports::debtorsReport(
                SubscriberReports::DebtOrder(qMax(0, m_debtOrder->checkedId()))));
    });
    program << addButton(QStringLiteral("emanetiOlanlar"), QStringLiteral("Emaneti Olanlar"),
                         plain(Right::Deposits, QStringLiteral("emanetler")));
    program << addButton(QStringLiteral("tumAboneler"), QStringLiteral("Tüm Aboneler"),
                         [this] { allSubscribers(); });
    program << addButton(QStringLiteral("borcuOlanlarOzel"),
                         QStringLiteral("Borcu Olanlar (Özel Kod)"),
                         plain(Right::InDebt, QStringLiteral("son_bakiye_ozel")));
    program << addButton(QStringLiteral("vadesiGecenler"), QStringLiteral("Vadesi Geçenler"),
                         plain(Right::Overdue, QStringLiteral("vade")));
    program << addButton(QStringLiteral("doluBos"), QStringLiteral("Dolu - Boş Takibi"),
                         plain(Right::FullEmpty, QStringLiteral("dolu_bos")));
    program << addButton(QStringLiteral("sikayetler"), QStringLiteral("Şikayetler"),
                         plain(std::nullopt, QStringLiteral("sikayetler")));
    program << addButton(QStringLiteral("alinanDamacana"), QStringLiteral("Alınan Damacana"),
                         [this] { handOver([this] { return m_reports.carboysTaken(period()); }); });
    program << addButton(
        QStringLiteral("aktifPasif"), QStringLiteral("Aktif / Pasif Aboneler"), [this] {
            if (!allowed(Right::NeverBought))
                return;
            // m_activity is created further down in the constructor; this lambda reads it only
            // when clicked, after the constructor has set it. With neither option checked,
            // checkedId() is -1 and the clamp yields Activity(0).
            const auto source = SubscriberReports::Activity(qMax(0, m_activity->checkedId()));
            // The days of the pickers count whatever the period choice says.
            const QDate first = m_first->date();
            const QDate last = m_last->date();
            // The dates are captured now, but recordList() runs inside handOver, so a DbError
            // while reading the listing's numbers is shown like a failed parameter write.
            handOver([this, source, first, last] {
                const QList<int> list =
                    source == SubscriberReports::Activity::None ? QList<int>() : recordList();
                return m_reports.activity(list, source, first, last);
            });
        });
    // Two buttons per row: the 13 buttons fill rows 0 to 6, the last alone at row 6, column 0, and
    // the activity box below goes to row (13 + 1) / 2 = 7, spanning both columns.
    for (int i = 0; i < program.size(); ++i)
        g->addWidget(program[i], i / 2, i % 2);

    auto *activityBox = new QGroupBox(this);
    m_activity = new QButtonGroup(this);
    auto *a = new QHBoxLayout(activityBox);
    a->addWidget(addOption(QStringLiteral("satis"), QStringLiteral("Satış"), m_activity));
    a->addWidget(addOption(QStringLiteral("aramalar"), QStringLiteral("Aramalar"), m_activity));
    m_activity->setId(option(QStringLiteral("satis")), int(SubscriberReports::Activity::Sales));
    m_activity->setId(option(QStringLiteral("aramalar")), int(SubscriberReports::Activity::Calls));
    g->addWidget(activityBox, int(program.size() + 1) / 2, 0, 1, 2);

    // ---- the report viewer ---------------------------------------------------------------
    auto *viewerBox = new QGroupBox(QStringLiteral("Listeler"), this);
    auto *v = new QVBoxLayout(viewerBox);
    auto *criterionBox = new QGroupBox(QStringLiteral("Kriter"), viewerBox);
    m_criterion = new QButtonGroup(this);
    auto *c = new QGridLayout(criterionBox);
    // Object names pair with criterionCaptions() by index, so that list must not have more entries
    // than this array.
    static const char *const criterionNames[] = {"kriterMahalle",   "kriterGrup",
                                                 "kriterOdemeYeri", "kriterKayitTarihi",
                                                 "kriterAktif",     "kriterSilinenler"};
    const QStringList &captions = SubscriberReports::criterionCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        QRadioButton *r =
            addOption(QString::fromLatin1(criterionNames[i]), captions[i], m_criterion);
        // The grid puts three options per column: indices 0–2 fill column 0, and indices 3–5 fill
        // column 1.
        m_criterion->setId(r, i + 1); // the Criterion values after None
        c->addWidget(r, i % 3, i / 3);
    }
    m_group = new QComboBox(viewerBox);
    m_group->setObjectName(QStringLiteral("grupAdi"));
    m_group->setEnabled(false);
    // The group name box is usable only while the "Grup" criterion is checked; subscribersList()
    // reads it only in that case.
    connect(option(QStringLiteral("kriterGrup")), &QRadioButton::toggled, m_group,
            &QWidget::setEnabled);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("Grup Adı"), viewerBox));
    groupRow->addWidget(m_group, 1);

    auto *spanBox = new QGroupBox(viewerBox);
    m_span = new QButtonGroup(this);
    auto *s = new QHBoxLayout(spanBox);
    s->addWidget(addOption(QStringLiteral("aylik"), QStringLiteral("Aylık"), m_span));
    s->addWidget(addOption(QStringLiteral("yillik"), QStringLiteral("Yıllık"), m_span));
    option(QStringLiteral("aylik"))->setChecked(true);

    v->addWidget(criterionBox);
    v->addLayout(groupRow);
    v->addWidget(addButton(QStringLiteral("aboneler"), QStringLiteral("Aboneler"),
                           [this] { subscribersList(); }));
    v->addWidget(spanBox);
    v->addWidget(addButton(QStringLiteral("enCokKazandiran"),
                           QStringLiteral("En Çok Kazandıran Abone"),
                           [this] { view(m_reports.topEarners(period())); }));
    v->addWidget(addButton(QStringLiteral("siparisAlmis"), QStringLiteral("Sipariş Almış Aboneler"),
                           [this] { view(m_reports.orderedSubscribers(period())); }));
    v->addStretch();

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(programBox, 1);
    columns->addWidget(viewerBox);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(
        addButton(QStringLiteral("kapat"), QStringLiteral("Kapat"), [this] { reject(); }));

    auto *main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(bottom);

    // The sort box stays hidden until the first click on "Tüm Aboneler".
    m_sort->hide();
    m_sortCaption->hide();
}

// Creates a named button, runs the given action on each click and registers it in m_buttons, so
// button() can find it by object name.
QPushButton *SubscriberReportWindow::addButton(const QString &name, const QString &caption,
                                               std::function<void()> action)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    // In a QDialog a push button is auto-default by default, so Enter would press the focused one;
    // turning that off keeps Enter from launching a report.
    b->setAutoDefault(false);
    // With the dialog as context object, the connection ends when the dialog is destroyed; the
    // action is moved into the lambda and owned by it.
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttons.insert(name, b);
    return b;
}

// Creates a named radio button in the given group and registers it in m_options; a second option
// with the same name would replace the first in the lookup.
QRadioButton *SubscriberReportWindow::addOption(const QString &name, const QString &caption,
                                                QButtonGroup *group)
{
    auto *r = new QRadioButton(caption, this);
    r->setObjectName(name);
    group->addButton(r);
    m_options.insert(name, r);
    return r;
}

QRadioButton *SubscriberReportWindow::option(const QString &objectName) const
{
    // QHash::value returns nullptr for an unknown name, so callers such as the criterion
    // connection depend on the names given to addOption.
    return m_options.value(objectName);
}

bool SubscriberReportWindow::event(QEvent *event)
{
    // Each showing and each return to the window.
    if (event->type() == QEvent::WindowActivate ||
        (event->type() == QEvent::Show && !event->spontaneous()))
        activate();
    return QDialog::event(event);
}

void SubscriberReportWindow::activate()
{
    m_sort->hide();
    m_sortCaption->hide();
    m_sort->setCurrentIndex(-1);

    // The chosen group is remembered by its text before the list is refilled; if a group "A" is
    // still among the refreshed names it is chosen again, otherwise findText gives -1 and nothing
    // is chosen.
    const QString chosen = m_group->currentText();
    try {
        // fresh() is evaluated before show() is called, so if the read throws, the box keeps its
        // old items and only the warning is shown.
        PickLists::show(m_group, PickLists::of(m_dm).fresh(PickLists::List::Groups,
                                                           {PickLists::Order::ByEntry, true}));
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    m_group->setCurrentIndex(chosen.isEmpty() ? -1 : m_group->findText(chosen));
}

ReportPeriod SubscriberReportWindow::period() const
{
    // With "Tüm Hareketler" the period still carries the last picker's date, while the first
    // picker is ignored.
    return m_between->isChecked() ? ReportPeriod::between(m_first->date(), m_last->date())
                                  : ReportPeriod::all(m_last->date());
}

QString SubscriberReportWindow::recordNumber() const
{
    // While a new subscriber is entered, the number given to him.
    return m_dm.currentSubscriber().value(QStringLiteral("abone_no")).toString();
}

QList<int> SubscriberReportWindow::recordList() const
{
    // The subscribers of the list the record window shows, read afresh by its own query.
    if (!m_recordList.shown())
        return {};
    return m_reports.numbersOf(m_recordList.query());
}

bool SubscriberReportWindow::allowed(Right right) const
{
    return m_session.can(right);
}

void SubscriberReportWindow::start(const QString &reportName)
{
    // An empty name, for example from a hand-over that had nothing to start, starts nothing.
    if (reportName.isEmpty())
        return;
    ReportHandover::start(reportName); // a launch that fails is told by the hand-over
}

void SubscriberReportWindow::view(const ViewerReport &report)
{
    // An empty statement means there is nothing to list, so the viewer is not opened.
    if (report.sql.isEmpty())
        return;
    // The warning is shown only when the hand-over reports that the viewer could not be opened.
    if (!ReportHandover::view(report.title, report.sql, report.file))
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Rapor görüntüleyicisi bulunamadı."));
}

void SubscriberReportWindow::handOver(const std::function<QString()> &write)
{
    QString report;
    try {
        // Both the parameter writes and any reads inside write() run in this try block, so each
        // DbError ends here with a warning instead of starting a report.
        report = write();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    start(report);
}

void SubscriberReportWindow::allSubscribers()
{
    if (!allowed(Right::AllSubscribers))
        return;
    // First click: the sort order is asked for; the second one prints in that order.
    if (m_sort->currentIndex() < 0) {
        m_sortCaption->show();
        m_sort->show();
        return;
    }
    const QString caption = m_sort->currentText();
    handOver([this, caption] { return m_reports.allSubscribers(caption); });
}

void SubscriberReportWindow::subscribersList()
{
    // No criterion checked gives checkedId() -1, which the clamp turns into 0, compared with
    // Criterion::None; with Criterion::None the button does nothing.
    const auto criterion = SubscriberReports::Criterion(qMax(0, m_criterion->checkedId()));
    if (criterion == SubscriberReports::Criterion::None)
        return;
    const bool byGroup = criterion == SubscriberReports::Criterion::Group;
    // The group name goes into the list only when the criterion is "Grup"; for the other criteria
    // an empty name is passed.
    view(m_reports.subscribers(criterion, period(), byGroup ? m_group->currentText() : QString()));
    if (byGroup)
        m_group->setCurrentIndex(-1);
}

} // namespace zozir
