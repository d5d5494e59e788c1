/*
 * A dialog that reads a CSV file through SubscriberImport, shows its first rows with a combo above
 * each column to pick the target field, and runs the import. loadFile fills m_table, and
 * showPreview rebuilds the table and combos from it using the remembered mapping. startImport
 * saves the options, plans the import, asks about new neighbourhoods and groups, and creates a
 * SubscriberImportRun. m_poll then calls follow every 50 ms to move the progress bar until the run
 * ends, and finish reports the result. While m_run exists, setRunning leaves only the cancel
 * button usable and reject refuses to close.
 */
#include "SubscriberImportWindow.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Settings.h"
#include "shell/PickLists.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zozir {

namespace {

// A tab separator is named "sekme"; any other separator is shown in quotes.
QString separatorName(QChar c)
{
    if (c == QLatin1Char('\t'))
        return QStringLiteral("sekme");
    return QStringLiteral("\"%1\"").arg(c);
}

// Lists at most `most` rows. For example, 250 rows with most = 200 give 200 lines followed by "...
// ve 50 satır daha".
QString listing(const std::vector<SubscriberImport::Rejected> &rows, int most)
{
    QStringList lines;
    for (const auto &r : rows) {
        if (int(lines.size()) == most) {
            lines << QStringLiteral("... ve %1 satır daha").arg(int(rows.size()) - most);
            break;
        }
        lines << QStringLiteral("%1. satır: %2").arg(r.line).arg(r.reason);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SubscriberImportWindow::SubscriberImportWindow(Database &dm, const Session &session,
                                               QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setWindowTitle(QStringLiteral("Abone Aktar"));
    setObjectName(QStringLiteral("aboneAktar"));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("dosya"));
    m_file->setPlaceholderText(QStringLiteral("CSV dosyası (Excel'den \"CSV\" olarak kaydedilmiş)"));
    m_choose = new QPushButton(QStringLiteral("Dosya &Seç..."), this);
    m_choose->setObjectName(QStringLiteral("dosyaSec"));
    m_choose->setAutoDefault(false);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("bilgi"));
    m_header = new QCheckBox(QStringLiteral("İlk satır sütun başlıkları"), this);
    m_header->setObjectName(QStringLiteral("baslik"));
    // The header and keep-good choices start from the last import's settings, which startImport
    // saves.
    m_header->setChecked(Settings::Import::header.value());

    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("onizleme"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 8);

    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("varsayilanGrup"));
    PickLists::show(m_group,
                    PickLists::of(m_dm).fresh(Lookups::List::Groups,
                                              {Lookups::Order::ByName, true, true}),
                    {QString()});
    // The group every new database has, else the first of the list.
    const int home = m_group->findText(QStringLiteral("Ev"));
    // Index 0 is the blank entry, so "Ev" counts only when found above it. Otherwise the first
    // real group at index 1 is used. When the list holds only the blank entry, min(1, 0) gives 0.
    m_group->setCurrentIndex(home > 0 ? home : std::min(1, m_group->count() - 1));
    m_keepGood = new QCheckBox(
        QStringLiteral("Hatalı satırları atla, doğruları aktar (hatalılar \"*.hatalar.csv\" "
                       "dosyasına yazılır)"),
        this);
    m_keepGood->setObjectName(QStringLiteral("iyileriAktar"));
    m_keepGood->setChecked(Settings::Import::keepGood.value());

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    m_progress->setValue(0);
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("sonuc"));
    m_result->setReadOnly(true);
    m_result->setMaximumHeight(110);
    m_result->setPlaceholderText(QStringLiteral("Aktarılmayan satırlar burada listelenir."));

    m_import = new QPushButton(QStringLiteral("&Aktar"), this);
    m_import->setObjectName(QStringLiteral("aktar"));
    m_import->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_cancel->setObjectName(QStringLiteral("iptal"));
    m_cancel->setAutoDefault(false);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_buttons->setObjectName(QStringLiteral("dugmeler"));

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Dosya:"), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_choose);
    auto *infoRow = new QHBoxLayout;
    infoRow->addWidget(m_info, 1);
    infoRow->addWidget(m_header);
    auto *options = new QFormLayout;
    options->addRow(QStringLiteral("Grubu boş olanlar:"), m_group);
    options->addRow(QString(), m_keepGood);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(m_progress, 1);
    runRow->addWidget(m_import);
    runRow->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(infoRow);
    layout->addWidget(new QLabel(QStringLiteral("Her sütunun üstünden aktarılacağı alanı seçin:"),
                                 this));
    layout->addWidget(m_preview, 1);
    layout->addLayout(options);
    layout->addLayout(runRow);
    layout->addWidget(m_result);
    layout->addWidget(m_buttons);

    connect(m_choose, &QPushButton::clicked, this, &SubscriberImportWindow::chooseFile);
    // The file is reloaded only when the typed path differs from the loaded one, so leaving the
    // box does not re-read the same file.
    connect(m_file, &QLineEdit::editingFinished, this, [this] {
        if (!m_file->text().isEmpty() && m_file->text() != m_path)
            loadFile(m_file->text());
    });
    connect(m_header, &QCheckBox::toggled, this, [this] { showPreview(); });
    connect(m_import, &QPushButton::clicked, this, &SubscriberImportWindow::startImport);
    // Cancel only asks the run to stop. The next poll sees it finished, and finish reports the
    // cancellation.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SubscriberImportWindow::reject);
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &SubscriberImportWindow::follow);

    // Enter walks through the fields as Tab does.
    for (QWidget *w : {static_cast<QWidget *>(m_file), static_cast<QWidget *>(m_header),
                       static_cast<QWidget *>(m_group), static_cast<QWidget *>(m_keepGood)})
        w->installEventFilter(this);
    // With no table yet, this leaves Aktar disabled until a file loads.
    setRunning(false);
    resize(900, 620);
}

