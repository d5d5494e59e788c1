#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zozir {

class Database;

// "Firma Bilgileri": the dealer's company name, contact, telephone, province and district.
// A hidden list of program titles appears after a click on the invisible caption in the
// lower right corner; a title chosen there is stored with the details. saved() tells the
// program to show the new title and dealer name.
class DealerDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DealerDetailsDialog(Database &dm, QWidget *parent = nullptr);

    // "&Kaydet": stores the boxes (and the chosen title) and closes.
    void save();

signals:
    void saved();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database &m_dm;
    QLineEdit *m_firma;
    QLineEdit *m_yetkili;
    QLineEdit *m_telefon;
    QLineEdit *m_il;
    QLineEdit *m_ilce;
    QLabel *m_corner;
    QListWidget *m_titles;
};

} // namespace zozir
