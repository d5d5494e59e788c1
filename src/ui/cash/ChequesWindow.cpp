/*
 * A modal register of cheques and bonds that lists, filters, sorts, edits and prints the stored
 * rows. "Ara" copies the filter bar into m_applied and clears m_sort, and reload() then queries
 * Cheques with those two. The query result goes into the in-memory ChequeListModel, with a chosen
 * row kept current where possible. The current row's note sits in an editable field and is written
 * back by storeNote(), which runs before any reload, command, row change or hide so that no edit
 * is lost. New and edit open ChequeEntryDialog; after a save the filters are cleared and the saved
 * row is selected. chequesChanged is emitted whenever an entry is saved or deleted. A "..." panel
 * builds a list of statuses that the "Özel Seçim" text stands for.
 */
#include "ChequesWindow.h"

#include "ChequeEntryDialog.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/SortToggle.h"
#include "reports/ReportHandover.h"
#include "shell/ColumnFit.h"
#include "shell/FormHelpers.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zozir {

// The listed rows, held in memory: a register is a few hundred rows.
class ChequeListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<Cheques::Row> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    const QList<Cheques::Row> &rows() const { return m_rows; }
    // Patches the cached row, so a stored note appears without a new query.
    void setNote(int row, const QString &note) { m_rows[row].aciklama = note; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: only the invalid root has rows.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : Cheques::ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList captions = {
            QStringLiteral("İşlem Tar."), QStringLiteral("Cinsi"),
            QStringLiteral("Türü"),       QStringLiteral("Evrak No"),
            QStringLiteral("Keşideci"),   QStringLiteral("Vade Tar."),
            QStringLiteral("Tutar"),      QStringLiteral("Banka"),
            QStringLiteral("Şube"),       QStringLiteral("Hesap No"),
            QStringLiteral("Ciro Eden"),  QStringLiteral("Ciro Edilen"),
            QStringLiteral("Durum")};
        // Only horizontal display captions come from this list; any other request falls back to
        // the base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < captions.size())
            return captions[section];
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Guards against rows that are gone since the last reset.
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Cheques::Row &r = m_rows[index.row()];
        const auto column = Cheques::Column(index.column());
        if (role == Qt::TextAlignmentRole && column == Cheques::Column::Tutar)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (column) {
        case Cheques::Column::IslemTarihi:
            return r.islemTarihi;
        case Cheques::Column::Cinsi:
            return r.cinsi;
        case Cheques::Column::Turu:
            return r.turu;
        case Cheques::Column::EvrakNo:
            return r.evrakNo;
        case Cheques::Column::Kesideci:
            return r.kesideci;
        case Cheques::Column::VadeTarihi:
            return r.vadeTarihi;
        case Cheques::Column::Tutar:
            // The amount is formatted for display and right-aligned through the alignment role
            // above.
            return Money::displayOf(r.tutar);
        case Cheques::Column::Banka:
            return r.bankaAdi;
        case Cheques::Column::Sube:
            return r.bankaSube;
        case Cheques::Column::HesapNo:
            return r.hesapNo;
        case Cheques::Column::CiroEden:
            return r.ciroEden;
        case Cheques::Column::CiroEdilen:
            return r.ciroEdilen;
        case Cheques::Column::Durum:
            return r.durum;
        }
        return {};
    }

private:
    QList<Cheques::Row> m_rows;
};

namespace {

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without autoDefault, a focused button does not become the dialog's default, so Enter does
    // not press it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ChequesWindow::ChequesWindow(Database &dm, Session &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_cheques(dm.db())
{
    Q_UNUSED(session); // the register asks for no right of its own
    setObjectName(QStringLiteral("ChequesWindow"));
    setWindowTitle(QStringLiteral("Çek - Senet"));
    setModal(true);
    // A single status model is shared by the filter combo and the panel combo, so fillStatuses()
    // refreshes both at once.
    m_statuses = new QStringListModel(this);

    // Commands.
    m_new = button(QStringLiteral("&Yeni"), QStringLiteral("yeni"), this);
    m_edit = button(QStringLiteral("&Düzenle"), QStringLiteral("duzenle"), this);
    m_delete = button(QStringLiteral("&Sil"), QStringLiteral("sil"), this);
    m_close = button(QStringLiteral("&Kapat"), QStringLiteral("kapat"), this);
    connect(m_new, &QPushButton::clicked, this, &ChequesWindow::newCheque);
    connect(m_edit, &QPushButton::clicked, this, &ChequesWindow::editCheque);
    connect(m_delete, &QPushButton::clicked, this, &ChequesWindow::deleteCheque);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {m_new, m_edit, m_delete})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(m_close);

