/*
 * Keeps the staff register. A table model holds the member list read from the database, and a
 * disabled panel of line edits shows the selected member. reload() reads the list again and tries
 * to keep the same member selected. The edit flag decides the state of every control: while it is
 * set, the list is locked, the panel is open, and the edit button works as cancel. save() passes
 * the panel's text to the personnel store with the number being edited (0 for a new member) and
 * reloads on success.
 */
#include "PersonnelWindow.h"

#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"

#include <QAbstractTableModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

// A read-only flat table over a copied member list; the window replaces the whole list at once
// through setMembers().
class StaffListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMembers(const QList<Personnel::Member> &members)
    {
        beginResetModel();
        m_members = members;
        endResetModel();
    }
    const QList<Personnel::Member> &members() const { return m_members; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_members.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // Six columns, matching the six captions and the six cases in data().
        return parent.isValid() ? 0 : 6;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList captions = {
            QStringLiteral("P. No"),   QStringLiteral("Adı Soyadı"), QStringLiteral("Telefon"),
            QStringLiteral("Cep Tel"), QStringLiteral("Maaş"),       QStringLiteral("Sigorta No")};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return captions[section];
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row past the end returns an empty value instead of indexing out of range.
        if (!index.isValid() || index.row() >= m_members.size())
            return {};
        const Personnel::Member &m = m_members[index.row()];
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return m.personelNo;
            case 1:
                return m.adiSoyadi;
            case 2:
                return m.telefon;
            case 3:
                return m.cepTel;
            case 4:
                return m.maas.toDisplay();
            case 5:
                return m.sigortaNo;
            }
        }
        // Right-aligns the number and salary columns.
        if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 4))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

private:
    QList<Personnel::Member> m_members;
};

PersonnelWindow::PersonnelWindow(Database &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("PersonnelWindow"));
    setWindowTitle(QStringLiteral("Personel"));

    m_new = commandButton(QStringLiteral("&Yeni"), "yeni");
    m_save = commandButton(QStringLiteral("&Kaydet"), "kaydet");
    m_editCancel = commandButton(QStringLiteral("&Düzenle"), "duzenle");
    m_delete = commandButton(QStringLiteral("&Sil"), "sil");
    connect(m_new, &QPushButton::clicked, this, &PersonnelWindow::startNew);
    connect(m_save, &QPushButton::clicked, this, &PersonnelWindow::save);
    connect(m_editCancel, &QPushButton::clicked, this,
            [this] { m_editing ? cancel() : startEdit(); });
    connect(m_delete, &QPushButton::clicked, this, &PersonnelWindow::removeCurrent);

    auto field = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        // A length of 0 or less leaves the box without a limit.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        // Every field is filtered, so Enter moves through the form (see eventFilter()).
        e->installEventFilter(this);
        return e;
    };
    m_adiSoyadi = field("adiSoyadi", Personnel::NameWidth);
    m_adres = field("adres", Personnel::AddressWidth);
    m_telefon = field("telefon", Personnel::PhoneWidth);
    m_cepTel = field("cepTel", Personnel::PhoneWidth);
    m_maas = field("maas", 20);
    m_iseBaslama = field("iseBaslama", 10);
    m_sigortaNo = field("sigortaNo", Personnel::InsuranceWidth);
    m_dogumTarihi = field("dogumTarihi", 10);
    for (QLineEdit *d : {m_iseBaslama, m_dogumTarihi})
        d->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("panel"));
    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Adı Soyadı"), m_adiSoyadi);
    left->addRow(QStringLiteral("Adres"), m_adres);
    left->addRow(QStringLiteral("Telefon"), m_telefon);
    left->addRow(QStringLiteral("Cep Tel"), m_cepTel);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Maaş"), m_maas);
    right->addRow(QStringLiteral("İşe Başlama"), m_iseBaslama);
    right->addRow(QStringLiteral("Sigorta No"), m_sigortaNo);
    right->addRow(QStringLiteral("Doğum Tarihi"), m_dogumTarihi);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(left, 3);
    panelLayout->addSpacing(12);
    panelLayout->addLayout(right, 2);

    m_model = new StaffListModel(this);
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    new ColumnFit(m_list);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Row moves are ignored while editing, so the panel text being typed is not
                // overwritten.
                if (!m_editing)
                    showMember(current.row());
            });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_save, m_editCancel, m_delete})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_panel);
    layout->addWidget(m_list, 1);
    resize(820, 460);

    // Loads the list and then sets the starting button states.
    reload();
    setEditing(false);
}

PersonnelWindow::~PersonnelWindow() = default;

const QList<Personnel::Member> &PersonnelWindow::listed() const
{
    return m_model->members();
}

bool PersonnelWindow::selectMember(qint64 personelNo)
{
    const QList<Personnel::Member> &rows = m_model->members();
    // Linear search by number; returns false without changing the selection when the number is not
    // listed.
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].personelNo == personelNo) {
            m_list->selectRow(r);
            showMember(r);
            return true;
        }
    return false;
}

