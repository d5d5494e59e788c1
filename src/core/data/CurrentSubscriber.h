#pragma once

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace zozir {

class Database;

// The current subscriber: the record window's row, on which the deposit, collection,
// complaints, call history, phones, customisation, photo and invoice windows act. While the
// record window inserts or edits, changes go into a draft that is stored when it saves, so a
// side window (the customer phones) edits the same row the record window will store.
class CurrentSubscriber : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Browsing, Inserting, Editing };

    explicit CurrentSubscriber(Database &dm, QObject *parent = nullptr);

    int aboneNo() const; // -1 when there is none
    QVariant value(const QString &column) const;
    QSqlRecord row() const { return m_row; }
    // While editing: the stored row as it was when editing began (what the draft changes).
    QSqlRecord before() const { return m_before; }
    Mode mode() const { return m_mode; }
    bool editing() const { return m_mode != Mode::Browsing; }

    // Shows a stored subscriber (-1: none). Ignored while editing.
    void select(int aboneNo);
    // Re-reads the stored row (after another window changed it, e.g. a balance).
    void reload();

    // The draft: a new row with the given starting values, or the current row.
    void beginInsert(const QSqlRecord &start);
    void beginEdit();
    // A column of the draft; only while inserting or editing.
    bool setValue(const QString &column, const QVariant &value);
    // After the record window stored the draft: show the stored row.
    void finish(int aboneNo);
    void cancel();

signals:
    void changed(); // another subscriber, or the same one re-read
    void valueChanged(const QString &column, const QVariant &value); // a draft edit
    void modeChanged(zozir::CurrentSubscriber::Mode mode);

private:
    Database &m_dm;
    QSqlRecord m_row;
    QSqlRecord m_before;
    int m_stored = -1;
    Mode m_mode = Mode::Browsing;
};

} // namespace zozir
