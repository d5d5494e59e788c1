#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace zozir {

class Database;

// "Müşteri Telefonları": the ten landline numbers of the current subscriber. Typing goes into
// the record window's draft, so the numbers are stored when that window saves; while it is
// browsing the boxes are read-only.
class CustomerPhonesDialog : public QDialog
{
    Q_OBJECT
public:
    CustomerPhonesDialog(Database &dm, QWidget *parent = nullptr);

    // `telefon`, `telefon2` ... `telefon10` for boxes 1 to 10.
    static QString column(int box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showValues();
    void followMode();
    void draftChanged(const QString &column, const QVariant &value);
    void left(int index);
    void moveOn(int index);

    Database &m_dm;
    QList<QLineEdit *> m_boxes;
    QPushButton *m_close;
    bool m_asking = false;
};

} // namespace zozir
