#pragma once

#include <QString>
#include <stdexcept>

namespace zozir {

// A failed statement. The shared routines let it rise to the caller, which shows it and stops
// the operation; an open transaction is rolled back on the way out.
class DbError : public std::runtime_error
{
public:
    // Busy: another seat held a row (or the file) longer than a seat waits; Deadlock: the
    // server undid this seat's whole transaction to let another one on. Either way nothing of
    // the operation stays and trying again is safe.
    enum class Kind { Other, Busy, Deadlock };

    explicit DbError(const QString &message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
    {
    }
    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    bool contended() const { return m_kind != Kind::Other; }

    // What the operator reads when another seat held the row he wanted.
    static QString busyText()
    {
        return QStringLiteral("Kayıt başka bir kullanıcı tarafından kullanılıyor. Lütfen tekrar "
                              "deneyin.");
    }

private:
    QString m_message;
    Kind m_kind = Kind::Other;
};

} // namespace zozir
