#pragma once
// Where the scoreboard's elements go: one table for the scoreboard window and the web page.
// Rectangles are those of the designed 1438 x 800 window, each in its band; an element follows
// its band's edges as its anchors say when the band is larger.
#include <QByteArray>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace core {
namespace board {

// Every element, in the order the windows make them (panels are raised over the rest of their
// band).
// clang-format off
enum Element {
    Logo, MacSaat, EkSaat,
    KirmiziSporcu, KirmiziCeza1, KirmiziCeza2, KirmiziCeza3, KirmiziCeza4, KirmiziCeza5,
    KirmiziCezaC1, KirmiziCezaC2, KirmiziCezaC3, KirmiziCezaC4, KirmiziCezaC5, KirmiziCeza,
    KirmiziAmblem, KirmiziVR, KirmiziPuan, SenshuKirmizi, GalipKirmizi, Baslik, KirmiziKulup,
    MaviSporcu, MaviCeza1, MaviCeza2, MaviCeza3, MaviCeza4, MaviCeza5,
    MaviCezaC1, MaviCezaC2, MaviCezaC3, MaviCezaC4, MaviCezaC5, MaviCeza,
    MaviAmblem, MaviVR, MaviPuan, SenshuMavi, GalipMavi, MaviKulup,
    ElementCount
};
// clang-format on

// The window's bands: the clocks' band at the bottom, and above it, inside a one-pixel frame,
// the red side's band over the blue side's.
enum class Band { Bottom, Upper, Red, Blue };
inline constexpr int kBandCount = 4;

// The edges of its band an element keeps its designed distance to.
enum Anchor : int { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

enum class Align { Top, Bottom, Client };

struct Place {
    Band band;
    const char* name; // the same for both sides: the band tells them apart
    QRect rect;       // in its band
    int anchors;
    int fontPx = 0; // 0: no text
    bool bold = false;
};

struct BandPlace {
    const char* name;
    std::optional<Band> parent; // none: the window
    Align align;
    QRect rect;    // in its parent, as designed
    int frame = 0; // the inset of the area its own bands share
    // The console gives the band this share of its parent's height, rounded down, once the
    // window is on its monitor; 0: it keeps its designed height, or takes the rest.
    int shareNum = 0;
    int shareDen = 1;
};

inline constexpr QSize kDesigned(1438, 800);

const std::array<Place, ElementCount>& elements();
const std::array<BandPlace, kBandCount>& bands();

inline const BandPlace& band(Band b) {
    return bands()[size_t(b)];
}

} // namespace board

// The same table as JSON, for the web page:
// {"designed": [w, h],
//  "bands": [{"name", "parent" (absent for the window's own), "align", "rect": [x, y, w, h],
//             "frame", "share": [num, den] (absent if none)}, ...],
//  "elements": [{"band", "name", "rect": [x, y, w, h], "anchors": ["left", "top", ...],
//                "font", "bold"}, ...]}
QByteArray boardLayoutJson();

} // namespace core
