/*
 * Keeps the hall's settings in a QSettings store and decides which picture files are fit to use.
 * Loading and saving each open the store afresh, so a path given to setSettingsFile() counts from
 * the next call on. Of a picture the store holds just the path; the bytes are read from disk and
 * checked again at each load. toSave() and withCommandLine() touch no store: they merge the
 * settings handed to them, so that a value shown because of the command line is not saved merely
 * for having been shown.
 */
#include "hallSettings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include <memory>

namespace hall {
namespace {

// Empty means the user's own store. A function-local static is built at its first use, so it does
// not depend on the order in which globals are initialised.
QString& fileOverride() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open() {
    if (!fileOverride().isEmpty()) return std::make_unique<QSettings>(fileOverride(), QSettings::IniFormat);
    // On Linux the native format is an INI file: $XDG_CONFIG_HOME/PLINTHOR/PLINTHOR.conf.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("PLINTHOR"), QStringLiteral("PLINTHOR"));
}

// These are the names in the stored file: after renaming one, load() no longer finds the value
// saved under the old name and uses the default.
const QString kOrganisation = QStringLiteral("organisation");
const QString kEmblem = QStringLiteral("emblem");
const QString kLogo = QStringLiteral("logo");
const QString kBoardScreen = QStringLiteral("boardScreen");
const QString kWebPort = QStringLiteral("webPort");

PictureCheck refused(const QString& why) {
    return {{}, {}, why};
}

// A refused picture keeps its path but has no bytes, so saving these settings writes the same path
// back. The three texts go into one arg() call, so a "%1" inside a path is not taken for a
// placeholder.
Picture loadPicture(const QString& path, const QString& what, QStringList* problems) {
    Picture p{path, {}};
    if (path.isEmpty()) return p;
    const PictureCheck c = checkPicture(path);
    if (c.ok())
        p.bytes = c.bytes;
    else if (problems)
        problems->append(QStringLiteral("%1 (%2): %3").arg(what, path, c.error));
    return p;
}

} // namespace

void setSettingsFile(const QString& path) {
    fileOverride() = path;
}

QString settingsFile() {
    return open()->fileName();
}

Settings load(QStringList* problems) {
    const auto s = open();
    Settings r;
    r.organisation = s->value(kOrganisation, r.organisation).toString();
    r.emblem = loadPicture(s->value(kEmblem).toString(), QStringLiteral("Amblem"), problems);
    r.logo = loadPicture(s->value(kLogo).toString(), QStringLiteral("Logo"), problems);
    bool ok = false;
    // A missing key, text that is no number and a negative number all end in the default screen.
    const int screen = s->value(kBoardScreen, r.boardScreen).toInt(&ok);
    if (ok && screen >= 0) r.boardScreen = screen;
    const QString port = s->value(kWebPort).toString();
    // Empty text, "0" and "70000" all leave the default port; whatever passes fits a quint16, so
    // the cast cuts nothing.
    const uint n = port.toUInt(&ok);
    if (ok && n >= 1 && n <= 65535) r.webPort = quint16(n);
    return r;
}

bool save(const Settings& settings, QString* why) {
    const auto s = open();
    s->setValue(kOrganisation, settings.organisation);
    s->setValue(kEmblem, settings.emblem.path);
    s->setValue(kLogo, settings.logo.path);
    s->setValue(kBoardScreen, settings.boardScreen);
    // No port is stored as empty text, which load() cannot read as a number and so ignores.
    s->setValue(kWebPort, settings.webPort ? QString::number(*settings.webPort) : QString());
    // setValue() reports no failure; sync() writes at once, so that status() can tell whether it
    // worked.
    s->sync();
    if (s->status() == QSettings::NoError) return true;
    if (why) *why = QStringLiteral("Ayarlar kaydedilemedi: %1").arg(s->fileName());
    return false;
}

// A field is taken from `chosen` where it differs from `shown`; otherwise the saved one stays.
// With screen 1 saved and 2 shown, leaving it at 2 returns 1, and choosing 3 returns 3. Pictures
// are compared by path, not by content.
Settings toSave(const Settings& saved, const Settings& shown, const Settings& chosen) {
    Settings r = saved;
    if (chosen.organisation != shown.organisation) r.organisation = chosen.organisation;
    if (chosen.emblem.path != shown.emblem.path) r.emblem = chosen.emblem;
    if (chosen.logo.path != shown.logo.path) r.logo = chosen.logo;
    if (chosen.boardScreen != shown.boardScreen) r.boardScreen = chosen.boardScreen;
    if (chosen.webPort != shown.webPort) r.webPort = chosen.webPort;
    return r;
}

Settings withCommandLine(Settings saved, const Overrides& commandLine) {
    if (commandLine.boardScreen) saved.boardScreen = *commandLine.boardScreen;
    if (commandLine.webPort) saved.webPort = commandLine.webPort;
    return saved;
}

PictureCheck checkPicture(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return refused(QStringLiteral("Dosya bulunamadı."));
    if (!info.isFile()) return refused(QStringLiteral("Bu bir dosya değil."));
    // The size on disk first: a huge file is never read.
    if (info.size() > kMaxPictureBytes)
        return refused(QStringLiteral("Dosya çok büyük: %1 MB (en çok %2 MB).")
                           .arg(info.size() / (1024 * 1024))
                           .arg(kMaxPictureBytes / (1024 * 1024)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Dosya okunamadı: %1").arg(f.errorString()));
    // The one byte beyond the limit tells a file that is too long from one that just fits, without
    // reading the rest.
    const QByteArray bytes = f.read(kMaxPictureBytes + 1);
    if (bytes.size() > kMaxPictureBytes) // it grew meanwhile
        return refused(
            QStringLiteral("Dosya çok büyük (en çok %1 MB).").arg(kMaxPictureBytes / (1024 * 1024)));
    return checkPictureBytes(bytes);
}

PictureCheck checkPictureBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return refused(QStringLiteral("Bu dosya bir resim değil (ya da biçimi okunamıyor)."));
    // The header's size, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return refused(QStringLiteral("Resmin boyutu okunamadı."));
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return refused(QStringLiteral("Resim çok büyük: %1 × %2 piksel (en çok %3 × %3).")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(kMaxPictureSide));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return refused(QStringLiteral("Resim bozuk ya da eksik: %1").arg(reader.errorString()));
    return {bytes, image, {}};
}

QByteArray pngBytes(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.startsWith("\x89PNG\r\n\x1a\n")) return bytes;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImage::fromData(bytes).save(&out, "PNG");
    return png;
}

} // namespace hall
