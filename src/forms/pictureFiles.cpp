/*
 * Reads the pictures named in the saved settings and refuses files unfit to show. load() takes the
 * settings from loadSaved(), then passes each picture's path to checkPicture(), which examines the
 * file and hands its bytes on to checkPictureBytes(). A refused picture does not stop the load:
 * the settings are returned anyway, and the reason goes to `problems` if the caller gave a list.
 * The messages are looked up in the "SettingsDialog" context with the Turkish text as the key, so
 * rewording one here also needs its catalog entry changed.
 */
#include "pictureFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace hall {
namespace {

PictureCheck refused(const QString& why) {
    return {{}, {}, why};
}

// Fills `p` in place. No path means no picture was chosen, which is not a problem to report.
void readPicture(Picture& p, const QString& what, QStringList* problems) {
    if (p.path.isEmpty()) return;
    const PictureCheck c = checkPicture(p.path);
    if (c.ok())
        p.bytes = c.bytes;
    else if (problems)
        problems->append(QStringLiteral("%1 (%2): %3").arg(what, p.path, c.error));
}

} // namespace

Settings load(QStringList* problems) {
    Settings r = loadSaved();
    readPicture(r.emblem, QCoreApplication::translate("SettingsDialog", "Amblem"), problems);
    readPicture(r.logo, QCoreApplication::translate("SettingsDialog", "Logo"), problems);
    return r;
}

PictureCheck checkPicture(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refused(QCoreApplication::translate("SettingsDialog", "Dosya bulunamadı."));
    // A directory exists too, so existence alone is not enough.
    if (!info.isFile()) return refused(QCoreApplication::translate("SettingsDialog", "Bu bir dosya değil."));
    // The size on disk first: a huge file is never read.
    if (info.size() > kMaxPictureBytes)
        return refused(QCoreApplication::translate("SettingsDialog", "Dosya çok büyük: %1 MB (en çok %2 MB).")
                           .arg(info.size() / (1024 * 1024))
                           .arg(kMaxPictureBytes / (1024 * 1024)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refused(
            QCoreApplication::translate("SettingsDialog", "Dosya okunamadı: %1").arg(f.errorString()));
    const QByteArray bytes = f.read(kMaxPictureBytes + 1);
    if (bytes.size() > kMaxPictureBytes) // it grew meanwhile
        return refused(QCoreApplication::translate("SettingsDialog", "Dosya çok büyük (en çok %1 MB).")
                           .arg(kMaxPictureBytes / (1024 * 1024)));
    return checkPictureBytes(bytes);
}

PictureCheck checkPictureBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader sees a buffer without a file name, so the content decides the format and a wrong
    // extension does no harm.
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return refused(QCoreApplication::translate("SettingsDialog",
                                                   "Bu dosya bir resim değil (ya da biçimi okunamıyor)."));
    // The header's size, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refused(QCoreApplication::translate("SettingsDialog", "Resmin boyutu okunamadı."));
    // A small file can declare an enormous picture; the limit on bytes does not catch that, and
    // decoding would need memory for every pixel.
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return refused(
            QCoreApplication::translate("SettingsDialog", "Resim çok büyük: %1 × %2 piksel (en çok %3 × %3).")
                .arg(size.width())
                .arg(size.height())
                .arg(kMaxPictureSide));
    // A good header does not prove the rest, so the picture is decoded in full before it is
    // accepted.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return refused(QCoreApplication::translate("SettingsDialog", "Resim bozuk ya da eksik: %1")
                           .arg(reader.errorString()));
    return {bytes, image, {}};
}

// Bytes that start with the PNG signature are returned as they are, and so are empty ones. Others
// are decoded and encoded again; if they cannot be decoded, nothing is written and the result is
// empty.
QByteArray pngBytes(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.startsWith("\x89PNG\r\n\x1a\n")) return bytes;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImage::fromData(bytes).save(&out, "PNG");
    return png;
}

} // namespace hall
