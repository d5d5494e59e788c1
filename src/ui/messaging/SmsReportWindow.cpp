/*
 * Builds the SMS report dialog for either bulk window kind: a grid of logged sends loaded from the
 * database, a read-only report box, and commands that ask the SMS service for a report through
 * SmsReports. The first kind offers a per-job report and a month and year list; the second offers
 * a per-job report, a date-range report for the chosen job, and four counters. Which widgets exist
 * depends on the kind, so m_month, m_from and m_total stay null in the other kind and serve as
 * kind checks. Every command goes through run, which clears the box, marks the window busy and
 * shows the result when the callback arrives.
 */
#include "SmsReportWindow.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/SnapshotModel.h"
#include "messaging/SmsReports.h"
#include "messaging/SmsWebClient.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

namespace {

// Caption of every warning box this window raises.
const QString Caution = QStringLiteral("Dikkat");

// Named push button with auto-default off, so Enter does not press it.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Date picker that starts at today with a calendar popup; showEvent resets it on each show.
QDateEdit *dayPicker(const char *name)
{
    auto *e = new QDateEdit(Clock::today());
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

} // namespace

// Each report window has its own web client, a Qt child that the dialog deletes.
SmsReportWindow::SmsReportWindow(Database &dm, BulkSms::Window window, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(window), m_client(new SmsWebClient(this))
{
    setObjectName(window == BulkSms::Window::First ? QStringLiteral("SmsReportWindow")
                                                   : QStringLiteral("SmsReportWindowNew"));
    setWindowTitle(QStringLiteral("SMS Rapor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_jobs = new SnapshotModel(this);
    build();
}

// The widgets and the client are all Qt children, so nothing is deleted by hand.
SmsReportWindow::~SmsReportWindow() = default;

void SmsReportWindow::build()
{
    const bool first = m_kind == BulkSms::Window::First;

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gonderimler"));
    m_grid->setModel(m_jobs);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumWidth(260);

    auto *note = new QLabel(first ? QStringLiteral("Raporu en az 1 gün sonra alınız.")
                                  : QStringLiteral("Raporu gönderim tarihinden en az 1 gün "
                                                   "sonra alınız."));
    note->setObjectName(QStringLiteral("not"));
    note->setWordWrap(true);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    auto *job = button(QStringLiteral("ID Rapor Al"), "idRapor");
    connect(job, &QPushButton::clicked, this, &SmsReportWindow::jobReport);
    // Every report button is collected in m_commands, so setBusy can switch them all together.
    m_commands << job;

    auto *left = new QVBoxLayout;
    left->addWidget(m_grid, 1);
    left->addWidget(note);
    left->addWidget(job);

    // The first kind gets month and year choices, the second a date range and counters; the
    // pointers for the other kind stay null.
    if (first) {
        m_month = new QComboBox;
        m_month->setObjectName(QStringLiteral("ay"));
        m_month->addItems(SmsReports::monthNames());
        m_year = new QComboBox;
        m_year->setObjectName(QStringLiteral("yil"));
        m_year->addItems(SmsReports::years());
        auto *period = button(QStringLiteral("Dönem gönderim listesi"), "donemListesi");
        connect(period, &QPushButton::clicked, this, &SmsReportWindow::monthList);
        m_commands << period;
        auto *row = new QHBoxLayout;
        row->addWidget(m_month, 1);
        row->addWidget(m_year);
        left->addLayout(row);
        left->addWidget(period);
    } else {
        m_from = dayPicker("ilkTarih");
        m_to = dayPicker("sonTarih");
        auto *byDate = button(QStringLiteral("Tarih Bazında Rapor"), "tarihRapor");
        connect(byDate, &QPushButton::clicked, this, &SmsReportWindow::periodReport);
        m_commands << byDate;
        auto *row = new QHBoxLayout;
        row->addWidget(m_from, 1);
        row->addWidget(new QLabel(QStringLiteral("İle")));
        row->addWidget(m_to, 1);
        left->addLayout(row);
        left->addWidget(byDate);

        // The counters, their captions telling what each one counts.
        auto *counters = new QGridLayout;
        // Adds a caption and a right-aligned value label with the same tooltip on row at, and
        // returns the value label for showResult to fill.
        auto counter = [&](int at, const QString &caption, const QString &hint, const char *name) {
            auto *c = new QLabel(caption);
            c->setToolTip(hint);
            auto *v = new QLabel(QStringLiteral("0"));
            v->setObjectName(QLatin1String(name));
            v->setToolTip(hint);
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            v->setMinimumWidth(40);
            counters->addWidget(c, at, 0);
            counters->addWidget(v, at, 1);
            return v;
        };
        m_total = counter(0, QStringLiteral("Toplam:"), QStringLiteral("Toplam Gönderi sayısı"),
                          "toplam");
        m_delivered = counter(1, QStringLiteral("Başaralı"), QStringLiteral("Başarı ile iletilmiş"),
                              "basarili");
        m_waiting =
            counter(2, QStringLiteral("Bekleyen"),
                    QStringLiteral("İşlemde olan ve gönderilmeye çalışılan numaralar"), "bekleyen");
        m_failed = counter(
            3, QStringLiteral("Hatalı"),
            QStringLiteral("İptal olan veya Gsm No formatına uygun olmayan numaralar"), "hatali");
        // The empty, stretched third column keeps both counter columns packed at the left.
        counters->setColumnStretch(2, 1);
        left->addLayout(counters);
    }

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("rapor"));
    m_text->setReadOnly(true);
    // Report lines are shown unwrapped in a fixed-width font, so each line stays whole.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // Holds a service error and is shown only when a result carries one.
    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("durum"));
    m_state->setWordWrap(true);
    m_state->hide();
    m_busy = new QProgressBar;
    m_busy->setObjectName(QStringLiteral("mesgul"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(12);
    m_busy->hide();

    auto *right = new QVBoxLayout;
    right->addWidget(m_text, 1);
    right->addWidget(m_state);
    right->addWidget(m_busy);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(1020, 480);
}

// Each show points the month and year at today's and both range ends at today, then reloads the
// sent jobs.
void SmsReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QDate today = Clock::today();
    if (m_month) {
        // The fifth month, for example, selects index 4; monthList adds the 1 back.
        m_month->setCurrentIndex(today.month() - 1);
        // A year the list does not offer leaves the box empty.
        m_year->setCurrentIndex(m_year->findText(QString::number(today.year())));
    }
    if (m_from) {
        m_from->setDate(today);
        m_to->setDate(today);
    }
    reloadJobs();
}

// A read failure warns and leaves the model as loadJobs left it. The first row is selected only
// when no row is current, so a job report can be asked for right after opening.
void SmsReportWindow::reloadJobs()
{
    try {
        SmsReports::loadJobs(m_dm.db(), *m_jobs);
    } catch (const DbError &e) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("Gönderimler okunamadı.\n") + e.message());
    }
    if (m_jobs->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->selectRow(0);
}

namespace {
// The current row's job: the id the service gave when it took the send.
QString currentJob(const QTableView &grid, const SnapshotModel &jobs)
{
    const QModelIndex at = grid.currentIndex();
    if (!at.isValid())
        return {};
    // Column 1 holds the job id; it is trimmed, and an empty result means there is no job.
    return jobs.row(at.row()).value(1).toString().trimmed(); // "Tarih", "ID"
}
} // namespace

// Needs a chosen job, then asks for that job's report in the form used by this window's kind.
void SmsReportWindow::jobReport()
{
    const QString job = currentJob(*m_grid, *m_jobs);
    if (job.isEmpty()) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("Önce listeden bir gönderim seçiniz."));
        return;
    }
    // run calls the request before it returns, so capturing job by reference holds only as long as
    // that stays so.
    run([&](QObject *context, SmsReports::Done done) {
        if (m_kind == BulkSms::Window::First)
            SmsReports::firstJobReport(m_dm.db(), *m_client, job, context, std::move(done));
        else
            SmsReports::secondJobReport(m_dm.db(), *m_client, job, context, std::move(done));
    });
}

