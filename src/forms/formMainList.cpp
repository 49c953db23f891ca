// The tournament list from the console: its window, and the next bout onto the mat. Both act
// only between bouts, so that neither a slip on F5 or F7 nor a click disturbs a bout.
#include "formList.h"
#include "formMain.h"

#include "act.h"

#include "core/convert.h"
#include "platform/monitors.h"

void TfrmMain::showList() {
    if (!frmList) {
        frmList = new TfrmList(m_mat, this);
        // Beside the console, off the audience's monitor; its frame is not known before it is
        // shown, and is taken to be the console's.
        const QRect console = frameGeometry();
        const QSize frame = console.size() - geometry().size();
        const QList<QRect> monitors = platform::monitors();
        const int board = m_mat.settings().boardScreen;
        frmList->move(TfrmList::placeBeside(console, frmList->size() + frame, monitors,
                                            board < monitors.size() ? board : -1));
    }
    frmList->show();
    frmList->raise();
}

void TfrmMain::listClick(bool) {
    if (m_mat.bout().boutRunning) return;
    showList();
    if (m_mat.draw().isEmpty()) frmList->chooseAndLoad();
}

void TfrmMain::nextBoutClick(bool) {
    if (m_mat.bout().boutRunning) return;
    act(m_mat, QStringLiteral("loadNextBout"));
}

void TfrmMain::listLoaded(const mat::Mat::ListLoad& load) {
    // Rows left out are for the operator to see; a clean load needs no window.
    if (!load.problems.isEmpty() || load.conflicts > 0) showList();
    if (frmList) frmList->showLoad(load);
}
