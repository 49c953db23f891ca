#include "pictures.h"

#include "platform/startTrace.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <thread>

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

QImage decode(const QString& builtIn, const QByteArray& hall) {
    if (hall.isEmpty()) return load(builtIn);
    QImage img = QImage::fromData(hall);
    img.convertTo(QImage::Format_ARGB32_Premultiplied);
    return img;
}

// A picture decoded on a thread of its own while the windows are being made: the emblem takes
// tens of milliseconds, which the first paint would otherwise wait for.
class Ahead {
public:
    Ahead(const QString& builtIn, const QByteArray& hall)
        : m_thread([this, builtIn, hall] { m_image = decode(builtIn, hall); }) {}
    ~Ahead() {
        if (m_thread.joinable()) m_thread.join();
    }
    QImage take() {
        m_thread.join();
        return std::move(m_image);
    }

private:
    QImage m_image;
    std::thread m_thread; // last: it starts once the image is there to be written
};

// A built-in picture, or the hall's own one (its file's checked bytes) in its place.
struct Slot {
    QString builtIn;
    QByteArray hall;
    QImage decoded;
    std::unique_ptr<Ahead> ahead;
};

Slot& emblemSlot() {
    static Slot s{QStringLiteral(":/assets/emblem.png"), {}, {}, {}};
    return s;
}

Slot& logoSlot() {
    static Slot s{QStringLiteral(":/assets/logo.png"), {}, {}, {}};
    return s;
}

// Decoding the emblem takes tens of milliseconds: its first users share one decoding, and
// later a new size decodes it again.
QImage cached(Slot& slot) {
    if (slot.decoded.isNull()) {
        platform::traceStart("picture to be decoded");
        if (slot.ahead) {
            slot.decoded = slot.ahead->take();
            slot.ahead.reset();
        } else {
            slot.decoded = decode(slot.builtIn, slot.hall);
        }
        platform::traceStart("picture decoded");
        if (QCoreApplication::instance()) QTimer::singleShot(3000, [&slot] { slot.decoded = QImage(); });
    }
    return slot.decoded;
}

// The same picture again keeps what is decoded, or being decoded, of it.
void replace(Slot& slot, const QByteArray& bytes) {
    if (bytes == slot.hall && (slot.ahead || !slot.decoded.isNull())) return;
    slot.hall = bytes;
    slot.decoded = QImage();
    slot.ahead.reset();
}

void startAhead(Slot& slot) {
    if (slot.ahead || !slot.decoded.isNull()) return;
    initResources(); // registered here, not on the decoding thread
    slot.ahead = std::make_unique<Ahead>(slot.builtIn, slot.hall);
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

void decodeAhead(bool emblem, bool logo) {
    if (emblem) startAhead(emblemSlot());
    if (logo) startAhead(logoSlot());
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
