#include "pictures.h"

// The pictures live in a static library: make sure its resources are linked and registered.
static void initResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(done);
}

namespace pictures {

const QImage& emblem() {
    initResources();
    static const QImage img(QStringLiteral(":/assets/emblem.png"));
    return img;
}

const QImage& logo() {
    initResources();
    static const QImage img(QStringLiteral(":/assets/logo.png"));
    return img;
}

QIcon appIcon() {
    initResources();
    return QIcon(QStringLiteral(":/assets/icon.png"));
}

} // namespace pictures
