/*
 * Two constant tables, one of bands and one of elements, are built here and written out as compact
 * JSON for the web page. Rows are stored by enum value, so the tables come out in enum order
 * whatever the order of the assignments. Rectangles nest: an element's is relative to its band and
 * a band's to its parent, so a place in the window is the sum along that chain. boardLayoutJson()
 * reads both tables through their accessors and writes names in place of enum values, which ties
 * the page to the strings and not to the numbers.
 */
#include "boardLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace core {
namespace board {

namespace {

constexpr int kLeftTop = AnchorLeft | AnchorTop;
constexpr int kLeftBottom = AnchorLeft | AnchorBottom;
// Two opposite edges together make an element stretch. The bout clock, 871 wide at x 328 in a band
// 1438 wide, keeps 239 pixels free on its right; in a band 1920 wide it becomes 1920 - 328 - 239 =
// 1353 wide.
constexpr int kLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr int kTopRightBottom = AnchorTop | AnchorRight | AnchorBottom;
constexpr int kRightBottom = AnchorRight | AnchorBottom;

// The blue side's rectangles differ a little from the red side's, as the board was designed.
std::array<Place, ElementCount> makeElements() {
    const Band B = Band::Bottom, R = Band::Red, M = Band::Blue;
    // Value-initialised: an enum value left without a row below would still go out, with no name,
    // an empty rectangle and no anchors, in the bottom band.
    std::array<Place, ElementCount> t{};
    // clang-format off
    t[Logo] = {B, "logo", {1238, 168, 189, 97}, kRightBottom};
    t[BoutClock] = {B, "clock", {328, 6, 871, 131}, kLeftTopRight, 171};
    t[ExtraClock] = {B, "extra", {408, 143, 711, 130}, kLeftTopRight, 128};

    t[RedName] = {R, "name", {172, 40, 63, 88}, kLeftTop, 75, true};
    t[RedLamp1] = {R, "lamp1", {135, 163, 122, 59}, kLeftBottom};
    t[RedLamp2] = {R, "lamp2", {300, 163, 117, 59}, kLeftBottom};
    t[RedLamp3] = {R, "lamp3", {463, 163, 122, 59}, kLeftBottom};
    t[RedLamp4] = {R, "lamp4", {631, 163, 122, 59}, kLeftBottom};
    t[RedLamp5] = {R, "lamp5", {799, 163, 122, 59}, kLeftBottom};
    // A caption lies inside its lamp and has the same anchors, so the two move together: caption 1
    // spans x 163 to 227, its lamp 135 to 257.
    t[RedLampCaption1] = {R, "caption1", {163, 163, 64, 55}, kLeftBottom, 48};
    t[RedLampCaption2] = {R, "caption2", {327, 163, 64, 55}, kLeftBottom, 48};
    t[RedLampCaption3] = {R, "caption3", {491, 163, 64, 55}, kLeftBottom, 48};
    t[RedLampCaption4] = {R, "caption4", {659, 163, 73, 55}, kLeftBottom, 48};
    t[RedLampCaption5] = {R, "caption5", {841, 163, 38, 55}, kLeftBottom, 48};
    t[RedPenaltyCaption] = {R, "ceza", {62, 188, 50, 23}, kLeftBottom, 19, true};
    t[RedEmblem] = {R, "emblem", {16, 18, 120, 120}, kLeftTop};
    t[RedVr] = {R, "vr", {1272, 13, 154, 214}, kTopRightBottom, 96, true};
    t[RedScore] = {R, "score", {965, 10, 217, 214}, kTopRightBottom, 200};
    t[RedSenshu] = {R, "senshu", {896, 7, 63, 211}, kTopRightBottom, 96};
    t[RedWinner] = {R, "winner", {1203, 13, 63, 211}, kTopRightBottom, 96, true};
    // The card: its line above the red name, each club under its name, clear of the lamps.
    t[CardTitle] = {R, "title", {172, 1, 63, 35}, kLeftTop, 28, true};
    // The name ends at 40 + 88 = 128, where the club begins; the club ends at 161, two pixels
    // above the lamps at 163.
    t[RedClub] = {R, "club", {172, 128, 63, 33}, kLeftTop, 26};

    t[BlueName] = {M, "name", {172, 40, 63, 88}, kLeftTop, 75, true};
    // The blue band is designed 256 high against the red one's 241. Its lamps start at 184 and
    // stay 13 pixels above its lower edge, the red ones 19 above theirs.
    t[BlueLamp1] = {M, "lamp1", {135, 184, 122, 59}, kLeftBottom};
    t[BlueLamp2] = {M, "lamp2", {300, 184, 117, 59}, kLeftBottom};
    t[BlueLamp3] = {M, "lamp3", {464, 184, 121, 59}, kLeftBottom};
    t[BlueLamp4] = {M, "lamp4", {633, 184, 120, 59}, kLeftBottom};
    t[BlueLamp5] = {M, "lamp5", {800, 184, 121, 59}, kLeftBottom};
    t[BlueLampCaption1] = {M, "caption1", {163, 185, 64, 55}, kLeftBottom, 48};
    t[BlueLampCaption2] = {M, "caption2", {327, 185, 64, 55}, kLeftBottom, 48};
    t[BlueLampCaption3] = {M, "caption3", {491, 185, 64, 55}, kLeftBottom, 48};
    t[BlueLampCaption4] = {M, "caption4", {659, 185, 73, 55}, kLeftBottom, 48};
    t[BlueLampCaption5] = {M, "caption5", {841, 185, 38, 55}, kLeftBottom, 48};
    t[BluePenaltyCaption] = {M, "ceza", {62, 206, 50, 23}, kLeftBottom, 19, true};
    t[BlueEmblem] = {M, "emblem", {16, 26, 120, 120}, kLeftTop};
    t[BlueVr] = {M, "vr", {1272, 15, 154, 229}, kTopRightBottom, 96, true};
    t[BlueScore] = {M, "score", {965, 6, 217, 225}, kTopRightBottom, 200};
    t[BlueSenshu] = {M, "senshu", {896, 6, 63, 228}, kTopRightBottom, 96};
    t[BlueWinner] = {M, "winner", {1203, 21, 63, 211}, kTopRightBottom, 96, true};
    t[BlueClub] = {M, "club", {172, 128, 63, 33}, kLeftTop, 26};
    // clang-format on
    return t;
}

// The bottom band takes a third of the window, the red band half of what is above it.
std::array<BandPlace, kBandCount> makeBands() {
    std::array<BandPlace, kBandCount> t{};
    // The designed height and the share are independent: a third of 800 would be 266, not 301. A
    // window 1080 high gives this band 360.
    t[size_t(Band::Bottom)] = {"bottom", std::nullopt, Align::Bottom, {0, 499, 1438, 301}, 0, 1, 3};
    t[size_t(Band::Upper)] = {"upper", std::nullopt, Align::Client, {0, 0, 1438, 499}, 1};
    t[size_t(Band::Red)] = {"red", Band::Upper, Align::Top, {1, 1, 1436, 241}, 0, 1, 2};
    // No share: blue takes what red leaves. Inside the one-pixel frame that is 499 - 2 - 241 =
    // 256, starting at 1 + 241 = 242.
    t[size_t(Band::Blue)] = {"blue", Band::Upper, Align::Client, {1, 242, 1436, 256}};
    return t;
}

// Width and height are written, not right() and bottom(), which in QRect are one less than x +
// width and y + height.
QJsonArray rectJson(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The names come in the fixed order of this list, however the bits were combined: kTopRightBottom
// gives "top", "right", "bottom".
QJsonArray anchorsJson(int anchors) {
    QJsonArray a;
    for (const auto& [bit, name] : {std::pair{AnchorLeft, "left"},
                                    {AnchorTop, "top"},
                                    {AnchorRight, "right"},
                                    {AnchorBottom, "bottom"}})
        if (anchors & bit) a.append(QLatin1String(name));
    return a;
}

QString alignName(Align a) {
    switch (a) {
    case Align::Top:
        return QStringLiteral("top");
    case Align::Bottom:
        return QStringLiteral("bottom");
    case Align::Client:
        // Client shares the final return, which also covers a value outside the enum. Without a
        // default label, compilers can warn when a new enumerator has no case.
        break;
    }
    return QStringLiteral("client");
}

} // namespace

// Built at the first call, which C++ guards against two threads at once; the reference stays valid
// for the rest of the run.
const std::array<Place, ElementCount>& elements() {
    static const std::array<Place, ElementCount> table = makeElements();
    return table;
}

const std::array<BandPlace, kBandCount>& bands() {
    static const std::array<BandPlace, kBandCount> table = makeBands();
    return table;
}

} // namespace board

QByteArray boardLayoutJson() {
    using namespace board;
    QJsonArray bandList;
    // A parent's row comes before its children's, upper before red and blue, so a reader can build
    // the bands in one pass.
    for (const BandPlace& b : bands()) {
        QJsonObject o{{QStringLiteral("name"), QLatin1String(b.name)},
                      {QStringLiteral("align"), alignName(b.align)},
                      {QStringLiteral("rect"), rectJson(b.rect)},
                      {QStringLiteral("frame"), b.frame}};
        if (b.parent) o.insert(QStringLiteral("parent"), QLatin1String(band(*b.parent).name));
        if (b.shareNum > 0) o.insert(QStringLiteral("share"), QJsonArray{b.shareNum, b.shareDen});
        bandList.append(o);
    }
    QJsonArray elementList;
    for (const Place& p : elements())
        elementList.append(QJsonObject{{QStringLiteral("band"), QLatin1String(band(p.band).name)},
                                       {QStringLiteral("name"), QLatin1String(p.name)},
                                       {QStringLiteral("rect"), rectJson(p.rect)},
                                       {QStringLiteral("anchors"), anchorsJson(p.anchors)},
                                       {QStringLiteral("font"), p.fontPx},
                                       {QStringLiteral("bold"), p.bold}});
    const QJsonObject root{{QStringLiteral("designed"), QJsonArray{kDesigned.width(), kDesigned.height()}},
                           {QStringLiteral("bands"), bandList},
                           {QStringLiteral("elements"), elementList}};
    // QJsonObject keeps its keys sorted, so the same tables give the same bytes at each call.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace core
