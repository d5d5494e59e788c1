/*
 * Shows ten phone boxes bound to the database's current subscriber draft. Typing is written into
 * the draft with setValue, and the draft's changed, valueChanged and modeChanged signals refill
 * the boxes or switch their read-only state. The dialog filters each box's events. When the cursor
 * leaves a non-empty box while the draft is editable, left asks PhoneDuplicates whether the number
 * already has an owner, then lets the user go on or return to the box. m_asking keeps the focus
 * moves made during that question from starting another check.
 */
#include "CustomerPhonesDialog.h"

#include "data/CurrentSubscriber.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "subscribers/PhoneDuplicates.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zozir {

namespace {

constexpr int Boxes = 10;
constexpr int PerColumn = 5;

} // namespace

QString CustomerPhonesDialog::column(int box)
{
    // Box 1 is the bare column name; 2 to 10 carry their number, e.g. 3 gives telefon3.
    return box == 1 ? QStringLiteral("telefon") : QStringLiteral("telefon%1").arg(box);
}

CustomerPhonesDialog::CustomerPhonesDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("CustomerPhonesDialog"));
    setWindowTitle(QStringLiteral("Müşteri Telefonları"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // One validator, owned by the dialog, serves all ten boxes and accepts digits only, an empty
    // box included.
    auto *validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int n = 1; n <= Boxes; ++n) {
        auto *box = new QLineEdit;
        box->setObjectName(column(n));
        box->setValidator(validator);
        // The stored sizes of the columns: the first two are landline-sized.
        box->setMaxLength(n <= 2 ? 11 : 15);
        // Room for 15 digits plus 16 pixels, so every box is equally wide whatever its maximum
        // length.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 15 + 16);
        box->installEventFilter(this);
        const int index = n - 1;
        // textEdited fires only on the user's typing, not on setText, so showValues and
        // draftChanged can fill the boxes without writing back into the draft.
        connect(box, &QLineEdit::textEdited, this, [this, n](const QString &text) {
            m_dm.currentSubscriber().setValue(column(n), text);
        });
        // Enter moves on with a tab reason, which counts as leaving the box and so runs the
        // duplicate check; from box 10 it goes to the next control.
        connect(box, &QLineEdit::returnPressed, this, [this, index] {
            if (index + 1 < Boxes)
                m_boxes[index + 1]->setFocus(Qt::TabFocusReason);
            else
                focusNextChild();
        });
        auto *caption = new QLabel(QString::number(n));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(box);
        // Five boxes to a column: index 6 (box 7) lands in row 1, caption in grid column 2, box in
        // column 3.
        const int row = index % PerColumn;
        const int col = (index / PerColumn) * 2;
        grid->addWidget(caption, row, col);
        grid->addWidget(box, row, col + 1);
        m_boxes << box;
    }
    grid->setColumnMinimumWidth(2, 28);

    m_close = new QPushButton(QStringLiteral("Kapat"));
    m_close->setObjectName(QStringLiteral("kapat"));
    m_close->setAutoDefault(false);
    m_close->setMinimumWidth(96);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Down the first column, then the second, as the numbers run.
    for (int i = 1; i < Boxes; ++i)
        setTabOrder(m_boxes[i - 1], m_boxes[i]);
    setTabOrder(m_boxes.last(), m_close);

    CurrentSubscriber &current = m_dm.currentSubscriber();
    connect(&current, &CurrentSubscriber::changed, this, &CustomerPhonesDialog::showValues);
    connect(&current, &CurrentSubscriber::valueChanged, this, &CustomerPhonesDialog::draftChanged);
    connect(&current, &CurrentSubscriber::modeChanged, this, &CustomerPhonesDialog::followMode);
    showValues();
    followMode();
}

void CustomerPhonesDialog::showEvent(QShowEvent *event)
{
    // Values and read-only state are read again on each showing, then the first box takes the
    // cursor.
    showValues();
    followMode();
    QDialog::showEvent(event);
    m_boxes.first()->setFocus();
}

void CustomerPhonesDialog::showValues()
{
    for (int n = 1; n <= Boxes; ++n)
        m_boxes[n - 1]->setText(m_dm.currentSubscriber().value(column(n)).toString());
}

void CustomerPhonesDialog::followMode()
{
    const bool editing = m_dm.currentSubscriber().editing();
    for (QLineEdit *box : std::as_const(m_boxes))
        box->setReadOnly(!editing);
}

void CustomerPhonesDialog::draftChanged(const QString &column, const QVariant &value)
{
    // The record window changed one of these columns itself: show it without disturbing a box
    // that already holds the same text (and its cursor).
    for (int n = 1; n <= Boxes; ++n)
        if (column == CustomerPhonesDialog::column(n) && m_boxes[n - 1]->text() != value.toString())
            m_boxes[n - 1]->setText(value.toString());
}

bool CustomerPhonesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only the cursor leaving for another control counts; the window losing the focus
        // (a question box, another program) is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool moved = reason != Qt::ActiveWindowFocusReason &&
                           reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
        // Objects that are not boxes give index -1 and are ignored; every event still goes on to
        // the base filter.
        const int index = int(m_boxes.indexOf(static_cast<QLineEdit *>(watched)));
        if (moved && index >= 0)
            left(index);
    }
    return QDialog::eventFilter(watched, event);
}

void CustomerPhonesDialog::left(int index)
{
    // No check while a question is already open, while the draft is only browsed, or for an empty
    // box.
    if (m_asking || !m_dm.currentSubscriber().editing())
        return;
    const QString phone = m_boxes[index]->text();
    if (phone.isEmpty())
        return;
    std::optional<PhoneDuplicates::Owner> owner;
    try {
        // On a read error the user is warned and the cursor stays wherever it went.
        owner = PhoneDuplicates::find(m_dm.db(), phone);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"),
                                     QStringLiteral("Telefon kontrol edilemedi.\n") + e.message());
        return;
    }
    if (!owner)
        return;
    // While asking and putting the cursor where the answer says, the box the cursor passes
    // through has not been left by the dealer.
    m_asking = true;
    // Yes moves the cursor past the box, keeping the number; no puts the cursor back in the box.
    const bool again =
        Messages::instance().question(QStringLiteral("Uyarı"), PhoneDuplicates::question(*owner));
    if (again)
        moveOn(index);
    else
        m_boxes[index]->setFocus(Qt::OtherFocusReason);
    m_asking = false;
}

void CustomerPhonesDialog::moveOn(int index)
{
    // After the tenth box the dialog itself takes the focus.
    if (index + 1 < Boxes)
        m_boxes[index + 1]->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

} // namespace zozir