    // Filter bar.
    auto *bar = new QFrame(this);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(bar);
    m_byIslem = new QCheckBox(QStringLiteral("İşlem Tarihi"), bar);
    m_byIslem->setObjectName(QStringLiteral("islemTarihineGore"));
    m_islemFrom = dayPicker(bar, QStringLiteral("islemBasla"));
    m_islemTo = dayPicker(bar, QStringLiteral("islemBitis"));
    m_byVade = new QCheckBox(QStringLiteral("Vade Tarihi"), bar);
    m_byVade->setObjectName(QStringLiteral("vadeTarihineGore"));
    m_vadeFrom = dayPicker(bar, QStringLiteral("vadeBasla"));
    m_vadeTo = dayPicker(bar, QStringLiteral("vadeBitis"));
    // The date pickers stay disabled until their checkbox is ticked.
    for (QDateEdit *d : {m_islemFrom, m_islemTo, m_vadeFrom, m_vadeTo})
        d->setEnabled(false);
    connect(m_byIslem, &QCheckBox::toggled, this, [this](bool on) {
        m_islemFrom->setEnabled(on);
        m_islemTo->setEnabled(on);
    });
    connect(m_byVade, &QCheckBox::toggled, this, [this](bool on) {
        m_vadeFrom->setEnabled(on);
        m_vadeTo->setEnabled(on);
    });
    m_direction = new QComboBox(bar);
    m_direction->setObjectName(QStringLiteral("turuSuz"));
    m_direction->addItems({QStringLiteral("Tümü"), Cheques::Verilen, Cheques::Alinan});
    m_kind = new QComboBox(bar);
    m_kind->setObjectName(QStringLiteral("cinsiSuz"));
    m_kind->addItems({QStringLiteral("Tümü"), Cheques::Cek, Cheques::Senet});
    // "Durumu": the beginning of a state, typed or chosen from the list, or "Özel Seçim".
    m_status = new QComboBox(bar);
    m_status->setObjectName(QStringLiteral("durumuSuz"));
    // Editable with NoInsert, so a typed prefix is searched for but never added to the list.
    m_status->setEditable(true);
    m_status->setInsertPolicy(QComboBox::NoInsert);
    m_status->setModel(m_statuses);
    m_status->setMinimumContentsLength(14);
    // Starts with no item chosen, which means no status filter.
    m_status->setCurrentIndex(-1);
    m_statusChoice = button(QStringLiteral("..."), QStringLiteral("durumSec"), bar);
    m_statusChoice->setMaximumWidth(32);
    m_statusChoice->setToolTip(QStringLiteral("Birden fazla durum seç"));
    connect(m_statusChoice, &QPushButton::clicked, this, &ChequesWindow::openStatusPanel);
    m_search = button(QStringLiteral("Ara"), QStringLiteral("ara"), bar);
    m_clear = button(QStringLiteral("&Temizle"), QStringLiteral("temizle"), bar);
    m_print = button(QStringLiteral("Rapor Yazdır"), QStringLiteral("raporYazdir"), bar);
    connect(m_search, &QPushButton::clicked, this, &ChequesWindow::search);
    connect(m_clear, &QPushButton::clicked, this, &ChequesWindow::clearFilters);
    connect(m_print, &QPushButton::clicked, this, &ChequesWindow::printList);

