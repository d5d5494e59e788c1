/*
 * Lets the user place invoice captions on a white sheet and choose the face, size, boldness, line
 * height, three flags, three texts and printer type, all held in an InvoiceLayout.
 * InvoiceDesignSheet paints the rulers and the dashed guide lines. Each InvoiceDesignCaption is a
 * draggable label that passes its presses, drags, double-clicks and arrow keys to the dialog. The
 * dialog moves captions through clamped() and keeps the current caption and the alignment
 * reference point. load() applies the stored layout on every showing, layout() gathers the widgets
 * back, and save() writes them.
 */
#include "InvoiceDesignerDialog.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zozir {

using E = InvoiceLayout::Element;

namespace {
// Every caption uses this as its tooltip.
const QString Hint = QStringLiteral("Hizalamak için Çift tıkladıktan sonra Hizala butonuna basın.");

// The sheet's edges: a caption stops at x = 1 and y = 10.
QPoint clamped(QPoint p)
{
    // Only the left and top edges are enforced, with no right or bottom limit. Example: (-5, 0)
    // becomes (1, 10), and (30, 40) is left unchanged.
    return QPoint(p.x() <= 0 ? 1 : p.x(), p.y() <= 0 ? 10 : p.y());
}
} // namespace

InvoiceDesignSheet::InvoiceDesignSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sheet"));
    // A fixed size lets the scroll area and the dialog's fixed width be computed from Width and
    // Height.
    setFixedSize(Width, Height);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void InvoiceDesignSheet::showGuides(QPoint at)
{
    // Stores the point and repaints; paintEvent draws one line across the whole sheet through each
    // coordinate.
    m_guides = at;
    update();
}

void InvoiceDesignSheet::hideGuides()
{
    // Skips the repaint when no guides are showing.
    if (!m_guides)
        return;
    m_guides.reset();
    update();
}

void InvoiceDesignSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    QFont f = font();
    f.setPointSize(6);
    p.setFont(f);
    // The rulers: an "I" every eight pixels along the top, a "_" every eight down the left.
    for (int x = 8; x < Width; x += 8)
        p.drawText(QRect(x - 4, 0, 8, 10), Qt::AlignCenter, QStringLiteral("I"));
    for (int y = 8; y < Height; y += 8)
        p.drawText(QRect(0, y - 8, 8, 8), Qt::AlignBottom | Qt::AlignHCenter, QStringLiteral("_"));
    if (m_guides) {
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.drawLine(m_guides->x(), 0, m_guides->x(), Height);
        p.drawLine(0, m_guides->y(), Width, m_guides->y());
    }
}

InvoiceDesignCaption::InvoiceDesignCaption(E element, InvoiceDesignerDialog &designer,
                                           QWidget *sheet)
    : QLabel(InvoiceLayout::info(element).caption, sheet), m_element(element), m_designer(designer)
{
    // The object name is "caption" followed by the element's integer value.
    setObjectName(QStringLiteral("caption%1").arg(int(element)));
    setToolTip(Hint);
    // Click focus lets a pressed caption receive the arrow keys in keyPressEvent, while Tab does
    // not stop on captions.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::SizeAllCursor);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    // The label is sized to its text; font changes later call adjustSize again for the same
    // reason.
    adjustSize();
}

void InvoiceDesignCaption::setMarked(bool marked)
{
    m_marked = marked;
    // A marked caption is drawn in red; an empty style sheet restores the default look.
    setStyleSheet(marked ? QStringLiteral("color: red;") : QString());
}

void InvoiceDesignCaption::mousePressEvent(QMouseEvent *event)
{
    // The grab point inside the label. Example: pressed at (5, 3), with the mouse later at (105,
    // 53) on the sheet, mouseMoveEvent moves the label to (100, 50).
    m_pressOffset = event->position().toPoint();
    // This makes the caption current for arrow nudges.
    m_designer.captionPressed(this);
    QLabel::mousePressEvent(event);
}

void InvoiceDesignCaption::mouseMoveEvent(QMouseEvent *event)
{
    // Only plain left-button drags move a caption; any modifier or other button is ignored.
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    const QPoint to = mapToParent(event->position().toPoint()) - m_pressOffset;
    m_designer.moveCaption(this, to);
    // pos() is read after the move, so the guides follow the clamped position and not the raw
    // mouse point.
    m_designer.sheet()->showGuides(pos());
}

