#pragma once

#include "ReportBuilder.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zozir {

// Reads a report's lines on a thread of its own, over a connection of its own, ahead of the
// one who paints them: on two cores the selection and its formatting run beside the painting
// instead of before it. Only a few thousand lines wait at a time.
//
// Made from a stream that has not been put in order in memory, on a database file (an
// in-memory database cannot be opened twice): available() tells.
class ReportReadAhead
{
public:
    static bool available(const ReportStream &stream);
    explicit ReportReadAhead(const ReportStream &stream);
    ~ReportReadAhead(); // stops the reading and waits for its thread

    // The next line, waiting for it; false at the end or when the reading failed.
    bool next(ReportDocument::Line &line);
    // Why the reading failed (a Turkish message), empty when it did not.
    QString error() const;

private:
    bool read(std::unique_ptr<ReportStream> *made); // false when stopped

    using Batch = std::vector<ReportDocument::Line>;
    QString m_source; // the connection whose database is read
    QString m_connection;
    std::unique_ptr<ReportStream> m_stream;  // built and read on the thread
    std::vector<ReportDocument::Line> m_out; // the batch being handed out
    size_t m_taken = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;
    bool m_done = false;
    bool m_stop = false;
    void *m_handle = nullptr; // the thread's sqlite3 handle, interrupted to stop a long sort
    QString m_error;
    std::thread m_thread;
};

} // namespace zozir
