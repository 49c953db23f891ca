#pragma once

#include <QString>

namespace assetgen {

// Each returns false and prints why on failure.
bool writeImages(const QString& outDir);
bool writeSounds(const QString& outDir);

} // namespace assetgen
