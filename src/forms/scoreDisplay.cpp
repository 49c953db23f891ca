#include "scoreDisplay.h"

#include "pictures.h"
#include "vcl/colors.h"

#include <variant>

using namespace vcl;

namespace {

enum Band { Bottom, Kirmizi, Mavi };

using Member = std::variant<Label * TScoreDisplay::*, Panel * TScoreDisplay::*, Shape * TScoreDisplay::*,
                            Image * TScoreDisplay::*>;

// What an element is in every window; where it goes and how large its font is, each window says.
struct Spec {
    TScoreDisplay::Element id;
    Band band;
    Member member;
    const char* name;
    Anchors anchors;
    const char* caption = nullptr;
    const char* face = nullptr;
    QColor colour = {};
    std::optional<QColor> fill = std::nullopt;
    bool visible = true;
    Image::Source picture = {};
};

constexpr Anchors kLeftTopRight = akLeft | akTop | akRight;
constexpr Anchors kTopRightBottom = akTop | akRight | akBottom;
constexpr Anchors kLeftBottom = akLeft | akBottom;
constexpr Anchors kLeftTop = akLeft | akTop;

const char* const kClock = "Arial Rounded MT Bold";
const char* const kCooper = "Cooper Black";

std::vector<Spec> elements() {
    using D = TScoreDisplay;
    const QColor text = clWindowText();
    // One line per element, as the windows read.
    // clang-format off
    return {
        {D::Logo, Bottom, &D::Image3, "Image3", akRight | akBottom, {}, {}, {}, {}, true, pictures::logo},
        {D::MacSaat, Bottom, &D::PanelMacSaat, "PanelMacSaat", kLeftTopRight, "00:00", kClock, clWhite, clBlack},
        {D::EkSaat, Bottom, &D::PanelEkSaat, "PanelEkSaat", kLeftTopRight, "00:00", kClock, clYellow, clBlack, false},

        {D::KirmiziSporcu, Kirmizi, &D::LabelKirmiziSporcu, "LabelKirmiziSporcu", kLeftTop, "...", "Arial", clRed},
        {D::KirmiziCeza1, Kirmizi, &D::Shape_KirmiziCeza1, "Shape_KirmiziCeza1", kLeftBottom, {}, {}, {}, clRed, false},
        {D::KirmiziCeza2, Kirmizi, &D::Shape_KirmiziCeza2, "Shape_KirmiziCeza2", kLeftBottom, {}, {}, {}, clRed, false},
        {D::KirmiziCeza3, Kirmizi, &D::Shape_KirmiziCeza3, "Shape_KirmiziCeza3", kLeftBottom, {}, {}, {}, clRed, false},
        {D::KirmiziCeza4, Kirmizi, &D::Shape_KirmiziCeza4, "Shape_KirmiziCeza4", kLeftBottom, {}, {}, {}, clRed, false},
        {D::KirmiziCeza5, Kirmizi, &D::Shape_KirmiziCeza5, "Shape_KirmiziCeza5", kLeftBottom, {}, {}, {}, clRed, false},
        {D::KirmiziCezaC1, Kirmizi, &D::LabelKirmiziCezaC1, "LabelKirmiziCezaC1", kLeftBottom, "C1", kCooper, text},
        {D::KirmiziCezaC2, Kirmizi, &D::LabelKirmiziCezaC2, "LabelKirmiziCezaC2", kLeftBottom, "C2", kCooper, text},
        {D::KirmiziCezaC3, Kirmizi, &D::LabelKirmiziCezaC3, "LabelKirmiziCezaC3", kLeftBottom, "C3", kCooper, text},
        {D::KirmiziCezaC4, Kirmizi, &D::LabelKirmiziCezaC4, "LabelKirmiziCezaC4", kLeftBottom, "HC", kCooper, text},
        {D::KirmiziCezaC5, Kirmizi, &D::LabelKirmiziCezaC5, "LabelKirmiziCezaC5", kLeftBottom, "H", kCooper, text},
        {D::KirmiziCeza, Kirmizi, &D::LabelKirmiziCeza, nullptr, kLeftBottom, "CEZA", "Tahoma", clRed},
        {D::KirmiziAmblem, Kirmizi, &D::Image1, "Image1", kLeftTop, {}, {}, {}, {}, true, pictures::emblem},
        {D::KirmiziVR, Kirmizi, &D::PanelKirmiziVR, "PanelKirmiziVR", kTopRightBottom, "VR", "Tahoma", clBlack, clRed, false},
        {D::KirmiziPuan, Kirmizi, &D::PanelKirmiziPuan, "PanelKirmiziPuan", kTopRightBottom, "0", "Impact", clRed},
        {D::SenshuKirmizi, Kirmizi, &D::PanelSenshuKirmizi, "PanelSenshuKirmizi", kTopRightBottom, "o", "@Arial Unicode MS", clRed, {}, false},
        {D::GalipKirmizi, Kirmizi, &D::PanelGalipKirmizi, "PanelGalipKirmizi", kTopRightBottom, "O", "Wingdings", clRed, {}, false},

        {D::MaviSporcu, Mavi, &D::LabelMaviSporcu, "LabelMaviSporcu", kLeftTop, "...", "Arial", clAqua},
        {D::MaviCeza1, Mavi, &D::Shape_MaviCeza1, "Shape_MaviCeza1", kLeftBottom, {}, {}, {}, clAqua, false},
        {D::MaviCeza2, Mavi, &D::Shape_MaviCeza2, "Shape_MaviCeza2", kLeftBottom, {}, {}, {}, clAqua, false},
        {D::MaviCeza3, Mavi, &D::Shape_MaviCeza3, "Shape_MaviCeza3", kLeftBottom, {}, {}, {}, clAqua, false},
        {D::MaviCeza4, Mavi, &D::Shape_MaviCeza4, "Shape_MaviCeza4", kLeftBottom, {}, {}, {}, clAqua, false},
        {D::MaviCeza5, Mavi, &D::Shape_MaviCeza5, "Shape_MaviCeza5", kLeftBottom, {}, {}, {}, clAqua, false},
        {D::MaviCezaC1, Mavi, &D::LabelMaviCezaC1, "LabelMaviCezaC1", kLeftBottom, "C1", kCooper, text},
        {D::MaviCezaC2, Mavi, &D::LabelMaviCezaC2, "LabelMaviCezaC2", kLeftBottom, "C2", kCooper, text},
        {D::MaviCezaC3, Mavi, &D::LabelMaviCezaC3, "LabelMaviCezaC3", kLeftBottom, "C3", kCooper, text},
        {D::MaviCezaC4, Mavi, &D::LabelMaviCezaC4, "LabelMaviCezaC4", kLeftBottom, "HC", kCooper, text},
        {D::MaviCezaC5, Mavi, &D::LabelMaviCezaC5, "LabelMaviCezaC5", kLeftBottom, "H", kCooper, text},
        {D::MaviCeza, Mavi, &D::LabelMaviCeza, nullptr, kLeftBottom, "CEZA", "Tahoma", clAqua},
        {D::MaviAmblem, Mavi, &D::Image2, "Image2", kLeftTop, {}, {}, {}, {}, true, pictures::emblem},
        {D::MaviVR, Mavi, &D::PanelMaviVR, "PanelMaviVR", kTopRightBottom, "VR", "Tahoma", clBlack, clAqua, false},
        {D::MaviPuan, Mavi, &D::PanelMaviPuan, "PanelMaviPuan", kTopRightBottom, "0", "Impact", clAqua},
        {D::SenshuMavi, Mavi, &D::PanelSenshuMavi, "PanelSenshuMavi", kTopRightBottom, "o", "@Arial Unicode MS", clAqua, {}, false},
        {D::GalipMavi, Mavi, &D::PanelGalipMavi, "PanelGalipMavi", kTopRightBottom, "O", "Wingdings", clAqua, {}, false},
    };
    // clang-format on
}

void setShown(QWidget* w, bool on) {
    // The window may be hidden: follow the element's own flag, not isVisible().
    if (shown(w) != on) w->setVisible(on);
}

template <class T> void setCaption(T* w, const QString& text) {
    if (w->caption() != text) w->setCaption(text);
}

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

void TScoreDisplay::createDisplay(QWidget* bottom, QWidget* kirmizi, QWidget* mavi,
                                  const Geometry& geometry) {
    QWidget* const parents[] = {bottom, kirmizi, mavi};
    for (const Spec& e : elements()) {
        const Place& at = geometry[size_t(e.id)];
        QWidget* parent = parents[e.band];
        const char* name = at.name ? at.name : e.name;
        const QString caption = QString::fromUtf8(e.caption);
        const FontSpec font{QString::fromLatin1(e.face), at.fontSize, at.bold, e.colour};
        if (auto m = std::get_if<Label * TScoreDisplay::*>(&e.member))
            this->*(*m) = label(parent, name, at.rect, e.anchors, caption, font);
        else if (auto m = std::get_if<Panel * TScoreDisplay::*>(&e.member))
            this->*(*m) = panel(parent, name, at.rect, e.anchors, caption, font, e.fill, e.visible);
        else if (auto m = std::get_if<Shape * TScoreDisplay::*>(&e.member))
            this->*(*m) = shape(parent, name, at.rect, e.anchors, *e.fill, e.visible);
        else if (auto m = std::get_if<Image * TScoreDisplay::*>(&e.member))
            this->*(*m) = image(parent, name, at.rect, e.anchors, e.picture);
    }
    for (QWidget* p : parents)
        raisePanels(p);
    // A long name shrinks, then is cut, rather than run under the marks and the score.
    LabelKirmiziSporcu->setStops({PanelSenshuKirmizi, PanelKirmiziPuan, PanelGalipKirmizi});
    LabelMaviSporcu->setStops({PanelSenshuMavi, PanelMaviPuan, PanelGalipMavi});
}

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
    for (size_t k = 0; k < red.size(); ++k)
        setShown(red[k], v.kirmizi.lamps[k]);
    for (size_t k = 0; k < blue.size(); ++k)
        setShown(blue[k], v.mavi.lamps[k]);
    setCaption(PanelMacSaat, v.clock);
    PanelMacSaat->setFontColor(colour(v.clockColour));
    setShown(PanelEkSaat, v.extraShown);
    setCaption(PanelEkSaat, v.extra);
}