void InvoiceDesignCaption::mouseDoubleClickEvent(QMouseEvent *)
{
    m_designer.toggleMark(this);
}

void InvoiceDesignCaption::leaveEvent(QEvent *event)
{
    // The guides last only while the mouse is over the caption being dragged.
    m_designer.sheet()->hideGuides();
    QLabel::leaveEvent(event);
}

void InvoiceDesignCaption::keyPressEvent(QKeyEvent *event)
{
    // Handled here: passed up, the arrows would scroll the sheet instead.
    if (!m_designer.nudgeKey(event->key()))
        QLabel::keyPressEvent(event);
}

InvoiceDesignerDialog::InvoiceDesignerDialog(Database &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("InvoiceDesignerDialog"));
    setWindowTitle(QStringLiteral("Fatura Dizayn"));
    setModal(true);
    // The flags leave out minimise and maximise, matching the fixed size set below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The sheet has no parent here; setWidget below gives the scroll area its ownership.
    m_sheet = new InvoiceDesignSheet;
    for (const auto &i : InvoiceLayout::elements()) {
        auto *c = new InvoiceDesignCaption(i.element, *this, m_sheet);
        // Captions start at their default positions; load() replaces them with stored ones on
        // showing.
        c->move(i.defaultPosition);
        m_captions.insert(i.element, c);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sheetScroll"));
    m_scroll->setWidget(m_sheet);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is 24 pixels wider than the sheet, and the horizontal bar is off, so only
    // vertical scrolling remains.
    m_scroll->setFixedWidth(InvoiceDesignSheet::Width + 24);

    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("font"));
    m_font->addItems(InvoiceLayout::fontFaces());
    m_punto = new QComboBox(this);
    m_punto->setObjectName(QStringLiteral("punto"));
    // Sizes 8 to 16, with 12 chosen at start.
    for (int s = 8; s <= 16; ++s)
        m_punto->addItem(QString::number(s));
    m_punto->setCurrentText(QStringLiteral("12"));
    m_bold = new QCheckBox(QStringLiteral("Kalın Yaz"), this);
    m_bold->setObjectName(QStringLiteral("bold"));
    m_satirArasi = new QLineEdit(QStringLiteral("25"), this);
    m_satirArasi->setObjectName(QStringLiteral("satirArasi"));
    m_satirArasi->setMaxLength(5);
    // Digits only, and empty text is accepted.
    m_satirArasi->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_irsaliye = new QCheckBox(QStringLiteral("İrsaliye Numaralarını gösterme"), this);
    m_irsaliye->setObjectName(QStringLiteral("irsaliye"));
    m_yanliz = new QCheckBox(QStringLiteral("Yanlız ibaresini ekle"), this);
    m_yanliz->setObjectName(QStringLiteral("yanliz"));
    m_tutarYaz = new QCheckBox(QStringLiteral("Tutar ibarelerini ekle"), this);
    m_tutarYaz->setObjectName(QStringLiteral("tutarYaz"));
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printerType"));
    m_printer->addItems(InvoiceLayout::printerTypes());

    auto *panel = new QVBoxLayout;
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_punto);
    panel->addLayout(fontRow);
    panel->addWidget(m_bold);
    panel->addWidget(new QLabel(QStringLiteral("Satır Yüksekliği"), this));
    panel->addWidget(m_satirArasi);
    panel->addWidget(m_irsaliye);
    panel->addWidget(m_yanliz);
    panel->addWidget(m_tutarYaz);
    for (int n = 0; n < 3; ++n) {
        m_aciklama[n] = new QLineEdit(this);
        m_aciklama[n]->setObjectName(QStringLiteral("aciklama%1").arg(n + 1));
        m_aciklama[n]->setMaxLength(50);
        panel->addWidget(new QLabel(QStringLiteral("Açıklama %1").arg(n + 1), this));
        panel->addWidget(m_aciklama[n]);
    }
    panel->addWidget(new QLabel(QStringLiteral("Yazıcı Türü"), this));
    panel->addWidget(m_printer);
    // Auto-default is off on every panel button so Enter presses none of them.
    auto button = [this, panel](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        panel->addWidget(b);
        return b;
    };
    QPushButton *reset = button(QStringLiteral("İlk Ayarlarına Dön"), "reset");
    QPushButton *horizontal = button(QStringLiteral("Yatay Hizala"), "alignHorizontal");
    QPushButton *vertical = button(QStringLiteral("Dikey Hizala"), "alignVertical");
    QPushButton *save = button(QStringLiteral("Kaydet"), "save");
    panel->addStretch(1);

    connect(reset, &QPushButton::clicked, this, &InvoiceDesignerDialog::resetLayout);
    connect(horizontal, &QPushButton::clicked, this, &InvoiceDesignerDialog::alignHorizontally);
    connect(vertical, &QPushButton::clicked, this, &InvoiceDesignerDialog::alignVertically);
    connect(save, &QPushButton::clicked, this, &InvoiceDesignerDialog::save);
    // A face change reaches showFace; size and boldness changes reach showFullFont, which covers
    // more elements.
    connect(m_font, &QComboBox::currentIndexChanged, this, &InvoiceDesignerDialog::showFace);
    connect(m_punto, &QComboBox::currentIndexChanged, this, &InvoiceDesignerDialog::showFullFont);
    connect(m_bold, &QCheckBox::toggled, this, &InvoiceDesignerDialog::showFullFont);

    // The tool panel stays at the right beside the scrolling sheet.
    auto *root = new QHBoxLayout(this);
    root->addWidget(m_scroll);
    root->addLayout(panel);
    setFixedSize(InvoiceDesignSheet::Width + 24 + 260, 740);

    // A new window takes the stored face at once.
    try {
        // With signals blocked, showFace does not run here; load() gives the captions the face
        // when the window is shown. On a read error the first face stays chosen.
        const QSignalBlocker block(m_font);
        m_font->setCurrentIndex(InvoiceLayout::load(m_dm.db()).font);
    } catch (const DbError &) {
    }
}

