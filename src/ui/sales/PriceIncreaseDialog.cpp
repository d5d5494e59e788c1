/*
 * Dialog in which the user picks products and a per-unit increase for each, then runs a
 * PriceIncreaseRun and follows it. start() reads the choices through PriceIncrease::read, asks for
 * confirmation, locks the inputs and creates the run. A 100 ms timer calls poll() to move the
 * progress bar until the run reports finished; finish() then takes the run out, reports the
 * outcome and reads the indebted count again. While m_run exists the dialog counts as running and
 * refuses every way of closing.
 */
#include "PriceIncreaseDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/PickLists.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace zozir {

PriceIncreaseDialog::PriceIncreaseDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("PriceIncreaseDialog"));
    setWindowTitle(QStringLiteral("Zam Ekle"));
    setModal(true);

    auto *intro = new QLabel(QStringLiteral("Zam gelen ürünleri seçip  Ne kadar zam geldiğini "
                                            "belirtikten sonra Zamı yansıt butonuna basınız."),
                             this);
    intro->setObjectName(QStringLiteral("aciklama1"));
    intro->setWordWrap(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Ürün"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Yapılan Zam TL"), this), 0, 1);
    // Digits, a minus and the decimal comma; a text that is still no number is refused when
    // the run is asked for.
    auto *typed =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,-]*")), this);
    for (int i = 0; i < PriceIncrease::Choices; ++i) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("urun%1").arg(i + 1));
        box->setMinimumWidth(220);
        PickLists::show(box, PickLists::of(m_dm).model(PickLists::List::Products), {QString()});
        auto *amount = new QLineEdit(QStringLiteral("0"), this);
        amount->setObjectName(QStringLiteral("zam%1").arg(i + 1));
        // One validator is shared by all amount fields; the dialog owns it.
        amount->setValidator(typed);
        amount->setMaximumWidth(120);
        // Enter moves on, as in every entry form.
        connect(amount, &QLineEdit::returnPressed, this, [this] { focusNextPrevChild(true); });
        grid->addWidget(box, i + 1, 0);
        grid->addWidget(amount, i + 1, 1);
        m_products[size_t(i)] = box;
        m_amounts[size_t(i)] = amount;
    }

    m_count = new QLabel(QStringLiteral("Toplam Kayıt:"), this);
    m_count->setObjectName(QStringLiteral("kayitSayisi"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    // A 0..1 range with value 0 shows an empty bar; a 0..0 range would show Qt's busy indicator
    // instead.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    auto *how = new QLabel(
        QStringLiteral("Zam Yansıtma işlemine Yakın tarihten başlayarak gider. Örneğin Bir "
                       "müşteri  1 Tüp almış olsun daha sonraki günlerde 1 SetÜstü Ocak alsa "
                       "ve 50 YTL borç ödese Bu alınan Parayı daha önce alınmış Tüpe sayar. "
                       "Arkadaki borçları kapatarak gelir. Müşterinin Carisine Zam farkı "
                       "şeklinde yazar."),
        this);
    how->setObjectName(QStringLiteral("aciklama2"));
    how->setWordWrap(true);

    m_apply = new QPushButton(QStringLiteral("Zamı Yansıt"), this);
    m_apply->setObjectName(QStringLiteral("yansit"));
    m_apply->setAutoDefault(false);
    m_stop = new QPushButton(QStringLiteral("Durdur"), this);
    m_stop->setObjectName(QStringLiteral("durdur"));
    m_stop->setAutoDefault(false);
    m_stop->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Kapat"), this);
    m_close->setObjectName(QStringLiteral("kapat"));
    m_close->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &PriceIncreaseDialog::start);
    connect(m_stop, &QPushButton::clicked, this, &PriceIncreaseDialog::stop);
    connect(m_close, &QPushButton::clicked, this, &PriceIncreaseDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);

    m_timer = new QTimer(this);
    // poll only reads the run's counts and state; it does not advance the run.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &PriceIncreaseDialog::poll);

    auto *main = new QVBoxLayout(this);
    main->addWidget(intro);
    main->addLayout(grid);
    main->addWidget(m_count);
    main->addWidget(m_progress);
    main->addWidget(how);
    main->addLayout(buttons);
    setMinimumWidth(460);
}

PriceIncreaseDialog::~PriceIncreaseDialog() = default; // the run stops and is waited for

void PriceIncreaseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // While a run is going, the count and the product choices are left alone, so showing the
    // window again does not reset them.
    if (!running())
        activate();
}

