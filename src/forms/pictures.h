#pragma once
#include <QIcon>
#include <QImage>

// The pictures built into the program. The emblem and the logo are decoded when asked for and
// kept only for a few seconds, so that the windows' first paints share one decoding and the
// full-size pixels do not stay in memory once the windows have scaled them.
namespace pictures {
QImage emblem();
QImage logo();
QIcon appIcon();
} // namespace pictures
