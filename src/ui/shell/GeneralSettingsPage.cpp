/*
 * The page of general settings. Its left column holds the phone and caller-ID source, automatic
 * SMS, the modem and quick sale; its right column holds subscriber records, backups, updates and
 * the order ticket. load fills every control from GeneralSettings::load and the admin row, collect
 * reads them back, and accept passes them to GeneralSettings::save, which may refuse one field and
 * then points at it. The microphone level, the modem state, the numbering and the ticket printer
 * are stored the moment they change, without Tamam, each through guarded, which shows a DbError as
 * a warning. opening refreshes the pick lists and reloads, so an edit left without Tamam is
 * dropped; closing keeps a modem port typed meanwhile.
 */
#include "GeneralSettingsPage.h"

#include "FormHelpers.h"
#include "PickLists.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/Settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSqlRecord>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

namespace zozir {

namespace {

// A check box with an object name, unparented until a layout places it.
QCheckBox *checkBox(const QString &caption, const char *name)
{
    auto *b = new QCheckBox(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

// maxLength caps typing: the wait time takes at most 5 characters, the font size 2.
QLineEdit *lineEdit(const char *name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QLabel *note(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

// Accepts anything from no digits up to most digits, and nothing else. digits(5) lets "", "120"
// and "99999" through and refuses "123456" or "1a". The validator belongs to parent.
QRegularExpressionValidator *digits(int most, QObject *parent)
{
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(most)), parent);
}

} // namespace

GeneralSettingsPage::GeneralSettingsPage(Database &dm, Session &, QWidget *parent)
    : SettingsPage(parent), m_dm(dm), m_settings(dm)
{
    setObjectName(QStringLiteral("genelAyarlarSayfasi"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildLeft(), 1);
    layout->addWidget(buildRight(), 1);

    // Enter walks through the fields as in every entry form of the program, and never reaches
    // the window's buttons.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ||
            qobject_cast<QSlider *>(w))
            w->installEventFilter(this);

    // Held as a member so browse goes through it and it can be swapped. The default opens a folder
    // dialog at the folder text; browse treats an unset one as no choice.
    chooseFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Yedek Klasörü"), start,
                                                 QFileDialog::ShowDirsOnly);
    };
    // Runs last, once every control exists and carries the Enter filter.
    load();
}

QWidget *GeneralSettingsPage::buildLeft()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto *phone = new QGroupBox(QStringLiteral("Telefon Ayarları"));
    auto *phoneForm = new QVBoxLayout(phone);
    m_infoOnCall = checkBox(QStringLiteral("Müşteri Aradığında Bilgi Ekranını"), "bilgiEkrani");
    auto *showInfo = new QPushButton(QStringLiteral(" Göster"));
    showInfo->setObjectName(QStringLiteral("bilgiGoster"));
    showInfo->setFlat(true);
    showInfo->setAutoDefault(false);
    showInfo->setCursor(Qt::PointingHandCursor);
    // Link-coloured and without padding, so the button reads as the end of the check box's
    // caption.
    showInfo->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); padding: 0; }"));
    connect(showInfo, &QPushButton::clicked, this, &GeneralSettingsPage::infoWindowRequested);
    auto *infoRow = new QHBoxLayout;
    infoRow->setSpacing(0);
    infoRow->addWidget(m_infoOnCall);
    infoRow->addWidget(showInfo);
    infoRow->addStretch(1);
    m_otherSeatCards =
        checkBox(QStringLiteral("Diğer bilgisayarlara gelen aramalarda arayan kartını aç"),
                 "digerKoltukKarti");
    m_microphone =
        checkBox(QStringLiteral("Arayan numara Mikrofon girişinden geliyor."), "mikrofon");
    // clicked, not toggled: only the dealer's own click asks the question, while load's setChecked
    // stays silent.
    connect(m_microphone, &QCheckBox::clicked, this, &GeneralSettingsPage::microphoneClicked);
    m_level = new QSlider(Qt::Horizontal);
    m_level->setObjectName(QStringLiteral("seviye"));
    m_level->setRange(0, 100);
    m_level->setPageStep(10);
    // While the handle is dragged each step is skipped and sliderReleased stores once; keys, page
    // steps and the wheel store at every change.
    connect(m_level, &QSlider::valueChanged, this, [this] {
        if (!m_level->isSliderDown())
            levelMoved();
    });
    connect(m_level, &QSlider::sliderReleased, this, &GeneralSettingsPage::levelMoved);
    auto *levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("Seviye")));
    levelRow->addWidget(m_level, 1);
    m_usbState = new QLabel;
    m_usbState->setObjectName(QStringLiteral("usbDurumu"));
    phoneForm->addLayout(infoRow);
    phoneForm->addWidget(m_otherSeatCards);
    phoneForm->addWidget(m_microphone);
    phoneForm->addLayout(levelRow);
    phoneForm->addWidget(m_usbState);

    auto *sms = new QGroupBox(QStringLiteral("Otomatik SMS ayarları"));
    auto *smsForm = new QGridLayout(sms);
    m_smsPort = lineEdit("smsPort", 100);
    m_smsPort->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    m_findPorts = new QPushButton;
    m_findPorts->setObjectName(QStringLiteral("portBul"));
    m_findPorts->setAutoDefault(false);
    m_findPorts->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_findPorts->setToolTip(QStringLiteral("Açılabilen seri portları listele"));
    connect(m_findPorts, &QPushButton::clicked, this, &GeneralSettingsPage::findPorts);
    m_waitTicks = lineEdit("beklemeSuresi", 5);
    m_waitTicks->setValidator(digits(5, m_waitTicks));
    m_waitTicks->setMaximumWidth(80);
    m_noSmsToUnregistered = checkBox(QStringLiteral("Kayıtsız müşteriye sms atma"), "kayitsizSms");
    m_smsOnCall = checkBox(QStringLiteral("Arama gelince otomatik sms at."), "otomatikSms");
    smsForm->addWidget(note(QStringLiteral("Cep telefonu ile sipariş gönderim.")), 0, 0, 1, 3);
    smsForm->addWidget(fieldCaption(QStringLiteral("Com :"), sms), 1, 0);
    smsForm->addWidget(m_smsPort, 1, 1);
    smsForm->addWidget(m_findPorts, 1, 2);
    smsForm->addWidget(fieldCaption(QStringLiteral("Bekleme Süresi"), sms), 2, 0);
    smsForm->addWidget(m_waitTicks, 2, 1, Qt::AlignLeft);
    smsForm->addWidget(m_noSmsToUnregistered, 3, 0, 1, 3);
    smsForm->addWidget(m_smsOnCall, 4, 0, 1, 3);
    smsForm->setColumnStretch(1, 1);

    auto *modemRow = new QHBoxLayout;
    m_modemPort = lineEdit("modemPort", 100);
    m_modemPort->setPlaceholderText(QStringLiteral("/dev/ttyACM0"));
    // textEdited comes only from typing, not from load's setText, so loading never switches the
    // modem off.
    connect(m_modemPort, &QLineEdit::textEdited, this, &GeneralSettingsPage::modemPortEdited);
    m_modemOn = checkBox(QStringLiteral("Kapalı"), "modemDurum");
    m_modemOn->setToolTip(QStringLiteral("Durum"));
    // clicked comes only from the dealer, so load's setChecked stores nothing.
    connect(m_modemOn, &QCheckBox::clicked, this, &GeneralSettingsPage::modemClicked);
    modemRow->addWidget(new QLabel(QStringLiteral("Modem 1")));
    modemRow->addWidget(m_modemPort, 1);
    modemRow->addWidget(new QLabel(QStringLiteral("Durum")));
    modemRow->addWidget(m_modemOn);

    auto *quick = new QGroupBox(QStringLiteral("Hızlı Satış "));
    auto *quickForm = new QFormLayout(quick);
    quickForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_product = new QComboBox;
    m_product->setObjectName(QStringLiteral("urunAdi"));
    m_quantity = lineEdit("miktar", 6);
    m_quantity->setMaximumWidth(80);
    m_place = new QComboBox;
    m_place->setObjectName(QStringLiteral("odemeYeri"));
    PickLists &lists = PickLists::of(m_dm);
    // The views are kept so that load can add a stored entry the list no longer has.
    m_productView = PickLists::show(m_product, lists.model(PickLists::List::Products), {QString()});
    m_placeView = PickLists::show(m_place, lists.model(PickLists::List::Places), {QString()});
    quickForm->addRow(note(QStringLiteral("Sipariş Al penceresinde otomatik olarak çıkar.")));
    quickForm->addRow(QStringLiteral("Ürün Adı"), m_product);
    quickForm->addRow(QStringLiteral("Miktar"), m_quantity);
    quickForm->addRow(QStringLiteral("Ödeme Yeri"), m_place);

    m_copyAmount = checkBox(QStringLiteral("Tutarı, Alınan ücrete otomatik at."), "alinanaAt");
    m_closeAfterSale = checkBox(QStringLiteral("Tek satış yaptıktan sonra kapat."), "tekSatis");
    m_colourCalls = checkBox(QStringLiteral("Satış yapılan aramaları renklendir."), "aramaRenk");
    m_barcode = checkBox(QStringLiteral("Barkod kullanıyorum"), "barkod");
    m_sendToInternet =
        checkBox(QStringLiteral("Araca Bildirince internete gönder"), "internetOtomatik");

    m_ok = new QPushButton(QStringLiteral("Tamam"));
    m_ok->setObjectName(QStringLiteral("tamam"));
    m_ok->setAutoDefault(false);
    m_ok->setMinimumWidth(96);
    // Tamam saves nothing itself; it only emits the base page's finishRequested.
    connect(m_ok, &QPushButton::clicked, this, &SettingsPage::finishRequested);

    v->addWidget(phone);
    v->addWidget(sms);
    v->addLayout(modemRow);
    v->addWidget(quick);
    for (QCheckBox *b :
         {m_copyAmount, m_closeAfterSale, m_colourCalls, m_barcode, m_sendToInternet})
        v->addWidget(b);
    v->addStretch(1);
    v->addWidget(m_ok, 0, Qt::AlignLeft);
    return column;
}

