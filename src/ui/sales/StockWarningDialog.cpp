/*
 * A dialog that lists products running low on stock in two read-only columns, product and count,
 * filled from StockWarning each time `fill` runs. `showIfLow` blocks with exec(), while
 * `popUpIfLow` shows the dialog without blocking and brings it to the front. Both fill first and
 * open nothing when the list comes back empty.
 */
#include "StockWarningDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zozir {

StockWarningDialog::StockWarningDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("StockWarningDialog"));
    setWindowTitle(QStringLiteral("Uyarı"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("Stoğunuz Azalıyor"), this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Ürün"), QStringLiteral("Adet")});
    // The list is read-only and is selected a whole row at a time.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("tamam"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addWidget(m_list);
    main->addLayout(buttons);
    resize(360, 300);
}

int StockWarningDialog::fill()
{
    QVector<StockWarning::Low> lows;
    try {
        lows = StockWarning(m_dm.db()).lows();
    } catch (const DbError &e) {
        // After a database error the warning is shown and `lows` stays empty. The table is then
        // cleared, fill returns 0, and neither show method opens the dialog.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // Setting the row count first gives setItem existing rows to fill, and it drops any rows left
    // over from an earlier, longer fill.
    m_list->setRowCount(int(lows.size()));
    for (int r = 0; r < lows.size(); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(StockWarning::productCell(lows[r])));
        m_list->setItem(r, 1, new QTableWidgetItem(StockWarning::stockCell(lows[r])));
    }
    return int(lows.size());
}

bool StockWarningDialog::showIfLow()
{
    if (fill() == 0)
        return false;
    // Blocks until Tamam or close. The result of exec() is ignored, so true only means the dialog
    // was shown.
    exec();
    return true;
}

bool StockWarningDialog::popUpIfLow()
{
    if (fill() == 0)
        return false;
    setModal(false); // exec() makes it modal again for the start-up warning
    show();
    // raise and activateWindow bring the dialog to the front even when it is still open from an
    // earlier call, since show() alone would not move it.
    raise();
    activateWindow();
    return true;
}

} // namespace zozir