    g->addWidget(m_byIslem, 0, 0);
    g->addWidget(m_islemFrom, 0, 1);
    g->addWidget(m_islemTo, 0, 2);
    g->addWidget(m_byVade, 1, 0);
    g->addWidget(m_vadeFrom, 1, 1);
    g->addWidget(m_vadeTo, 1, 2);
    g->addWidget(fieldCaption(QStringLiteral("Türü"), bar), 0, 3);
    g->addWidget(m_direction, 0, 4);
    g->addWidget(fieldCaption(QStringLiteral("Cinsi"), bar), 1, 3);
    g->addWidget(m_kind, 1, 4);
    g->addWidget(fieldCaption(QStringLiteral("Durumu"), bar), 0, 5);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(2);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_statusChoice);
    g->addLayout(statusRow, 0, 6);
    auto *barButtons = new QHBoxLayout;
    barButtons->addWidget(m_search);
    barButtons->addWidget(m_clear);
    barButtons->addWidget(m_print);
    g->addLayout(barButtons, 1, 5, 1, 2);
    g->setColumnStretch(7, 1);

    // Status choice panel, shown by "...".
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("durumPaneli"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panelStatus = new QComboBox(m_panel);
    m_panelStatus->setObjectName(QStringLiteral("durumListesi"));
    m_panelStatus->setModel(m_statuses);
    m_chosen = new QListWidget(m_panel);
    m_chosen->setObjectName(QStringLiteral("secilenDurumlar"));
    m_chosen->setMaximumHeight(110);
    auto *add = button(QStringLiteral("Ekle"), QStringLiteral("durumEkle"), m_panel);
    auto *addAll = button(QStringLiteral("Tümünü Ekle"), QStringLiteral("tumunuEkle"), m_panel);
    auto *remove = button(QStringLiteral("Sil"), QStringLiteral("durumSil"), m_panel);
    auto *empty = button(QStringLiteral("Temizle"), QStringLiteral("durumTemizle"), m_panel);
    auto *hide = button(QStringLiteral("Kapat"), QStringLiteral("durumKapat"), m_panel);
    connect(add, &QPushButton::clicked, this, [this] {
        const QString s = m_panelStatus->currentText();
        // Empty names and duplicates are not added.
        if (!s.isEmpty() && m_chosen->findItems(s, Qt::MatchExactly).isEmpty())
            m_chosen->addItem(s);
    });
    connect(addAll, &QPushButton::clicked, this, [this] {
        m_chosen->clear();
        // Replaces the chosen list with every known status.
        m_chosen->addItems(m_statuses->stringList());
    });
    // Deleting the current item removes it from the list; with no current item this deletes
    // nullptr, which does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete m_chosen->currentItem(); });
    connect(empty, &QPushButton::clicked, m_chosen, &QListWidget::clear);
    connect(hide, &QPushButton::clicked, this, &ChequesWindow::closeStatusPanel);
    auto *p = new QGridLayout(m_panel);
    p->addWidget(m_panelStatus, 0, 0);
    p->addWidget(add, 0, 1);
    p->addWidget(m_chosen, 1, 0, 4, 1);
    p->addWidget(addAll, 1, 1);
    p->addWidget(remove, 2, 1);
    p->addWidget(empty, 3, 1);
    p->addWidget(hide, 4, 1);
    m_panel->hide();

    // The list, the note of its current row, the count.
    m_model = new ChequeListModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("liste"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // Row height is the font height plus eight pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setStretchLastSection(true);
    new ColumnFit(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &ChequesWindow::sortBy);
    // Each change of the current row saves the previous row's note and loads the new one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChequesWindow::currentChanged);

    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("aciklama"));
    m_note->setMaxLength(255);
    // A note is stored when its edit finishes, not on each keystroke.
    connect(m_note, &QLineEdit::editingFinished, this, &ChequesWindow::storeNote);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("Açıklama"), this));
    noteRow->addWidget(m_note, 1);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("kayitSayisi"));
    m_count->setFrameShape(QFrame::StyledPanel);

    auto *main = new QVBoxLayout(this);
    main->addLayout(commands);
    main->addWidget(bar);
    main->addWidget(m_panel);
    main->addWidget(m_view, 1);
    main->addLayout(noteRow);
    main->addWidget(m_count);
    resize(1100, 600);

    m_status->installEventFilter(this);
    // The combo is editable, so key presses reach its line edit; the filter is installed on both
    // to catch Enter.
    m_status->lineEdit()->installEventFilter(this);
    updateButtons();
}

ChequesWindow::~ChequesWindow() = default;

const QList<Cheques::Row> &ChequesWindow::rows() const
{
    return m_model->rows();
}

void ChequesWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The range pickers are reset to today on every show.
    for (QDateEdit *d : {m_islemFrom, m_islemTo, m_vadeFrom, m_vadeTo})
        d->setDate(Clock::today());
    fillStatuses();
    // The list as last asked for, read again: rows may have changed since.
    reload(currentNo());
}

void ChequesWindow::hideEvent(QHideEvent *event)
{
    // An edited note not yet stored is saved when the window hides.
    storeNote();
    QDialog::hideEvent(event);
}

