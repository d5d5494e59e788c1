/*
 * Builds the subscriber window's two button rows and its context menu from the tables below. Every
 * click becomes one triggered(Command) signal, so the window handles commands in one place.
 * Buttons are kept by object name in m_buttons, and setState, hideDeletedViewButtons and the menu
 * look them up by those names, so each name in a table must match the strings used there. Buttons
 * and menu items that open another window are tagged with its WindowId through Openers::tag.
 */
#include "SubscriberCommands.h"

#include "shell/WindowId.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <optional>
#include <span>
#include <tuple>

namespace zozir {

namespace {

using Command = SubscriberCommands::Command;

// One button: the command it emits, its object name, its caption with "&" before the shortcut
// letter, and the window it opens, if any.
struct Button
{
    Command command;
    const char *name;
    const char *caption;
    std::optional<WindowId> opens; // tagged for the openers
};

// Table order is the on-screen order, left to right.
const Button TopRow[] = {
    {Command::New, "yeni", "&Yeni", {}},
    {Command::Save, "kaydet", "&Kaydet", {}},
    {Command::Edit, "duzenle", "&Düzenle", {}},
    {Command::Cancel, "iptal", "İ&ptal", {}},
    {Command::Delete, "sil", "&Sil", {}},
    {Command::DeleteForGood, "tamamenSil", "Tamamen Sil", {}},
    {Command::ShowDeleted, "silinenler", "Si&linenler", {}},
    {Command::ShowAll, "tumu", "&Tümü", {}},
    {Command::SpecialTerms, "ozellestir", "Özelleştir", WindowId::SpecialTerms},
    {Command::Calls, "aramalar", "Aramalar", WindowId::CallHistory},
    {Command::Reports, "raporlar", "Raporlar", WindowId::SubscriberReport},
    {Command::OtherPhones, "digerTelefonlar", "Diğer Telefonlar", WindowId::CustomerPhones},
    {Command::Photo, "fotograf", "Fotoğraf", WindowId::Photo},
};

// Under the search boxes.
const Button ActionRow[] = {
    {Command::Order, "siparisAl", "S&ipariş Al", WindowId::Order},
    {Command::Deposit, "emanetVer", "&Emanet Ver", WindowId::Deposit},
    {Command::Collection, "tahsilat", "Tahsilat", WindowId::Collection},
    {Command::PrintCard, "yazdir", "Ya&zdır", {}},
    {Command::Invoice, "faturaKes", "Fatura Kes", WindowId::Invoice},
    {Command::Complaints, "sikayetler", "Şikayetler", WindowId::Complaints},
    {Command::ClearFilters, "temizle", "Te&mizle", {}},
    {Command::Sms, "smsGonder", "Sms Gönder", WindowId::Sms},
    {Command::Restore, "geriAl", "&Geri Al", {}},
};

} // namespace

SubscriberCommands::SubscriberCommands(QWidget *window) : QObject(window)
{
    m_top = new QHBoxLayout;
    m_actions = new QHBoxLayout;
    // Each row gets its buttons in table order and then a stretch, so the buttons pack to the
    // left.
    const std::pair<QHBoxLayout *, std::span<const Button>> rows[] = {{m_top, TopRow},
                                                                      {m_actions, ActionRow}};
    for (const auto &[row, buttons] : rows) {
        for (const Button &made : buttons) {
            auto *b = new QPushButton(QString::fromUtf8(made.caption), window);
            b->setObjectName(QString::fromLatin1(made.name));
            if (made.opens)
                Openers::tag(b, *made.opens);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this,
                    [this, c = made.command] { emit triggered(c); });
            m_buttons.insert(b->objectName(), b);
            row->addWidget(b);
            m_last = b;
        }
        row->addStretch();
    }
    buildMenu(window);
}

