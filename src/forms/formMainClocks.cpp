// The bout clock, with tenths in its last second, and the extra-time clock.
#include "act.h"
#include "formMain.h"

// ---- Bout clock ----------------------------------------------------------------------------

void TfrmMain::startClick(bool) {
    act(m_mat, QStringLiteral("startPause"), {{QStringLiteral("monitor"), boardMonitorPresent()}});
}
void TfrmMain::plusSecondClick(bool) {
    act(m_mat, QStringLiteral("plusSecond"));
}
void TfrmMain::minusSecondClick(bool) {
    act(m_mat, QStringLiteral("minusSecond"));
}
void TfrmMain::endBoutClick(bool ctrl) {
    act(m_mat, QStringLiteral("endBout"), {{QStringLiteral("ctrl"), ctrl}});
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::extraStartClick(bool) {
    act(m_mat, QStringLiteral("extraStartStop"));
}
