#include "Messages.h"

#include <QDebug>

namespace zozir {

namespace {
// Without a user interface (tools, tests that install nothing) messages go to the log and
// questions are answered No, the answer that changes nothing.
class LogMessages : public Messages
{
public:
    void warning(const QString &title, const QString &text) override
    {
        qWarning().noquote() << title << ":" << text;
    }
    void information(const QString &title, const QString &text) override
    {
        qInfo().noquote() << title << ":" << text;
    }
    bool question(const QString &title, const QString &text) override
    {
        qInfo().noquote() << title << ":" << text << "-> Hayır";
        return false;
    }
    QString input(const QString &title, const QString &prompt, bool *ok) override
    {
        qInfo().noquote() << title << ":" << prompt << "-> vazgeçildi";
        if (ok)
            *ok = false;
        return {};
    }
};

Messages *&current()
{
    static Messages *m = nullptr;
    return m;
}
} // namespace

Messages &Messages::instance()
{
    static LogMessages fallback;
    return current() ? *current() : fallback;
}

void Messages::install(Messages *messages)
{
    current() = messages;
}

} // namespace zozir