void ChequesWindow::fillStatuses()
{
    // setStringList resets both combos, so the typed text and the panel's choice are saved here
    // and restored below. On a DbError the old list stays.
    const QString typed = m_status->currentText();
    const QString picked = m_panelStatus->currentText();
    try {
        m_statuses->setStringList(m_cheques.statuses());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    m_status->setCurrentIndex(-1);
    m_status->setEditText(typed);
    m_panelStatus->setCurrentIndex(qMax(0, m_panelStatus->findText(picked)));
}

Cheques::Criteria ChequesWindow::criteriaFromBar() const
{
    Cheques::Criteria c;
    // The "Özel Seçim" text selects the panel's chosen list; any other text, even empty, becomes
    // the status filter on its own.
    const QString status = m_status->currentText().trimmed();
    if (status == Cheques::SpecialChoice) {
        c.specialChoice = true;
        for (int i = 0; i < m_chosen->count(); ++i)
            c.statuses << m_chosen->item(i)->text();
    } else {
        c.durum = status;
    }
    c.byIslemTarihi = m_byIslem->isChecked();
    // The dates are copied whether or not their box is ticked; the by-date flags travel beside
    // them.
    c.islemFrom = m_islemFrom->date();
    c.islemTo = m_islemTo->date();
    c.byVadeTarihi = m_byVade->isChecked();
    c.vadeFrom = m_vadeFrom->date();
    c.vadeTo = m_vadeTo->date();
    // Index 0 is "Tümü" in both combos and maps to value 0; a missing index also falls back to 0.
    c.kind = Cheques::Kind(m_kind->currentIndex() < 0 ? 0 : m_kind->currentIndex());
    c.direction =
        Cheques::Direction(m_direction->currentIndex() < 0 ? 0 : m_direction->currentIndex());
    return c;
}

void ChequesWindow::search()
{
    // The list only follows the bar on "Ara"; other reloads reuse m_applied, so unapplied bar
    // edits do not affect them. A new search starts unsorted.
    m_applied = criteriaFromBar();
    m_sort = {};
    reload();
}

void ChequesWindow::clearFilters()
{
    m_direction->setCurrentIndex(0);
    m_kind->setCurrentIndex(0);
    m_byIslem->setChecked(false);
    m_byVade->setChecked(false);
    // The dates and the panel's chosen statuses are left as they are; with the text cleared, the
    // panel list no longer applies.
    m_status->setCurrentIndex(-1);
    m_status->setEditText(QString());
    m_applied = {};
    m_sort = {};
    reload();
}

void ChequesWindow::reload(qint64 keep)
{
    // The note is saved before the rows are replaced, while m_noteRow still points to its row.
    storeNote();
    QList<Cheques::Row> rows;
    try {
        rows = m_cheques.search(m_applied, m_sort);
    } catch (const DbError &e) {
        // On failure, rows stays empty and the list shows no rows and a count of 0.
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
    }
    showRows(rows, keep);
}

void ChequesWindow::showRows(const QList<Cheques::Row> &rows, qint64 keep)
{
    // Zeroed before the reset, so the storeNote calls triggered by the change of current row do
    // not write the field's old text onto a row.
    m_noteRow = 0;
    m_model->setRows(rows);
    // Example: with keep 42 on row 3, row 3 becomes current; with keep 0 the loop is skipped and
    // row 0 becomes current. An empty list gets no current row.
    int at = rows.isEmpty() ? -1 : 0;
    for (int i = 0; keep && i < rows.size(); ++i)
        if (rows[i].siraNo == keep)
            at = i;
    if (at >= 0)
        m_view->setCurrentIndex(m_model->index(at, 0));
    // Called directly, because setCurrentIndex on an unchanged row may emit no signal.
    currentChanged();
    m_count->setText(QStringLiteral(" Kayıt Sayısı: %1").arg(rows.size()));
}

// Returns false when the row is not in the current listing, for instance when the filter excludes
// it.
bool ChequesWindow::selectRow(qint64 siraNo)
{
    const QList<Cheques::Row> &listed = m_model->rows();
    for (int i = 0; i < listed.size(); ++i)
        if (listed[i].siraNo == siraNo) {
            m_view->setCurrentIndex(m_model->index(i, 0));
            m_view->scrollTo(m_model->index(i, 0));
            return true;
        }
    return false;
}

// A row number of 0 means no current row everywhere in this class.
qint64 ChequesWindow::currentNo() const
{
    const int r = m_view->currentIndex().row();
    return r >= 0 && r < m_model->rows().size() ? m_model->rows()[r].siraNo : 0;
}

void ChequesWindow::sortBy(int column)
{
    if (column < 0 || column >= Cheques::ColumnCount)
        return;
    // The sort direction comes from SortToggle::next(); a new search or a clear resets it.
    m_sort = {Cheques::Column(column), SortToggle::next()};
    reload(currentNo());
}

void ChequesWindow::currentChanged()
{
    // This runs before m_noteRow moves on, so the pending note goes to the row it was typed for.
    storeNote();
    const int r = m_view->currentIndex().row();
    const bool has = r >= 0 && r < m_model->rows().size();
    m_noteRow = has ? m_model->rows()[r].siraNo : 0;
    m_note->setText(has ? m_model->rows()[r].aciklama : QString());
    // Loading the text is not an edit; only what the user types afterwards marks the field as
    // modified.
    m_note->setModified(false);
    updateButtons();
}

void ChequesWindow::storeNote()
{
    if (!m_noteRow || !m_note->isModified())
        return;
    // Cleared before the write, so after a failure the same text is not written again on the next
    // call.
    m_note->setModified(false);
    try {
        m_cheques.setNote(m_noteRow, m_note->text());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    const QList<Cheques::Row> &listed = m_model->rows();
    // The cache is updated only after the database accepted the note.
    for (int i = 0; i < listed.size(); ++i)
        if (listed[i].siraNo == m_noteRow)
            m_model->setNote(i, m_note->text());
}

void ChequesWindow::updateButtons()
{
    const bool has = currentNo() != 0;
    m_edit->setEnabled(has);
    m_delete->setEnabled(has);
    m_note->setEnabled(has);
}

qint64 ChequesWindow::runEntry(const std::optional<Cheques::Row> &row)
{
    // Reads the status list from the shared model instead of the database.
    ChequeEntryDialog dialog(m_cheques, m_statuses->stringList(), row, this);
    // A cancelled dialog gives 0 and emits nothing.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    emit chequesChanged();
    return dialog.savedNo();
}

void ChequesWindow::newCheque()
{
    storeNote();
    if (const qint64 no = runEntry(std::nullopt)) {
        // Clears the filters, so the new row is looked up in the unfiltered list before it is
        // selected.
        clearFilters();
        selectRow(no);
    }
}

void ChequesWindow::editCheque()
{
    storeNote();
    const qint64 no = currentNo();
    if (!no)
        return;
    std::optional<Cheques::Row> row;
    try {
        // The row is read again from the database, so the dialog shows the stored values rather
        // than the list's copy.
        row = m_cheques.row(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    if (!row) {
        Messages::instance().warning(QStringLiteral("Uyarı"),
                                     QStringLiteral("Kayıt bulunamadı; başka bir yerden "
                                                    "silinmiş olabilir."));
        // The row no longer exists, so the list is refreshed to drop it.
        reload();
        return;
    }
    if (runEntry(row)) {
        clearFilters();
        selectRow(no);
    }
}

void ChequesWindow::deleteCheque()
{
    storeNote();
    const qint64 no = currentNo();
    if (!no)
        return;
    if (!Messages::instance().question(QStringLiteral("Dikkat"),
                                       QStringLiteral("Kaydı silmek istediğinize emin misiniz")))
        return;
    // The row after it becomes current, or the one before at the end of the list.
    const int at = m_view->currentIndex().row();
    const QList<Cheques::Row> &listed = m_model->rows();
    // Computed before the removal, while the listing still holds the neighbours. Example: in five
    // rows, deleting row 4 makes row 3 current; deleting the only row gives 0, so reload selects
    // the first row if there is one.
    const qint64 next = at + 1 < listed.size() ? listed[at + 1].siraNo
                        : at > 0               ? listed[at - 1].siraNo
                                               : 0;
    try {
        m_cheques.remove(no);
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Zeroed so the deleted row's note is never written.
    m_noteRow = 0;
    emit chequesChanged();
    reload(next);
}

void ChequesWindow::printList()
{
    storeNote();
    QString report;
    try {
        // The report covers exactly the rows listed, in the order shown.
        report = m_cheques.reportSelection(m_model->rows());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    ReportHandover::start(report); // a launch that fails is told by the hand-over
}

void ChequesWindow::openStatusPanel()
{
    // The status list is refreshed before the panel opens.
    fillStatuses();
    m_panel->show();
    m_panelStatus->setFocus();
}

void ChequesWindow::closeStatusPanel()
{
    m_panel->hide();
    m_status->setCurrentIndex(-1);
    // "Özel Seçim" is set only when the panel list has entries, so the next "Ara" uses those
    // entries.
    m_status->setEditText(m_chosen->count() > 0 ? Cheques::SpecialChoice : QString());
}

bool ChequesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in "Durumu" searches, as "Ara" does.
    if ((watched == m_status || watched == m_status->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter applies the bar exactly as the "Ara" button does, and is then consumed.
            search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zozir