bool InvoiceDesignerDialog::upTo(E e, int last)
{
    // Compares the element's integer value with `last`, inclusive.
    return int(e) <= last;
}

void InvoiceDesignerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load();
}

void InvoiceDesignerDialog::load()
{
    InvoiceLayout l;
    try {
        l = InvoiceLayout::load(m_dm.db());
    } catch (const DbError &) {
        return; // a layout that cannot be read leaves the sheet as it is
    }
    // After "İlk Ayarlarına Dön" (no positions) and up to a position that is no number, the
    // sheet keeps what it shows.
    for (auto it = l.positions.cbegin(); it != l.positions.cend(); ++it)
        if (InvoiceDesignCaption *c = m_captions.value(it.key()))
            c->move(it.value());
    // Without a stored position set, the panel widgets keep their current values.
    if (!l.positioned)
        return;
    {
        // Blocking these signals keeps showFace and showFullFont from setting size and boldness on
        // the captions while values are restored; only the family is applied below.
        const QSignalBlocker b1(m_bold), b2(m_punto), b3(m_font);
        m_irsaliye->setChecked(l.irsaliye);
        m_bold->setChecked(l.bold);
        m_yanliz->setChecked(l.yanliz);
        m_tutarYaz->setChecked(l.tutarYaz);
        // A stored size missing from the list leaves the current size chosen.
        const int size = m_punto->findText(l.punto);
        if (size >= 0)
            m_punto->setCurrentIndex(size);
        m_font->setCurrentIndex(l.font);
        m_printer->setCurrentIndex(l.yaziciTuru);
        m_satirArasi->setText(l.satirArasi);
        for (int n = 0; n < 3; ++n)
            m_aciklama[n]->setText(l.aciklama[n]);
    }
    // Only the family changes here, so each caption up to element 21 keeps its point size and
    // weight.
    for (InvoiceDesignCaption *c : std::as_const(m_captions))
        if (upTo(c->element(), 21)) {
            QFont f = c->font();
            f.setFamily(m_font->currentText());
            c->setFont(f);
            c->adjustSize();
        }
}

InvoiceLayout InvoiceDesignerDialog::layout() const
{
    InvoiceLayout l;
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it)
        l.positions.insert(it.key(), it.value()->pos());
    // max(0, …) stores index 0 when no entry is current (-1); the printer type below is handled
    // the same way.
    l.font = std::max(0, m_font->currentIndex());
    l.punto = m_punto->currentText();
    l.bold = m_bold->isChecked();
    l.irsaliye = m_irsaliye->isChecked();
    l.yanliz = m_yanliz->isChecked();
    l.tutarYaz = m_tutarYaz->isChecked();
    l.satirArasi = m_satirArasi->text();
    l.yaziciTuru = std::max(0, m_printer->currentIndex());
    for (int n = 0; n < 3; ++n)
        l.aciklama[n] = m_aciklama[n]->text();
    return l;
}

