#pragma once
#include <QIcon>
#include <QImage>

// The pictures built into the program, decoded once.
namespace pictures {
const QImage& emblem();
const QImage& logo();
QIcon appIcon();
} // namespace pictures
