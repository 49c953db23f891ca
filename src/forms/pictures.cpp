#include "pictures.h"

#include "platform/startTrace.h"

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

// A built-in picture, or the hall's own one (its file's checked bytes) in its place.
struct Slot {
    QString builtIn;
    QByteArray hall;
    QImage decoded;
};

Slot& emblemSlot() {
    static Slot s{QStringLiteral(":/assets/emblem.png"), {}, {}};
    return s;
}

Slot& logoSlot() {
    static Slot s{QStringLiteral(":/assets/logo.png"), {}, {}};
    return s;
}

// Decoding the emblem takes tens of milliseconds: its first users share one decoding, and
// later a new size decodes it again.
QImage cached(Slot& slot) {
    if (slot.decoded.isNull()) {
        platform::traceStart("picture to be decoded");
        if (slot.hall.isEmpty()) {
            slot.decoded = load(slot.builtIn);
        } else {
            slot.decoded = QImage::fromData(slot.hall);
            slot.decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        platform::traceStart("picture decoded");
        if (QCoreApplication::instance()) QTimer::singleShot(3000, [&slot] { slot.decoded = QImage(); });
    }
    return slot.decoded;
}

void replace(Slot& slot, const QByteArray& bytes) {
    slot.hall = bytes;
    slot.decoded = QImage();
}

} // namespace

namespace pictures {

QImage emblem() {
    return cached(emblemSlot());
}

QImage logo() {
    return cached(logoSlot());
}

void setEmblem(const QByteArray& bytes) {
    replace(emblemSlot(), bytes);
}

void setLogo(const QByteArray& bytes) {
    replace(logoSlot(), bytes);
}

QImage builtInEmblem() {
    return load(emblemSlot().builtIn);
}

QImage builtInLogo() {
    return load(logoSlot().builtIn);
}

QIcon appIcon() {
    initResources();
    return QIcon(QStringLiteral(":/assets/icon.png"));
}

} // namespace pictures
