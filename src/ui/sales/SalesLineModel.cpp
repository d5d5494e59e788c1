/*
 * Presents the day's sale lines from a query that is fetched in batches, colours each row by its
 * stored delivery letter, formats the money, quantity, date and state columns, and sends grid
 * edits to DailySales::edit. `show` keeps the selection so `reload` can run the same query again,
 * and `satisNoAt` and `stateAt` read a row's column 0 and its "verildi" value. `setData` compares
 * the new text with the current edit text and hands a real change to DailySales. It turns each
 * refusal into an `editRefused` message and emits `lineEdited` only for a stored edit. The
 * delegate gives a combo box to any column that has a pick list.
 */
#include "SalesLineModel.h"

#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Limits.h"
#include "data/Money.h"
#include "data/OrderState.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLocale>
#include <QSqlRecord>

namespace zozir {

namespace {

// Delivered rows get this green and announced rows the yellow below; rows in any other state keep
// the view's default background.
const QColor MoneyGreen(0xC0, 0xDC, 0xC0);
const QColor Announced(0xFF, 0xFF, 0x00);

// These columns are right-aligned, shown through Money::displayOf and edited as Money plain text.
bool isMoney(const QString &column)
{
    static const QStringList m = {"birim_fiyati", "el_iskontosu", "kdv_tutar", "alinan", "kalan"};
    return m.contains(column);
}

} // namespace

SalesLineModel::SalesLineModel(QSqlDatabase db, QObject *parent)
    : LazyListModel(std::move(db), parent)
{
}

void SalesLineModel::show(const DailySales::Selection &s)
{
    // Stored before the query runs, so that reload() repeats this exact SQL and these binds.
    m_selection = s;
    run(s.sql(), s.binds);
    const auto &c = DailySales::columns();
    // Captions are set by position from DailySales::columns(), so the selection's SQL must return
    // its columns in that order.
    for (int i = 0; i < c.size(); ++i)
        setHeaderData(i, Qt::Horizontal, c[i].caption);
}

qint64 SalesLineModel::satisNoAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // Column 0 is read as the sale number; a row outside the fetched rows gives -1.
    return record(row).value(0).toLongLong();
}

QString SalesLineModel::stateAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // The raw stored letter; data() and flags() read it through OrderStates::fromStored.
    return record(row).value(QStringLiteral("verildi")).toString();
}

int SalesLineModel::rowOf(qint64 satisNo)
{
    // Walks the rows from the top and fetches another batch only when the walk reaches the end of
    // what is loaded. Finding a late line therefore loads every batch before it, and -1 comes only
    // once nothing more can be fetched.
    for (int row = 0;; ++row) {
        while (row >= rowCount() && canFetchMore())
            fetchMore();
        if (row >= rowCount())
            return -1;
        if (satisNoAt(row) == satisNo)
            return row;
    }
}

QVariant SalesLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // An index past the column list gives an empty name, which matches no special column, so the
    // base model's value is returned unchanged.
    const QString column = DailySales::columns().value(index.column()).name;
    switch (role) {
    case Qt::BackgroundRole: {
        const std::optional<OrderState> state = OrderStates::fromStored(stateAt(index.row()));
        if (state == OrderState::Delivered)
            return QBrush(MoneyGreen);
        if (state == OrderState::Announced)
            return QBrush(Announced);
        return {};
    }
    case Qt::ForegroundRole: {
        const std::optional<OrderState> state = OrderStates::fromStored(stateAt(index.row()));
        // Text is black on both coloured rows whatever the palette's text colour is.
        if (state == OrderState::Delivered || state == OrderState::Announced)
            return QBrush(Qt::black);
        return {};
    }
    case Qt::TextAlignmentRole:
        if (isMoney(column) || column == QLatin1String("miktar") ||
            column == QLatin1String("emanet_miktar"))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::DisplayRole: {
        const QVariant v = LazyListModel::data(index, role);
        if (isMoney(column))
            return Money::displayOf(v);
        // A null quantity shows blank rather than 0. Any other quantity uses the shortest form,
        // e.g. 2.0 shows as "2" and 1.5 as "1,5" where the locale's decimal separator is a comma.
        if (column == QLatin1String("miktar"))
            return v.isNull()
                       ? QString()
                       : QLocale().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
        if (column == QLatin1String("tarih"))
            return DateText::shortDate(DateText::dateOf(v));
        if (column == QLatin1String("verildi")) // a letter not known reads as waiting
            return OrderStates::name(OrderStates::fromStored(v).value_or(OrderState::Waiting));
        return v;
    }
    case Qt::EditRole: {
        // Starts from the base model's raw value, not this model's formatted text. This is the
        // text the editor opens with and the text setData compares against.
        const QVariant v = LazyListModel::data(index, Qt::DisplayRole);
        if (isMoney(column))
            return Money::fromVariant(v).toPlain();
        if (column == QLatin1String("miktar"))
            return QLocale().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
        return v;
    }
    default:
        return LazyListModel::data(index, role);
    }
}

Qt::ItemFlags SalesLineModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = LazyListModel::flags(index);
    if (!index.isValid())
        return f;
    const auto &c = DailySales::columns();
    // Editable only when the column is marked editable and the line is not delivered; a letter
    // that fromStored does not know still leaves the cell editable.
    if (c.value(index.column()).editable &&
        OrderStates::fromStored(stateAt(index.row())) != OrderState::Delivered)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SalesLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const qint64 no = satisNoAt(index.row());
    const QString column = DailySales::columns().value(index.column()).name;
    // Retyping the same text is no change: nothing reaches the database and no signal fires.
    if (data(index, Qt::EditRole).toString() == value.toString())
        return false;
    DailySales::Edit result;
    try {
        // A DailySales on the model's own connection checks the value, reprices the line and
        // stores it.
        result = DailySales(database()).edit(no, column, value);
    } catch (const DbError &e) {
        emit editRefused(e.message());
        return false;
    }
    if (result == DailySales::Edit::BadValue) {
        emit editRefused(QStringLiteral("Geçerli bir değer giriniz."));
        return false;
    }
    if (result == DailySales::Edit::OutOfRange) {
        // Quantity columns get the quantity limit message; every other column gets the amount
        // message.
        emit editRefused(column == QLatin1String("miktar") ||
                                 column == QLatin1String("emanet_miktar")
                             ? Limits::quantityMessage()
                             : Limits::amountMessage());
        return false;
    }
    if (result != DailySales::Edit::Stored)
        return false; // a delivered line stays as it was, silently
    // The model does not run its query again here, so the row keeps its fetched values until a
    // listener reloads.
    emit lineEdited(no);
    return true;
}

QWidget *SalesLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const QString column = DailySales::columns().value(index.column()).name;
    // A column with no entry in `lists` gets the default editor.
    if (!lists.contains(column))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->addItems(lists.value(column));
    return box;
}

void SalesLineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // findText gives -1 when the cell's text is not one of the choices, which leaves the box
        // with nothing selected.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SalesLineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The chosen text goes through the model's setData under the edit role, just as a typed
        // value would.
        model->setData(index, box->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace zozir