// Only the first kind has the month box. An empty year text converts to 0 and brings the warning,
// as does having no month chosen.
void SmsReportWindow::monthList()
{
    if (!m_month)
        return;
    const int year = m_year->currentText().toInt();
    if (year <= 0 || m_month->currentIndex() < 0) {
        Messages::instance().warning(Caution, QStringLiteral("Ay ve yıl seçiniz."));
        return;
    }
    // Index 0 is month 1.
    const int month = m_month->currentIndex() + 1;
    run([&](QObject *context, SmsReports::Done done) {
        SmsReports::firstMonthList(m_dm.db(), *m_client, year, month, context, std::move(done));
    });
}

// Only for the second kind. It needs a chosen job and passes the two picker dates as they are,
// without checking their order.
void SmsReportWindow::periodReport()
{
    if (!m_from)
        return;
    const QString job = currentJob(*m_grid, *m_jobs);
    if (job.isEmpty()) {
        Messages::instance().warning(Caution,
                                     QStringLiteral("Önce listeden bir gönderim seçiniz."));
        return;
    }
    const QDate from = m_from->date(), to = m_to->date();
    run([&](QObject *context, SmsReports::Done done) {
        SmsReports::secondPeriodReport(m_dm.db(), *m_client, job, from, to, context,
                                       std::move(done));
    });
}

// A new request is refused while another is running. The callback it passes on checks the
// QPointer, so a result that arrives after the window is deleted is dropped.
void SmsReportWindow::run(const std::function<void(QObject *, SmsReports::Done)> &request)
{
    if (isBusy())
        return;
    // Every report starts from an empty box.
    m_text->clear();
    m_state->hide();
    setBusy(true);
    QPointer<SmsReportWindow> self(this);
    try {
        request(this, [self](const SmsReports::Result &r) {
            if (!self)
                return;
            self->setBusy(false);
            self->showResult(r);
        });
    } catch (const DbError &e) {
        // Otherwise the throw would leave the window busy, so the busy state is cleared before the
        // warning.
        setBusy(false);
        Messages::instance().warning(Caution,
                                     QStringLiteral("SMS ayarları okunamadı.\n") + e.message());
    }
}

// Shows the lines joined by newlines, fills the counters only in the second kind, and shows the
// state label only when the result has an error.
void SmsReportWindow::showResult(const SmsReports::Result &r)
{
    m_text->setPlainText(r.lines.join(QLatin1Char('\n')));
    if (m_total) {
        m_total->setText(QString::number(r.total));
        m_delivered->setText(QString::number(r.delivered));
        m_waiting->setText(QString::number(r.waiting));
        m_failed->setText(QString::number(r.failed));
    }
    m_state->setVisible(!r.error.isEmpty());
    if (!r.error.isEmpty())
        m_state->setText(QStringLiteral("Servise ulaşılamadı: ") + r.error);
}

QString SmsReportWindow::reportText() const
{
    return m_text->toPlainText();
}

// Reads isHidden rather than isVisible, so the answer follows setBusy even while the dialog is not
// shown.
bool SmsReportWindow::isBusy() const
{
    return !m_busy->isHidden();
}

// Switches every report button in m_commands together and shows or hides the busy bar.
void SmsReportWindow::setBusy(bool busy)
{
    for (QPushButton *b : m_commands)
        b->setEnabled(!busy);
    m_busy->setVisible(busy);
}

} // namespace zozir
