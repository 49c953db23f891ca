#pragma once
// What the tests share: a console with its seams replaced, and ways to drive it as the
// operator does.
#include "forms/formMain.h"
#include "forms/formScoreboard.h"
#include "platform/sound.h"

#include <QStringList>
#include <QTest>

#include <array>
#include <memory>

class QLineEdit;

// A click on b with the left button, as the operator makes it, with Ctrl held for it or not;
// afterwards Ctrl is as it was before.
void clickButton(QAbstractButton* b, bool ctrl = false);

// Records the cues asked for instead of playing them.
class RecordingSound : public platform::SoundOutput {
public:
    bool available() const override { return m_available; }
    void play(const QString& path) override;
    void prepare(const QStringList& paths) override;
    QStringList* played = nullptr;   // file names, in order
    QStringList* prepared = nullptr; // file names made ready
    bool m_available = true;
};

// A mat and its console, with recording seams.
class Console {
public:
    // The mat tries a file that cannot be written again every `retryMs`.
    explicit Console(int retryMs = mat::Keeper::kRetryMs);
    ~Console();
    TfrmMain* operator->() const { return form.get(); }
    TfrmMain& operator*() const { return *form; }
    const core::Bout& bout() const { return mat->bout(); }

    // The first activation of the console: resets the bout and creates the scoreboard.
    void activate();
    // A click with the left button, as the operator makes it; with Ctrl held if asked.
    void click(QAbstractButton* b, bool ctrl = false) { clickButton(b, ctrl); }
    // A bout in progress, started with the start button from rest.
    void startBout(const QString& minutes = QStringLiteral("03"),
                   const QString& seconds = QStringLiteral("00"));
    // The mat's three timers: the bout's seconds, its tenths, the extra time.
    const mat::DeadlineTimer& boutTimer() const { return mat->clock().timer(core::TimerId::Bout); }
    const mat::DeadlineTimer& tenthsTimer() const { return mat->clock().timer(core::TimerId::Tenths); }
    const mat::DeadlineTimer& extraTimer() const { return mat->clock().timer(core::TimerId::Extra); }
    // Ticks of the three timers, delivered as the timers deliver them.
    void tickBout() { boutTimer().onTimer(); }
    void tickTenths() { tenthsTimer().onTimer(); }
    void tickExtra() { extraTimer().onTimer(); }
    // The mat's clock runs on a time of the test's own: real time never ticks it, and a test
    // moves it on by hand (the ticks due wait for the event loop, or for a tick call above).
    static void advance(qint64 ms);
    static qint64 now();
    // The machine's clock for the rest of this console's life (the real event loop's ticks).
    static void useRealTime();

    TfrmScoreboard& board() const { return *form->frmScoreboard; }
    QStringList sounds; // cues asked for, by file name
    QStringList errors; // error boxes shown
    std::unique_ptr<mat::Mat> mat;
    std::unique_ptr<TfrmMain> form;
};

// The two displays of the bout: the audience's scoreboard and the console's preview.
inline std::array<const TScoreDisplay*, 2> bothDisplays(const Console& c) {
    return {&c.board(), &*c};
}

// The lamps of a side that are lit, as a 0/1 pattern from C1 to H.
QString lampPattern(const TScoreDisplay& d, bool red);

// True when the monitor list has two entries (the two-monitor run of a test).
bool twoMonitors();

// What a display shows, read back from its elements.
core::View shownView(const TScoreDisplay& d);

// ---- Typing, as the operator does it ------------------------------------------------------

// Shows the console and makes it the active window, as a click into it does. Its activation
// resets the bout when none is in progress; the first one may show the scoreboard, which takes
// the focus, and then the operator clicks again. False if the console never stayed active.
bool bringConsoleForward(Console& c);

// Types `text` into `box` one key at a time with the key's own code, so that the console's
// keyboard shortcuts see exactly what they would see at the table. The box takes the focus
// first (a combo box's text field passes it to its combo box, which hands the keys on); a
// surrogate pair is one key. False if the box could not take the focus.
bool typeKeys(QWidget* box, const QString& text);

// Pastes `text` from the clipboard over the whole of the box's text; an empty text deletes it.
void pasteOver(QLineEdit* box, const QString& text);

// A typed text as the error messages quote it: whole up to 40 characters, otherwise its first
// 32 and an ellipsis. Written here on its own, so that it can judge the program's messages.
QString quotedAsInMessages(const QString& text);
