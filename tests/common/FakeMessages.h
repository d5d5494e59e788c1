#pragma once

#include "data/Messages.h"

#include <QList>
#include <QStringList>

namespace zozir::test {

// Records every message ("title|text") and answers questions from a script (No when it runs
// out), so tests see exactly what the dealer would have been told and asked.
class FakeMessages : public Messages
{
public:
    QStringList shown;
    QList<bool> answers;
    QStringList inputs; // typed answers to input boxes; cancelled when it runs out
    void warning(const QString &t, const QString &x) override { shown << t + QLatin1Char('|') + x; }
    void information(const QString &t, const QString &x) override
    {
        shown << t + QLatin1Char('|') + x;
    }
    bool question(const QString &t, const QString &x) override
    {
        shown << t + QLatin1Char('|') + x;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QString input(const QString &t, const QString &x, bool *ok) override
    {
        shown << t + QLatin1Char('|') + x;
        if (ok)
            *ok = !inputs.isEmpty();
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }
};

} // namespace zozir::test
