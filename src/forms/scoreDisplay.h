#pragma once
// The display of a bout: names, scores, penalty lamps with their captions, the senshu, VR and
// winner marks, both clocks, the emblems and the logo, in three bands. The scoreboard window and
// the console's preview are two instances, made from one table of elements and one table of
// geometry and fonts per window, and both show a view of the bout.
#include "core/boardLayout.h"
#include "core/types.h"
#include "widgets/colors.h"
#include "widgets/controls.h"

#include <array>

// The bands behind the two sides, in both windows.
namespace bands {
inline const QColor kRed = QColor::fromRgb(widgets::fromColorValue(1184293));  // RGB 37, 18, 18
inline const QColor kBlue = QColor::fromRgb(widgets::fromColorValue(6553600)); // RGB 0, 0, 100
} // namespace bands

class TScoreDisplay {
public:
    // Every element, in the order it is made; core/boardLayout.h places them on the scoreboard.
    using Element = core::board::Element;
    using enum core::board::Element;
    // Where an element goes in one window, and its font there.
    struct Place {
        QRect rect;
        int fontSize = 0;
        bool bold = false;
    };
    using Geometry = std::array<Place, ElementCount>;

    widgets::Label* redName = nullptr;
    widgets::Label* blueName = nullptr;
    widgets::Panel* redScore = nullptr;
    widgets::Panel* blueScore = nullptr;
    widgets::Panel* redSenshuMark = nullptr;
    widgets::Panel* blueSenshuMark = nullptr;
    widgets::Panel* redVrMark = nullptr;
    widgets::Panel* blueVrMark = nullptr;
    widgets::Panel* redWinnerFlag = nullptr;
    widgets::Panel* blueWinnerFlag = nullptr;
    widgets::Shape* redLamp1 = nullptr;
    widgets::Shape* redLamp2 = nullptr;
    widgets::Shape* redLamp3 = nullptr;
    widgets::Shape* redLamp4 = nullptr;
    widgets::Shape* redLamp5 = nullptr;
    widgets::Shape* blueLamp1 = nullptr;
    widgets::Shape* blueLamp2 = nullptr;
    widgets::Shape* blueLamp3 = nullptr;
    widgets::Shape* blueLamp4 = nullptr;
    widgets::Shape* blueLamp5 = nullptr;
    widgets::Panel* boutClock = nullptr;
    widgets::Panel* extraClock = nullptr;
    // The tournament list's card: shown only while there is one.
    widgets::Label* cardTitle = nullptr;
    widgets::Label* redClub = nullptr;
    widgets::Label* blueClub = nullptr;

    // Static decoration: shown as made, never changed.
    widgets::Image* logo = nullptr;       // the logo
    widgets::Image* redEmblem = nullptr;  // the red side's emblem
    widgets::Image* blueEmblem = nullptr; // the blue side's emblem
    widgets::Label* redLampCaption1 = nullptr;
    widgets::Label* redLampCaption2 = nullptr;
    widgets::Label* redLampCaption3 = nullptr;
    widgets::Label* redLampCaption4 = nullptr;
    widgets::Label* redLampCaption5 = nullptr;
    widgets::Label* redPenaltyCaption = nullptr; // "CEZA", Turkish for penalties: the lamps' heading
    widgets::Label* blueLampCaption1 = nullptr;
    widgets::Label* blueLampCaption2 = nullptr;
    widgets::Label* blueLampCaption3 = nullptr;
    widgets::Label* blueLampCaption4 = nullptr;
    widgets::Label* blueLampCaption5 = nullptr;
    widgets::Label* bluePenaltyCaption = nullptr;

    std::array<widgets::Shape*, core::kPenaltyLevels> redLamps() const {
        return {redLamp1, redLamp2, redLamp3, redLamp4, redLamp5};
    }
    std::array<widgets::Shape*, core::kPenaltyLevels> blueLamps() const {
        return {blueLamp1, blueLamp2, blueLamp3, blueLamp4, blueLamp5};
    }

    // Makes every element in its band, placed as `geometry` says and anchored as the board's
    // table says. The names, the card's line and the clubs stop short of their side's senshu
    // mark, score and flag, whatever the window's size.
    void createDisplay(QWidget* bottom, QWidget* red, QWidget* blue, const Geometry& geometry);
    // The widget made for an element.
    QWidget* element(Element id) const { return m_elements[size_t(id)]; }
    // Shows `view`; only what differs from what is shown is touched, so only that repaints.
    void showView(const core::View& view);

private:
    std::array<QWidget*, ElementCount> m_elements{};
};

// An element's own visibility flag, whether or not its window is showing.
inline bool shown(const QWidget* w) {
    return !w->isHidden();
}
