#pragma once

#include "data/Money.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace zozir {

// "Zam Ekle": a supplier's price increase passed on to the subscribers who still owe for
// deliveries of the product. For each subscriber with a positive balance the delivered lines
// are walked from the newest back while the balance still covers them; every such delivery of
// a chosen product gets a "Zam Farkı" line of increase × quantity, added to the balance.
class PriceIncrease
{
public:
    static inline const QString Product = QStringLiteral("Zam Farkı");
    static constexpr int Choices = 3;

    explicit PriceIncrease(QSqlDatabase db) : m_db(std::move(db)) {}

    // The three product choices as the window holds them: a product name (empty = none) and
    // the increase per unit as typed.
    struct Choice
    {
        QString product;
        QString amount;
    };
    // The increases read: per choice a product (empty = unused) and its amount.
    struct Increase
    {
        std::array<QString, Choices> products;
        std::array<Money, Choices> perUnit;
        // The increase for a product; a product chosen twice takes the later box.
        bool increaseFor(const QString &product, Money *perUnit) const;
    };
    // False with a Turkish message when nothing is chosen or the amount of a chosen product
    // is empty, only "-", no number or beyond what a dealer may type: the run does not start.
    static bool read(const std::array<Choice, Choices> &choices, Increase *increase,
                     QString *error);

    // The subscribers with a positive balance, in number order.
    QVector<int> indebted() const;

    // One subscriber in one transaction: his balance and his "Zam Farkı" lines together, or
    // nothing. Returns the lines written. Database failures rise as DbError after the rollback.
    int applyTo(int aboneNo, const Increase &increase) const;

    struct Outcome
    {
        int total = 0; // subscribers with a positive balance when the run began
        int done = 0;  // subscribers processed (each whole)
        int lines = 0; // "Zam Farkı" lines written
        bool stopped = false;
        QString error; // the run stopped on this failure; the subscribers before it stay done
    };
    // The whole run. `progress(done, total)` after each subscriber; `stop` is looked at between
    // subscribers, so a stop never leaves one half processed.
    Outcome run(const Increase &increase, const std::function<void(int, int)> &progress = {},
                const std::atomic<bool> *stop = nullptr) const;

private:
    QSqlDatabase m_db;
};

// A run on a thread with its own connection to the same file, so the window stays responsive
// and a stop is answered at once; the window reads the progress as it turns. A database that
// is not a file (a test's memory) is run at once on the caller's connection.
class PriceIncreaseRun
{
public:
    PriceIncreaseRun(const QSqlDatabase &db, PriceIncrease::Increase increase);
    ~PriceIncreaseRun(); // stops and waits

    int done() const { return m_done.load(); }
    int total() const { return m_total.load(); }
    bool finished() const { return m_finished.load(); }
    void stop() { m_stop.store(true); }
    // Valid once finished.
    const PriceIncrease::Outcome &outcome() const { return m_outcome; }

private:
    void run(const QSqlDatabase &db);

    PriceIncrease::Increase m_increase;
    QString m_source;
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    PriceIncrease::Outcome m_outcome;
    std::thread m_thread;
};

} // namespace zozir
