#pragma once

#include "subscribers/SubscriberImport.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zozir {

class Database;
class Session;

// "Abone Aktar": a CSV file's first rows with a field chosen per column, then the import with
// its progress, "İptal", and the rows left out listed. Opened modally from the record window.
class SubscriberImportWindow : public QDialog
{
    Q_OBJECT
public:
    // The opening balance is offered to a user with the right to change balances.
    SubscriberImportWindow(Database &dm, const Session &session, QWidget *parent = nullptr);
    ~SubscriberImportWindow() override;

    // Reads the file and shows its first rows with the mapping remembered or guessed.
    bool loadFile(const QString &path);
    // The field chosen for each column (empty: not imported).
    QStringList mapping() const;
    void setMapping(const QStringList &mapping);
    // "Aktar": checks, asks about new list entries, starts the writing.
    void startImport();
    bool running() const { return bool(m_run); }

    static constexpr int PreviewRows = 50;

signals:
    void imported(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void chooseFile();
    void showPreview();
    void follow();
    void finish();
    void setRunning(bool running);

    Database &m_dm;
    const Session &m_session;
    SubscriberImport::Table m_table;
    QString m_path;
    std::unique_ptr<SubscriberImportRun> m_run;
    std::vector<SubscriberImport::Rejected> m_skipped;
    QTimer m_poll;

    QLineEdit *m_file;
    QPushButton *m_choose;
    QLabel *m_info;
    QCheckBox *m_header;
    QTableWidget *m_preview;
    QComboBox *m_group;
    QCheckBox *m_keepGood;
    QProgressBar *m_progress;
    QPlainTextEdit *m_result;
    QPushButton *m_import;
    QPushButton *m_cancel;
    QDialogButtonBox *m_buttons;
};

} // namespace zozir
