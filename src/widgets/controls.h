#pragma once
// Small stand-ins for the original platform's controls, built on Qt widgets: each keeps the
// properties the program reads and writes (caption, font colour, visibility) and draws
// itself the way the original control does.
#include "fonts.h"
#include "placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace widgets {

// What a caption is drawn as. Symbol faces are drawn by us, so the mark looks the same
// whatever fonts the machine has.
enum class Glyph { Text, Flag };

class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c);
    std::optional<QColor> fill() const { return m_fill; }
    void setFill(std::optional<QColor> c);
    void setGlyph(Glyph g) {
        m_glyph = g;
        m_columns.reset();
    }
    Glyph glyph() const { return m_glyph; }
    // A raised bevel and a border inside it, in pixels each.
    void setBevel(int bevel, int border);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect captionColumns(const QString& caption) const;

    QString m_caption;
    std::optional<QRect> m_columns; // captionColumns(m_caption), once measured
    QColor m_fontColor;
    std::optional<QColor> m_fill;
    Glyph m_glyph = Glyph::Text;
    int m_bevel = 0;
};

// A caption on one line from its top left corner; its size follows its text.
// Given stops (siblings to its right), it stops short of the nearest one: its font shrinks
// until the caption fits, down to kLeastFontShare of its size, and past that the caption
// is cut with an ellipsis. Its height stays that of its own font.
class Label : public QWidget, public FontScaled {
    Q_OBJECT
public:
    static constexpr qreal kLeastFontShare = 0.4;

    explicit Label(QWidget* parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString& text);
    // What is drawn: the caption, or its start and "…" when even the least font is too wide.
    QString shownText() const { return m_shown; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c);
    void setStops(const QList<QWidget*>& stops);
    // Width the caption may take, or -1 without stops.
    int room() const;
    // The font as set; font() is the one drawn, smaller where the caption had to shrink.
    QFont fullFont() const { return m_full; }
    void setFullFont(const QFont& font) override;
    QSize sizeHint() const override;
    // A line tall enough for the ink of every capital with a mark (Â, Ğ, İ, Ü...) and every
    // cedilla or descender, as its face draws them at its size: the font's ascent and descent
    // fall short of them at many sizes. Off, the line is exactly as high as its font.
    void setRoomForMarks(bool on);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void fitToText();
    // Rows above the baseline and below it.
    int lineAbove() const;
    int lineBelow() const;
    QString m_caption;
    QString m_shown;
    QColor m_fontColor;
    QFont m_full;
    QFont m_fitted;
    QList<QPointer<QWidget>> m_stops;
    bool m_applying = false;
    bool m_roomForMarks = false;
};

// A rounded rectangle with a 1-pixel black outline: the penalty lamp.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent);
    QColor brush() const { return m_brush; }
    void setBrush(const QColor& c);
    // Width and height of the corner ellipse: a quarter of the shorter side.
    int cornerSize() const { return qMin(width(), height()) / 4; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_brush;
};

// A picture stretched to the box; scaled once per size, not on every paint.
class Image : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<QImage()>;
    explicit Image(QWidget* parent);
    void setPicture(const QImage& picture);
    // A picture fetched from its source only when a new size needs it, and not kept: a large
    // picture then costs its memory only while it is being scaled.
    void setPicture(Source source);
    QImage picture() const { return m_source ? m_source() : m_picture; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
    Source m_source;
    QPixmap m_scaled;
};

// A push button with a coloured caption. Its click carries whether Ctrl was held with it, read
// where the click entered: a mouse click from its release event, a key's click from the key
// event (clickWith). A click that brings no event of its own (click(), Space on the focused
// button) carries no Ctrl.
class BitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit BitBtn(QWidget* parent);
    QString caption() const { return text(); }
    void setCaption(const QString& text) { setText(text); }
    QColor fontColor() const;
    void setFontColor(const QColor& c);
    // Clicks as a key mapped to the button does, with Ctrl held or not.
    void clickWith(bool ctrl);

signals:
    void clickedWith(bool ctrl);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A small push button that never takes the focus.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent);
};

// A single-line text box whose key-press handler may replace each typed character.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent);
    std::function<void(QChar&)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A drop-down list with an editable text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);
    QString text() const { return currentText(); }
    void setText(const QString& t);
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent);
    bool checked() const { return isChecked(); }
};

// A sunken frame whose client area holds the children.
class ScrollBox : public QFrame {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent);
    QWidget* client() const { return m_client; }
    // Sizes the box as designed and its client area inside the frame.
    void setDesignedSize(const QSize& size);

private:
    QWidget* m_client;
};

// A status bar of fixed-width text panels with a size grip at its right end.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    // A panel `width` wide; with a `minimumWidth`, it gives way down to that when the others
    // need the room.
    void addPanel(const QString& text, int width, int minimumWidth = -1);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    void setPanelToolTip(int index, const QString& text);
    // A hidden panel takes no room.
    void setPanelVisible(int index, bool visible);
    int panelCount() const { return int(m_panels.size()); }

private:
    QList<QLabel*> m_panels;
};

// Factories: one call per element, as a form description reads.
Panel* panel(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
             const FontSpec& font, std::optional<QColor> fill, bool visible = true);
Panel* band(QWidget* parent, const char* name, Align align, QRect r, const QColor& fill);
Label* label(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
             const FontSpec& font);
Shape* shape(QWidget* parent, const char* name, QRect r, Anchors a, const QColor& fill, bool visible = false);
Image* image(QWidget* parent, const char* name, QRect r, Anchors a, const QImage& picture);
Image* image(QWidget* parent, const char* name, QRect r, Anchors a, Image::Source picture);
BitBtn* bitBtn(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
               const FontSpec& font);

// Panels are drawn over the labels, shapes and pictures of their band.
void raisePanels(QWidget* band);

} // namespace widgets
