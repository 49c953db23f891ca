#include "formScoreboard.h"

#include "pictures.h"
#include "vcl/colors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

using namespace vcl;

namespace {
const QColor kRedBand = QColor::fromRgb(fromColorValue(1184293));  // RGB 37, 18, 18
const QColor kBlueBand = QColor::fromRgb(fromColorValue(6553600)); // RGB 0, 0, 100
} // namespace

// The console owns and frees this window; it has no parent widget so that the window manager
// treats it as a window of its own on its monitor.
TfrmScoreboard::TfrmScoreboard() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("frmScoreboard"));
    setWindowTitle(QStringLiteral("frmScoreboard"));
    setWindowIcon(pictures::appIcon());
    setFocusPolicy(Qt::NoFocus);
    resize(1438, 800);
    createElements();
}

void TfrmScoreboard::createElements() {
    const QString clock = QStringLiteral("Arial Rounded MT Bold");
    const QString cooper = QStringLiteral("Cooper Black");
    const QColor text = clWindowText();
    const auto none = std::nullopt;

    // The bands.
    Panel4 = band(this, "Panel4", Align::Bottom, {0, 499, 1438, 301}, clBlack);
    Panel5 = band(this, "Panel5", Align::Client, {0, 0, 1438, 499}, clBlack);
    Panel5->setBevel(0, 1);
    Panel2 = band(Panel5, "Panel2", Align::Top, {1, 1, 1436, 241}, kRedBand);
    Panel3 = band(Panel5, "Panel3", Align::Client, {1, 242, 1436, 256}, kBlueBand);

    // Bottom band.
    Image3 = image(Panel4, "Image3", {1238, 168, 189, 97}, akRight | akBottom, pictures::logo);
    PanelMacSaat = panel(Panel4, "PanelMacSaat", {328, 6, 871, 131}, akLeft | akTop | akRight, "00:00", {clock, 171, false, clWhite}, clBlack);
    PanelEkSaat = panel(Panel4, "PanelEkSaat", {408, 143, 711, 130}, akLeft | akTop | akRight, "00:00", {clock, 128, false, clYellow}, clBlack, false);

    // Red band.
    LabelKirmiziSporcu = label(Panel2, "LabelKirmiziSporcu", {172, 40, 63, 88}, akLeft | akTop, "...", {"Arial", 75, true, clRed});
    Shape_KirmiziCeza1 = shape(Panel2, "Shape_KirmiziCeza1", {135, 163, 122, 59}, akLeft | akBottom, clRed);
    Shape_KirmiziCeza2 = shape(Panel2, "Shape_KirmiziCeza2", {300, 163, 117, 59}, akLeft | akBottom, clRed);
    Shape_KirmiziCeza3 = shape(Panel2, "Shape_KirmiziCeza3", {463, 163, 122, 59}, akLeft | akBottom, clRed);
    Shape_KirmiziCeza4 = shape(Panel2, "Shape_KirmiziCeza4", {631, 163, 122, 59}, akLeft | akBottom, clRed);
    Shape_KirmiziCeza5 = shape(Panel2, "Shape_KirmiziCeza5", {799, 163, 122, 59}, akLeft | akBottom, clRed);
    LabelKirmiziCezaC1 = label(Panel2, "LabelKirmiziCezaC1", {163, 163, 64, 55}, akLeft | akBottom, "C1", {cooper, 48, false, text});
    LabelKirmiziCezaC2 = label(Panel2, "LabelKirmiziCezaC2", {327, 163, 64, 55}, akLeft | akBottom, "C2", {cooper, 48, false, text});
    LabelKirmiziCezaC3 = label(Panel2, "LabelKirmiziCezaC3", {491, 163, 64, 55}, akLeft | akBottom, "C3", {cooper, 48, false, text});
    LabelKirmiziCezaC4 = label(Panel2, "LabelKirmiziCezaC4", {659, 163, 73, 55}, akLeft | akBottom, "HC", {cooper, 48, false, text});
    LabelKirmiziCezaC5 = label(Panel2, "LabelKirmiziCezaC5", {841, 163, 38, 55}, akLeft | akBottom, "H", {cooper, 48, false, text});
    Label1 = label(Panel2, "Label1", {62, 188, 50, 23}, akLeft | akBottom, "CEZA", {"Tahoma", 19, true, clRed});
    Image1 = image(Panel2, "Image1", {16, 18, 120, 120}, akLeft | akTop, pictures::emblem);
    PanelSenshuKirmizi = panel(Panel2, "PanelSenshuKirmizi", {896, 7, 63, 211}, akTop | akRight | akBottom, "o", {"@Arial Unicode MS", 96, false, clRed}, none, false);
    PanelKirmiziVR = panel(Panel2, "PanelKirmiziVR", {1272, 13, 154, 214}, akTop | akRight | akBottom, "VR", {"Tahoma", 96, true, clBlack}, clRed, false);
    PanelKirmiziPuan = panel(Panel2, "PanelKirmiziPuan", {965, 10, 217, 214}, akTop | akRight | akBottom, "0", {"Impact", 200, false, clRed}, none);
    PanelGalipKirmizi = panel(Panel2, "PanelGalipKirmizi", {1203, 13, 63, 211}, akTop | akRight | akBottom, "O", {"Wingdings", 96, true, clRed}, none, false);

    // Blue band.
    LabelMaviSporcu = label(Panel3, "LabelMaviSporcu", {172, 40, 63, 88}, akLeft | akTop, "...", {"Arial", 75, true, clAqua});
    Shape_MaviCeza1 = shape(Panel3, "Shape_MaviCeza1", {135, 184, 122, 59}, akLeft | akBottom, clAqua);
    LabelMaviCezaC1 = label(Panel3, "LabelMaviCezaC1", {163, 185, 64, 55}, akLeft | akBottom, "C1", {cooper, 48, false, text});
    Shape_MaviCeza2 = shape(Panel3, "Shape_MaviCeza2", {300, 184, 117, 59}, akLeft | akBottom, clAqua);
    LabelMaviCezaC2 = label(Panel3, "LabelMaviCezaC2", {327, 185, 64, 55}, akLeft | akBottom, "C2", {cooper, 48, false, text});
    Shape_MaviCeza3 = shape(Panel3, "Shape_MaviCeza3", {464, 184, 121, 59}, akLeft | akBottom, clAqua);
    LabelMaviCezaC3 = label(Panel3, "LabelMaviCezaC3", {491, 185, 64, 55}, akLeft | akBottom, "C3", {cooper, 48, false, text});
    Shape_MaviCeza4 = shape(Panel3, "Shape_MaviCeza4", {633, 184, 120, 59}, akLeft | akBottom, clAqua);
    LabelMaviCezaC4 = label(Panel3, "LabelMaviCezaC4", {659, 185, 73, 55}, akLeft | akBottom, "HC", {cooper, 48, false, text});
    Shape_MaviCeza5 = shape(Panel3, "Shape_MaviCeza5", {800, 184, 121, 59}, akLeft | akBottom, clAqua);
    LabelMaviCezaC5 = label(Panel3, "LabelMaviCezaC5", {841, 185, 38, 55}, akLeft | akBottom, "H", {cooper, 48, false, text});
    Label2 = label(Panel3, "Label2", {62, 206, 50, 23}, akLeft | akBottom, "CEZA", {"Tahoma", 19, true, clAqua});
    Image2 = image(Panel3, "Image2", {16, 26, 120, 120}, akLeft | akTop, pictures::emblem);
    PanelMaviVR = panel(Panel3, "PanelMaviVR", {1272, 15, 154, 229}, akTop | akRight | akBottom, "VR", {"Tahoma", 96, true, clBlack}, clAqua, false);
    PanelMaviPuan = panel(Panel3, "PanelMaviPuan", {965, 6, 217, 225}, akTop | akRight | akBottom, "0", {"Impact", 200, false, clAqua}, none);
    PanelSenshuMavi = panel(Panel3, "PanelSenshuMavi", {896, 6, 63, 228}, akTop | akRight | akBottom, "o", {"@Arial Unicode MS", 96, false, clAqua}, none, false);
    PanelGalipMavi = panel(Panel3, "PanelGalipMavi", {1203, 21, 63, 211}, akTop | akRight | akBottom, "O", {"Wingdings", 96, true, clAqua}, none, false);

    raisePanels(Panel4);
    raisePanels(Panel2);
    raisePanels(Panel3);
}

void TfrmScoreboard::showEvent(QShowEvent* e) {
    if (!m_shownOnce) {
        // First showing: centred on its monitor, as designed; placed explicitly afterwards.
        m_shownOnce = true;
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            if (!isMaximized()) move(area.center() - rect().center());
        }
    }
    QWidget::showEvent(e);
}

// The system's close key only hides the scoreboard; the console decides when it goes.
void TfrmScoreboard::closeEvent(QCloseEvent* e) {
    e->ignore();
    hide();
}