QWidget *GeneralSettingsPage::buildRight()
{
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto *record = new QGroupBox(QStringLiteral("Abone Kayıt Ayarları"));
    auto *recordLayout = new QVBoxLayout(record);
    recordLayout->addWidget(new QLabel(QStringLiteral("Abone numarası nasıl kullanılsın")));
    m_automaticNumber = new QRadioButton(QStringLiteral("Otomatik al"));
    m_automaticNumber->setObjectName(QStringLiteral("otomatikAl"));
    m_manualNumber = new QRadioButton(QStringLiteral("El ile ver"));
    m_manualNumber->setObjectName(QStringLiteral("elIleVer"));
    connect(m_automaticNumber, &QRadioButton::clicked, this, [this] { numberingChosen(false); });
    connect(m_manualNumber, &QRadioButton::clicked, this, [this] { numberingChosen(true); });
    auto *numbering = new QHBoxLayout;
    numbering->addWidget(m_automaticNumber);
    numbering->addWidget(m_manualNumber);
    numbering->addStretch(1);
    recordLayout->addLayout(numbering);
    recordLayout->addWidget(
        new QLabel(QStringLiteral("Gösterilmesini istediğiniz alanları seçin")));
    auto *flags = new QGridLayout;
    int i = 0;
    // One box per flag, three to a row: the flag at i goes to row i / 3, column i % 3, so the
    // fifth (i = 4) lands at row 1, column 1. m_shown maps each column to its box for load and
    // collect.
    for (const auto &[column, caption] : GeneralSettings::gridFlags()) {
        auto *b = new QCheckBox(caption);
        b->setObjectName(QStringLiteral("goster_") + column);
        m_shown.insert(column, b);
        flags->addWidget(b, i / 3, i % 3);
        ++i;
    }
    recordLayout->addLayout(flags);

    auto *backup = new QGroupBox(QStringLiteral("Yedek Alma Ayarları"));
    auto *backupLayout = new QGridLayout(backup);
    m_backupOnExit = checkBox(QStringLiteral("Program kapanırken otomatik yedek al."), "yedekAl");
    m_backupName = lineEdit("yedekAdi", 100);
    m_backupFolder = lineEdit("yedekKlasoru", 1000);
    m_browse = new QPushButton(QStringLiteral("Gözat"));
    m_browse->setObjectName(QStringLiteral("gozat"));
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &GeneralSettingsPage::browse);
    backupLayout->addWidget(m_backupOnExit, 0, 0, 1, 3);
    backupLayout->addWidget(fieldCaption(QStringLiteral("Yedek Adı"), backup), 1, 0);
    backupLayout->addWidget(m_backupName, 1, 1, 1, 2);
    backupLayout->addWidget(new QLabel(QStringLiteral("Yedek alınacak klasörü belirleyiniz.")), 2,
                            0, 1, 3);
    backupLayout->addWidget(m_backupFolder, 3, 0, 1, 2);
    backupLayout->addWidget(m_browse, 3, 2);
    backupLayout->setColumnStretch(1, 1);

    auto *update = new QGroupBox(QStringLiteral("Güncelleme Ayarları"));
    auto *updateLayout = new QVBoxLayout(update);
    m_checkUpdates = checkBox(QStringLiteral("Güncellemeleri kontrol et."), "guncellemeKontrol");
    updateLayout->addWidget(m_checkUpdates);

    auto *order = new QGroupBox(QStringLiteral("Sipariş Ayarları"));
    auto *orderForm = new QFormLayout(order);
    orderForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fontSize = lineEdit("yaziBoyutu", 2);
    m_fontSize->setValidator(digits(2, m_fontSize));
    m_fontSize->setMaximumWidth(60);
    m_printer = new QComboBox;
    m_printer->setObjectName(QStringLiteral("yazici"));
    // Shown while no printer is chosen, at index -1.
    m_printer->setPlaceholderText(QStringLiteral("Yazıcı Seçin"));
    m_printer->setMinimumContentsLength(20);
    // activated comes only from the dealer's choice, so fillPrinters never stores a printer.
    connect(m_printer, &QComboBox::activated, this, &GeneralSettingsPage::printerChosen);
    orderForm->addRow(QStringLiteral("Sipariş Ekranı Yazı Boyutu"), m_fontSize);
    orderForm->addRow(QStringLiteral("Sipariş Fişi Yazıcısı Seçiniz"), m_printer);

    v->addWidget(record);
    v->addWidget(backup);
    v->addWidget(update);
    v->addWidget(order);
    v->addStretch(1);
    return column;
}