void SubscriberCommands::buildMenu(QWidget *window)
{
    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("menu"));
    // Each plain item emits triggered with its command, the same signal the buttons use.
    auto item = [this](const QString &caption, Command command) {
        return m_menu->addAction(caption, this, [this, command] { emit triggered(command); });
    };
    // These keep step with their buttons.
    const std::tuple<const char *, const char *, Command> stepping[] = {
        {"Yeni", "yeni", Command::New},
        {"Kaydet", "kaydet", Command::Save},
        {"İptal", "iptal", Command::Cancel},
        {"Düzenle", "duzenle", Command::Edit},
        {"Sil", "sil", Command::Delete}};
    for (const auto &[caption, name, command] : stepping) {
        QPushButton *b = m_buttons.value(QString::fromLatin1(name));
        QAction *a = item(QString::fromUtf8(caption), command);
        // The button's state is copied each time the menu opens, so a hidden Düzenle or İptal
        // button shows as a disabled item.
        connect(m_menu, &QMenu::aboutToShow, a,
                [a, b] { a->setEnabled(b->isEnabled() && b->isVisible()); });
    }
    // "Geri Al" in the menu has no button to follow; setRestoreEnabled alone sets its state, and
    // it starts disabled.
    m_menuRestore = item(QStringLiteral("Geri Al"), Command::Restore);
    m_menuRestore->setEnabled(false);
    m_menu->addSeparator();
    item(QStringLiteral("Zarf Bas"), Command::Envelope);
    item(QStringLiteral("Kargo Etiket"), Command::CargoLabel);
    // This item clicks the Şikayetler button instead of emitting directly, so it takes that
    // button's path, including its opener tag.
    m_menu->addAction(QStringLiteral("Şikayetler"), this,
                      [this] { m_buttons[QStringLiteral("sikayetler")]->click(); });
    Openers::tag(item(QStringLiteral("Faturalar"), Command::Invoices), WindowId::InvoiceSearch);
    // The debt reminder for the subscriber of this window (the desk has its own command).
    Openers::tag(item(QStringLiteral("Borç Hatırlat"), Command::DebtReminder),
                 WindowId::DebtReminder);
    Openers::tag(item(QStringLiteral("Haritayı Göster"), Command::Map), WindowId::Map);
    m_menu->addSeparator();
    Openers::tag(item(QStringLiteral("Abone Aktar..."), Command::Import),
                 WindowId::SubscriberImport);
}

// In browsing mode Yeni, Sil, Aramalar and Özelleştir are enabled and Düzenle is shown. Any other
// mode enables only Kaydet and shows İptal in place of Düzenle. deletedView swaps Sil and
// Silinenler for Tamamen Sil, Tümü and Geri Al.
void SubscriberCommands::setState(RecordMode mode, bool deletedView)
{
    const bool browsing = mode == RecordMode::Browsing;
    const auto b = [this](const char *name) { return m_buttons[QString::fromLatin1(name)]; };
    b("yeni")->setEnabled(browsing);
    b("kaydet")->setEnabled(!browsing);
    b("duzenle")->setVisible(browsing);
    b("iptal")->setVisible(!browsing);
    b("sil")->setEnabled(browsing);
    b("sil")->setVisible(!deletedView);
    b("tamamenSil")->setVisible(deletedView);
    b("silinenler")->setVisible(!deletedView);
    b("tumu")->setVisible(deletedView);
    b("geriAl")->setVisible(deletedView);
    b("aramalar")->setEnabled(browsing);
    b("ozellestir")->setEnabled(browsing);
}

void SubscriberCommands::setRestoreEnabled(bool enabled)
{
    m_menuRestore->setEnabled(enabled);
}

// Changes only visibility: the three deleted-view buttons are hidden and Silinenler is shown
// again. Enabled states are left as they are.
void SubscriberCommands::hideDeletedViewButtons()
{
    for (const char *name : {"tumu", "geriAl", "tamamenSil"})
        m_buttons[QString::fromLatin1(name)]->hide();
    m_buttons[QStringLiteral("silinenler")]->show();
}

} // namespace zozir
