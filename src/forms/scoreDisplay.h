#pragma once
// The display of a bout: names, scores, penalty lamps with their captions, the senshu, VR and
// winner marks, both clocks, the emblems and the logo, in three bands. The scoreboard window and
// the console's preview are two instances, made from one table of elements and one table of
// geometry and fonts per window, and both show a view of the bout.
#include "core/boardLayout.h"
#include "core/types.h"
#include "vcl/colors.h"
#include "vcl/controls.h"

#include <array>

// The bands behind the two sides, in both windows.
namespace bands {
inline const QColor kKirmizi = QColor::fromRgb(vcl::fromColorValue(1184293)); // RGB 37, 18, 18
inline const QColor kMavi = QColor::fromRgb(vcl::fromColorValue(6553600));    // RGB 0, 0, 100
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
        const char* name = nullptr; // the window's own name where the two windows differ
    };
    using Geometry = std::array<Place, ElementCount>;

    vcl::Label* LabelKirmiziSporcu = nullptr;
    vcl::Label* LabelMaviSporcu = nullptr;
    vcl::Panel* PanelKirmiziPuan = nullptr;
    vcl::Panel* PanelMaviPuan = nullptr;
    vcl::Panel* PanelSenshuKirmizi = nullptr;
    vcl::Panel* PanelSenshuMavi = nullptr;
    vcl::Panel* PanelKirmiziVR = nullptr;
    vcl::Panel* PanelMaviVR = nullptr;
    vcl::Panel* PanelGalipKirmizi = nullptr;
    vcl::Panel* PanelGalipMavi = nullptr;
    vcl::Shape* Shape_KirmiziCeza1 = nullptr;
    vcl::Shape* Shape_KirmiziCeza2 = nullptr;
    vcl::Shape* Shape_KirmiziCeza3 = nullptr;
    vcl::Shape* Shape_KirmiziCeza4 = nullptr;
    vcl::Shape* Shape_KirmiziCeza5 = nullptr;
    vcl::Shape* Shape_MaviCeza1 = nullptr;
    vcl::Shape* Shape_MaviCeza2 = nullptr;
    vcl::Shape* Shape_MaviCeza3 = nullptr;
    vcl::Shape* Shape_MaviCeza4 = nullptr;
    vcl::Shape* Shape_MaviCeza5 = nullptr;
    vcl::Panel* PanelMacSaat = nullptr;
    vcl::Panel* PanelEkSaat = nullptr;
    // The tournament list's card: shown only while there is one.
    vcl::Label* LabelBaslik = nullptr;
    vcl::Label* LabelKirmiziKulup = nullptr;
    vcl::Label* LabelMaviKulup = nullptr;

    // Static decoration: shown as made, never changed.
    vcl::Image* Image3 = nullptr; // the logo
    vcl::Image* Image1 = nullptr; // the red side's emblem
    vcl::Image* Image2 = nullptr; // the blue side's emblem
    vcl::Label* LabelKirmiziCezaC1 = nullptr;
    vcl::Label* LabelKirmiziCezaC2 = nullptr;
    vcl::Label* LabelKirmiziCezaC3 = nullptr;
    vcl::Label* LabelKirmiziCezaC4 = nullptr;
    vcl::Label* LabelKirmiziCezaC5 = nullptr;
    vcl::Label* LabelKirmiziCeza = nullptr; // "CEZA"
    vcl::Label* LabelMaviCezaC1 = nullptr;
    vcl::Label* LabelMaviCezaC2 = nullptr;
    vcl::Label* LabelMaviCezaC3 = nullptr;
    vcl::Label* LabelMaviCezaC4 = nullptr;
    vcl::Label* LabelMaviCezaC5 = nullptr;
    vcl::Label* LabelMaviCeza = nullptr;

    std::array<vcl::Shape*, core::kCezaLevels> kirmiziLamps() const {
        return {Shape_KirmiziCeza1, Shape_KirmiziCeza2, Shape_KirmiziCeza3, Shape_KirmiziCeza4,
                Shape_KirmiziCeza5};
    }
    std::array<vcl::Shape*, core::kCezaLevels> maviLamps() const {
        return {Shape_MaviCeza1, Shape_MaviCeza2, Shape_MaviCeza3, Shape_MaviCeza4, Shape_MaviCeza5};
    }

    // Makes every element in its band, placed as `geometry` says and anchored as the board's
    // table says. The names, the card's line and the clubs stop short of their side's senshu
    // mark, score and flag, whatever the window's size.
    void createDisplay(QWidget* bottom, QWidget* kirmizi, QWidget* mavi, const Geometry& geometry);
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
