#pragma once
// The audience's window: three bands with the names, scores, lamps, marks and clocks.
// It has no logic: it shows the mat's board at every change of the mat, by itself.
#include "scoreDisplay.h"

#include <QWidget>

#include <functional>

namespace mat {
class Mat;
}

class TfrmScoreboard : public QWidget, public TScoreDisplay {
    Q_OBJECT
public:
    TfrmScoreboard();

    widgets::Panel* bottomBand = nullptr; // the clocks and the logo
    widgets::Panel* upperBand = nullptr;  // the two side bands inside a 1-pixel frame
    widgets::Panel* redBand = nullptr;
    widgets::Panel* blueBand = nullptr;

    // Shows `m`'s board now and after every change of it, for the window's life.
    void follow(const mat::Mat& m);

    // The system's close key hid the window.
    std::function<void()> onClosed;

    // Set when the window has been shown once (it is then placed where it was left).
    bool positionDesigned() const { return m_shownOnce; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void createElements();
    bool m_shownOnce = false;
};
