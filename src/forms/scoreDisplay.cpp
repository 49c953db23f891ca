/*
 * Builds the widgets of a bout's display from one table and then keeps them in step with a view of
 * the bout. createDisplay() joins three sources by element id: the table here says what an element
 * is, the caller's geometry where it goes and how large its font is, and the board's table which
 * band it belongs to and how it is anchored. It stores each widget in its named member and in
 * m_elements. showView() works through those members, which are null until then, so
 * createDisplay() has to run first.
 */
#include "scoreDisplay.h"

#include "pictures.h"
#include "widgets/colors.h"

#include <QCoreApplication>

#include <variant>

using namespace widgets;

namespace {

using Member = std::variant<Label * TScoreDisplay::*, Panel * TScoreDisplay::*, Shape * TScoreDisplay::*,
                            Image * TScoreDisplay::*>;

// What an element is in every window; where it goes and how large its font is, each window says,
// and how it follows its band, the board's table.
struct Spec {
    // Index into the geometry, the board's table and m_elements.
    TScoreDisplay::Element id;
    // The type held here chooses the kind of widget to make, and the value says which member
    // receives it.
    Member member;
    const char* name;
    // Null gives an empty caption. Words are marked with QT_TRANSLATE_NOOP, which leaves them as
    // they are; createDisplay() translates them later.
    const char* caption = nullptr;
    const char* face = nullptr;
    QColor colour = {};
    // A lamp's row must set this, as createDisplay() dereferences it for a Shape without checking.
    // A panel may go without.
    std::optional<QColor> fill = std::nullopt;
    // The state before the first showView(). The branch for images does not read it.
    bool visible = true;
    Image::Source picture = {};
};

// The table's anchors are the placement's own.
static_assert(int(core::board::AnchorLeft) == akLeft && int(core::board::AnchorTop) == akTop &&
              int(core::board::AnchorRight) == akRight && int(core::board::AnchorBottom) == akBottom);

const char* const kClock = "Arial Rounded MT Bold";
const char* const kCooper = "Cooper Black";

// Rows are made in this order, but tables are looked up by id, so a row's position does not affect
// where its element goes. A new element needs a row here, a member in the class and an entry in
// the board's table.
std::vector<Spec> elements() {
    using D = TScoreDisplay;
    const QColor text = clWindowText();
    // One line per element, as the windows read.
    // clang-format off
    return {
        {D::Logo, &D::logo, "logo", {}, {}, {}, {}, true, pictures::logo},
        {D::BoutClock, &D::boutClock, "boutClock", "00:00", kClock, clWhite, clBlack},
        {D::ExtraClock, &D::extraClock, "extraClock", "00:00", kClock, clYellow, clBlack, false},

        {D::RedName, &D::redName, "redName", "...", "Arial", clRed},
        // The card's labels lie under the panels, as every label does.
        {D::CardTitle, &D::cardTitle, "cardTitle", "", "Arial", clWhite, {}, false},
        {D::RedClub, &D::redClub, "redClub", "", "Arial", clRed, {}, false},
        {D::RedLamp1, &D::redLamp1, "redLamp1", {}, {}, {}, clRed, false},
        {D::RedLamp2, &D::redLamp2, "redLamp2", {}, {}, {}, clRed, false},
        {D::RedLamp3, &D::redLamp3, "redLamp3", {}, {}, {}, clRed, false},
        {D::RedLamp4, &D::redLamp4, "redLamp4", {}, {}, {}, clRed, false},
        {D::RedLamp5, &D::redLamp5, "redLamp5", {}, {}, {}, clRed, false},
        {D::RedLampCaption1, &D::redLampCaption1, "redLampCaption1", "C1", kCooper, text},
        {D::RedLampCaption2, &D::redLampCaption2, "redLampCaption2", "C2", kCooper, text},
        {D::RedLampCaption3, &D::redLampCaption3, "redLampCaption3", "C3", kCooper, text},
        {D::RedLampCaption4, &D::redLampCaption4, "redLampCaption4", "HC", kCooper, text},
        {D::RedLampCaption5, &D::redLampCaption5, "redLampCaption5", "H", kCooper, text},
        {D::RedPenaltyCaption, &D::redPenaltyCaption, "redPenaltyCaption", QT_TRANSLATE_NOOP("Scoreboard", "CEZA"), "Tahoma", clRed},
        {D::RedEmblem, &D::redEmblem, "redEmblem", {}, {}, {}, {}, true, pictures::emblem},
        {D::RedVr, &D::redVrMark, "redVrMark", "VR", "Tahoma", clBlack, clRed, false},
        {D::RedScore, &D::redScore, "redScore", "0", "Impact", clRed},
        {D::RedSenshu, &D::redSenshuMark, "redSenshuMark", "o", "@Arial Unicode MS", clRed, {}, false},
        {D::RedWinner, &D::redWinnerFlag, "redWinnerFlag", "O", "Wingdings", clRed, {}, false},

        {D::BlueName, &D::blueName, "blueName", "...", "Arial", clAqua},
        {D::BlueClub, &D::blueClub, "blueClub", "", "Arial", clAqua, {}, false},
        {D::BlueLamp1, &D::blueLamp1, "blueLamp1", {}, {}, {}, clAqua, false},
        {D::BlueLamp2, &D::blueLamp2, "blueLamp2", {}, {}, {}, clAqua, false},
        {D::BlueLamp3, &D::blueLamp3, "blueLamp3", {}, {}, {}, clAqua, false},
        {D::BlueLamp4, &D::blueLamp4, "blueLamp4", {}, {}, {}, clAqua, false},
        {D::BlueLamp5, &D::blueLamp5, "blueLamp5", {}, {}, {}, clAqua, false},
        {D::BlueLampCaption1, &D::blueLampCaption1, "blueLampCaption1", "C1", kCooper, text},
        {D::BlueLampCaption2, &D::blueLampCaption2, "blueLampCaption2", "C2", kCooper, text},
        {D::BlueLampCaption3, &D::blueLampCaption3, "blueLampCaption3", "C3", kCooper, text},
        {D::BlueLampCaption4, &D::blueLampCaption4, "blueLampCaption4", "HC", kCooper, text},
        {D::BlueLampCaption5, &D::blueLampCaption5, "blueLampCaption5", "H", kCooper, text},
        {D::BluePenaltyCaption, &D::bluePenaltyCaption, "bluePenaltyCaption", QT_TRANSLATE_NOOP("Scoreboard", "CEZA"), "Tahoma", clAqua},
        {D::BlueEmblem, &D::blueEmblem, "blueEmblem", {}, {}, {}, {}, true, pictures::emblem},
        {D::BlueVr, &D::blueVrMark, "blueVrMark", "VR", "Tahoma", clBlack, clAqua, false},
        {D::BlueScore, &D::blueScore, "blueScore", "0", "Impact", clAqua},
        {D::BlueSenshu, &D::blueSenshuMark, "blueSenshuMark", "o", "@Arial Unicode MS", clAqua, {}, false},
        {D::BlueWinner, &D::blueWinnerFlag, "blueWinnerFlag", "O", "Wingdings", clAqua, {}, false},
    };
    // clang-format on
}

// In a hidden window isVisible() is false for every element: a request to hide a mark would look
// already fulfilled, and the mark would be there when the window opens.
void setShown(QWidget* w, bool on) {
    // The window may be hidden: follow the element's own flag, not isVisible().
    if (shown(w) != on) w->setVisible(on);
}

// Serves labels and panels alike. A view arrives at every change of the bout, mostly with the same
// texts, and those are left alone.
template <class T> void setCaption(T* w, const QString& text) {
    if (w->caption() != text) w->setCaption(text);
}

// Red is returned after the switch, so every path returns a value. Without a default case, the
// compiler can warn when a colour is added to the enum and not handled here.
QColor colour(core::Colour c) {
    switch (c) {
    case core::Colour::White:
        return clWhite;
    case core::Colour::Yellow:
        return clYellow;
    case core::Colour::Red:
        break;
    }
    return clRed;
}

} // namespace

