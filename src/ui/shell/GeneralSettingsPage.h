#pragma once

#include "SettingsPage.h"
#include "shell/GeneralSettings.h"

#include <QMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zozir {

class Database;
class PickListView;
class Session;

// "Genel Ayarlar": the settings row, the caller-ID modem, the columns the subscriber lists show,
// backup, update check and the order texts. "Tamam" stores the page and closes the window;
// the level, numbering, modem state and printer are stored as soon as they are chosen.
class GeneralSettingsPage : public SettingsPage
{
    Q_OBJECT
public:
    GeneralSettingsPage(Database &dm, Session &session, QWidget *parent = nullptr);

    void opening() override;
    bool accept() override;
    void closing() override;

    // Whether the multi-line USB box is receiving; the program asks its caller-ID host. Unset,
    // the page looks whether the configured source is there.
    std::function<bool()> usbRunning;
    // The folder chooser ("Gözat"); tests answer in its place. Empty: nothing chosen.
    std::function<QString(const QString &start)> chooseFolder;

signals:
    // The "Seviye" track bar moved: the microphone decoder takes the level at once.
    void microphoneLevelChanged(int level);
    // " Göster": the information window of the latest caller, unless one is showing.
    void infoWindowRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLeft();
    QWidget *buildRight();
    void load();
    GeneralSettings::Values collect() const;
    void fillPrinters(const QString &chosen);
    void refreshUsbState();
    void setModemCaption();
    void microphoneClicked(bool ticked);
    void levelMoved();
    void modemClicked(bool ticked);
    void modemPortEdited();
    void findPorts();
    void browse();
    void numberingChosen(bool manual);
    void printerChosen(int index);
    // A statement that stores at once; a failure is shown.
    bool guarded(const std::function<void()> &store);

    Database &m_dm;
    GeneralSettings m_settings;
    bool m_modemEdited = false;

    QCheckBox *m_infoOnCall;
    QCheckBox *m_otherSeatCards;
    QCheckBox *m_microphone;
    QSlider *m_level;
    QLabel *m_usbState;
    QLineEdit *m_smsPort;
    QPushButton *m_findPorts;
    QLineEdit *m_waitTicks;
    QCheckBox *m_noSmsToUnregistered;
    QCheckBox *m_smsOnCall;
    QLineEdit *m_modemPort;
    QCheckBox *m_modemOn;
    QComboBox *m_product;
    PickListView *m_productView = nullptr;
    QLineEdit *m_quantity;
    QComboBox *m_place;
    PickListView *m_placeView = nullptr;
    QCheckBox *m_copyAmount;
    QCheckBox *m_closeAfterSale;
    QCheckBox *m_colourCalls;
    QCheckBox *m_barcode;
    QCheckBox *m_sendToInternet;
    QPushButton *m_ok;
    QRadioButton *m_automaticNumber;
    QRadioButton *m_manualNumber;
    QMap<QString, QCheckBox *> m_shown;
    QCheckBox *m_backupOnExit;
    QLineEdit *m_backupName;
    QLineEdit *m_backupFolder;
    QPushButton *m_browse;
    QCheckBox *m_checkUpdates;
    QLineEdit *m_fontSize;
    QComboBox *m_printer;
};

} // namespace zozir
