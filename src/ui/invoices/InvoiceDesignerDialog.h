#pragma once

#include "invoices/InvoiceLayout.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zozir {

class Database;
class InvoiceDesignerDialog;

// The white 921 × 1500 design sheet: rulers along the top and the left, and the guide lines
// of a caption being dragged.
class InvoiceDesignSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 921;
    static constexpr int Height = 1500;
    explicit InvoiceDesignSheet(QWidget *parent = nullptr);
    void showGuides(QPoint at);
    void hideGuides();
    std::optional<QPoint> guides() const { return m_guides; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QPoint> m_guides;
};

// One draggable caption of an element on the sheet.
class InvoiceDesignCaption : public QLabel
{
    Q_OBJECT
public:
    InvoiceDesignCaption(InvoiceLayout::Element element, InvoiceDesignerDialog &designer,
                         QWidget *sheet);
    InvoiceLayout::Element element() const { return m_element; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    InvoiceLayout::Element m_element;
    InvoiceDesignerDialog &m_designer;
    QPoint m_pressOffset;
    bool m_marked = false;
};

// "Fatura Dizayn": the dealer places every value of his pre-printed invoice form by dragging
// its caption over the sheet, and chooses the print's font, line pitch and printer type.
// The record is read each time the window is shown; "Kaydet" writes it and says so through
// saved(), so an open preview follows at once.
class InvoiceDesignerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InvoiceDesignerDialog(Database &dm, QWidget *parent = nullptr);

    InvoiceDesignCaption *caption(InvoiceLayout::Element e) const { return m_captions.value(e); }
    // The layout as the sheet and the tool panel show it now.
    InvoiceLayout layout() const;

    // Loading: the stored positions and options onto the sheet and the panel.
    void load();
    // "Kaydet".
    void save();
    // "İlk Ayarlarına Dön".
    void resetLayout();
    // "Yatay Hizala" (same y) and "Dikey Hizala" (same x) of the marked captions.
    void alignHorizontally();
    void alignVertically();

    // The caption's moves, as the drag and the arrow keys make them.
    void moveCaption(InvoiceDesignCaption *c, QPoint to);
    void nudge(int dx, int dy);
    bool nudgeKey(int key); // an arrow key: the chosen caption one pixel that way
    void captionPressed(InvoiceDesignCaption *c);
    void toggleMark(InvoiceDesignCaption *c);
    InvoiceDesignSheet *sheet() const { return m_sheet; }

signals:
    void saved();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFace();     // font list chosen: captions 1 to 21
    void showFullFont(); // size or bold changed: captions 1 to 25
    QFont chosenFont() const;
    static bool upTo(InvoiceLayout::Element e, int last);

    Database &m_dm;
    InvoiceDesignSheet *m_sheet;
    QScrollArea *m_scroll;
    QHash<InvoiceLayout::Element, InvoiceDesignCaption *> m_captions;
    InvoiceDesignCaption *m_current = nullptr; // the last one pressed: the arrow keys move it
    QPoint m_reference;                        // of the last caption marked
    QComboBox *m_font;
    QComboBox *m_punto;
    QCheckBox *m_bold;
    QLineEdit *m_satirArasi;
    QCheckBox *m_irsaliye;
    QCheckBox *m_yanliz;
    QCheckBox *m_tutarYaz;
    QLineEdit *m_aciklama[3];
    QComboBox *m_printer;
};

} // namespace zozir
