#pragma once
// Large text from ready-made glyphs. Qt draws letters taller than 64 pixels from their outlines
// on every paint; the clock's digits are 171 pixels tall and the scores' 200, so with that
// limit a clock tick repaints ten times slower. 512 covers them on a screen of twice the
// density too. Qt reads the setting once: call before the application object exists. A value
// already set in the environment is left alone.
#include <QtGlobal>

namespace vcl {

inline void cacheLargeGlyphs() {
    if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE")) qputenv("QT_MAX_CACHED_GLYPH_SIZE", "512");
}

} // namespace vcl
