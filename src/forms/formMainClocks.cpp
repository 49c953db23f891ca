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

void TfrmMain::Timer1Timer() {
    m_mat.tick(core::TimerId::Mac);
}
void TfrmMain::Timer2Timer() {
    m_mat.tick(core::TimerId::Salise);
}
void TfrmMain::Timer3Timer() {
    m_mat.tick(core::TimerId::Ek);
}

// ---- Extra-time clock ----------------------------------------------------------------------

void TfrmMain::BitBtnEkSureBaslatDurdurClick() {
    m_mat.extraStartStop();
}
