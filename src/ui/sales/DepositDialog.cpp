/*
 * Shows one subscriber's container movements in a coloured table and lets the user add or remove
 * them through Deposits. setSubscriber stores the number and reloads at once only while visible;
 * showEvent calls activate on every showing. activate refills the product list, reads the
 * subscriber row for the header and then calls refresh, which rebuilds the table and the summary.
 * Each command ends with refresh and a reload of the current subscriber, and so does done when the
 * dialog closes. m_rows and the model rows are kept in the same order, so a table row index picks
 * its movement.
 */
#include "DepositDialog.h"

#include "data/Clock.h"
#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Messages.h"
#include "shell/PickLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace zozir {

namespace {

// Texts shown in the status combo; addLine maps them to Deposits::Taken and Deposits::Given before
// writing.
const QString Alinan = QStringLiteral("Alınan");
const QString Verilen = QStringLiteral("Verilen");

// Buttons are made non-auto-default, so a focused button does not become the dialog's default.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

DepositDialog::DepositDialog(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session), m_deposits(dm.db())
{
    setObjectName(QStringLiteral("DepositDialog"));
    setWindowTitle(QStringLiteral("Emanet"));
    setModal(true);

    auto *header = new QGroupBox(this);
    auto *h = new QVBoxLayout(header);
    auto *names = new QHBoxLayout;
    m_aboneNo = new QLabel(header);
    m_aboneNo->setObjectName(QStringLiteral("aboneNo"));
    m_adi = new QLabel(header);
    m_adi->setObjectName(QStringLiteral("adi"));
    m_soyadi = new QLabel(header);
    m_soyadi->setObjectName(QStringLiteral("soyadi"));
    QFont bold = m_aboneNo->font();
    bold.setBold(true);
    // Each caption is followed by its bold value label and a 24-pixel gap.
    for (auto [caption, value] : {std::pair{"Abone No :", m_aboneNo}, std::pair{"Adı :", m_adi},
                                  std::pair{"Soyadı :", m_soyadi}}) {
        value->setFont(bold);
        names->addWidget(new QLabel(QString::fromUtf8(caption), header));
        names->addWidget(value);
        names->addSpacing(24);
    }
    names->addStretch();
    h->addLayout(names);
    m_summary = new QLabel(header);
    m_summary->setObjectName(QStringLiteral("ozet"));
    m_summary->setWordWrap(true);
    m_summary->setFont(bold);
    m_summary->setStyleSheet(QStringLiteral("color: maroon"));
    h->addWidget(m_summary);

    // Four columns, filled by refresh in m_rows order.
    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Malzeme"),
                                        QStringLiteral("Adet"), QStringLiteral("Durum")});
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("hareketler"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setMinimumHeight(200);

    auto *legend = new QLabel(QStringLiteral("Verilen Emanetler 0 - Kırmızı renkte. Alınan "
                                             "emanetler 1 Yeşil renkte gösterilmiştir."),
                              this);
    legend->setWordWrap(true);
    auto *note = new QLabel(
        QStringLiteral("Emanet ürün  verirken stoktan düşer. Emaneti geri alınca stoğa ekler."),
        this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: maroon"));

    auto *entry = new QGroupBox(this);
    auto *form = new QFormLayout(entry);
    m_date = new QDateEdit(entry);
    m_date->setObjectName(QStringLiteral("tarih"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_material = new QComboBox(entry);
    m_material->setObjectName(QStringLiteral("malzeme"));
    m_count = new QLineEdit(entry);
    m_count->setObjectName(QStringLiteral("adet"));
    // Only up to six digits can be typed. An empty box passes the validator, so addLine still
    // checks the count.
    m_count->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_count));
    m_status = new QComboBox(entry);
    m_status->setObjectName(QStringLiteral("durum"));
    m_status->addItems({Alinan, Verilen});
    m_status->setPlaceholderText(QStringLiteral("Seçiniz.."));
    // Index -1 shows the placeholder and means no status chosen; addLine refuses to write until
    // one is picked.
    m_status->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Tarih"), m_date);
    form->addRow(QStringLiteral("Malzeme"), m_material);
    form->addRow(QStringLiteral("Adet"), m_count);
    form->addRow(QStringLiteral("Durum"), m_status);

    auto *al = button(QStringLiteral("Emanet Al"), QStringLiteral("emanetAl"), entry);
    auto *ver = button(QStringLiteral("Emanet Ver"), QStringLiteral("emanetVer"), entry);
    auto *ekleB = button(QStringLiteral("Ekle"), QStringLiteral("ekle"), entry);
    auto *sil = button(QStringLiteral("Satır Sil"), QStringLiteral("satirSil"), entry);
    auto *tum = button(QStringLiteral("Tüm Emanetlerini Sil"), QStringLiteral("tumunuSil"), entry);
    auto *buttons = new QGridLayout;
    buttons->addWidget(al, 0, 0);
    buttons->addWidget(ver, 0, 1);
    buttons->addWidget(ekleB, 1, 0);
    buttons->addWidget(sil, 1, 1);
    buttons->addWidget(tum, 2, 0, 1, 2);
    form->addRow(buttons);
    connect(al, &QPushButton::clicked, this, &DepositDialog::takeBack);
    connect(ver, &QPushButton::clicked, this, &DepositDialog::give);
    connect(ekleB, &QPushButton::clicked, this, &DepositDialog::addLine);
    connect(sil, &QPushButton::clicked, this, &DepositDialog::removeLine);
    connect(tum, &QPushButton::clicked, this, &DepositDialog::removeAllDeposits);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(legend);
    left->addWidget(note);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(entry, 0, Qt::AlignTop);
    auto *main = new QVBoxLayout(this);
    main->addWidget(header);
    main->addLayout(body, 1);
    resize(720, 420);

    // Return or Enter in these four entry widgets is caught by eventFilter and moves focus
    // forward.
    for (QWidget *w : {static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_material),
                       static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_status)})
        w->installEventFilter(this);
}

void DepositDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    activate();
}

void DepositDialog::setSubscriber(int aboneNo)
{
    m_subject = aboneNo;
    if (isVisible())
        activate();
}

void DepositDialog::activate()
{
    m_count->clear();
    m_status->setCurrentIndex(-1);
    m_date->setDate(Clock::today());
    // The product chosen before the refill stays chosen if it is still listed; otherwise the first
    // product is chosen, or none when the list is empty.
    const QString chosen = m_material->currentText();
    try {
        PickLists::show(m_material, PickLists::of(m_dm).fresh(PickLists::List::Products,
                                                              {PickLists::Order::ByName, true}));
    } catch (const DbError &e) {
        // A failed read only warns, and the combo keeps whatever it then holds.
        showError(e.message());
    }
    if (const int at = m_material->findText(chosen); at >= 0)
        m_material->setCurrentIndex(at);
    else
        m_material->setCurrentIndex(m_material->count() > 0 ? 0 : -1);
    // If the read fails, who stays an empty record, so the number, name and caption are shown
    // blank.
    QSqlRecord who;
    try {
        who = subscriberRow(m_dm.db(), m_subject);
    } catch (const DbError &e) {
        showError(e.message());
    }
    setWindowTitle(captionFor(QStringLiteral("Emanet"), who));
    m_aboneNo->setText(who.isEmpty() ? QString() : QString::number(m_subject));
    m_adi->setText(who.value(QStringLiteral("adi")).toString());
    m_soyadi->setText(who.value(QStringLiteral("soyadi")).toString());
    refresh();
}

void DepositDialog::refresh()
{
    // Model, rows and summary are cleared before reading, so a failed read leaves an empty list
    // rather than the previous subscriber's lines.
    m_model->removeRows(0, m_model->rowCount());
    m_rows.clear();
    m_summary->clear();
    const int aboneNo = m_subject;
    // With no subscriber the table stays empty.
    if (aboneNo < 0)
        return;
    try {
        // If movements throws, m_rows stays empty and the summary is not set. If only
        // refreshSummary throws, the rows are still shown without a summary.
        m_rows = m_deposits.movements(aboneNo);
        m_summary->setText(m_deposits.refreshSummary(aboneNo));
    } catch (const DbError &e) {
        showError(e.message());
    }
    for (const Deposits::Movement &m : m_rows) {
        // Any status other than Deposits::Given is coloured as taken.
        const bool taken = m.durum != Deposits::Given;
        // Returns in money green with black text, containers given in red with white text.
        const QBrush back = taken ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::red);
        const QBrush fore = taken ? QColor(Qt::black) : QColor(Qt::white);
        QList<QStandardItem *> items = {
            new QStandardItem(DateText::shortDate(m.tarih)), new QStandardItem(m.malzeme),
            new QStandardItem(QString::number(m.adet)), new QStandardItem(m.durum)};
        // The count column is right-aligned.
        items[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem *i : items) {
            i->setBackground(back);
            i->setForeground(fore);
        }
        m_model->appendRow(items);
    }
    m_list->resizeColumnToContents(0);
    // The first movement is selected whenever there is one.
    if (!m_rows.isEmpty())
        m_list->selectRow(0);
}

