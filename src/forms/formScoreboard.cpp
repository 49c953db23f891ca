#include "formScoreboard.h"

#include "pictures.h"

#include "vcl/colors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

using namespace vcl;

namespace {

const QSize kDesigned(1438, 800);

// At the designed size, 1438 x 800: rectangle in its band, font height, bold.
const TScoreDisplay::Geometry kGeometry = [] {
    using D = TScoreDisplay;
    D::Geometry g{};
    g[D::Logo] = {{1238, 168, 189, 97}};
    g[D::MacSaat] = {{328, 6, 871, 131}, 171};
    g[D::EkSaat] = {{408, 143, 711, 130}, 128};

    g[D::KirmiziSporcu] = {{172, 40, 63, 88}, 75, true};
    g[D::KirmiziCeza1] = {{135, 163, 122, 59}};
    g[D::KirmiziCeza2] = {{300, 163, 117, 59}};
    g[D::KirmiziCeza3] = {{463, 163, 122, 59}};
    g[D::KirmiziCeza4] = {{631, 163, 122, 59}};
    g[D::KirmiziCeza5] = {{799, 163, 122, 59}};
    g[D::KirmiziCezaC1] = {{163, 163, 64, 55}, 48};
    g[D::KirmiziCezaC2] = {{327, 163, 64, 55}, 48};
    g[D::KirmiziCezaC3] = {{491, 163, 64, 55}, 48};
    g[D::KirmiziCezaC4] = {{659, 163, 73, 55}, 48};
    g[D::KirmiziCezaC5] = {{841, 163, 38, 55}, 48};
    g[D::KirmiziCeza] = {{62, 188, 50, 23}, 19, true, "Label1"};
    g[D::KirmiziAmblem] = {{16, 18, 120, 120}};
    g[D::KirmiziVR] = {{1272, 13, 154, 214}, 96, true};
    g[D::KirmiziPuan] = {{965, 10, 217, 214}, 200};
    g[D::SenshuKirmizi] = {{896, 7, 63, 211}, 96};
    g[D::GalipKirmizi] = {{1203, 13, 63, 211}, 96, true};

    g[D::MaviSporcu] = {{172, 40, 63, 88}, 75, true};
    g[D::MaviCeza1] = {{135, 184, 122, 59}};
    g[D::MaviCeza2] = {{300, 184, 117, 59}};
    g[D::MaviCeza3] = {{464, 184, 121, 59}};
    g[D::MaviCeza4] = {{633, 184, 120, 59}};
    g[D::MaviCeza5] = {{800, 184, 121, 59}};
    g[D::MaviCezaC1] = {{163, 185, 64, 55}, 48};
    g[D::MaviCezaC2] = {{327, 185, 64, 55}, 48};
    g[D::MaviCezaC3] = {{491, 185, 64, 55}, 48};
    g[D::MaviCezaC4] = {{659, 185, 73, 55}, 48};
    g[D::MaviCezaC5] = {{841, 185, 38, 55}, 48};
    g[D::MaviCeza] = {{62, 206, 50, 23}, 19, true, "Label2"};
    g[D::MaviAmblem] = {{16, 26, 120, 120}};
    g[D::MaviVR] = {{1272, 15, 154, 229}, 96, true};
    g[D::MaviPuan] = {{965, 6, 217, 225}, 200};
    g[D::SenshuMavi] = {{896, 6, 63, 228}, 96};
    g[D::GalipMavi] = {{1203, 21, 63, 211}, 96, true};
    return g;
}();

} // namespace

// The console owns and frees this window; it has no parent widget so that the window manager
// treats it as a window of its own on its monitor.
TfrmScoreboard::TfrmScoreboard()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("frmScoreboard"));
    setWindowTitle(QStringLiteral("frmScoreboard"));
    setWindowIcon(pictures::appIcon());
    setFocusPolicy(Qt::NoFocus);
    resize(kDesigned);
    createElements();
}

void TfrmScoreboard::createElements() {
    Panel4 = band(this, "Panel4", Align::Bottom, {0, 499, 1438, 301}, clBlack);
    Panel5 = band(this, "Panel5", Align::Client, {0, 0, 1438, 499}, clBlack);
    Panel5->setBevel(0, 1);
    Panel2 = band(Panel5, "Panel2", Align::Top, {1, 1, 1436, 241}, bands::kKirmizi);
    Panel3 = band(Panel5, "Panel3", Align::Client, {1, 242, 1436, 256}, bands::kMavi);
    createDisplay(Panel4, Panel2, Panel3, kGeometry);
    Label1 = LabelKirmiziCeza;
    Label2 = LabelMaviCeza;
    // On a smaller monitor (a 1024 x 768 projector) the whole board shrinks evenly instead of
    // letting its right-hand marks slide over the names and lamps; the bands keep the shares
    // the console gives them if the monitor changes its mode later.
    setStage(this, kDesigned);
    keepShares(this);
    keepShares(Panel5);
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
    if (onClosed) onClosed();
}
