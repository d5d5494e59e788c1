#pragma once

#include <QString>
#include <stdexcept>

namespace zozir {

// A failed statement. The shared routines let it rise to the caller, which shows it and stops
// the operation; an open transaction is rolled back on the way out.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zozir
