// The bout clock, with tenths in its last second, and the extra-time clock.
#include "act.h"
#include "formMain.h"

// ---- Bout clock ----------------------------------------------------------------------------

void TfrmMain::BitBtnBaslatDurdurClick() {
    act(m_mat, QStringLiteral("startPause"), {{QStringLiteral("monitor"), boardMonitorPresent()}});
}
void TfrmMain::BitBtn26Click() {
    act(m_mat, QStringLiteral("plusSecond"));
}
void TfrmMain::BitBtn27Click() {
    act(m_mat, QStringLiteral("minusSecond"));
}
void TfrmMain::BitBtn24Click() {
    act(m_mat, QStringLiteral("endBout"), {{QStringLiteral("ctrl"), BitBtn24->ctrlHeld()}});
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::BitBtnEkSureBaslatDurdurClick() {
    act(m_mat, QStringLiteral("extraStartStop"));
}