void DepositDialog::takeBack()
{
    // "Emanet Al" and "Emanet Ver" only preset the status, then pass the same checks as "Ekle".
    m_status->setCurrentIndex(m_status->findText(Alinan));
    addLine();
}

void DepositDialog::give()
{
    m_status->setCurrentIndex(m_status->findText(Verilen));
    addLine();
}

// Checks run in this order: subscriber, count, status, material. The first failure warns and stops
// before anything is written.
void DepositDialog::addLine()
{
    const int aboneNo = m_subject;
    if (aboneNo < 0)
        return;
    // A count of 0 would be a movement of nothing: it counts as not filled in.
    QString why;
    // parseCount returns no value for rejected text and puts its reason in why. An empty box shows
    // the fill-in message; other rejected text shows that reason.
    const std::optional<qint64> count = Limits::parseCount(m_count->text(), &why);
    if (count && *count <= 0) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Adet alanını doldurunuz."));
        m_count->setFocus();
        return;
    }
    if (!count) {
        Messages::instance().warning(
            QStringLiteral("Dikkat"),
            m_count->text().trimmed().isEmpty() ? QStringLiteral("Adet alanını doldurunuz.") : why);
        m_count->setFocus();
        return;
    }
    // Unlike the count and material checks, this one moves no focus.
    if (m_status->currentIndex() < 0) {
        Messages::instance().warning(QStringLiteral("Dikkat"), QStringLiteral("Durumu giriniz."));
        return;
    }
    if (m_material->currentText().isEmpty()) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Malzemeyi seçiniz."));
        m_material->setFocus();
        return;
    }
    // The date box is set back to today just before the write, so each line added here is dated
    // today.
    m_date->setDate(Clock::today());
    const QString status = m_status->currentText() == Alinan ? Deposits::Taken : Deposits::Given;
    try {
        m_deposits.add(aboneNo, m_material->currentText(), *count, status, m_date->date());
    } catch (const DbError &e) {
        // After a failed write the table is still rebuilt and the subscriber re-read, so the view
        // matches what the database holds.
        showError(e.message());
    }
    refresh();
    // Re-reads the current subscriber's row after the change to his deposits.
    m_dm.currentSubscriber().reload();
}

void DepositDialog::removeLine()
{
    // The row index points into m_rows; with no current row, or one past its end, nothing happens.
    const int row = m_list->currentIndex().row();
    if (row < 0 || row >= m_rows.size())
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"), QStringLiteral("Satırı silmek istediğinize  emin misiniz ?")))
        return;
    try {
        // The movement is removed by its id, not by its row position.
        m_deposits.remove(m_rows.at(row).id);
    } catch (const DbError &e) {
        showError(e.message());
    }
    refresh();
    m_dm.currentSubscriber().reload();
}

void DepositDialog::removeAllDeposits()
{
    const int aboneNo = m_subject;
    if (aboneNo < 0)
        return;
    // A notice is shown first, and the movements are removed only if the user then answers yes to
    // the question.
    Messages::instance().information(
        QStringLiteral("Dikkat"),
        QStringLiteral("Bu müşteriye ait emanetlerin tümünü silmek için Evet, İşlemi iptal etmek "
                       "için Hayır tıklayınız."));
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Emanetler silinecektir.\rSilmek  istediğinize  emin misiniz ?")))
        return;
    try {
        m_deposits.removeAll(aboneNo);
    } catch (const DbError &e) {
        showError(e.message());
    }
    refresh();
    m_dm.currentSubscriber().reload();
}

// Accept, reject and Esc all pass through done, so the current subscriber is re-read on every
// close.
void DepositDialog::done(int result)
{
    QDialog::done(result);
    // The record window rewrites its deposit label from the re-read row.
    m_dm.currentSubscriber().reload();
}

bool DepositDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only Return and Enter are taken over; other keys go on to QDialog's filter.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The watched widget gets focus first, so focusNextChild moves on from it. Returning
            // true keeps the key from reaching the widget or the dialog's default button.
            if (auto *w = qobject_cast<QWidget *>(watched))
                w->setFocus();
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// One place for the common warning title.
void DepositDialog::showError(const QString &message)
{
    Messages::instance().warning(QStringLiteral("Dikkat"), message);
}

} // namespace zozir
