#pragma once

#include "sales/StockWarning.h"

#include <QDialog>

class QTableWidget;

namespace zozir {

class Database;

// "Stoğunuz Azalıyor": the products below their alarm level. `showIfLow` opens it modally
// only when there is one.
class StockWarningDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StockWarningDialog(Database &dm, QWidget *parent = nullptr);

    // Fills the list again; the count of products listed.
    int fill();
    // Fills and shows modally when something runs low; false when nothing does.
    bool showIfLow();
    // The same without holding the operator: shown beside the window he works in, for the
    // warning after a posting (the desk stays answerable at the phone).
    bool popUpIfLow();

private:
    Database &m_dm;
    QTableWidget *m_list;
};

} // namespace zozir
