#include "formScoreboard.h"

#include "mat/mat.h"
#include "pictures.h"

#include "widgets/colors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

using namespace widgets;

namespace {

const QSize kDesigned = core::board::kDesigned;

// The board's table.
const TScoreDisplay::Geometry kGeometry = [] {
    using D = TScoreDisplay;
    D::Geometry g{};
    for (size_t i = 0; i < g.size(); ++i) {
        const core::board::Place& p = core::board::elements()[i];
        g[i] = {p.rect, p.fontPx, p.bold};
    }
    return g;
}();

Align alignOf(core::board::Align a) {
    switch (a) {
    case core::board::Align::Top:
        return Align::Top;
    case core::board::Align::Bottom:
        return Align::Bottom;
    case core::board::Align::Client:
        break;
    }
    return Align::Client;
}

Panel* makeBand(QWidget* parent, const char* name, core::board::Band which, const QColor& fill) {
    const core::board::BandPlace& b = core::board::band(which);
    Panel* p = band(parent, name, alignOf(b.align), b.rect, fill);
    if (b.frame) p->setBevel(0, b.frame);
    return p;
}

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
    using core::board::Band;
    bottomBand = makeBand(this, "bottomBand", Band::Bottom, clBlack);
    upperBand = makeBand(this, "upperBand", Band::Upper, clBlack);
    redBand = makeBand(upperBand, "redBand", Band::Red, bands::kRed);
    blueBand = makeBand(upperBand, "blueBand", Band::Blue, bands::kBlue);
    createDisplay(bottomBand, redBand, blueBand, kGeometry);
    // On a smaller monitor (a 1024 x 768 projector) the whole board shrinks evenly instead of
    // letting its right-hand marks slide over the names and lamps; the bands keep the shares
    // the console gives them if the monitor changes its mode later.
    setStage(this, kDesigned);
    keepShares(this);
    keepShares(upperBand);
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

void TfrmScoreboard::follow(const mat::Mat& m) {
    showView(m.bout().board());
    connect(&m, &mat::Mat::changed, this, [this, &m] { showView(m.bout().board()); });
}
