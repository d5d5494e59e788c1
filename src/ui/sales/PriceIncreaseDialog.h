#pragma once

#include "sales/PriceIncrease.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zozir {

class Database;

// "Zam Ekle": up to three products and the increase per unit of each, passed on to every
// subscriber with a positive balance (PriceIncrease). The run goes on a thread of its own;
// "Durdur" stops it before the next subscriber. Opened modally from the products window.
class PriceIncreaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriceIncreaseDialog(Database &dm, QWidget *parent = nullptr);
    ~PriceIncreaseDialog() override;

    // The count of indebted subscribers, the product choices cleared (the amounts stay).
    void activate();
    // "Zamı Yansıt": checks the amounts, asks, starts the run; true when it started.
    bool start();
    void stop();
    bool running() const { return m_run != nullptr; }

Q_SIGNALS:
    // Balances and sale lines were written: the windows showing them read them again.
    void linesWritten();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void poll();
    void finish();
    void setRunning(bool on);

    Database &m_dm;
    std::array<QComboBox *, PriceIncrease::Choices> m_products{};
    std::array<QLineEdit *, PriceIncrease::Choices> m_amounts{};
    QLabel *m_count;
    QProgressBar *m_progress;
    QPushButton *m_apply;
    QPushButton *m_stop;
    QPushButton *m_close;
    QTimer *m_timer;
    std::unique_ptr<PriceIncreaseRun> m_run;
};

} // namespace zozir
