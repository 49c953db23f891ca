// The tournament list from the console: its window, and the next bout onto the mat. Both act
// only between bouts, so that neither a slip on F5 or F7 nor a click disturbs a bout.
#include "formList.h"
#include "formMain.h"

#include "core/convert.h"

void TfrmMain::showList() {
    if (!frmList) {
        frmList = new TfrmList(m_mat, this);
        // Over the preview, clear of the console's buttons and name boxes.
        frmList->move(Panel1->mapToGlobal(QPoint(40, Panel1->height() + 20)));
    }
    frmList->show();
    frmList->raise();
}

void TfrmMain::BitBtnMacListesiClick() {
    if (m_mat.bout().Mac_DevamEdiyor) return;
    showList();
    if (m_mat.draw().isEmpty()) frmList->chooseAndLoad();
}

void TfrmMain::BitBtnSonrakiMacClick() {
    if (m_mat.bout().Mac_DevamEdiyor) return;
    QString why;
    if (!m_mat.loadNextBout(&why)) throw core::Error(why);
}

void TfrmMain::listLoaded(const mat::Mat::ListLoad& load) {
    // Rows left out are for the operator to see; a clean load needs no window.
    if (!load.problems.isEmpty() || load.conflicts > 0) showList();
    if (frmList) frmList->showLoad(load);
}
