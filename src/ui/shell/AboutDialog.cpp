/*
 * Builds a two-tab about box. The first tab holds the program name, its version, a description,
 * contact rows taken from the contact settings, and the license. The second tab holds the built
 * and the installed versions, followed by the release notes. Constructing the dialog also writes
 * the version into the main window's status panel 1. showPage picks a tab and runs the dialog
 * modally.
 */
#include "AboutDialog.h"

#include "DisplayText.h"
#include "MainWindow.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "shell/AppSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <tuple>

namespace zozir {

AboutDialog::AboutDialog(Database &dm, MainWindow &main, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AboutDialog"));
    // The title is programTitle applied to the "prg_adi" setting.
    const QString program = programTitle(m_dm.setting(QStringLiteral("prg_adi")).toString());
    // The installed version is preferred; when none is recorded, the built version is shown
    // instead.
    const QString version = AppSettings::installedVersion().isEmpty()
                                ? AppSettings::builtVersion()
                                : AppSettings::installedVersion();
    setWindowTitle(program + QStringLiteral(" Hakkında"));
    resize(560, 400);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    auto *about = new QWidget(m_pages);
    auto *aboutLayout = new QVBoxLayout(about);
    auto *name = new QLabel(program, about);
    QFont big = name->font();
    // The program name is drawn five points larger than the label font, and bold.
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    name->setFont(big);
    name->setWordWrap(true);
    aboutLayout->addWidget(name);
    aboutLayout->addWidget(new QLabel(QStringLiteral("v ") + version, about));
    aboutLayout->addSpacing(12);
    aboutLayout->addWidget(
        new QLabel(QStringLiteral("Tüp ve damacana su bayileri için abone, sipariş, "
                                  "stok ve kasa takibi."),
                   about));
    auto *contact = new QFormLayout;
    // Each row holds a caption, the value label's object name and a reference to its setting;
    // inside the loop `name` is that object name, not the program label above.
    const std::tuple<const char *, const char *, const SettingValue<QString> &> rows[] = {
        {"Telefon :", "telefon", Settings::Contact::phone},
        {"E-posta :", "eposta", Settings::Contact::email},
        {"Web :", "web", Settings::Contact::webSite}};
    // Only what the maker's contact settings say: a value not configured is left out.
    for (const auto &[caption, name, setting] : rows) {
        // The value is trimmed, so a setting holding only spaces is left out as well.
        const QString value = setting.value().trimmed();
        if (value.isEmpty())
            continue;
        auto *label = new QLabel(value, about);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contact->addRow(QString::fromUtf8(caption), label);
    }
    aboutLayout->addLayout(contact);
    aboutLayout->addStretch();
    aboutLayout->addWidget(new QLabel(QStringLiteral("Lisans: GPL-3.0 veya sonrası"), about));
    m_pages->addTab(about, QStringLiteral("Hakkında"));

    // The version this program is and the one the machine last recorded, then the notes.
    m_releaseNotes = AppSettings::releaseNotes();
    QString info = QStringLiteral("Program sürümü : ") + AppSettings::builtVersion() +
                   QLatin1Char('\n');
    const QString installed = AppSettings::installedVersion();
    // A second line for the installed version appears only when one is recorded and it differs
    // from the built version.
    if (!installed.isEmpty() && installed != AppSettings::builtVersion())
        info += QStringLiteral("Kurulu sürüm : ") + installed + QLatin1Char('\n');
    m_notes = new QTextEdit(m_pages);
    m_notes->setObjectName(QStringLiteral("versiyonBilgisi"));
    m_notes->setReadOnly(true);
    m_notes->setTextInteractionFlags(Qt::NoTextInteraction); // the notes are read, not copied
    // The version lines, a blank line, then the notes.
    m_notes->setPlainText(info + QLatin1Char('\n') + m_releaseNotes);
    m_pages->addTab(m_notes, QStringLiteral("Versiyon Bilgisi"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok); // "Tamam"
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // This runs on every construction, even when the dialog is never shown, and it shows the
    // installed version when one is recorded.
    main.statusPanel(1)->setText(QStringLiteral("Versiyon : ") + version);
}

QString AboutDialog::releaseNotes() const
{
    // The notes read at construction; they are not read again.
    return m_releaseNotes;
}

void AboutDialog::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    // Blocks until the dialog closes.
    exec();
}

} // namespace zozir
