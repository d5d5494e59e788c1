/*
 * Shows a modal form of five line edits, filled from DealerDetails::load each time the dialog is
 * shown and written back through DealerDetails::save on "&Kaydet". A press on the small empty
 * corner label, caught in eventFilter, reveals the list of program titles. save passes a title
 * only when a row of that list is visible, current and selected; otherwise it passes none. Enter
 * in any box moves focus onward instead of pressing a button. Database errors appear as warnings,
 * and a failed save leaves the dialog open.
 */
#include "DealerDetailsDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "invoices/DealerDetails.h"
#include "shell/DisplayText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zozir {

namespace {
// The program titles the hidden list offers, in their stored form. The program's own title is
// stored as an empty text, which every reader shows as that title (programTitle()); its full
// text is longer than the column `prg_adi` holds.
struct Title
{
    // `shown` is the list's text and `stored` is what save hands on; the order of titles() matches
    // the list rows, so a row index picks its Title.
    QString shown, stored;
};
QList<Title> titles()
{
    return {{programTitle(QString()), QString()},
            {QStringLiteral("Vuvizuv Izazo"), QStringLiteral("Vuvizuv Izazo")}};
}
} // namespace

DealerDetailsDialog::DealerDetailsDialog(Database &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DealerDetailsDialog"));
    setWindowTitle(QStringLiteral("Firma Bilgileri"));
    setModal(true);

    // Every box gets the dialog as its event filter, so the Enter handling in eventFilter covers
    // all five.
    auto box = [this](const char *name, int length) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(length); // the widths of the `admin` columns
        b->installEventFilter(this);
        return b;
    };
    m_firma = box("firma", 40);
    m_yetkili = box("yetkili", 40);
    m_telefon = box("telefon", 15);
    m_il = box("il", 40);
    m_ilce = box("ilce", 40);

    auto *heading = new QLabel(QStringLiteral("Firma Bilgileri Kayıt"), this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Firma Adı"), m_firma);
    form->addRow(QStringLiteral("Yetkili Adı"), m_yetkili);
    form->addRow(QStringLiteral("Telefon"), m_telefon);
    form->addRow(QStringLiteral("İl"), m_il);
    form->addRow(QStringLiteral("İlçe"), m_ilce);

    m_titles = new QListWidget(this);
    m_titles->setObjectName(QStringLiteral("programTitles"));
    for (const Title &t : titles())
        m_titles->addItem(t.shown);
    // The list is kept short under the form.
    m_titles->setMaximumHeight(48);
    // It stays hidden until the corner label is pressed; showEvent hides it again on every
    // showing.
    m_titles->hide();

    // An empty caption: nothing shows where the dealer does not look for it.
    m_corner = new QLabel(this);
    m_corner->setObjectName(QStringLiteral("titleCorner"));
    // The fixed 16 by 16 size gives the empty label an area to click at the end of the button row.
    m_corner->setFixedSize(16, 16);
    m_corner->installEventFilter(this);

    auto *save = new QPushButton(QStringLiteral("&Kaydet"), this);
    save->setObjectName(QStringLiteral("save"));
    // With auto-default off on both buttons, Enter cannot press either one; together with
    // eventFilter, only a click or the mnemonic saves.
    save->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &DealerDetailsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(m_corner, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_titles);
    layout->addLayout(buttons);
    resize(420, 260);
}

void DealerDetailsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Hiding the list and clearing its selection and current row on every showing keeps a title
    // chosen in an earlier opening from being saved again.
    m_titles->hide();
    m_titles->clearSelection();
    m_titles->setCurrentRow(-1);
    // A default DealerDetails stays in `d` when load throws, so the boxes are filled from those
    // defaults after the warning.
    DealerDetails d;
    try {
        d = DealerDetails::load(m_dm.db());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    m_firma->setText(d.firma);
    m_yetkili->setText(d.yetkili);
    m_telefon->setText(d.telefon);
    m_il->setText(d.il);
    m_ilce->setText(d.ilce);
    m_firma->setFocus();
}

bool DealerDetailsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so it does nothing beyond revealing the list.
    if (watched == m_corner && event->type() == QEvent::MouseButtonPress) {
        m_titles->show();
        return true;
    }
    // qobject_cast limits this to the line edits, whose filters were installed in the constructor.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on as Tab does; "&Kaydet" is pressed on purpose.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DealerDetailsDialog::save()
{
    DealerDetails d;
    d.firma = m_firma->text();
    d.yetkili = m_yetkili->text();
    d.telefon = m_telefon->text();
    d.il = m_il->text();
    d.ilce = m_ilce->text();
    std::optional<QString> title;
    // Example: the list is shown and row 1 is selected, so `title` becomes titles()[1].stored. If
    // the list is hidden, `title` stays empty and save receives no title. value() gives an empty
    // Title for a row out of range.
    const int row = m_titles->currentRow();
    if (m_titles->isVisible() && row >= 0 && m_titles->item(row)->isSelected())
        title = titles().value(row).stored;
    try {
        d.save(m_dm.db(), title);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // saved() is emitted before accept(), so listeners react while the dialog still exists.
    emit saved();
    accept();
}

} // namespace zozir
