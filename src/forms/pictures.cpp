#include "pictures.h"

namespace pictures {

const QImage& emblem() {
    static const QImage img(QStringLiteral(":/assets/emblem.png"));
    return img;
}

const QImage& logo() {
    static const QImage img(QStringLiteral(":/assets/logo.png"));
    return img;
}

QIcon appIcon() { return QIcon(QStringLiteral(":/assets/icon.png")); }

} // namespace pictures
