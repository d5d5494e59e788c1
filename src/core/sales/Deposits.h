#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zozir {

// A subscriber's container deposits (`emanet`): movements entered by hand with their link to
// the main depot's stock, removals, and the summary `abone.emanet` rebuilt after each change.
// Every command is one transaction; failures rise as DbError after the rollback.
class Deposits
{
public:
    explicit Deposits(QSqlDatabase db) : m_db(std::move(db)) {}

    // "0": containers left with the subscriber; "1": containers taken back.
    static inline const QString Given = QStringLiteral("0");
    static inline const QString Taken = QStringLiteral("1");

    struct Movement
    {
        qint64 id = 0;
        QDate tarih;
        QString malzeme;
        qint64 adet = 0;
        QString durum;
        QVariant satisId; // null for movements entered by hand
    };

    // Newest first.
    QList<Movement> movements(int aboneNo) const;
    // The record window's deposit line: "dd.MM.yyyy  <count>  Adet <material>" per movement,
    // newest first, run together; empty when there is none.
    QString listText(int aboneNo) const;
    // The product names the material list offers.
    QStringList materials() const;

    // Rebuilds and stores the summary; answers it.
    QString refreshSummary(int aboneNo) const;

    // A movement entered by hand: giving takes the containers from the main depot, taking
    // back puts them there (only for a material that is a product). Answers the new id.
    // A count beyond what a dealer meets is refused as DbError with nothing written.
    qint64 add(int aboneNo, const QString &material, qint64 count, const QString &status,
               const QDate &day) const;
    // Removes one movement and undoes its stock effect. A movement a delivery wrote counts the
    // line's empties as returned in full again. False when the movement is gone already.
    bool remove(qint64 id) const;
    // Removes every movement of the subscriber; stock stays as it is.
    void removeAll(int aboneNo) const;

private:
    QSqlDatabase m_db;
};

} // namespace zozir
