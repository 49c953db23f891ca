#include "sound.h"

#include "startTrace.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Lives on the sound's thread: every Qt Multimedia object is made, used and deleted there.
class Player : public QObject {
public:
    explicit Player(std::atomic<int>* device)
        : m_device(device) {}

    ~Player() override { qDeleteAll(m_effects); }

    void findDevice() {
        if (m_device->load() != kUnknown) return;
        m_device->store(QMediaDevices::audioOutputs().isEmpty() ? kNone : kPresent);
    }

    void load(const QStringList& paths) {
        findDevice();
        for (const QString& path : paths)
            effect(path);
    }

    void play(const QString& path) {
        findDevice();
        if (m_device->load() != kPresent) return;
        if (m_current) m_current->stop();
        m_current = effect(path);
        m_current->play(); // starts once loaded
    }

    static constexpr int kUnknown = 0, kPresent = 1, kNone = 2;

private:
    // Loaded once, then reused for every later cue of the same file.
    QSoundEffect* effect(const QString& path) {
        QSoundEffect*& e = m_effects[path];
        if (!e && m_device->load() == kPresent) {
            e = new QSoundEffect;
            e->setSource(QUrl::fromLocalFile(path));
        }
        return e;
    }

    std::atomic<int>* m_device;
    QHash<QString, QSoundEffect*> m_effects;
    QSoundEffect* m_current = nullptr;
};

// A cue may sound a few milliseconds late; the clock's tick may not. The sound's thread, and the
// audio library's threads it starts (which inherit its niceness), yield to the GUI thread when
// both are ready: waking them to play a cue must not take the core from a tick.
void yieldToTheClock() {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
}

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput()
        : m_player(new Player(&m_device)) {
        m_thread.setObjectName(QStringLiteral("sound"));
        m_player->moveToThread(&m_thread);
        m_thread.start();
        post([](Player& p) {
            yieldToTheClock();
            p.findDevice();
        });
    }

    ~QtSoundOutput() override {
        // Its objects go on their own thread, before that thread ends.
        Player* player = m_player;
        QMetaObject::invokeMethod(
            player, [player] { delete player; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Until the device is found, a cue is handed over and dropped there if there is none.
    bool available() const override { return m_device.load() != Player::kNone; }

    void play(const QString& path) override {
        if (m_device.load() == Player::kNone) return;
        post([path](Player& p) { p.play(path); });
    }

    void prepare(const QStringList& paths) override {
        post([paths](Player& p) { p.load(paths); });
    }

private:
    template <typename F> void post(F&& f) {
        Player* player = m_player;
        QMetaObject::invokeMethod(
            player, [player, f = std::forward<F>(f)] { f(*player); }, Qt::QueuedConnection);
    }

    std::atomic<int> m_device{Player::kUnknown};
    QThread m_thread;
    Player* m_player;
};

std::unique_ptr<SoundOutput>& current() {
    static std::unique_ptr<SoundOutput> out;
    return out;
}

} // namespace

std::unique_ptr<SoundOutput> makeQtSoundOutput() {
    return std::make_unique<QtSoundOutput>();
}

SoundOutput& soundOutput() {
    if (!current()) {
        traceStart("sound output to be made");
        current() = makeQtSoundOutput();
        traceStart("sound output made");
    }
    return *current();
}

void setSoundOutput(std::unique_ptr<SoundOutput> output) {
    current() = std::move(output);
}

QString checkWaveFile(const QString& path) {
    // A named pipe or a device would block the console on opening or reading it.
    if (!QFileInfo(path).isFile()) return QCoreApplication::translate("Platform", "düz bir dosya değil");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QCoreApplication::translate("Platform", "dosya açılamıyor");
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return QCoreApplication::translate("Platform", "bir wave dosyası değil");
    bool havePcm = false;
    // Walk the chunks: fmt must describe PCM before the data chunk begins.
    while (!f.atEnd()) {
        const QByteArray hdr = f.read(8);
        if (hdr.size() < 8) break;
        const quint32 size = qFromLittleEndian<quint32>(hdr.constData() + 4);
        if (hdr.startsWith("fmt ")) {
            if (size < 16) return QCoreApplication::translate("Platform", "biçim bölümü bozuk");
            const QByteArray fmt = f.read(16);
            if (fmt.size() < 16) return QCoreApplication::translate("Platform", "biçim bölümü eksik");
            const quint16 tag = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            if (tag != 1 || channels == 0 || (bits != 8 && bits != 16))
                return QCoreApplication::translate("Platform", "düz 8 ya da 16 bit PCM ses değil");
            havePcm = true;
            f.seek(f.pos() + (size - 16) + (size & 1));
        } else if (hdr.startsWith("data")) {
            if (!havePcm) return QCoreApplication::translate("Platform", "ses verisinden önce biçim yok");
            if (size == 0 || f.size() - f.pos() <= 0)
                return QCoreApplication::translate("Platform", "ses verisi yok");
            return {};
        } else {
            f.seek(f.pos() + size + (size & 1));
        }
    }
    return QCoreApplication::translate("Platform", "ses verisi yok");
}

} // namespace platform
