/*
 * Shows each Messages call as a modal Qt dialog parented to whichever window is active, and blocks
 * until the user answers. Questions answer true only on Yes, and inputs return the typed text on
 * OK or an empty string on cancel.
 */
#include "MessageBoxMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace zozir {

void MessageBoxMessages::warning(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void MessageBoxMessages::information(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool MessageBoxMessages::question(const QString &title, const QString &text)
{
    // A question carries the warning icon, not the question icon, so it looks like the warnings.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // No is the default, so pressing Enter without choosing answers false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxMessages::input(const QString &title, const QString &prompt, bool *ok)
{
    // Same as the four-argument form with an empty starting text.
    return input(title, prompt, ok, QString());
}

QString MessageBoxMessages::input(const QString &title, const QString &prompt, bool *ok,
                                  const QString &initial)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setTextValue(initial);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The flag may be null when the caller only needs the text.
    if (ok)
        *ok = accepted;
    // A cancelled dialog gives an empty string even if the user typed something, so callers that
    // must tell cancel from empty input pass ok.
    return accepted ? dialog.textValue() : QString();
}

} // namespace zozir
