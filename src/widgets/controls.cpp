#include "controls.h"

#include "colors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSizeGrip>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <deque>

namespace widgets {

QColor clBtnFace() {
    return QApplication::palette().color(QPalette::Button);
}
QColor clWindowText() {
    return QApplication::palette().color(QPalette::WindowText);
}

namespace {

// A flag on a pole, about as tall as the font's character height, centred in r.
void drawFlag(QPainter& p, const QRectF& r, qreal height, const QColor& color) {
    const qreal h = qMin(height, r.height());
    const qreal w = h * 0.72;
    const QPointF o(r.center().x() - w / 2, r.center().y() - h / 2);
    const qreal pole = qMax<qreal>(2, h / 14);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(o.x(), o.y(), pole, h), pole / 2, pole / 2);
    QPainterPath cloth;
    const qreal x0 = o.x() + pole, x1 = o.x() + w, top = o.y() + h * 0.04, ch = h * 0.46;
    cloth.moveTo(x0, top);
    cloth.cubicTo(x0 + (x1 - x0) * 0.33, top - ch * 0.18, x0 + (x1 - x0) * 0.66, top + ch * 0.18, x1, top);
    cloth.lineTo(x1, top + ch);
    cloth.cubicTo(x0 + (x1 - x0) * 0.66, top + ch * 1.18, x0 + (x1 - x0) * 0.33, top + ch * 0.82, x0,
                  top + ch);
    cloth.closeSubpath();
    p.drawPath(cloth);
}

} // namespace

// ---- Panel -------------------------------------------------------------------------------

Panel::Panel(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Panel::setCaption(const QString& text) {
    if (text == m_caption) return;
    const QRect before = m_columns ? *m_columns : captionColumns(m_caption);
    m_caption = text;
    m_columns = captionColumns(text);
    update(before | *m_columns);
}

// What the caption's columns were measured with has changed.
void Panel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) m_columns.reset();
    QWidget::changeEvent(e);
}

void Panel::resizeEvent(QResizeEvent* e) {
    m_columns.reset();
    QWidget::resizeEvent(e);
}

// The columns of the panel that `caption` inks as paintEvent draws it, or the whole panel when
// that is not plain text. A clock's tick draws again only what its old and new texts cover: on a
// board the size of a hall's screen the rest of the panel is most of its pixels.
QRect Panel::captionColumns(const QString& caption) const {
    if (caption.isEmpty()) return {};
    if (m_glyph != Glyph::Text) return rect();
    const QFontMetricsF fm(font());
    const qreal x = qRound((width() - fm.horizontalAdvance(caption)) / 2);
    const QRectF ink = fm.boundingRect(caption).translated(x, 0);
    // Anti-aliasing reaches a pixel past the ink.
    const int left = qFloor(ink.left()) - 2, right = qCeil(ink.right()) + 2;
    return QRect(QPoint(left, 0), QPoint(right, height() - 1)) & rect();
}

void Panel::setFontColor(const QColor& c) {
    if (c == m_fontColor) return;
    m_fontColor = c;
    update();
}

void Panel::setFill(std::optional<QColor> c) {
    m_fill = c;
    setAttribute(Qt::WA_OpaquePaintEvent, m_fill && m_bevel == 0);
    update();
}

void Panel::setBevel(int bevel, int border) {
    m_bevel = bevel;
    setAlignInset(this, bevel + border);
    update();
}

void Panel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setClipRegion(e->region());
    if (m_fill) p.fillRect(rect(), *m_fill);
    if (m_bevel > 0) {
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (m_caption.isEmpty()) return;
    if (m_glyph == Glyph::Flag) {
        drawFlag(p, rect(), font().pixelSize(), m_fontColor);
        return;
    }
    // Centred on the capitals rather than on the font's line box: look-alike faces have other
    // ascents than the original ones, and the digits must sit in the middle of the panel.
    const QFontMetricsF fm(font());
    const int x = qRound((width() - fm.horizontalAdvance(m_caption)) / 2);
    const int baseline = qRound((height() + fm.capHeight()) / 2);
    p.setClipRect(rect());
    p.setFont(font());
    p.setPen(m_fontColor);
    p.drawText(QPoint(x, baseline), m_caption);
}

// ---- Label -------------------------------------------------------------------------------

Label::Label(QWidget* parent)
    : QWidget(parent)
    , m_full(font()) {
    setAutoSize(this, true);
}

void Label::setCaption(const QString& text) {
    if (text == m_caption) return;
    m_caption = text;
    fitToText();
    update();
}

void Label::setFontColor(const QColor& c) {
    m_fontColor = c;
    update();
}