void PriceIncreaseDialog::activate()
{
    try {
        // Only the size of the indebted list is used here.
        const auto count = PriceIncrease(m_dm.db()).indebted().size();
        m_count->setText(QStringLiteral("Borcu olan Müşteri Sayısı :") + QString::number(count));
        // Refreshes the product pick list, so the choices can include products added since the
        // last opening.
        PickLists::of(m_dm).fresh(PickLists::List::Products);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // Index 0 is selected in every box even after a database error; the amounts keep their text.
    for (QComboBox *box : m_products)
        box->setCurrentIndex(0);
}

bool PriceIncreaseDialog::start()
{
    if (running())
        return false;
    // Every row is passed, chosen or not. PriceIncrease::read decides which rows count and refuses
    // bad amounts with a message.
    std::array<PriceIncrease::Choice, PriceIncrease::Choices> choices;
    for (int i = 0; i < PriceIncrease::Choices; ++i)
        choices[size_t(i)] = {m_products[size_t(i)]->currentText(), m_amounts[size_t(i)]->text()};
    PriceIncrease::Increase increase;
    QString error;
    if (!PriceIncrease::read(choices, &increase, &error)) {
        Messages::instance().warning(QStringLiteral("Uyarı"), error);
        return false;
    }
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Zam farkı yansıtılacak emin misiniz ?")))
        return false;
    // The bar is reset because a previous run left it at its final value.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    setRunning(true);
    m_run = std::make_unique<PriceIncreaseRun>(m_dm.db(), increase);
    m_timer->start();
    // An immediate poll shows the first counts without waiting 100 ms, and it finishes at once if
    // the run is already done.
    poll();
    return true;
}

void PriceIncreaseDialog::stop()
{
    // Only asks the run to stop; finish() runs later from poll, once the run reports finished.
    if (m_run)
        m_run->stop();
}

void PriceIncreaseDialog::poll()
{
    if (!m_run)
        return;
    const int total = m_run->total();
    // With a total of 0 the range stays 0..1 and the bar empty rather than busy. done is capped at
    // the maximum, e.g. 7 done of 5 shows 5.
    m_progress->setRange(0, qMax(total, 1));
    m_progress->setValue(qMin(m_run->done(), qMax(total, 1)));
    if (m_run->finished())
        finish();
}

void PriceIncreaseDialog::finish()
{
    // The timer stops first, so no poll touches the run while it is being moved out.
    m_timer->stop();
    // Moving the run into a local makes running() false before the messages show. The run is
    // destroyed when finish returns.
    const std::unique_ptr<PriceIncreaseRun> run = std::move(m_run);
    const PriceIncrease::Outcome outcome = run->outcome();
    setRunning(false);
    // Lines may have been written even when the run ended by an error or a stop, so the signal
    // depends only on the line count.
    if (outcome.lines > 0)
        emit linesWritten();
    // An error outranks a stop. For example, an error after 12 subscribers shows the error text
    // followed by 12.
    if (!outcome.error.isEmpty()) {
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            outcome.error + QStringLiteral("\n%1 müşteriye zam farkı yansıtıldı, kalanlara "
                                           "yansıtılmadı.")
                                .arg(outcome.done));
    } else if (outcome.stopped) {
        Messages::instance().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Zam yansıtma durduruldu: %1 / %2 müşteri işlendi.")
                .arg(outcome.done)
                .arg(outcome.total));
    } else {
        Messages::instance().information(
            QStringLiteral("Bilgi"), QStringLiteral("Zam farkı yansıtıldı: %1 müşteri, %2 satır.")
                                         .arg(outcome.done)
                                         .arg(outcome.lines));
    }
    // The indebted count is read again, since the run changed balances.
    activate();
}

void PriceIncreaseDialog::setRunning(bool on)
{
    // Kapat is disabled too; closeEvent and reject cover the other ways out.
    m_apply->setEnabled(!on);
    m_close->setEnabled(!on);
    m_stop->setEnabled(on);
    for (int i = 0; i < PriceIncrease::Choices; ++i) {
        m_products[size_t(i)]->setEnabled(!on);
        m_amounts[size_t(i)]->setEnabled(!on);
    }
}

// While the run goes on the window stays: "Durdur" ends it first, so it is never left behind.
void PriceIncreaseDialog::closeEvent(QCloseEvent *event)
{
    // The window's own close, such as its title-bar button, is ignored while running.
    if (running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void PriceIncreaseDialog::reject()
{
    // Escape and Kapat both come here, and during a run they do nothing.
    if (running())
        return;
    QDialog::reject();
}

} // namespace zozir
