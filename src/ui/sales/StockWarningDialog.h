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

private:
    Database &m_dm;
    QTableWidget *m_list;
};

} // namespace zozir