void Label::setStops(const QList<QWidget*>& stops) {
    m_stops.clear();
    for (QWidget* w : stops)
        m_stops.append(w);
    fitToText();
}

void Label::setFullFont(const QFont& font) {
    m_full = font;
    fitToText();
}

namespace {

// The original faces put the baseline about a fifth of the character height below the top of
// the capitals; some look-alikes reserve much more above them, which would push every caption
// down its lamp. Their ascent is capped near what the original faces have.
qreal ascentOf(const QFont& f) {
    const QFontMetricsF fm(f);
    return qMin(fm.ascent(), fm.capHeight() + 0.25 * f.pixelSize());
}

int advanceOf(const QFont& f, const QString& text) {
    return qCeil(QFontMetricsF(f).horizontalAdvance(text));
}

// Rows of ink above and below the baseline of the tallest capitals with marks and the deepest
// cedillas and descenders, drawn as a label draws them. Measured rather than taken from the
// font's metrics, which the hinted marks overshoot by a row at many sizes.
struct MarkRows {
    int above;
    int below;
};

MarkRows markRows(const QFont& f, qreal dpr) {
    static QHash<QPair<QString, qreal>, MarkRows> known;
    const auto key = qMakePair(f.key(), dpr);
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    const QString tall = QStringLiteral("ÂÎÛĞİÖÜÉÊÅŐ([{|");
    const QString deep = QStringLiteral("ŞÇŢşgjpqy,;([{|");
    const QFontMetricsF fm(f);
    const int margin = qMax(4, f.pixelSize());
    const int baseline = 2 * margin + f.pixelSize();
    QImage img(
        (QSizeF(qMax(fm.horizontalAdvance(tall), fm.horizontalAdvance(deep)) + 2 * margin, 2 * baseline) *
         dpr)
            .toSize(),
        QImage::Format_Alpha8);
    img.setDevicePixelRatio(dpr);
    int top = baseline, bottom = baseline;
    for (const QString& text : {tall, deep}) {
        img.fill(0);
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(margin, baseline), text);
        p.end();
        for (int y = 0; y < img.height(); ++y) {
            const uchar* line = img.constScanLine(y);
            if (std::any_of(line, line + img.width(), [](uchar a) { return a != 0; })) {
                top = qMin(top, int(std::floor(y / dpr)));
                bottom = qMax(bottom, int(std::ceil((y + 1) / dpr)));
            }
        }
    }
    const MarkRows rows{baseline - top, bottom - baseline};
    known.insert(key, rows);
    return rows;
}

} // namespace

int Label::room() const {
    int right = -1;
    for (const QWidget* stop : m_stops)
        if (stop && stop->geometry().right() > x() && (right < 0 || stop->x() < right)) right = stop->x();
    if (right < 0) return -1;
    // A gap that grows with the font, so it scales with the board.
    const int gap = qMax(2, qRound(m_full.pixelSize() / 8.0));
    return qMax(0, right - x() - gap);
}

void Label::fitToText() {
    QFont f = m_full;
    QString shown = m_caption;
    const int room = this->room();
    const int full = m_full.pixelSize();
    if (room >= 0 && full > 0 && advanceOf(m_full, m_caption) > room) {
        const int least = qMax(1, qCeil(full * kLeastFontShare));
        // The width grows about as the size: start near the answer and step down.
        int px = qBound(least, int(full * qreal(room) / advanceOf(m_full, m_caption)) + 1, full);
        f.setPixelSize(px);
        while (px > least && advanceOf(f, m_caption) > room)
            f.setPixelSize(--px);
        for (int cut = room; advanceOf(f, shown) > room && cut >= 0; --cut)
            shown = QFontMetricsF(f).elidedText(m_caption, Qt::ElideRight, cut);
    }
    m_shown = shown;
    if (f != font()) {
        m_applying = true;
        setFont(f);
        m_applying = false;
    }
    m_fitted = font();
    resize(sizeHint());
}

int Label::lineAbove() const {
    const int above = qRound(ascentOf(m_full));
    return m_roomForMarks ? qMax(above, markRows(m_full, devicePixelRatioF()).above) : above;
}

int Label::lineBelow() const {
    const QFontMetricsF fm(m_full);
    const int below = qCeil(ascentOf(m_full) + fm.descent()) - qRound(ascentOf(m_full));
    return m_roomForMarks ? qMax(below, markRows(m_full, devicePixelRatioF()).below) : below;
}

QSize Label::sizeHint() const {
    if (!m_roomForMarks) {
        const QFontMetricsF fm(m_full);
        return {advanceOf(font(), m_shown), qCeil(ascentOf(m_full) + fm.descent())};
    }
    return {advanceOf(font(), m_shown), lineAbove() + lineBelow()};
}

