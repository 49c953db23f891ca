#include "placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace vcl {
namespace {

constexpr const char* kRect = "vclDesignedRect";
constexpr const char* kParentSize = "vclDesignedParentSize";
constexpr const char* kAnchors = "vclAnchors";
constexpr const char* kAlign = "vclAlign";
constexpr const char* kAutoSize = "vclAutoSize";
constexpr const char* kInset = "vclAlignInset";
constexpr const char* kWatched = "vclWatched";
constexpr const char* kStage = "vclStage";
constexpr const char* kFontPx = "vclDesignedFontPx";
constexpr const char* kFontApplied = "vclFontPx";
constexpr const char* kKeepShares = "vclKeepShares";
constexpr const char* kShare = "vclShare";

// Re-places a container's children whenever the container changes size.
class ResizeWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(obj)) {
                arrange(w);
                // A stage's scale follows both its sides: a strip that kept its size may
                // still have to draw its children at another scale.
                if (w->property(kStage).isValid())
                    for (QWidget* c : w->findChildren<QWidget*>())
                        if (c->property(kWatched).toBool()) arrange(c);
            }
        return false;
    }
};

ResizeWatcher* watcher() {
    static QPointer<ResizeWatcher> w;
    if (!w) w = new ResizeWatcher(nullptr);
    return w;
}

void watch(QWidget* container) {
    if (container->property(kWatched).toBool()) return;
    container->setProperty(kWatched, true);
    container->installEventFilter(watcher());
}

// A widget that is not visible gets its resize event only when shown; place its children now
// so that a hidden window is laid out all the same.
void arrangeHidden(QWidget* w) {
    if (!w->isVisible() && w->property(kWatched).toBool()) arrange(w);
}

bool registered(const QWidget* w) {
    return w->property(kRect).isValid();
}

Align alignOf(const QWidget* w) {
    return static_cast<Align>(w->property(kAlign).toInt());
}

// One axis of an anchored child: start and length for the parent's current extent (in
// fractions of a pixel for a child of a shrunk stage).
template <class T>
void anchorAxis(T designedPos, T designedLen, T delta, bool nearTied, bool farTied, T& pos, T& len) {
    len = designedLen;
    if (nearTied && farTied) {
        pos = designedPos;
        len = designedLen + delta;
    } else if (farTied) {
        pos = designedPos + delta;
    } else if (nearTied) {
        pos = designedPos;
    } else {
        pos = designedPos + delta / 2; // tied to neither edge: keeps its relative place
    }
}

// A child's own font at the stage's scale; untouched until the stage first shrinks.
void scaleFont(QWidget* w, qreal scale) {
    const int designed = w->property(kFontPx).toInt();
    if (designed <= 0) return;
    const QVariant applied = w->property(kFontApplied);
    const int want = scale >= 1 ? designed : qMax(1, qRound(designed * scale));
    if (applied.isValid() ? applied.toInt() == want : want == designed) return;
    QFont f = w->font();
    f.setPixelSize(want);
    if (auto* scaled = dynamic_cast<FontScaled*>(w))
        scaled->setFullFont(f);
    else
        w->setFont(f);
    w->setProperty(kFontApplied, want);
}

} // namespace

qreal stageScale(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kStage);
        if (!v.isValid()) continue;
        const QSize d = v.toSize();
        if (d.isEmpty() || w->width() <= 0 || w->height() <= 0) return 1;
        const qreal s = qMin(qreal(w->width()) / d.width(), qreal(w->height()) / d.height());
        return qBound(0.05, s, 1.0);
    }
    return 1;
}

void setStage(QWidget* window, const QSize& designed) {
    window->setProperty(kStage, designed);
    watch(window);
    arrange(window);
}

void keepShares(QWidget* container) {
    container->setProperty(kKeepShares, true);
}

