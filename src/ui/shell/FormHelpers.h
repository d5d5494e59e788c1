#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>

namespace zozir {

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

} // namespace zozir
