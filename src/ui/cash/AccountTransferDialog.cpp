/*
 * Builds a modal dialog that moves an amount between two accounts through an AccountTransfers
 * object made on the database handle. Each showing refills both account lists, reselects the
 * earlier picks where they still exist, shows each account's balance as of today and resets amount
 * and date. Changing either list recomputes only its own balance label. "Aktar" packs the four
 * fields into a request; a refusal shows the returned reason and keeps the dialog open, while
 * success emits transferred() and closes it.
 */
#include "AccountTransferDialog.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/FormHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

AccountTransferDialog::AccountTransferDialog(Database &dm, Session &, QWidget *parent)
    : QDialog(parent), m_transfers(dm.db()), m_from(new QComboBox(this)), m_to(new QComboBox(this)),
      m_fromBalance(new QLabel(this)), m_toBalance(new QLabel(this)), m_amount(new QLineEdit(this)),
      m_day(dayPicker(this, QStringLiteral("tarih")))
{
    setWindowTitle(QStringLiteral("Hesabtan Hesaba Aktar"));
    setModal(true);

    m_from->setObjectName(QStringLiteral("ilkHesap"));
    m_to->setObjectName(QStringLiteral("aktarilacakHesap"));
    m_fromBalance->setObjectName(QStringLiteral("ilkBakiye"));
    m_toBalance->setObjectName(QStringLiteral("aktarilacakBakiye"));
    m_amount->setObjectName(QStringLiteral("tutar"));
    // Both balance labels share width, right alignment and a framed panel so their figures line up
    // under each other.
    for (QLabel *b : {m_fromBalance, m_toBalance}) {
        b->setMinimumWidth(140);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->setFrameShape(QFrame::StyledPanel);
    }
    m_from->setMinimumWidth(200);
    m_to->setMinimumWidth(200);

    auto *heading = new QLabel(QStringLiteral("Hesaplar Arası Aktarma"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldCaption(QStringLiteral("İlk Hesap :"), this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(fieldCaption(QStringLiteral("Bakiye :"), this), 0, 2);
    grid->addWidget(m_fromBalance, 0, 3);
    grid->addWidget(fieldCaption(QStringLiteral("Aktarılacak Hesap :"), this), 1, 0);
    grid->addWidget(m_to, 1, 1);
    grid->addWidget(fieldCaption(QStringLiteral("Bakiye :"), this), 1, 2);
    grid->addWidget(m_toBalance, 1, 3);
    grid->addWidget(fieldCaption(QStringLiteral("Tutar :"), this), 2, 0);
    grid->addWidget(m_amount, 2, 1);
    grid->addWidget(fieldCaption(QStringLiteral("Tarih :"), this), 3, 0);
    grid->addWidget(m_day, 3, 1);

    auto *aktar = new QPushButton(QStringLiteral("Aktar"), this);
    aktar->setObjectName(QStringLiteral("aktar"));
    // With auto-default off, a focused "Aktar" does not become the dialog's default button, so
    // Enter can never start a transfer by itself.
    aktar->setAutoDefault(false);
    grid->addWidget(aktar, 3, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    // The dialog takes its layout's size hint as a fixed size, so it cannot be resized and grows
    // only with its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each list refreshes only its own label; activated() blocks these signals while refilling and
    // shows both balances itself.
    connect(m_from, &QComboBox::currentIndexChanged, this,
            [this] { showBalance(m_from, m_fromBalance); });
    connect(m_to, &QComboBox::currentIndexChanged, this,
            [this] { showBalance(m_to, m_toBalance); });
    connect(aktar, &QPushButton::clicked, this, &AccountTransferDialog::transfer);
    // The filter lets eventFilter see Enter in each input before the dialog's own key handling
    // does.
    for (QWidget *w : std::initializer_list<QWidget *>{m_from, m_to, m_amount, m_day})
        w->installEventFilter(this);
}

void AccountTransferDialog::showEvent(QShowEvent *event)
{
    // The base show runs first; activated() then refills the lists on every showing, not only the
    // first.
    QDialog::showEvent(event);
    activated();
}

void AccountTransferDialog::activated()
{
    // The current texts are kept before the lists are cleared, so the same accounts can be picked
    // again afterwards.
    const QString from = m_from->currentText();
    const QString to = m_to->currentText();
    QStringList accounts;
    try {
        // After a database error the list stays empty, so both boxes end up empty and showBalance
        // clears both labels.
        accounts = m_transfers.accounts();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    for (QComboBox *box : {m_from, m_to}) {
        // Blocked signals stop clear() and addItems() from firing showBalance for every
        // intermediate state.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(accounts);
    }
    // findText gives -1 for an account no longer listed or for the empty text of a first showing;
    // qMax turns that into the first item.
    m_from->setCurrentIndex(qMax(0, m_from->findText(from)));
    m_to->setCurrentIndex(qMax(0, m_to->findText(to)));
    showBalance(m_from, m_fromBalance);
    showBalance(m_to, m_toBalance);
    m_day->setDate(Clock::today());
    m_amount->setText(QStringLiteral("0"));
}

void AccountTransferDialog::choose(const QString &from, const QString &to, const QString &amount)
{
    // Unlike activated(), a name that is not found leaves the list with no selection (-1), and
    // showBalance then clears its label.
    m_from->setCurrentIndex(m_from->findText(from));
    m_to->setCurrentIndex(m_to->findText(to));
    m_amount->setText(amount);
}

void AccountTransferDialog::showBalance(const QComboBox *account, QLabel *into)
{
    // An index of -1 (an empty list or no match) clears the label instead of querying the
    // database.
    if (account->currentIndex() < 0) {
        into->clear();
        return;
    }
    try {
        // The balance is always computed for today, whatever date the "Tarih :" field holds.
        into->setText(m_transfers.balanceText(account->currentText(), Clock::today()));
    } catch (const DbError &e) {
        into->clear();
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
}

void AccountTransferDialog::transfer()
{
    // The amount goes on as raw text; AccountTransfers parses and checks it.
    const AccountTransfers::Request request{m_from->currentText(), m_to->currentText(),
                                            m_amount->text(), m_day->date()};
    QString why;
    try {
        // An empty result means the transfer was refused and `why` holds the reason; the amount is
        // selected so it can be typed over.
        if (m_transfers.transfer(request, &why).isEmpty()) {
            Messages::instance().warning(AccountTransfers::WarningCaption, why);
            m_amount->setFocus();
            m_amount->selectAll();
            return;
        }
    } catch (const DbError &e) {
        // A database error keeps the dialog open but leaves focus where it was.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // The signal is emitted before accept() closes the dialog, so listeners can reload while it
    // still exists.
    emit transferred();
    accept();
}

bool AccountTransferDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on as Tab does; "Aktar" is pressed on purpose.
            focusNextChild();
            // Returning true consumes the key, so QDialog never handles this Enter itself.
            return true;
        }
    }
    // Every other event keeps its normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
