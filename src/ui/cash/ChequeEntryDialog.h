#pragma once

#include "cash/Cheques.h"

#include <QDialog>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zozir {

// The entry dialog "Çek - Senet" of one cheque or bond: a new one, or a stored row being edited.
// The dates are typed (digits and dots, the dots put in after the day and the month) or picked
// from the calendar beside them; Enter moves to the next field. "&Kaydet" stores the row
// through Cheques and closes; a refusal is told and the dialog stays open; "İ&ptal" leaves the
// register as it was.
class ChequeEntryDialog : public QDialog
{
    Q_OBJECT
public:
    // `row` empty: a new one. `statuses` is the status list to choose from.
    ChequeEntryDialog(Cheques &cheques, const QStringList &statuses,
                      const std::optional<Cheques::Row> &row, QWidget *parent = nullptr);

    Cheques::Entry entry() const;
    // The saved row's number once "&Kaydet" stored it, else 0.
    qint64 savedNo() const { return m_saved; }
    // Stores the fields; false (and the refusal told) when they cannot be stored.
    bool save();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *dateField(const QString &name, QToolButton **button, QCalendarWidget **calendar);
    void pick(QLineEdit *field, QCalendarWidget *calendar, QToolButton *button);
    // A date box takes digits, "." and Backspace; after the day and the month a dot follows.
    bool typeIntoDate(QLineEdit *field, QKeyEvent *key);
    void fill(const Cheques::Entry &e);

    Cheques &m_cheques;
    std::optional<Cheques::Row> m_row;
    qint64 m_saved = 0;

    QLineEdit *m_islem = nullptr;
    QLineEdit *m_vade = nullptr;
    QCalendarWidget *m_islemCalendar = nullptr;
    QCalendarWidget *m_vadeCalendar = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_status = nullptr;
    QLineEdit *m_evrakNo = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_branch = nullptr;
    QLineEdit *m_account = nullptr;
    QCheckBox *m_endorsed = nullptr;
    QLineEdit *m_endorsee = nullptr;
    QLineEdit *m_endorser = nullptr;
    QLineEdit *m_drawer = nullptr;
    QLineEdit *m_note = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace zozir