void PersonnelWindow::reload()
{
    // The selected member's number, kept across the reload; 0 stands for no selection.
    const qint64 keep = currentRow() >= 0 ? m_model->members()[currentRow()].personelNo : 0;
    try {
        m_model->setMembers(Personnel(m_dm.db()).list());
    } catch (const DbError &e) {
        // On a read error the list is emptied, so no stale rows stay on screen, and a warning is
        // shown.
        m_model->setMembers({});
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    // Falls back to the first row if the kept member is gone, and to empty fields if the list is
    // empty.
    if (!selectMember(keep)) {
        if (m_model->rowCount() > 0) {
            m_list->selectRow(0);
            showMember(0);
        } else {
            showMember(-1);
        }
    }
    // Re-applies the current state, because the buttons that need a row may now be enabled or
    // disabled.
    setEditing(m_editing);
}

void PersonnelWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing reloads, except during an edit, which would lose the typed text.
    if (!m_editing)
        reload();
}

int PersonnelWindow::currentRow() const
{
    const QModelIndex i = m_list->currentIndex();
    // Treats a stale index past the end of the list as no row.
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

void PersonnelWindow::showMember(int row)
{
    Personnel::Entry e;
    // Any row out of range, such as -1, leaves the default Entry and shows that instead of a
    // member.
    if (row >= 0 && row < m_model->rowCount())
        e = Personnel::entryOf(m_model->members()[row]);
    m_adiSoyadi->setText(e.adiSoyadi);
    m_adres->setText(e.adres);
    m_telefon->setText(e.telefon);
    m_cepTel->setText(e.cepTel);
    m_maas->setText(e.maas);
    m_iseBaslama->setText(e.iseBaslama);
    m_sigortaNo->setText(e.sigortaNo);
    m_dogumTarihi->setText(e.dogumTarihi);
}

void PersonnelWindow::setEditing(bool editing)
{
    m_editing = editing;
    const bool hasRow = currentRow() >= 0;
    m_panel->setEnabled(editing);
    // The panel and the list are never enabled together.
    m_list->setEnabled(!editing);
    m_new->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_editCancel->setText(editing ? QStringLiteral("İ&ptal") : QStringLiteral("&Düzenle"));
    // The object name follows the caption, so the button can be found as "iptal" or "duzenle" by
    // state.
    m_editCancel->setObjectName(editing ? QStringLiteral("iptal") : QStringLiteral("duzenle"));
    // Cancel is always available while editing; editing needs a selected row.
    m_editCancel->setEnabled(editing || hasRow);
    m_delete->setEnabled(!editing && hasRow);
}

Personnel::Entry PersonnelWindow::entry() const
{
    Personnel::Entry e;
    e.adiSoyadi = m_adiSoyadi->text();
    e.adres = m_adres->text();
    e.telefon = m_telefon->text();
    e.cepTel = m_cepTel->text();
    e.maas = m_maas->text();
    e.iseBaslama = m_iseBaslama->text();
    e.sigortaNo = m_sigortaNo->text();
    e.dogumTarihi = m_dogumTarihi->text();
    return e;
}

void PersonnelWindow::startNew()
{
    if (m_editing)
        return;
    // 0 tells the store that this is a new member.
    m_editingNo = 0;
    showMember(-1);
    setEditing(true);
    m_adiSoyadi->setFocus();
}

void PersonnelWindow::startEdit()
{
    if (m_editing || currentRow() < 0)
        return;
    m_editingNo = m_model->members()[currentRow()].personelNo;
    setEditing(true);
    m_adiSoyadi->setFocus();
}

void PersonnelWindow::save()
{
    if (!m_editing)
        return;
    Personnel::SaveResult r;
    try {
        // A database error leaves the panel open with the typed values, so the operator can try
        // again.
        r = Personnel(m_dm.db()).save(m_editingNo, entry());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (!r.saved) {
        Messages::instance().warning(QStringLiteral("Uyarı"), r.message);
        // Moves focus to the field the store rejected, if it named one.
        switch (r.field) {
        case Personnel::Field::Maas:
            m_maas->setFocus();
            break;
        case Personnel::Field::IseBaslama:
            m_iseBaslama->setFocus();
            break;
        case Personnel::Field::DogumTarihi:
            m_dogumTarihi->setFocus();
            break;
        case Personnel::Field::None:
            break;
        }
        return;
    }
    // Cleared before reload(), which ends with setEditing(m_editing) and so unlocks the list and
    // buttons.
    m_editing = false;
    reload();
    // Selects the saved member by the number the store returned, which is how a new member becomes
    // the selection.
    selectMember(r.personelNo);
    setEditing(false);
    Q_EMIT staffChanged();
}

void PersonnelWindow::cancel()
{
    if (!m_editing)
        return;
    m_editing = false;
    // Refills the panel from the selected row, dropping the typed values; after a cancelled new
    // entry this brings back the member who was selected before.
    showMember(currentRow());
    setEditing(false);
}

void PersonnelWindow::removeCurrent()
{
    const int row = currentRow();
    if (m_editing || row < 0)
        return;
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Personele ait tüm bilgiler silinecektir.\nSilmek  istediğinize  emin "
                           "misiniz ?")))
        return;
    try {
        // A failed delete shows a warning, but the list is still reloaded.
        Personnel(m_dm.db()).remove(m_model->members()[row].personelNo);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    reload();
}

bool PersonnelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The last field hands over to "&Kaydet"; the others move on as Tab does.
            if (watched == m_dogumTarihi)
                m_save->setFocus();
            else
                focusNextChild();
            // The Enter key is consumed, so it does not reach the field.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zozir
