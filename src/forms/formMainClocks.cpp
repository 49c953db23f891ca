// The bout clock, with tenths in its last second, and the extra-time clock.
#include "formMain.h"

// ---- Bout clock ----------------------------------------------------------------------------

void TfrmMain::BitBtnBaslatDurdurClick() {
    m_mat.startPause(boardMonitorPresent());
}
void TfrmMain::BitBtn26Click() {
    m_mat.plusSecond();
}
void TfrmMain::BitBtn27Click() {
    m_mat.minusSecond();
}
void TfrmMain::BitBtn24Click() {
    m_mat.endBout(BitBtn24->ctrlHeld());
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::BitBtnEkSureBaslatDurdurClick() {
    m_mat.extraStartStop();
}