SubscriberImportWindow::~SubscriberImportWindow() = default;

// Enter in the file box first loads a newly typed path, with the same check as editingFinished.
// The key is then consumed, so the dialog never treats it as accepting, and focus moves on.
bool SubscriberImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_file && m_file->text() != m_path && !m_file->text().isEmpty())
                loadFile(m_file->text());
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and Close are ignored during a run, because closing would destroy the dialog while m_run
// still works.
void SubscriberImportWindow::reject()
{
    if (m_run)
        return; // "İptal" stops an import; the window waits for it
    QDialog::reject();
}

void SubscriberImportWindow::chooseFile()
{
    // The dialog opens in the folder of the last loaded file. A cancelled dialog returns an empty
    // path and nothing changes.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Aktarılacak dosya"), QFileInfo(m_path).absolutePath(),
        QStringLiteral("CSV dosyaları (*.csv *.txt);;Tüm dosyalar (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

// On a read failure the previous table and path stay as they were and only a warning is shown. On
// success, the previous results and progress are cleared.
bool SubscriberImportWindow::loadFile(const QString &path)
{
    SubscriberImport::Table table;
    QString error;
    if (!SubscriberImport::readFile(path, &table, &error)) {
        Messages::instance().warning(QStringLiteral("Uyarı"), error);
        return false;
    }
    m_table = std::move(table);
    m_path = path;
    m_file->setText(path);
    m_result->clear();
    m_progress->setValue(0);
    showPreview();
    return true;
}

void SubscriberImportWindow::showPreview()
{
    int columns = 0;
    for (const auto &r : m_table.rows)
        columns = std::max(columns, int(r.cells.size()));
    // The column count follows the first row.
    if (!m_table.rows.empty())
        columns = int(m_table.rows.front().cells.size()); // longer rows are refused
    const bool header = m_header->isChecked();
    const QStringList heading = m_table.rows.empty() ? QStringList()
                                                     : m_table.rows.front().cells;
    // The header row is not counted as data. For example, 101 rows with a header give 100.
    const int dataRows = int(m_table.rows.size()) - (header && !m_table.rows.empty() ? 1 : 0);
    m_info->setText(m_table.rows.empty()
                        ? QString()
                        : QStringLiteral("Kodlama: %1   Ayırıcı: %2   Satır: %3")
                              .arg(m_table.encoding, separatorName(m_table.separator))
                              .arg(dataRows));
    const int first = header ? 1 : 0;
    // At most PreviewRows rows are shown. Table row 0 holds the field combos, so vertical captions
    // start with "Alan", followed by each shown row's line number in the file.
    const int shown = std::min(PreviewRows, std::max(0, dataRows));
    m_preview->clear();
    m_preview->setColumnCount(columns);
    m_preview->setRowCount(shown + 1);
    QStringList captions;
    // With a header, each column is captioned with its header cell (a missing cell gives empty
    // text); without one, it reads "Sütun n".
    for (int c = 0; c < columns; ++c)
        captions << (header ? heading.value(c) : QStringLiteral("Sütun %1").arg(c + 1));
    m_preview->setHorizontalHeaderLabels(captions);
    QStringList rowCaptions{QStringLiteral("Alan")};
    for (int r = 0; r < shown; ++r)
        rowCaptions << QString::number(m_table.rows[size_t(first + r)].line);
    m_preview->setVerticalHeaderLabels(rowCaptions);
    // The remembered mapping is matched against the header cells, or against the generated
    // captions when there is no header.
    const QStringList initial =
        SubscriberImport::recalled(header ? heading : QStringList(captions),
                                   Settings::Import::mapping.value());
    for (int c = 0; c < columns; ++c) {
        auto *box = new QComboBox(m_preview);
        box->setObjectName(QStringLiteral("alan%1").arg(c + 1));
        box->addItem(QStringLiteral("(aktarılmaz)"), QString());
        // The balance field is offered only to a session with EditBalances. Without it, a
        // remembered balance mapping is not found and the combo falls back to "(aktarılmaz)".
        for (const auto &f : SubscriberImport::fields())
            if (f.column != QLatin1String("sonbakiye") || m_session.can(Right::EditBalances))
                box->addItem(f.caption, f.column);
        const int at = box->findData(initial.value(c));
        box->setCurrentIndex(std::max(0, at));
        m_preview->setCellWidget(0, c, box);
    }
    for (int r = 0; r < shown; ++r) {
        const QStringList &cells = m_table.rows[size_t(first + r)].cells;
        // Rows shorter than the column count leave their last cells empty.
        for (int c = 0; c < columns && c < cells.size(); ++c)
            m_preview->setItem(r + 1, c, new QTableWidgetItem(cells.at(c)));
    }
    m_preview->resizeColumnsToContents();
    // Widths are clamped between 120 and 260 pixels, so the combos stay readable and wide data
    // does not crowd out the other columns.
    for (int c = 0; c < columns; ++c)
        m_preview->setColumnWidth(c, std::clamp(m_preview->columnWidth(c), 120, 260));
    // Re-enables Aktar now that a table is loaded.
    setRunning(false);
}

// Returns the chosen column name for each file column, with empty text for columns not imported.
QStringList SubscriberImportWindow::mapping() const
{
    QStringList out;
    for (int c = 0; c < m_preview->columnCount(); ++c) {
        auto *box = qobject_cast<QComboBox *>(m_preview->cellWidget(0, c));
        out << (box ? box->currentData().toString() : QString());
    }
    return out;
}

// A name not offered in a combo leaves that column at "(aktarılmaz)".
void SubscriberImportWindow::setMapping(const QStringList &mapping)
{
    for (int c = 0; c < m_preview->columnCount(); ++c)
        if (auto *box = qobject_cast<QComboBox *>(m_preview->cellWidget(0, c)))
            box->setCurrentIndex(std::max(0, box->findData(mapping.value(c))));
}

void SubscriberImportWindow::startImport()
{
    // Ignored during a run and when no file is loaded.
    if (m_run || m_table.rows.empty())
        return;
    SubscriberImport::Options o;
    o.mapping = mapping();
    o.header = m_header->isChecked();
    o.keepGood = m_keepGood->isChecked();
    o.defaultGroup = m_group->currentText();
    const QStringList heading = m_table.rows.front().cells;
    // The mapping is always remembered against the first row's cells, whether or not that row is a
    // header.
    Settings::Import::mapping.setValue(SubscriberImport::remembered(heading, o.mapping));
    Settings::Import::header.setValue(o.header);
    Settings::Import::keepGood.setValue(o.keepGood);

    // A plan error stops the import before anything is written.
    SubscriberImport::Plan plan = SubscriberImport(m_dm.db()).plan(m_table, o);
    if (!plan.error.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Uyarı"), plan.error);
        return;
    }
    // Without keepGood, one bad row stops the whole import. Up to 200 bad rows are listed so they
    // can be fixed in the file.
    if (!o.keepGood && !plan.bad.empty()) {
        m_result->setPlainText(listing(plan.bad, 200));
        Messages::instance().warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("%1 satır hatalı olduğu için hiçbir abone aktarılmadı. Hatalı satırlar "
                           "pencerenin altında listelendi; düzeltip yeniden deneyin ya da "
                           "\"Hatalı satırları atla\" seçeneğini işaretleyin.")
                .arg(plan.bad.size()));
        return;
    }
    // The answer decides whether new names also join the pick lists. Either way they are written
    // to the subscribers.
    bool addLookups = false;
    if (!plan.newNeighbourhoods.isEmpty() || !plan.newGroups.isEmpty()) {
        QString text;
        if (!plan.newNeighbourhoods.isEmpty())
            text += QStringLiteral("Mahalle listesinde olmayanlar: ") +
                    plan.newNeighbourhoods.join(QStringLiteral(", ")) + QLatin1Char('\n');
        if (!plan.newGroups.isEmpty())
            text += QStringLiteral("Grup listesinde olmayanlar: ") +
                    plan.newGroups.join(QStringLiteral(", ")) + QLatin1Char('\n');
        text += QStringLiteral("\nBunlar listelere eklensin mi? (Hayır: abonelere yazılır, "
                               "listelere eklenmez.)");
        addLookups = Messages::instance().question(QStringLiteral("Yeni Kayıtlar"), text);
    }
    // The skipped rows are copied before the plan is moved into the run, so finish can still
    // report them.
    m_skipped = plan.skipped;
    // The range is at least 1: a 0–0 range would turn the bar into a busy indicator for an empty
    // plan.
    m_progress->setRange(0, std::max<int>(1, int(plan.drafts.size())));
    m_progress->setValue(0);
    m_result->clear();
    m_run = std::make_unique<SubscriberImportRun>(m_dm.db(), std::move(plan), o, addLookups);
    setRunning(true);
    // A run that is already finished on creation is reported at once, without polling.
    if (m_run->finished())
        finish();
    else
        m_poll.start();
}

void SubscriberImportWindow::follow()
{
    if (!m_run)
        return;
    m_progress->setValue(m_run->done());
    if (m_run->finished())
        finish();
}

void SubscriberImportWindow::finish()
{
    m_poll.stop();
    // m_run is cleared first, so setRunning, reject and the cancel button see no run. The run is
    // destroyed on return.
    const std::unique_ptr<SubscriberImportRun> run = std::move(m_run);
    const SubscriberImport::Outcome out = run->outcome();
    setRunning(false);
    // Bad and skipped rows are merged and sorted by their line in the file.
    std::vector<SubscriberImport::Rejected> left = out.bad;
    left.insert(left.end(), m_skipped.begin(), m_skipped.end());
    std::sort(left.begin(), left.end(),
              [](const auto &a, const auto &b) { return a.line < b.line; });
    m_result->setPlainText(listing(left, 200));
    // A cancelled run reports that no subscriber was imported and resets the bar.
    if (out.cancelled) {
        m_progress->setValue(0);
        Messages::instance().information(QStringLiteral("Abone Aktar"),
                                         QStringLiteral("Aktarım iptal edildi; hiçbir abone "
                                                        "aktarılmadı."));
        return;
    }
    if (!out.error.isEmpty()) {
        Messages::instance().warning(QStringLiteral("Uyarı"), out.error);
        return;
    }
    m_progress->setValue(m_progress->maximum());
    // New neighbourhoods and groups, when the dealer let them in, show in every box.
    PickLists::of(m_dm).reload(Lookups::List::Groups);
    PickLists::of(m_dm).reload(Lookups::List::Neighbourhoods);
    QString text = QStringLiteral("%1 abone aktarıldı.").arg(out.added);
    if (!m_skipped.empty())
        text += QStringLiteral("\n%1 satır, telefonu kayıtlı ya da dosyada daha önce geçtiği "
                               "için atlandı.")
                    .arg(m_skipped.size());
    if (!out.bad.empty())
        text += QStringLiteral("\n%1 satır hatalı olduğu için aktarılmadı.").arg(out.bad.size());
    // Rows not imported are written next to the source file with the same separator, and with the
    // header when there is one. A write failure appends its error to the report instead.
    if (!left.empty()) {
        const QString path = SubscriberImport::rejectedPath(m_path);
        QString error;
        const QStringList heading =
            m_header->isChecked() ? m_table.rows.front().cells : QStringList();
        if (SubscriberImport::writeRejected(path, m_table.separator, heading, left, &error))
            text += QStringLiteral("\nAktarılmayan satırlar nedenleriyle şu dosyaya yazıldı:\n") +
                    path;
        else
            text += QLatin1Char('\n') + error;
    }
    // imported is emitted before the report dialog opens.
    emit imported(out.added);
    Messages::instance().information(QStringLiteral("Abone Aktar"), text);
}

// The file, header, preview, options and Close stay disabled while running. Aktar also needs a
// loaded table.
void SubscriberImportWindow::setRunning(bool running)
{
    const bool loaded = !m_table.rows.empty();
    m_import->setEnabled(!running && loaded);
    m_cancel->setEnabled(running);
    m_choose->setEnabled(!running);
    m_file->setEnabled(!running);
    m_header->setEnabled(!running);
    m_preview->setEnabled(!running);
    m_group->setEnabled(!running);
    m_keepGood->setEnabled(!running);
    m_buttons->setEnabled(!running);
}

} // namespace zozir