void InvoiceDesignerDialog::save()
{
    try {
        layout().save(m_dm.db());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // saved() follows only a successful write; the dialog stays open afterwards.
    emit saved();
}

void InvoiceDesignerDialog::resetLayout()
{
    // The reset is done only when the question is answered yes.
    if (!Messages::instance().question(
            QStringLiteral("Dikkat"),
            QStringLiteral("Fatura dizaynı iptal edilerek, dizayn ayarları ilk haline "
                           "dönecektir. Emin misiniz?\nAyarların etkin olması için programı "
                           "tekrar kapatıp açınız.")))
        return;
    try {
        InvoiceLayout::reset(m_dm.db());
    } catch (const DbError &e) {
        Messages::instance().warning(QStringLiteral("Dikkat"), e.message());
        return;
    }
    // Re-reads the layout; as noted in load(), a reset one has no positions, so the captions stay
    // where they are shown.
    load();
}

void InvoiceDesignerDialog::alignHorizontally()
{
    // Each marked caption takes the reference's y and keeps its x, then is unmarked. Example:
    // reference (40, 120) and a caption at (200, 95) gives (200, 120).
    for (InvoiceDesignCaption *c : std::as_const(m_captions))
        if (c->isMarked()) {
            c->move(c->x(), m_reference.y());
            c->setMarked(false);
        }
}

void InvoiceDesignerDialog::alignVertically()
{
    for (InvoiceDesignCaption *c : std::as_const(m_captions))
        if (c->isMarked()) {
            // As above but on x: reference (40, 120) and a caption at (200, 95) gives (40, 95).
            c->move(m_reference.x(), c->y());
            c->setMarked(false);
        }
}

void InvoiceDesignerDialog::moveCaption(InvoiceDesignCaption *c, QPoint to)
{
    // Drags and nudges both pass through clamped(), so neither can cross the left or top edge.
    c->move(clamped(to));
}

void InvoiceDesignerDialog::captionPressed(InvoiceDesignCaption *c)
{
    m_current = c;
}

void InvoiceDesignerDialog::toggleMark(InvoiceDesignCaption *c)
{
    c->setMarked(!c->isMarked());
    // The most recently marked caption's position becomes the reference; unmarking leaves the
    // reference unchanged.
    if (c->isMarked())
        m_reference = c->pos();
    m_current = c;
}

void InvoiceDesignerDialog::nudge(int dx, int dy)
{
    // Nothing moves until a caption has been pressed or double-clicked.
    if (m_current)
        moveCaption(m_current, m_current->pos() + QPoint(dx, dy));
}

bool InvoiceDesignerDialog::nudgeKey(int key)
{
    // One pixel per key press; the return value tells the caller whether the key was used.
    switch (key) {
    case Qt::Key_Left:
        nudge(-1, 0);
        return true;
    case Qt::Key_Right:
        nudge(1, 0);
        return true;
    case Qt::Key_Up:
        nudge(0, -1);
        return true;
    case Qt::Key_Down:
        nudge(0, 1);
        return true;
    default:
        return false;
    }
}

void InvoiceDesignerDialog::keyPressEvent(QKeyEvent *event)
{
    // The arrows move the chosen caption by one pixel, except where a box or list of the
    // tool panel takes them itself.
    if (!nudgeKey(event->key()))
        QDialog::keyPressEvent(event);
}

QFont InvoiceDesignerDialog::chosenFont() const
{
    // Builds on the dialog's font; the punto entries are all numbers, so toInt() reads them.
    QFont f = font();
    f.setFamily(m_font->currentText());
    f.setPointSize(m_punto->currentText().toInt());
    f.setBold(m_bold->isChecked());
    return f;
}

void InvoiceDesignerDialog::showFace()
{
    // Gives captions up to element 21 the full chosen font, size and boldness included, not only
    // the face.
    for (InvoiceDesignCaption *c : std::as_const(m_captions))
        if (upTo(c->element(), 21)) {
            c->setFont(chosenFont());
            c->adjustSize();
        }
}

void InvoiceDesignerDialog::showFullFont()
{
    // Covers captions up to element 25, a wider range than showFace.
    for (InvoiceDesignCaption *c : std::as_const(m_captions))
        if (upTo(c->element(), 25)) {
            c->setFont(chosenFont());
            c->adjustSize();
        }
}

} // namespace zozir