void place(QWidget* child, const QRect& designed, Anchors anchors, Align align) {
    QWidget* parent = child->parentWidget();
    child->setProperty(kRect, designed);
    // Distances are kept to the parent's designed size: a parent may already have been
    // placed at another size before its children are made.
    QSize parentSize;
    if (parent) parentSize = registered(parent) ? parent->property(kRect).toRect().size() : parent->size();
    child->setProperty(kParentSize, parentSize);
    child->setProperty(kAnchors, anchors);
    child->setProperty(kAlign, static_cast<int>(align));
    if (child->testAttribute(Qt::WA_SetFont) && child->font().pixelSize() > 0)
        child->setProperty(kFontPx, child->font().pixelSize());
    child->setGeometry(designed);
    if (parent) {
        watch(parent);
        if (align != Align::None) arrange(parent);
    }
}

void setAlignInset(QWidget* container, int inset) {
    container->setProperty(kInset, inset);
    arrange(container);
}

void setAlignedHeight(QWidget* child, int height) {
    QRect r = child->property(kRect).toRect();
    r.setHeight(height);
    child->setProperty(kRect, r);
    QWidget* parent = child->parentWidget();
    if (parent && parent->property(kKeepShares).toBool() && parent->height() > 0)
        child->setProperty(kShare, qreal(height) / parent->height());
    if (alignOf(child) == Align::None) child->resize(child->width(), height);
    if (parent) arrange(parent);
}

void setAutoSize(QWidget* child, bool on) {
    child->setProperty(kAutoSize, on);
}

void arrange(QWidget* container) {
    const int inset = container->property(kInset).toInt();
    QRect area = container->rect().adjusted(inset, inset, -inset, -inset);
    const QObjectList& kids = container->children();

    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (QObject* o : kids) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !registered(w) || alignOf(w) != pass) continue;
            int h = w->property(kRect).toRect().height();
            if (const QVariant share = w->property(kShare); share.isValid() && pass != Align::Client)
                h = qRound(share.toReal() * container->height());
            if (pass == Align::Top) {
                w->setGeometry(area.left(), area.top(), area.width(), h);
                area.setTop(area.top() + h);
            } else if (pass == Align::Bottom) {
                w->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
                area.setBottom(area.bottom() - h);
            } else {
                w->setGeometry(area.left(), area.top(), area.width(), qMax(0, area.height()));
            }
            arrangeHidden(w);
        }
    }

    const qreal scale = stageScale(container);
    for (QObject* o : kids) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !registered(w) || alignOf(w) != Align::None) continue;
        const QRect r = w->property(kRect).toRect();
        const QSize p = w->property(kParentSize).toSize();
        const Anchors a = w->property(kAnchors).toInt();
        const bool autoSize = w->property(kAutoSize).toBool();
        scaleFont(w, scale);
        if (scale >= 1) {
            int x, width, y, height;
            anchorAxis(r.x(), r.width(), container->width() - p.width(), a & akLeft, a & akRight, x, width);
            anchorAxis(r.y(), r.height(), container->height() - p.height(), a & akTop, a & akBottom, y,
                       height);
            if (autoSize)
                w->move(x, y);
            else
                w->setGeometry(x, y, qMax(0, width), qMax(0, height));
        } else {
            // Placed in the container as it would be at its size divided by the scale, then
            // shrunk; both edges are rounded so that neighbours stay neighbours.
            qreal x, width, y, height;
            const qreal dx = container->width() / scale - p.width(),
                        dy = container->height() / scale - p.height();
            anchorAxis<qreal>(r.x(), r.width(), dx, a & akLeft, a & akRight, x, width);
            anchorAxis<qreal>(r.y(), r.height(), dy, a & akTop, a & akBottom, y, height);
            const QPoint topLeft(qRound(x * scale), qRound(y * scale));
            if (autoSize)
                w->move(topLeft);
            else
                w->setGeometry(QRect(topLeft, QPoint(qRound((x + qMax<qreal>(0, width)) * scale) - 1,
                                                     qRound((y + qMax<qreal>(0, height)) * scale) - 1)));
        }
        arrangeHidden(w);
    }
    // Auto-sized children may follow their siblings (a caption that stops short of them).
    for (QObject* o : kids) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !registered(w) || !w->property(kAutoSize).toBool()) continue;
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(w, &request);
    }
}

} // namespace vcl
