#include "scoreDisplay.h"

#include "pictures.h"
#include "vcl/colors.h"

#include <QCoreApplication>

#include <variant>

using namespace vcl;

namespace {

using Member = std::variant<Label * TScoreDisplay::*, Panel * TScoreDisplay::*, Shape * TScoreDisplay::*,
                            Image * TScoreDisplay::*>;

// What an element is in every window; where it goes and how large its font is, each window says,
// and how it follows its band, the board's table.
struct Spec {
    TScoreDisplay::Element id;
    Member member;
    const char* name;
    const char* caption = nullptr;
    const char* face = nullptr;
    QColor colour = {};
    std::optional<QColor> fill = std::nullopt;
    bool visible = true;
    Image::Source picture = {};
};

// The table's anchors are the placement's own.
static_assert(int(core::board::AnchorLeft) == akLeft && int(core::board::AnchorTop) == akTop &&
              int(core::board::AnchorRight) == akRight && int(core::board::AnchorBottom) == akBottom);

const char* const kClock = "Arial Rounded MT Bold";
const char* const kCooper = "Cooper Black";

std::vector<Spec> elements() {
    using D = TScoreDisplay;
    const QColor text = clWindowText();
    // One line per element, as the windows read.
    // clang-format off
    return {
        {D::Logo, &D::Image3, "Image3", {}, {}, {}, {}, true, pictures::logo},
        {D::MacSaat, &D::PanelMacSaat, "PanelMacSaat", "00:00", kClock, clWhite, clBlack},
        {D::EkSaat, &D::PanelEkSaat, "PanelEkSaat", "00:00", kClock, clYellow, clBlack, false},

        {D::KirmiziSporcu, &D::LabelKirmiziSporcu, "LabelKirmiziSporcu", "...", "Arial", clRed},
        // The card's labels lie under the panels, as every label does.
        {D::Baslik, &D::LabelBaslik, "LabelBaslik", "", "Arial", clWhite, {}, false},
        {D::KirmiziKulup, &D::LabelKirmiziKulup, "LabelKirmiziKulup", "", "Arial", clRed, {}, false},
        {D::KirmiziCeza1, &D::Shape_KirmiziCeza1, "Shape_KirmiziCeza1", {}, {}, {}, clRed, false},
        {D::KirmiziCeza2, &D::Shape_KirmiziCeza2, "Shape_KirmiziCeza2", {}, {}, {}, clRed, false},
        {D::KirmiziCeza3, &D::Shape_KirmiziCeza3, "Shape_KirmiziCeza3", {}, {}, {}, clRed, false},
        {D::KirmiziCeza4, &D::Shape_KirmiziCeza4, "Shape_KirmiziCeza4", {}, {}, {}, clRed, false},
        {D::KirmiziCeza5, &D::Shape_KirmiziCeza5, "Shape_KirmiziCeza5", {}, {}, {}, clRed, false},
        {D::KirmiziCezaC1, &D::LabelKirmiziCezaC1, "LabelKirmiziCezaC1", "C1", kCooper, text},
        {D::KirmiziCezaC2, &D::LabelKirmiziCezaC2, "LabelKirmiziCezaC2", "C2", kCooper, text},
        {D::KirmiziCezaC3, &D::LabelKirmiziCezaC3, "LabelKirmiziCezaC3", "C3", kCooper, text},
        {D::KirmiziCezaC4, &D::LabelKirmiziCezaC4, "LabelKirmiziCezaC4", "HC", kCooper, text},
        {D::KirmiziCezaC5, &D::LabelKirmiziCezaC5, "LabelKirmiziCezaC5", "H", kCooper, text},
        {D::KirmiziCeza, &D::LabelKirmiziCeza, nullptr, QT_TRANSLATE_NOOP("Scoreboard", "CEZA"), "Tahoma", clRed},
        {D::KirmiziAmblem, &D::Image1, "Image1", {}, {}, {}, {}, true, pictures::emblem},
        {D::KirmiziVR, &D::PanelKirmiziVR, "PanelKirmiziVR", "VR", "Tahoma", clBlack, clRed, false},
        {D::KirmiziPuan, &D::PanelKirmiziPuan, "PanelKirmiziPuan", "0", "Impact", clRed},
        {D::SenshuKirmizi, &D::PanelSenshuKirmizi, "PanelSenshuKirmizi", "o", "@Arial Unicode MS", clRed, {}, false},
        {D::GalipKirmizi, &D::PanelGalipKirmizi, "PanelGalipKirmizi", "O", "Wingdings", clRed, {}, false},

        {D::MaviSporcu, &D::LabelMaviSporcu, "LabelMaviSporcu", "...", "Arial", clAqua},
        {D::MaviKulup, &D::LabelMaviKulup, "LabelMaviKulup", "", "Arial", clAqua, {}, false},
        {D::MaviCeza1, &D::Shape_MaviCeza1, "Shape_MaviCeza1", {}, {}, {}, clAqua, false},
        {D::MaviCeza2, &D::Shape_MaviCeza2, "Shape_MaviCeza2", {}, {}, {}, clAqua, false},
        {D::MaviCeza3, &D::Shape_MaviCeza3, "Shape_MaviCeza3", {}, {}, {}, clAqua, false},
        {D::MaviCeza4, &D::Shape_MaviCeza4, "Shape_MaviCeza4", {}, {}, {}, clAqua, false},
        {D::MaviCeza5, &D::Shape_MaviCeza5, "Shape_MaviCeza5", {}, {}, {}, clAqua, false},
        {D::MaviCezaC1, &D::LabelMaviCezaC1, "LabelMaviCezaC1", "C1", kCooper, text},
        {D::MaviCezaC2, &D::LabelMaviCezaC2, "LabelMaviCezaC2", "C2", kCooper, text},
        {D::MaviCezaC3, &D::LabelMaviCezaC3, "LabelMaviCezaC3", "C3", kCooper, text},
        {D::MaviCezaC4, &D::LabelMaviCezaC4, "LabelMaviCezaC4", "HC", kCooper, text},
        {D::MaviCezaC5, &D::LabelMaviCezaC5, "LabelMaviCezaC5", "H", kCooper, text},
        {D::MaviCeza, &D::LabelMaviCeza, nullptr, QT_TRANSLATE_NOOP("Scoreboard", "CEZA"), "Tahoma", clAqua},
        {D::MaviAmblem, &D::Image2, "Image2", {}, {}, {}, {}, true, pictures::emblem},
        {D::MaviVR, &D::PanelMaviVR, "PanelMaviVR", "VR", "Tahoma", clBlack, clAqua, false},
        {D::MaviPuan, &D::PanelMaviPuan, "PanelMaviPuan", "0", "Impact", clAqua},
        {D::SenshuMavi, &D::PanelSenshuMavi, "PanelSenshuMavi", "o", "@Arial Unicode MS", clAqua, {}, false},
        {D::GalipMavi, &D::PanelGalipMavi, "PanelGalipMavi", "O", "Wingdings", clAqua, {}, false},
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
    using core::board::Band;
    for (const Spec& e : elements()) {
        const Place& at = geometry[size_t(e.id)];
        const core::board::Place& board = core::board::elements()[size_t(e.id)];
        QWidget* parent = board.band == Band::Bottom ? bottom : board.band == Band::Red ? kirmizi : mavi;
        const char* name = at.name ? at.name : e.name;
        const Anchors anchors = board.anchors;
        // Words are translated; digits, marks and the karate terms are not in the catalog.
        const QString caption = e.caption ? QCoreApplication::translate("Scoreboard", e.caption) : QString();
        const FontSpec font{QString::fromLatin1(e.face), at.fontSize, at.bold, e.colour};
        QWidget* made = nullptr;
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
    for (QWidget* p : {bottom, kirmizi, mavi})
        raisePanels(p);
    // A long name shrinks, then is cut, rather than run under the marks and the score.
    LabelKirmiziSporcu->setStops({PanelSenshuKirmizi, PanelKirmiziPuan, PanelGalipKirmizi});
    LabelMaviSporcu->setStops({PanelSenshuMavi, PanelMaviPuan, PanelGalipMavi});
    for (Label* l : {LabelBaslik, LabelKirmiziKulup, LabelMaviKulup})
        l->setRoomForMarks(true);
    LabelBaslik->setStops({PanelSenshuKirmizi, PanelKirmiziPuan, PanelGalipKirmizi});
    LabelKirmiziKulup->setStops({PanelSenshuKirmizi, PanelKirmiziPuan, PanelGalipKirmizi});
    LabelMaviKulup->setStops({PanelSenshuMavi, PanelMaviPuan, PanelGalipMavi});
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
    // Without a card nothing of it is drawn: the board is the board as it always was.
    const QString title = core::cardTitleShown(v.title);
    for (const auto& [label, text] :
         {std::pair{LabelBaslik, &title}, std::pair{LabelKirmiziKulup, &v.kirmizi.club},
          std::pair{LabelMaviKulup, &v.mavi.club}}) {
        setCaption(label, *text);
        setShown(label, !text->isEmpty());
    }
}
