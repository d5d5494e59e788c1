#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zozir {

// "Abone Aktar": a dealer's subscribers from a spreadsheet's CSV file. Reading (encoding,
// separator, quotes), the column-to-field mapping, the checks of every row and the writing
// through the register's own save, so numbering and the save rules hold as when typed.
class SubscriberImport
{
public:
    explicit SubscriberImport(QSqlDatabase db) : m_db(std::move(db)) {}

    // The fields a column can be mapped to, in the order the window offers them.
    struct Field
    {
        QString column; // `abone` column
        QString caption;
    };
    static const std::vector<Field> &fields();
    static QString captionOf(const QString &column);
    static bool isPhone(const QString &column);

    struct Row
    {
        int line = 0; // the file's line where the row starts, from 1
        QStringList cells;
    };
    struct Table
    {
        QString encoding; // "UTF-8" or "Windows-1254"
        QChar separator;
        std::vector<Row> rows; // empty lines left out
    };
    // Valid UTF-8 (a BOM or not) is read as UTF-8, anything else as Windows-1254.
    static QString decode(const QByteArray &bytes, QString *encoding = nullptr);
    static QString decode1254(const QByteArray &bytes);
    // `;`, tab or `,`: the one that splits the first lines into the same number of cells.
    static QChar detectSeparator(const QString &text);
    static std::vector<Row> parse(const QString &text, QChar separator);
    static Table read(const QByteArray &bytes);
    // False with a Turkish message when the file cannot be read.
    static bool readFile(const QString &path, Table *table, QString *error);

    // A guess from the header's texts (a field's caption or column name), empty where none fits.
    static QStringList guessMapping(const QStringList &header);
    // The mapping as remembered ("heading<TAB>field" per column) and brought back for a file:
    // by heading where the headings meet (new headings guessed), by place when the file has
    // the same count of columns and no heading met, else guessed.
    static QStringList remembered(const QStringList &header, const QStringList &mapping);
    static QStringList recalled(const QStringList &header, const QStringList &remembered);

    struct Options
    {
        QStringList mapping;   // per column: a field's column, or empty (not imported)
        bool header = true;    // the first row names the columns
        bool keepGood = false; // store the good rows when some are bad (else all or none)
        QString defaultGroup;  // for rows without a group
    };
    struct Rejected
    {
        int line = 0;
        QStringList cells;
        QString reason; // Turkish
    };
    struct Plan
    {
        std::vector<QSqlRecord> drafts; // checked rows, ready for the register
        std::vector<int> lines;         // the file line of each draft
        std::vector<QStringList> cells; // the cells of each draft (for the rejected file)
        std::vector<Rejected> bad;      // rows that cannot be stored as they are
        std::vector<Rejected> skipped;  // rows whose phone is already known
        QStringList newNeighbourhoods;  // not in the neighbourhood list
        QStringList newGroups;          // not in the group list
        QString error;                  // the mapping cannot be used at all
    };
    // Checks every row against the rules and the phones already stored; writes nothing.
    Plan plan(const Table &table, const Options &options) const;

    struct Outcome
    {
        int added = 0;
        bool cancelled = false;
        std::vector<Rejected> bad; // the plan's bad rows and those the register refused
        QString error;             // nothing was stored
        bool stored() const { return error.isEmpty() && !cancelled; }
    };
    // Writes the plan in one transaction: with `options.keepGood` the good rows and the bad
    // listed, else nothing when any row is bad. `addLookups` adds the plan's new neighbourhoods
    // and groups to their lists in the same transaction. `progress(done, total)` returning
    // false stops with nothing stored.
    Outcome write(const Plan &plan, const Options &options, bool addLookups,
                  const std::function<bool(int, int)> &progress = {}) const;

    // "NAME.hatalar.csv" beside the file imported.
    static QString rejectedPath(const QString &csvPath);
    // The rejected rows as they were, with the reason in a last column, in UTF-8 with a BOM
    // (spreadsheets then read the Turkish letters).
    static bool writeRejected(const QString &path, QChar separator, const QStringList &header,
                              const std::vector<Rejected> &rows, QString *error);

private:
    QSqlDatabase m_db;
};

// The writing of an import on a thread with its own connection to the same file, so the
// window stays responsive; the window reads the progress as it turns. A database that is not
// a file (a test's memory) is written at once on the caller's connection.
class SubscriberImportRun
{
public:
    SubscriberImportRun(const QSqlDatabase &db, SubscriberImport::Plan plan,
                        SubscriberImport::Options options, bool addLookups);
    ~SubscriberImportRun(); // cancels and waits

    int done() const { return m_done.load(); }
    int total() const { return m_total; }
    bool finished() const { return m_finished.load(); }
    void cancel() { m_cancel.store(true); }
    // Valid once finished.
    const SubscriberImport::Outcome &outcome() const { return m_outcome; }

private:
    void run(const QSqlDatabase &db);

    SubscriberImport::Plan m_plan;
    SubscriberImport::Options m_options;
    bool m_addLookups;
    int m_total;
    QString m_source;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    SubscriberImport::Outcome m_outcome;
    std::thread m_thread;
};

} // namespace zozir
