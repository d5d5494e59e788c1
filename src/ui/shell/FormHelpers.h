#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QString>

#include "data/Clock.h"

namespace zozir {

// Enter moves to the next field, as in the dealer's other forms.
class EnterMovesOn : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto *w = qobject_cast<QWidget *>(watched)) {
                    QWidget *next = w->nextInFocusChain();
                    while (next != w && !((next->focusPolicy() & Qt::TabFocus) &&
                                          next->isEnabled() && next->isVisible()))
                        next = next->nextInFocusChain();
                    next->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A command of a window's button row: named for tests, never the default button (Enter moves
// between the fields), wide enough for the longest caption of the row.
inline QPushButton *commandButton(const QString &caption, const char *objectName)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    b->setMinimumWidth(88);
    return b;
}

// A pick list on a text: typed into an editable list, chosen in a fixed one (none when absent).
inline void chooseText(QComboBox *box, const QString &text)
{
    if (box->isEditable())
        box->setCurrentText(text);
    else
        box->setCurrentIndex(box->findText(text));
}

// A field's caption, right-aligned against its field.
inline QLabel *fieldCaption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A day picker as every form shows it: today, a calendar to pick from, "dd.MM.yyyy".
inline QDateEdit *dayPicker(QWidget *parent, const QString &objectName = {})
{
    auto *e = new QDateEdit(Clock::today(), parent);
    if (!objectName.isEmpty())
        e->setObjectName(objectName);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

// The order quantity: a list of 1 to 15 that also takes a typed amount (digits, a minus and a
// decimal separator; anything else cannot be typed).
inline QComboBox *makeQuantityBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 15; ++i)
        box->addItem(QString::number(i));
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*[,.]?[0-9]*")), box));
    return box;
}

} // namespace zozir
