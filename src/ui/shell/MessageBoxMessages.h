#pragma once

#include "data/Messages.h"

class QWidget;

namespace zozir {

// Messages as Turkish message boxes: "Evet"/"Hayır" on questions, "Hayır" the default. The
// buttons' texts are Qt's own Turkish (installTurkishQt).
class MessageBoxMessages : public Messages
{
public:
    void warning(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    bool question(const QString &title, const QString &text) override;
    QString input(const QString &title, const QString &prompt, bool *ok) override;
    QString input(const QString &title, const QString &prompt, bool *ok,
                  const QString &initial) override;
};

} // namespace zozir
