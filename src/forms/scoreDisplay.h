#pragma once
// The display elements that the scoreboard and the console's preview both carry, under the
// same names. The logic writes the scoreboard's; the preview copies them.
#include "core/types.h"
#include "vcl/controls.h"

#include <array>

class TScoreDisplay {
public:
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

    std::array<vcl::Shape*, 5> kirmiziLamps() const {
        return {Shape_KirmiziCeza1, Shape_KirmiziCeza2, Shape_KirmiziCeza3, Shape_KirmiziCeza4,
                Shape_KirmiziCeza5};
    }
    std::array<vcl::Shape*, 5> maviLamps() const {
        return {Shape_MaviCeza1, Shape_MaviCeza2, Shape_MaviCeza3, Shape_MaviCeza4, Shape_MaviCeza5};
    }

    // Shows `view`; only what differs from what is shown is touched, so only that repaints.
    void showView(const core::View& view);
};

// An element's own visibility flag, whether or not its window is showing.
inline bool shown(const QWidget* w) { return !w->isHidden(); }
