#pragma once

#include "subscribers/SubscriberRegister.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QTimer>
#include <optional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace zozir {

class CurrentSubscriber;
class Database;

// What the record window is doing with the current subscriber.
enum class RecordMode { Browsing, New, Editing };

// "Abone Bilgileri": the fields of the current subscriber, bound to his draft in
// `CurrentSubscriber`, with the address and deposit lines beneath them. Enter moves to the next
// field; a phone box that is left names the other subscriber who has the same number.
class SubscriberForm : public QGroupBox
{
    Q_OBJECT
public:
    SubscriberForm(Database &dm, QWidget *parent = nullptr);

    QWidget *field(const QString &column) const { return m_fields.value(column); }
    QVariant fieldValue(const QString &column) const;
    void setFieldValue(const QString &column, const QVariant &value);
    QLabel *addressLabel() const { return m_address; }
    bool groupFlashing() const { return m_flash.isActive(); }

    // The fields take edits only while not browsing; the number only for a new subscriber.
    void setMode(RecordMode mode, bool balanceEditable);
    // Why the save was refused, told at the field concerned; a missing group flashes its
    // caption until one is chosen.
    void showRefusal(SubscriberRegister::SaveResult result);
    void stopFlash();
    void showBalance(bool see);

    // Typing upper-cases the Turkish way ("i" becomes "İ"), the cursor staying where it was.
    static void upperWhileTyping(QLineEdit *e);

signals:
    void neighbourhoodsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void loadFields();
    void fieldEdited(const QString &column);
    void refreshLabels();
    void checkDuplicatePhone(const QString &column);
    bool browsing() const { return !m_mode || *m_mode == RecordMode::Browsing; }

    Database &m_dm;
    CurrentSubscriber &m_cur;
    // None until the window has been built: the labels and keys wait for it.
    std::optional<RecordMode> m_mode;
    bool m_loading = false;

    QHash<QString, QWidget *> m_fields;
    QDateTimeEdit *m_date = nullptr;
    QLabel *m_groupCaption = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_deposits = nullptr;
    QTimer m_flash;
    bool m_flashRed = false;
    QString m_typeAhead;
    QElapsedTimer m_typeAheadTimer;
};

} // namespace zozir
