#include "pictures.h"

#include <QCoreApplication>
#include <QTimer>

// The pictures live in a static library: make sure its resources are linked and registered.
static void initResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Premultiplied, as smooth scaling wants it: scaling then needs no full-size copy.
QImage load(const QString& path) {
    initResources();
    QImage img(path);
    img.convertTo(QImage::Format_ARGB32_Premultiplied);
    return img;
}

// Decoding the emblem takes tens of milliseconds: its first users share one decoding, and
// later a new size decodes it again.
QImage cached(QImage& slot, const QString& path) {
    if (slot.isNull()) {
        slot = load(path);
        if (QCoreApplication::instance()) QTimer::singleShot(3000, [&slot] { slot = QImage(); });
    }
    return slot;
}

} // namespace

namespace pictures {

QImage emblem() {
    static QImage img;
    return cached(img, QStringLiteral(":/assets/emblem.png"));
}

QImage logo() {
    static QImage img;
    return cached(img, QStringLiteral(":/assets/logo.png"));
}

QIcon appIcon() {
    initResources();
    return QIcon(QStringLiteral(":/assets/icon.png"));
}

} // namespace pictures