void GeneralSettingsPage::opening()
{
    // Another window or another seat may have changed the lists and the settings meanwhile;
    // an edit left without "Tamam" is not kept.
    PickLists &lists = PickLists::of(m_dm);
    // Refreshed before load, so that its check of whether a stored entry is still offered sees the
    // current lists.
    lists.fresh(PickLists::List::Products);
    lists.fresh(PickLists::List::Places);
    load();
    refreshUsbState();
}

void GeneralSettingsPage::load()
{
    GeneralSettings::Values v;
    QString printer;
    bool manual = false;
    int level = 50;
    // Every value is read before any control changes, so on a DbError the page keeps what it
    // showed and only warns.
    try {
        v = m_settings.load();
        const QSqlRecord admin = m_dm.adminRow();
        printer = admin.value(QStringLiteral("sf_yazici")).toString();
        // Compared as text: any stored value but "0", an empty one included, means manual
        // numbering.
        manual = admin.value(QStringLiteral("abone_no")).toString() != QLatin1String("0");
        level = admin.value(QStringLiteral("cid_seviye")).toInt();
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    m_infoOnCall->setChecked(v.infoOnCall);
    m_otherSeatCards->setChecked(v.otherSeatCards);
    m_microphone->setChecked(v.microphone);
    {
        // Blocked so that setting the stored level does not fire levelMoved, which would write it
        // back and emit microphoneLevelChanged.
        const QSignalBlocker quiet(m_level);
        m_level->setValue(level);
    }
    m_smsPort->setText(v.smsPort);
    m_waitTicks->setText(v.waitTicks);
    m_noSmsToUnregistered->setChecked(v.noSmsToUnregistered);
    m_smsOnCall->setChecked(v.smsOnCall);
    m_modemPort->setText(v.modemPort);
    m_modemOn->setChecked(v.modemOn);
    // The port shown is the stored one, so closing has nothing to keep.
    m_modemEdited = false;
    setModemCaption();
    auto choose = [](QComboBox *box, PickListView *view, const QString &stored) {
        // A missing list counts as offering nothing.
        const bool offered = view->list() && view->list()->stringList().contains(stored);
        // A stored entry missing from the list is added as an extra so the box can still show it,
        // such as a product since removed from the products list. An empty or offered entry needs
        // none, and any extra from an earlier load is dropped.
        view->setExtra(offered || stored.isEmpty() ? QStringList() : QStringList{stored});
        chooseText(box, stored);
    };
    choose(m_product, m_productView, v.product);
    m_quantity->setText(v.quantity);
    choose(m_place, m_placeView, v.place);
    m_copyAmount->setChecked(v.copyAmount);
    m_closeAfterSale->setChecked(v.closeAfterSale);
    m_colourCalls->setChecked(v.colourCalls);
    m_barcode->setChecked(v.barcode);
    m_sendToInternet->setChecked(v.sendToInternet);
    (manual ? m_manualNumber : m_automaticNumber)->setChecked(true);
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        it.value()->setChecked(v.shown.value(it.key(), true));
    m_backupOnExit->setChecked(v.backupOnExit);
    m_backupName->setText(v.backupName);
    m_backupFolder->setText(v.backupFolder);
    m_checkUpdates->setChecked(v.checkUpdates);
    m_fontSize->setText(v.fontSize);
    // The printer list is rebuilt at every load, so a printer installed since the last load
    // appears.
    fillPrinters(printer);
}

GeneralSettings::Values GeneralSettingsPage::collect() const
{
    // The level, numbering and ticket printer are left out: they are stored the moment they
    // change.
    GeneralSettings::Values v;
    v.infoOnCall = m_infoOnCall->isChecked();
    v.otherSeatCards = m_otherSeatCards->isChecked();
    v.microphone = m_microphone->isChecked();
    v.smsPort = m_smsPort->text();
    v.waitTicks = m_waitTicks->text();
    v.noSmsToUnregistered = m_noSmsToUnregistered->isChecked();
    v.smsOnCall = m_smsOnCall->isChecked();
    // currentText gives the entry shown, or what was typed if the box is editable.
    v.product = m_product->currentText();
    v.quantity = m_quantity->text();
    v.place = m_place->currentText();
    v.copyAmount = m_copyAmount->isChecked();
    v.closeAfterSale = m_closeAfterSale->isChecked();
    v.colourCalls = m_colourCalls->isChecked();
    v.barcode = m_barcode->isChecked();
    v.sendToInternet = m_sendToInternet->isChecked();
    v.backupOnExit = m_backupOnExit->isChecked();
    v.checkUpdates = m_checkUpdates->isChecked();
    v.fontSize = m_fontSize->text();
    v.modemPort = m_modemPort->text();
    v.modemOn = m_modemOn->isChecked();
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        v.shown[it.key()] = it.value()->isChecked();
    v.backupName = m_backupName->text();
    v.backupFolder = m_backupFolder->text();
    return v;
}

bool GeneralSettingsPage::accept()
{
    GeneralSettings::Values v = collect();
    std::optional<GeneralSettings::Refusal> refused;
    try {
        // An invalid entry comes back as a refusal naming the field; a database failure throws a
        // DbError.
        refused = m_settings.save(v);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
    if (refused) {
        using Field = GeneralSettings::Refusal::Field;
        Messages::instance().warning(QStringLiteral("Uyarı"), refused->message);
        // Each refused field gets focus with its text selected, so typing replaces it; a refused
        // backup folder opens the folder chooser at once.
        switch (refused->field) {
        case Field::BackupFolder:
            browse();
            break;
        case Field::Quantity:
            m_quantity->setFocus();
            m_quantity->selectAll();
            break;
        case Field::FontSize:
            m_fontSize->setFocus();
            m_fontSize->selectAll();
            break;
        case Field::WaitTicks:
            m_waitTicks->setFocus();
            m_waitTicks->selectAll();
            break;
        }
        return false;
    }
    m_fontSize->setText(v.fontSize);
    m_quantity->setText(v.quantity);
    // The modem port went out with the other values, so closing need not keep it.
    m_modemEdited = false;
    // The subscriber lists, the caller-ID devices and the order texts follow, in that order.
    emit changed(SettingsChange::GridColumns);
    emit changed(SettingsChange::CallerIdDevices);
    emit changed(SettingsChange::OrderFont);
    // True tells the caller the values are stored; a refusal or a DbError returns false with the
    // page left as typed.
    return true;
}

void GeneralSettingsPage::closing()
{
    // A modem port typed and left without "Tamam" is kept, switched off (typing it cleared
    // the box).
    if (m_modemEdited)
        guarded([this] { m_settings.saveModem(m_modemPort->text(), m_modemOn->isChecked()); });
    // Cleared either way, so a later closing does not store the port again.
    m_modemEdited = false;
}

bool GeneralSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *box = qobject_cast<QComboBox *>(watched);
        // Enter while a combo box's list is open is left to the list to pick the entry. Otherwise
        // focus moves on and the key is consumed, so no window button sees it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(box && box->view()->isVisible())) {
            focusNextChild();
            return true;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

void GeneralSettingsPage::showEvent(QShowEvent *event)
{
    SettingsPage::showEvent(event);
    // Checked again at every show, since the service may have started or stopped in the meantime.
    refreshUsbState();
}

void GeneralSettingsPage::fillPrinters(const QString &chosen)
{
    // Quiet while the list is rebuilt, so clearing and refilling fire no index changes.
    const QSignalBlocker quiet(m_printer);
    m_printer->clear();
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    // A printer no longer installed is not offered: the box shows "Yazıcı Seçin".
    m_printer->setCurrentIndex(chosen.isEmpty() ? -1 : m_printer->findText(chosen));
}

void GeneralSettingsPage::refreshUsbState()
{
    // Without a configured USB source the label is hidden.
    const QString source = Settings::Devices::usbSource.value();
    if (source.trimmed().isEmpty()) {
        m_usbState->clear();
        m_usbState->hide();
        return;
    }
    // usbRunning, when set, replaces the check by GeneralSettings::sourceAvailable.
    const bool running = usbRunning ? usbRunning() : GeneralSettings::sourceAvailable(source);
    m_usbState->setText(running ? QStringLiteral("USB Servis Çalışıyor.")
                                : QStringLiteral("USB Servis Çalışmıyor."));
    QPalette p = m_usbState->palette();
    // Red text when the service is not running, black when it is.
    p.setColor(QPalette::WindowText, running ? QColor(Qt::black) : QColor(Qt::red));
    m_usbState->setPalette(p);
    m_usbState->show();
}

void GeneralSettingsPage::setModemCaption()
{
    // load, modemClicked and modemPortEdited each call this after the box may have changed.
    m_modemOn->setText(m_modemOn->isChecked() ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
}

void GeneralSettingsPage::microphoneClicked(bool ticked)
{
    // Unticking asks nothing. Ticking asks, and a "no" unticks the box again; setChecked emits no
    // clicked, so the question does not repeat.
    if (!ticked)
        return;
    const bool sure = Messages::instance().question(
        QStringLiteral("Dikkat"),
        QStringLiteral("Eğer Usb cihaz kullanıyorsanız bu seçeneği işaretlemeyiniz.\n"
                       " Bu seçenek eski tip cihazlar içindir. Emin misiniz ?"));
    if (!sure)
        m_microphone->setChecked(false);
}

void GeneralSettingsPage::levelMoved()
{
    const int level = m_level->value();
    // Stored at once; the signal goes out only when storing succeeded.
    if (guarded([&] { m_settings.setMicrophoneLevel(level); }))
        emit microphoneLevelChanged(level);
}

void GeneralSettingsPage::modemClicked(bool ticked)
{
    // The caption follows the box before the store, even if the store then fails.
    setModemCaption();
    // The state is stored for the port shown, a port typed just before included.
    if (guarded([&] { m_settings.saveModem(m_modemPort->text(), ticked); }))
        m_modemEdited = false;
}

void GeneralSettingsPage::modemPortEdited()
{
    // A new port starts switched off, since the stored state belonged to the old one;
    // m_modemEdited lets closing keep the typed port.
    m_modemOn->setChecked(false);
    setModemCaption();
    m_modemEdited = true;
}

void GeneralSettingsPage::findPorts()
{
    // The wait cursor covers the probing of the ports; portsMessage turns the result into the text
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList ports = GeneralSettings::openablePorts();
    QApplication::restoreOverrideCursor();
    Messages::instance().information(QStringLiteral("Bilgi"), GeneralSettings::portsMessage(ports));
}

void GeneralSettingsPage::browse()
{
    // The chooser starts at the folder typed; a cancel returns an empty text and keeps it. Focus
    // goes to the folder either way, also after a refused save.
    const QString chosen = chooseFolder ? chooseFolder(m_backupFolder->text()) : QString();
    if (!chosen.isEmpty())
        m_backupFolder->setText(chosen);
    m_backupFolder->setFocus();
}

void GeneralSettingsPage::numberingChosen(bool manual)
{
    // Stored at once, not with Tamam; a failure only warns.
    guarded([&] { m_settings.setManualNumbering(manual); });
}

void GeneralSettingsPage::printerChosen(int index)
{
    // -1 means no printer, and nothing is stored for it.
    if (index < 0)
        return;
    guarded([&] { m_settings.setTicketPrinter(m_printer->itemText(index)); });
}

// True when store ran without a DbError. A DbError becomes a warning and false, so callers only
// act on success; other exceptions pass through.
bool GeneralSettingsPage::guarded(const std::function<void()> &store)
{
    try {
        store();
        return true;
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return false;
    }
}

} // namespace zozir
