#include "scoreDisplay.h"

namespace {

void copyVisible(QWidget* to, const QWidget* from) {
    // The source window may be hidden: follow the element's own flag, not isVisible().
    if (shown(to) != shown(from)) to->setVisible(shown(from));
}

template <class T> void copyCaptionIfDifferent(T* to, const T* from) {
    if (to->caption() != from->caption()) to->setCaption(from->caption());
}

} // namespace

void TScoreDisplay::copyFrom(const TScoreDisplay& from) {
    copyCaptionIfDifferent(LabelKirmiziSporcu, from.LabelKirmiziSporcu);
    copyCaptionIfDifferent(LabelMaviSporcu, from.LabelMaviSporcu);
    copyVisible(PanelSenshuKirmizi, from.PanelSenshuKirmizi);
    copyVisible(PanelSenshuMavi, from.PanelSenshuMavi);
    copyCaptionIfDifferent(PanelKirmiziPuan, from.PanelKirmiziPuan);
    copyCaptionIfDifferent(PanelMaviPuan, from.PanelMaviPuan);
    copyVisible(PanelGalipKirmizi, from.PanelGalipKirmizi);
    copyVisible(PanelGalipMavi, from.PanelGalipMavi);
    copyVisible(PanelKirmiziVR, from.PanelKirmiziVR);
    copyVisible(PanelMaviVR, from.PanelMaviVR);
    const auto fromRed = from.kirmiziLamps(), toRed = kirmiziLamps();
    for (size_t k = 0; k < toRed.size(); ++k) copyVisible(toRed[k], fromRed[k]);
    const auto fromBlue = from.maviLamps(), toBlue = maviLamps();
    for (size_t k = 0; k < toBlue.size(); ++k) copyVisible(toBlue[k], fromBlue[k]);
    PanelMacSaat->setCaption(from.PanelMacSaat->caption());
    PanelMacSaat->setFontColor(from.PanelMacSaat->fontColor());
    copyVisible(PanelEkSaat, from.PanelEkSaat);
    PanelEkSaat->setCaption(from.PanelEkSaat->caption());
    PanelEkSaat->setFontColor(from.PanelEkSaat->fontColor());
}