void Label::setRoomForMarks(bool on) {
    m_roomForMarks = on;
    fitToText();
}

bool Label::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) fitToText(); // a stop may have moved
    return QWidget::event(e);
}

void Label::changeEvent(QEvent* e) {
    // A change that leaves the fitted font as it was (one passed down from the parent) keeps
    // the full font.
    if (e->type() == QEvent::FontChange && !m_applying && font() != m_fitted) {
        m_full = font();
        fitToText();
    }
    QWidget::changeEvent(e);
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_fontColor);
    qreal baseline = m_roomForMarks ? lineAbove() : ascentOf(m_full);
    if (font() != m_full) {
        // A shrunk caption stays centred on the line of its full size.
        const qreal full = QFontMetricsF(m_full).capHeight(), own = QFontMetricsF(font()).capHeight();
        baseline -= (full - own) / 2;
    }
    int y = qRound(baseline);
    if (m_roomForMarks) {
        // Its own marks stay inside the line, whatever the rounding.
        const MarkRows own = markRows(font(), devicePixelRatioF());
        y = qBound(own.above, y, height() - own.below);
    }
    p.drawText(QPoint(0, y), m_shown);
}

// ---- Shape -------------------------------------------------------------------------------

Shape::Shape(QWidget* parent)
    : QWidget(parent) {}

void Shape::setBrush(const QColor& c) {
    m_brush = c;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_brush);
    const qreal radius = cornerSize() / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// ---- Image -------------------------------------------------------------------------------

Image::Image(QWidget* parent)
    : QWidget(parent) {}

void Image::setPicture(const QImage& picture) {
    m_picture = picture;
    m_source = nullptr;
    m_scaled = QPixmap();
    update();
}

void Image::setPicture(Source source) {
    m_picture = QImage();
    m_source = std::move(source);
    m_scaled = QPixmap();
    update();
}

namespace {

// A window's two emblems are one picture at one size: it is scaled once for both. The few last
// scalings are kept, by the picture's identity and the size (small images, never the full one).
QImage scaledShared(const QImage& picture, const QSize& pixels) {
    struct Scaled {
        qint64 key;
        QSize size;
        QImage image;
    };
    static std::deque<Scaled> recent;
    const qint64 key = picture.cacheKey();
    for (const Scaled& s : recent)
        if (s.key == key && s.size == pixels) return s.image;
    recent.push_front({key, pixels, picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)});
    if (recent.size() > 8) recent.pop_back();
    return recent.front().image;
}

} // namespace

void Image::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) return;
    // Scaled to the device's pixels, so that a picture stays sharp on a high-density screen.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_scaled.size() != pixels || m_scaled.devicePixelRatio() != dpr) {
        const QImage picture = m_source ? m_source() : m_picture;
        if (picture.isNull()) return;
        m_scaled = QPixmap::fromImage(scaledShared(picture, pixels));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter(this).drawPixmap(0, 0, m_scaled);
}

// ---- Buttons and boxes -------------------------------------------------------------------

BitBtn::BitBtn(QWidget* parent)
    : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { emit clickedWith(false); });
}

QColor BitBtn::fontColor() const {
    return palette().color(QPalette::ButtonText);
}

void BitBtn::setFontColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, c);
    setPalette(pal);
}

void BitBtn::clickWith(bool ctrl) {
    if (isEnabled()) emit clickedWith(ctrl);
}

// The release is what clicks, with the Ctrl of that moment. The button is let up first, so that
// the base class only ends the press and does not click a second time, without Ctrl.
void BitBtn::mouseReleaseEvent(QMouseEvent* e) {
    const bool clicks = e->button() == Qt::LeftButton && isDown() && hitButton(e->position().toPoint());
    if (clicks) setDown(false);
    QPushButton::mouseReleaseEvent(e);
    if (!clicks) return;
    e->accept();
    emit released();
    emit clickedWith(e->modifiers().testFlag(Qt::ControlModifier));
}

SpeedButton::SpeedButton(QWidget* parent)
    : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

Edit::Edit(QWidget* parent)
    : QLineEdit(parent) {}

