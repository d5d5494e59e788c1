#pragma once

#include "subscribers/FirmSearch.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zozir {

class Database;

// "Firma Ara": picks a firm among the subscribers by the start of its name. Every window that
// needs a firm (cash book, products and stock, stock reports) opens it through pick() and gets
// the chosen firm back itself; the picker knows none of its callers.
class FirmPickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirmPickerDialog(Database &dm, QWidget *parent = nullptr);

    // Opens the picker modally over `parent`; the firm of the current row when "Tamam" closes
    // it, nothing when it is closed otherwise or the list is empty.
    static std::optional<FirmSearch::Firm> pick(Database &dm, QWidget *parent);

    // The firm "Tamam" chose; nothing before.
    std::optional<FirmSearch::Firm> chosen() const { return m_chosen; }

    // Lists the firms whose name starts with the box's text.
    void search();
    // "Tamam".
    void choose();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rowClicked(int row);
    void showDbError(const QString &message);

    FirmSearch m_search;
    std::optional<FirmSearch::Firm> m_chosen;
    QLineEdit *m_box;
    QToolButton *m_clear;
    QTableWidget *m_grid;
    QPushButton *m_ok;
};

} // namespace zozir
