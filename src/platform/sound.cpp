#include "sound.h"

#include "startTrace.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

namespace platform {
namespace {

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput()
        : m_available(!QMediaDevices::audioOutputs().isEmpty()) {}

    bool available() const override { return m_available; }

    void play(const QString& path) override {
        if (!m_available) return;
        if (m_current) m_current->stop();
        QSoundEffect*& effect = m_effects[path];
        if (!effect) { // loaded once, then reused for every later cue of the same file
            effect = new QSoundEffect;
            effect->setSource(QUrl::fromLocalFile(path));
        }
        m_current = effect;
        effect->play(); // starts once loaded; returns at once
    }

    ~QtSoundOutput() override { qDeleteAll(m_effects); }

private:
    bool m_available;
    QHash<QString, QSoundEffect*> m_effects;
    QSoundEffect* m_current = nullptr;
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
