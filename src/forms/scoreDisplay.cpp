#include "scoreDisplay.h"

#include "vcl/colors.h"

namespace {

void setShown(QWidget* w, bool on) {
    // The window may be hidden: follow the element's own flag, not isVisible().
    if (shown(w) != on) w->setVisible(on);
}

template <class T> void setCaption(T* w, const QString& text) {
    if (w->caption() != text) w->setCaption(text);
}

QColor colour(core::Colour c) {
    switch (c) {
    case core::Colour::White: return vcl::clWhite;
    case core::Colour::Yellow: return vcl::clYellow;
    case core::Colour::Red: break;
    }
    return vcl::clRed;
}

} // namespace

void TScoreDisplay::showView(const core::View& v) {
    setCaption(LabelKirmiziSporcu, v.kirmizi.name);
    setCaption(LabelMaviSporcu, v.mavi.name);
    setShown(PanelSenshuKirmizi, v.kirmizi.senshu);
    setShown(PanelSenshuMavi, v.mavi.senshu);
    setCaption(PanelKirmiziPuan, v.kirmizi.score);
    setCaption(PanelMaviPuan, v.mavi.score);
    setShown(PanelGalipKirmizi, v.kirmizi.winner);
    setShown(PanelGalipMavi, v.mavi.winner);
    setShown(PanelKirmiziVR, v.kirmizi.vr);
    setShown(PanelMaviVR, v.mavi.vr);
    const auto red = kirmiziLamps(), blue = maviLamps();
    for (size_t k = 0; k < red.size(); ++k) setShown(red[k], v.kirmizi.lamps[k]);
    for (size_t k = 0; k < blue.size(); ++k) setShown(blue[k], v.mavi.lamps[k]);
    setCaption(PanelMacSaat, v.clock);
    PanelMacSaat->setFontColor(colour(v.clockColour));
    setShown(PanelEkSaat, v.extraShown);
    setCaption(PanelEkSaat, v.extra);
}