// The order matters: all elements are made first, then the panels are raised, and last the labels
// get their stops, which are pointers to widgets that must exist by then.
void TScoreDisplay::createDisplay(QWidget* bottom, QWidget* red, QWidget* blue, const Geometry& geometry) {
    using core::board::Band;
    for (const Spec& e : elements()) {
        const Place& at = geometry[size_t(e.id)];
        // The qualified name is needed: plain elements() is this file's own table.
        const core::board::Place& board = core::board::elements()[size_t(e.id)];
        // Whatever is neither in the bottom nor in the red band goes to the blue one.
        QWidget* parent = board.band == Band::Bottom ? bottom : board.band == Band::Red ? red : blue;
        const char* name = e.name;
        const Anchors anchors = board.anchors;
        // Words are translated; digits, marks and the karate terms are not in the catalog.
        const QString caption = e.caption ? QCoreApplication::translate("Scoreboard", e.caption) : QString();
        const FontSpec font{QString::fromLatin1(e.face), at.fontSize, at.bold, e.colour};
        QWidget* made = nullptr;
        // get_if() gives null unless the row holds that type, so one branch runs for each row.
        // `*m` is the pointer to member, and the chained assignment sets both the named member and
        // `made`.
        if (auto m = std::get_if<Label * TScoreDisplay::*>(&e.member)) {
            made = this->*(*m) = label(parent, name, at.rect, anchors, caption, font);
            if (!e.visible) made->hide();
        } else if (auto m = std::get_if<Panel * TScoreDisplay::*>(&e.member))
            made = this->*(*m) = panel(parent, name, at.rect, anchors, caption, font, e.fill, e.visible);
        else if (auto m = std::get_if<Shape * TScoreDisplay::*>(&e.member))
            made = this->*(*m) = shape(parent, name, at.rect, anchors, *e.fill, e.visible);
        else if (auto m = std::get_if<Image * TScoreDisplay::*>(&e.member))
            made = this->*(*m) = image(parent, name, at.rect, anchors, e.picture);
        m_elements[size_t(e.id)] = made;
    }
    // Stacking is among the children of one parent, so each band is raised separately, and after
    // the loop because a newly made child lies above its earlier siblings.
    for (QWidget* p : {bottom, red, blue})
        raisePanels(p);
    // A long name shrinks, then is cut, rather than run under the marks and the score.
    redName->setStops({redSenshuMark, redScore, redWinnerFlag});
    blueName->setStops({blueSenshuMark, blueScore, blueWinnerFlag});
    for (Label* l : {cardTitle, redClub, blueClub})
        l->setRoomForMarks(true);
    // The card's line has no blue counterpart; it stops at the red side's marks, as the red name
    // and club do.
    cardTitle->setStops({redSenshuMark, redScore, redWinnerFlag});
    redClub->setStops({redSenshuMark, redScore, redWinnerFlag});
    blueClub->setStops({blueSenshuMark, blueScore, blueWinnerFlag});
}

