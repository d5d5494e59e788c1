#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zozir {

// Printing through the report program: the window writes the report's parameters into the
// one-row table `rapor` and starts `zozir-rapor` with the report's name as its only argument,
// without waiting and without taking the focus.
class ReportHandover
{
public:
    explicit ReportHandover(QSqlDatabase db) : m_db(std::move(db)) {}

    // `rapor.abone_no`, and the period when given.
    void setSubscriber(int aboneNo, const QString &from = {}, const QString &to = {}) const;

    // The report program: the configured command ("programlar/rapor"), else `zozir-rapor`
    // beside this program. Answers false when there is none or it cannot be started; the
    // operator is told so, whichever window asked.
    static bool start(const QString &reportName);
    static QString program();

    // The in-process report viewer: a window title, a selection query and a report file from
    // the report folder. Installed by the viewer; without one nothing is shown.
    using Viewer =
        std::function<void(const QString &title, const QString &sql, const QString &reportFile)>;
    static void setViewer(Viewer viewer);
    static bool view(const QString &title, const QString &sql, const QString &reportFile);

private:
    QSqlDatabase m_db;
};

} // namespace zozir