void Edit::keyPressEvent(QKeyEvent* e) {
    if (onKeyPress && e->text().size() == 1) {
        QChar c = e->text().at(0);
        const QChar typed = c;
        onKeyPress(c);
        if (c != typed) {
            QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat(),
                               ushort(e->count()));
            QLineEdit::keyPressEvent(&replaced);
            e->setAccepted(replaced.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would silently turn a typed "1" into "10".
    setCompleter(nullptr);
}

void ComboBox::setText(const QString& t) {
    setCurrentIndex(-1);
    setEditText(t);
}

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent) {}

ScrollBox::ScrollBox(QWidget* parent)
    : QFrame(parent)
    , m_client(new QWidget(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    m_client->setObjectName(QStringLiteral("client"));
}

void ScrollBox::setDesignedSize(const QSize& size) {
    resize(size);
    // The client area is the box less its frame, placed like any aligned child.
    place(m_client, contentsRect(), akDefault, Align::Client);
    setAlignInset(this, frameWidth());
}

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 1, 0, 0);
    lay->setSpacing(2);
    lay->addStretch(1);
    lay->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
}

namespace {
// A panel that asks for its width whatever its text, and takes less when there is less.
class ElasticPanel final : public QLabel {
public:
    ElasticPanel(const QString& text, QWidget* parent, int width)
        : QLabel(text, parent)
        , m_width(width) {}
    QSize sizeHint() const override { return {m_width, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }

private:
    int m_width;
};
} // namespace

void StatusBar::addPanel(const QString& text, int width, int minimumWidth) {
    QLabel* l = minimumWidth < 0 ? new QLabel(text, this) : new ElasticPanel(text, this, width);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (minimumWidth < 0) {
        l->setFixedWidth(width);
    } else {
        l->setMinimumWidth(minimumWidth);
        l->setMaximumWidth(width);
        l->resize(width, l->height());
        l->setSizePolicy(QSizePolicy::Preferred, l->sizePolicy().verticalPolicy());
    }
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    static_cast<QHBoxLayout*>(layout())->insertWidget(int(m_panels.size()), l);
    m_panels.append(l);
}

QString StatusBar::panelText(int index) const {
    return m_panels.at(index)->text();
}

void StatusBar::setPanelToolTip(int index, const QString& text) {
    if (index >= 0 && index < m_panels.size()) m_panels[index]->setToolTip(text);
}

void StatusBar::setPanelVisible(int index, bool visible) {
    if (index >= 0 && index < m_panels.size()) m_panels[index]->setVisible(visible);
}

void StatusBar::setPanelText(int index, const QString& text) {
    m_panels.at(index)->setText(text);
}

// ---- Factories ---------------------------------------------------------------------------

namespace {
template <class T> T* make(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

Panel* panel(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
             const FontSpec& font, std::optional<QColor> fill, bool visible) {
    auto* p = make<Panel>(parent, name);
    p->setFont(makeFont(font));
    p->setFontColor(font.color);
    p->setCaption(caption);
    p->setFill(fill);
    // Wingdings draws its "O" as a flag; we draw the flag ourselves, whatever fonts are here.
    if (font.face == QLatin1String("Wingdings")) p->setGlyph(Glyph::Flag);
    place(p, r, a);
    p->setVisible(visible);
    return p;
}

Panel* band(QWidget* parent, const char* name, Align align, QRect r, const QColor& fill) {
    auto* p = make<Panel>(parent, name);
    p->setFill(fill);
    place(p, r, akDefault, align);
    return p;
}

Label* label(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
             const FontSpec& font) {
    auto* l = make<Label>(parent, name);
    l->setFont(makeFont(font));
    l->setFontColor(font.color);
    l->setCaption(caption);
    place(l, r, a);
    l->resize(l->sizeHint());
    return l;
}

Shape* shape(QWidget* parent, const char* name, QRect r, Anchors a, const QColor& fill, bool visible) {
    auto* s = make<Shape>(parent, name);
    s->setBrush(fill);
    place(s, r, a);
    s->setVisible(visible);
    return s;
}

Image* image(QWidget* parent, const char* name, QRect r, Anchors a, const QImage& picture) {
    auto* i = make<Image>(parent, name);
    i->setPicture(picture);
    place(i, r, a);
    return i;
}

Image* image(QWidget* parent, const char* name, QRect r, Anchors a, Image::Source picture) {
    auto* i = make<Image>(parent, name);
    i->setPicture(std::move(picture));
    place(i, r, a);
    return i;
}

BitBtn* bitBtn(QWidget* parent, const char* name, QRect r, Anchors a, const QString& caption,
               const FontSpec& font) {
    auto* b = make<BitBtn>(parent, name);
    b->setFont(makeFont(font));
    if (font.color.isValid()) b->setFontColor(font.color);
    b->setCaption(caption);
    place(b, r, a);
    return b;
}

void raisePanels(QWidget* band) {
    for (QObject* o : band->children())
        if (auto* p = qobject_cast<Panel*>(o)) p->raise();
}

} // namespace widgets
