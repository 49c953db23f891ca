#include "placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

namespace widgets {
namespace {

// What placement knows of a widget. Kept beside the widgets rather than in their dynamic
// properties: looking a property up by name walks the class's meta-object first, and every
// arrange reads several per child (a tenth of start-up went to it).
struct Placed {
    bool registered = false; // place() was called for it
    QRect rect;              // designed
    QSize parentSize;        // the parent's designed size when it was placed
    Anchors anchors = akDefault;
    Align align = Align::None;
    bool autoSize = false;
    int inset = 0;        // as a container
    bool watched = false; // as a container: re-placed on resize
    QSize stage;          // as a window: its designed size; invalid when not a stage
    int fontPx = 0;       // designed font size, 0 when it has no font of its own
    std::optional<int> fontApplied;
    bool keepShares = false; // as a container
    std::optional<qreal> share;
};

QHash<const QWidget*, Placed>& table() {
    static QHash<const QWidget*, Placed> t;
    return t;
}

// The entry of a widget, made on first use and dropped with the widget.
Placed& data(QWidget* w) {
    QHash<const QWidget*, Placed>& t = table();
    auto it = t.find(w);
    if (it == t.end()) {
        it = t.insert(w, Placed{});
        const QWidget* key = w;
        QObject::connect(w, &QObject::destroyed, [key] { table().remove(key); });
    }
    return *it;
}

const Placed* find(const QWidget* w) {
    const QHash<const QWidget*, Placed>& t = table();
    const auto it = t.constFind(w);
    return it == t.cend() ? nullptr : &*it;
}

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
                if (const Placed* d = find(w); d && d->stage.isValid())
                    for (QWidget* c : w->findChildren<QWidget*>())
                        if (const Placed* cd = find(c); cd && cd->watched) arrange(c);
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
    Placed& d = data(container);
    if (d.watched) return;
    d.watched = true;
    container->installEventFilter(watcher());
}

// A widget that is not visible gets its resize event only when shown; place its children now
// so that a hidden window is laid out all the same.
void arrangeHidden(QWidget* w) {
    if (w->isVisible()) return;
    if (const Placed* d = find(w); d && d->watched) arrange(w);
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
void scaleFont(QWidget* w, Placed& d, qreal scale) {
    const int designed = d.fontPx;
    if (designed <= 0) return;
    const int want = scale >= 1 ? designed : qMax(1, qRound(designed * scale));
    if (d.fontApplied ? *d.fontApplied == want : want == designed) return;
    QFont f = w->font();
    f.setPixelSize(want);
    d.fontApplied = want; // before the font goes out: a font change may arrange again
    if (auto* scaled = dynamic_cast<FontScaled*>(w))
        scaled->setFullFont(f);
    else
        w->setFont(f);
}

} // namespace

qreal stageScale(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const Placed* p = find(w);
        if (!p || !p->stage.isValid()) continue;
        const QSize d = p->stage;
        if (d.isEmpty() || w->width() <= 0 || w->height() <= 0) return 1;
        const qreal s = qMin(qreal(w->width()) / d.width(), qreal(w->height()) / d.height());
        return qBound(0.05, s, 1.0);
    }
    return 1;
}

void setStage(QWidget* window, const QSize& designed) {
    data(window).stage = designed;
    watch(window);
    arrange(window);
}

void keepShares(QWidget* container) {
    data(container).keepShares = true;
}

void place(QWidget* child, const QRect& designed, Anchors anchors, Align align) {
    QWidget* parent = child->parentWidget();
    Placed& d = data(child);
    d.registered = true;
    d.rect = designed;
    // Distances are kept to the parent's designed size: a parent may already have been
    // placed at another size before its children are made.
    QSize parentSize;
    if (parent) {
        const Placed* p = find(parent);
        parentSize = p && p->registered ? p->rect.size() : parent->size();
    }
    d.parentSize = parentSize;
    d.anchors = anchors;
    d.align = align;
    if (child->testAttribute(Qt::WA_SetFont) && child->font().pixelSize() > 0)
        d.fontPx = child->font().pixelSize();
    child->setGeometry(designed);
    if (parent) {
        watch(parent);
        if (align != Align::None) arrange(parent);
    }
}

void setAlignInset(QWidget* container, int inset) {
    data(container).inset = inset;
    arrange(container);
}

void setAlignedHeight(QWidget* child, int height) {
    Placed& d = data(child);
    d.rect.setHeight(height);
    QWidget* parent = child->parentWidget();
    if (const Placed* p = parent ? find(parent) : nullptr; p && p->keepShares && parent->height() > 0)
        d.share = qreal(height) / parent->height();
    if (d.align == Align::None) child->resize(child->width(), height);
    if (parent) arrange(parent);
}

void setAutoSize(QWidget* child, bool on) {
    data(child).autoSize = on;
}

void arrange(QWidget* container) {
    const Placed* self = find(container);
    const int inset = self ? self->inset : 0;
    QRect area = container->rect().adjusted(inset, inset, -inset, -inset);
    const QObjectList& kids = container->children();
    // The table may grow while children are placed (a font change that makes an entry), so
    // entries are looked up again rather than held across calls out.
    const auto placed = [](QObject* o) -> std::pair<QWidget*, Placed*> {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return {nullptr, nullptr};
        auto it = table().find(w);
        if (it == table().end() || !it->registered) return {nullptr, nullptr};
        return {w, &*it};
    };

    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (QObject* o : kids) {
            const auto [w, d] = placed(o);
            if (!w || d->align != pass) continue;
            int h = d->rect.height();
            if (d->share && pass != Align::Client) h = qRound(*d->share * container->height());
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
        const auto [w, found] = placed(o);
        if (!w || found->align != Align::None) continue;
        const QRect r = found->rect;
        const QSize p = found->parentSize;
        const Anchors a = found->anchors;
        const bool autoSize = found->autoSize;
        scaleFont(w, *found, scale);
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
        const auto [w, d] = placed(o);
        if (!w || !d->autoSize) continue;
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(w, &request);
    }
}

} // namespace widgets
