#pragma once
// The hall's pictures read from their files and checked before anything shows them: this needs
// Qt's image readers, so it lives with the windows.
#include "mat/hallSettings.h"

#include <QImage>

namespace hall {

struct PictureCheck {
    QByteArray bytes; // the file's bytes when it is a sensible picture
    QImage image;     // decoded, for a first look; not meant to be kept
    QString error;    // why it was refused, for the operator
    bool ok() const { return error.isEmpty(); }
};
// Reads a picture file: refused when it is missing, not a picture, damaged, larger than
// kMaxPictureSide on a side (read from its header, never decoded) or kMaxPictureBytes on disk.
PictureCheck checkPicture(const QString& path);
// The same checks on bytes already read.
PictureCheck checkPictureBytes(const QByteArray& bytes);
// The picture as PNG, for the web page (a PNG file is passed as it is).
QByteArray pngBytes(const QByteArray& bytes);

// The saved settings, their pictures read and checked; `problems` gets why a saved picture
// could not be used.
Settings load(QStringList* problems = nullptr);

} // namespace hall
