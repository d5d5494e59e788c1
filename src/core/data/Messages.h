#pragma once

#include <QString>

namespace zozir {

// Every message box and Yes/No question goes through here. The program installs a
// message-box implementation; tests install a fake that records texts and scripts answers.
class Messages
{
public:
    virtual ~Messages() = default;
    virtual void warning(const QString &title, const QString &text) = 0;
    virtual void information(const QString &title, const QString &text) = 0;
    virtual bool question(const QString &title, const QString &text) = 0; // true = Evet
    // A line of text typed by the user; ok is false when he cancelled.
    virtual QString input(const QString &title, const QString &prompt, bool *ok) = 0;
    // The same with the box holding a text to start from.
    virtual QString input(const QString &title, const QString &prompt, bool *ok,
                          const QString &initial)
    {
        Q_UNUSED(initial);
        return input(title, prompt, ok);
    }

    static Messages &instance();
    static void install(Messages *messages); // not owned; nullptr restores the log-only one
};

} // namespace zozir
