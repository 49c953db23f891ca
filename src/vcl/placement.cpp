#include "placement.h"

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

// Re-places a container's children whenever the container changes size.
class ResizeWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Resize)
            if (auto* w = qobject_cast<QWidget*>(obj)) arrange(w);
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

bool registered(const QWidget* w) { return w->property(kRect).isValid(); }

Align alignOf(const QWidget* w) { return static_cast<Align>(w->property(kAlign).toInt()); }

// One axis of an anchored child: start and length for the parent's current extent.
void anchorAxis(int designedPos, int designedLen, int delta, bool nearTied, bool farTied, int& pos,
                int& len) {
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

} // namespace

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
    if (alignOf(child) == Align::None) child->resize(child->width(), height);
    if (QWidget* parent = child->parentWidget()) arrange(parent);
}

void setAutoSize(QWidget* child, bool on) { child->setProperty(kAutoSize, on); }

void arrange(QWidget* container) {
    const int inset = container->property(kInset).toInt();
    QRect area = container->rect().adjusted(inset, inset, -inset, -inset);
    const QObjectList& kids = container->children();

    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (QObject* o : kids) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !registered(w) || alignOf(w) != pass) continue;
            const int h = w->property(kRect).toRect().height();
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

    for (QObject* o : kids) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !registered(w) || alignOf(w) != Align::None) continue;
        const QRect r = w->property(kRect).toRect();
        const QSize p = w->property(kParentSize).toSize();
        const Anchors a = w->property(kAnchors).toInt();
        int x, width, y, height;
        anchorAxis(r.x(), r.width(), container->width() - p.width(), a & akLeft, a & akRight, x, width);
        anchorAxis(r.y(), r.height(), container->height() - p.height(), a & akTop, a & akBottom, y, height);
        if (w->property(kAutoSize).toBool())
            w->move(x, y);
        else
            w->setGeometry(x, y, qMax(0, width), qMax(0, height));
        arrangeHidden(w);
    }
}

} // namespace vcl
