#pragma once
#include <QIcon>
#include <QImage>

// The pictures built into the program. The emblem and the logo are decoded when asked for and
// kept only for a few seconds, so that the windows' first paints share one decoding and the
// full-size pixels do not stay in memory once the windows have scaled them.
namespace pictures {
QImage emblem();
QImage logo();
// The hall's own emblem and logo in place of the built-in ones: a picture file's bytes, checked
// beforehand (hall::checkPicture); empty bytes bring the built-in picture back. The windows'
// Image elements are given their source again to scale the new picture.
void setEmblem(const QByteArray& bytes);
void setLogo(const QByteArray& bytes);
// Starts decoding the emblem and the logo now in effect, each on a thread of its own, so that
// the windows' first paints find them ready. Setting another picture drops that decoding.
void decodeAhead(bool emblem = true, bool logo = true);
// The built-in ones, whatever is in effect (decoded on each call).
QImage builtInEmblem();
QImage builtInLogo();
QIcon appIcon();
} // namespace pictures
