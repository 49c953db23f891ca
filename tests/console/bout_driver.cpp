// The program as main() runs it, with a day's work scripted on its real controls and timers:
// start-up, names, points, a bout of two seconds run to its end by the clock, the winner, the
// extra time, the scoreboard toggled and closed, a clear, and the console closed. It is what
// scripts/memcheck.sh runs under valgrind; as a test it checks that the whole path runs to its end.
#include "support.h"

#include "platform/crash.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The operator's steps, each one taken when the one before is done.
class Script : public QObject {
public:
    explicit Script(TfrmMain& f)
        : m(f) {
        connect(&m_poll, &QTimer::timeout, this, [this] { step(); });
        m_poll.start(20);
        m_safety.setSingleShot(true);
        connect(&m_safety, &QTimer::timeout, this, [this] {
            std::fprintf(stderr, "bout driver: stuck at step %d\n", m_step);
            QCoreApplication::exit(2);
        });
        m_safety.start(120000);
    }

private:
    void step() {
        switch (m_step) {
        case 0: // start-up: the first activation resets the bout and creates the scoreboard
            if (!m.frmScoreboard) {
                if (++m_waited == 50) {
                    QEvent activate(QEvent::WindowActivate);
                    QCoreApplication::sendEvent(&m, &activate);
                }
                return;
            }
            // Names are typed into the box that has the focus, as at the table.
            m.redNameEdit->setFocus(Qt::MouseFocusReason);
            if (QApplication::focusWidget() != m.redNameEdit) {
                m.activateWindow();
                return;
            }
            m.redNameEdit->selectAll();
            QTest::keyClicks(m.redNameEdit, QStringLiteral("ali yilmaz"));
            m.blueNameEdit->setFocus(Qt::MouseFocusReason);
            m.blueNameEdit->selectAll();
            QTest::keyClicks(m.blueNameEdit, QStringLiteral("irmak"));
            clickButton(m.redNameSend);
            clickButton(m.blueNameSend);
            m.boutMinutesBox->setText(QStringLiteral("00"));
            m.boutSecondsBox->setText(QStringLiteral("02"));
            m.extraSecondsBox->setText(QStringLiteral("01"));
            clickButton(m.startButton);
            clickButton(m.redYuko);
            clickButton(m.blueIppon);
            clickButton(m.blueIppon, true);
            clickButton(m.blueWazaari);
            clickButton(m.redPenaltyStep);
            clickButton(m.blueSenshu);
            break;
        case 1: // the clock runs the bout out, tenths and all
            if (m.mat().bout().boutRunning) return;
            clickButton(m.declareWinnerButton);
            clickButton(m.extraStartButton);
            break;
        case 2: // the extra time runs out
            if (m.mat().clock().timer(core::TimerId::Extra).enabled()) return;
            std::printf("bout driver: sound %s; red %d, blue %d, winner %s\n",
                        m.statusBar->panelText(4).isEmpty() ? "played" : "off (no audio device)",
                        m.mat().bout().redPoints, m.mat().bout().bluePoints,
                        m.blueWinnerFlag->isHidden() ? (m.redWinnerFlag->isHidden() ? "none" : "red")
                                                     : "blue");
            clickButton(m.extraStartButton);
            clickButton(m.boardButton);
            clickButton(m.boardButton);
            m.frmScoreboard->close();
            clickButton(m.clearBoardButton);
            break;
        default:
            m_poll.stop();
            m.close(); // the program ends with the console
            return;
        }
        ++m_step;
    }

    TfrmMain& m;
    QTimer m_poll;
    QTimer m_safety;
    int m_step = 0;
    int m_waited = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    platform::installCrashHandlers();
    QApplication app(argc, argv);
    platform::trackInputForCrashReports();
    QApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    int rc = 0;
    {
        mat::Mat mat;
        TfrmMain frmMain(mat);
        Script script(frmMain);
        frmMain.show();
        rc = QApplication::exec();
    }
    platform::setSoundOutput(nullptr);
    return rc;
}
