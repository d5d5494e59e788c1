#include "AboutDialog.h"

#include "DisplayText.h"
#include "MainWindow.h"
#include "data/AppPaths.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "shell/AppSettings.h"
#include "shell/RtfText.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zozir {

AboutDialog::AboutDialog(Database &dm, MainWindow &main, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AboutDialog"));
    const QString program = programTitle(m_dm.setting(QStringLiteral("prg_adi")).toString());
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
    const std::pair<const char *, const SettingValue<QString> &> rows[] = {
        {"Telefon :", Settings::Contact::phone},
        {"E-posta :", Settings::Contact::email},
        {"Web :", Settings::Contact::webSite}};
    // A value not configured at all shows as "-".
    for (const auto &[caption, setting] : rows)
        contact->addRow(QString::fromUtf8(caption),
                        new QLabel(setting.isSet() ? setting.value() : QStringLiteral("-"), about));
    aboutLayout->addLayout(contact);
    aboutLayout->addStretch();
    aboutLayout->addWidget(new QLabel(QStringLiteral("Lisans: GPL-3.0 veya sonrası"), about));
    m_pages->addTab(about, QStringLiteral("Hakkında"));

    m_notes = new QTextEdit(m_pages);
    m_notes->setReadOnly(true);
    m_notes->setTextInteractionFlags(Qt::NoTextInteraction); // the notes are read, not copied
    QFile rtf(AppPaths::file(QStringLiteral("versiyon.rtf")));
    if (rtf.open(QIODevice::ReadOnly))
        m_notes->setPlainText(RtfText::toPlainText(rtf.readAll()));
    m_pages->addTab(m_notes, QStringLiteral("Versiyon Bilgisi"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    main.statusPanel(1)->setText(QStringLiteral("Versiyon : ") + version);
}

QString AboutDialog::releaseNotes() const
{
    return m_notes->toPlainText();
}

void AboutDialog::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    exec();
}

} // namespace zozir