void TScoreDisplay::showView(const core::View& v) {
    setCaption(redName, v.red.name);
    setCaption(blueName, v.blue.name);
    setShown(redSenshuMark, v.red.senshu);
    setShown(blueSenshuMark, v.blue.senshu);
    setCaption(redScore, v.red.score);
    setCaption(blueScore, v.blue.score);
    setShown(redWinnerFlag, v.red.winner);
    setShown(blueWinnerFlag, v.blue.winner);
    setShown(redVrMark, v.red.vr);
    setShown(blueVrMark, v.blue.vr);
    // lamps[0] lights the lamp captioned C1 and lamps[4] the one captioned H; each lamp follows
    // its own flag, so the view decides whether lower ones stay lit.
    const auto red = redLamps(), blue = blueLamps();
    for (size_t k = 0; k < red.size(); ++k)
        setShown(red[k], v.red.lamps[k]);
    for (size_t k = 0; k < blue.size(); ++k)
        setShown(blue[k], v.blue.lamps[k]);
    setCaption(boutClock, v.clock);
    boutClock->setFontColor(colour(v.clockColour));
    // The text is updated even while the clock is hidden, so no old time is left in it when it
    // appears.
    setShown(extraClock, v.extraShown);
    setCaption(extraClock, v.extra);
    // Without a card nothing of it is drawn: the board is the board as it always was.
    const QString title = core::cardTitleShown(v.title);
    // The pairs hold addresses to spare copying the texts, which is why `title` is a named
    // variable that outlives the loop.
    for (const auto& [label, text] :
         {std::pair{cardTitle, &title}, std::pair{redClub, &v.red.club}, std::pair{blueClub, &v.blue.club}}) {
        // Each label depends on its own text: with an empty red club and a blue one given, redClub
        // is hidden and blueClub shown. An empty text is set as well, so a hidden label does not
        // keep the previous bout's club.
        setCaption(label, *text);
        setShown(label, !text->isEmpty());
    }
}
