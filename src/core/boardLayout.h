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
    Logo, BoutClock, ExtraClock,
    RedName, RedLamp1, RedLamp2, RedLamp3, RedLamp4, RedLamp5,
    RedLampCaption1, RedLampCaption2, RedLampCaption3, RedLampCaption4, RedLampCaption5, RedPenaltyCaption,
    RedEmblem, RedVr, RedScore, RedSenshu, RedWinner, CardTitle, RedClub,
    BlueName, BlueLamp1, BlueLamp2, BlueLamp3, BlueLamp4, BlueLamp5,
    BlueLampCaption1, BlueLampCaption2, BlueLampCaption3, BlueLampCaption4, BlueLampCaption5, BluePenaltyCaption,
    BlueEmblem, BlueVr, BlueScore, BlueSenshu, BlueWinner, BlueClub,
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
