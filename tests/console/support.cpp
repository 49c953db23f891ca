/*
 * Builds the console that the tests drive, and the helpers that work it and read it back. A
 * Console points the program's sound output and error sink at its own lists, then builds a mat on
 * a shared fake time and the form on that mat. Tests click, type or paste through the helpers and
 * compare what a display's own widgets hold. The sound output, error sink and fake time belong to
 * the whole process, so Consoles must live one after another, and the destructor resets all three.
 */
#include "support.h"

#include "../fakeTime.h"

#include "platform/errors.h"
#include "widgets/colors.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>

void RecordingSound::play(const QString& path) {
    if (played) played->append(QFileInfo(path).fileName());
}

void RecordingSound::prepare(const QStringList& paths) {
    if (!prepared) return;
    for (const QString& path : paths)
        prepared->append(QFileInfo(path).fileName());
}

namespace {
// Built at first use and kept until the program ends, so it outlasts each mat that was given its
// address.
FakeTime& fakeTime() {
    static FakeTime time;
    return time;
}
} // namespace

void Console::advance(qint64 ms) {
    fakeTime().jump(ms);
}
qint64 Console::now() {
    return fakeTime().now();
}
void Console::useRealTime() {
    fakeTime().useRealTime(true);
}

Console::Console(int retryMs) {
    fakeTime().useRealTime(false);
    // Both recorders are in place before the mat and form exist, so what these report while being
    // built is caught too.
    auto out = std::make_unique<RecordingSound>();
    out->played = &sounds;
    platform::setSoundOutput(std::move(out));
    platform::setErrorSink([this](const QString& m) { errors.append(m); });
    mat = std::make_unique<mat::Mat>(&fakeTime(), nullptr, retryMs);
    form = std::make_unique<TfrmMain>(*mat);
    // The tests close the console whenever they like; the question has a test of its own.
    form->askBeforeClosingABout = false;
}

Console::~Console() {
    // The form goes before the mat it works on. The sink and the sound output point into this
    // object, so they are replaced before its lists are destroyed, yet late enough to record the
    // teardown.
    form.reset();
    mat.reset();
    platform::setErrorSink({});
    platform::setSoundOutput(nullptr);
    fakeTime().useRealTime(false);
}

void Console::activate() {
    platform::guard([this] { form->onActivated(); });
}

void clickButton(QAbstractButton* b, bool ctrl) {
    // A hidden button gets no mouse event and is clicked in code. Only a BitBtn can then be told
    // about Ctrl; for another hidden button `ctrl` has no effect.
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    else if (auto* bb = qobject_cast<widgets::BitBtn*>(b))
        bb->clickWith(ctrl);
    else
        b->click();
}

void Console::startBout(const QString& minutes, const QString& seconds) {
    form->boutMinutesBox->setText(minutes);
    form->boutSecondsBox->setText(seconds);
    click(form->startButton);
}

QString lampPattern(const TScoreDisplay& d, bool red) {
    QString s;
    // With only the first two of red's lamps lit this gives "11000".
    for (auto* lamp : red ? d.redLamps() : d.blueLamps())
        s += shown(lamp) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

bool twoMonitors() {
    return qgetenv("PLINTHOR_MONITORS") == "two";
}

core::View shownView(const TScoreDisplay& d) {
    core::View v;
    const auto side = [](const widgets::Label* name, const widgets::Panel* score, const QWidget* senshu,
                         const QWidget* vr, const QWidget* winner,
                         const std::array<widgets::Shape*, 5>& lamps) {
        core::SideView s;
        s.name = name->caption();
        s.score = score->caption();
        s.senshu = shown(senshu);
        s.vr = shown(vr);
        s.winner = shown(winner);
        for (size_t k = 0; k < lamps.size(); ++k)
            s.lamps[k] = shown(lamps[k]);
        return s;
    };
    v.red = side(d.redName, d.redScore, d.redSenshuMark, d.redVrMark, d.redWinnerFlag, d.redLamps());
    v.blue = side(d.blueName, d.blueScore, d.blueSenshuMark, d.blueVrMark, d.blueWinnerFlag, d.blueLamps());
    v.clock = d.boutClock->caption();
    const QColor c = d.boutClock->fontColor();
    v.clockColour = c == widgets::clWhite    ? core::Colour::White
                    : c == widgets::clYellow ? core::Colour::Yellow
                                             : core::Colour::Red;
    v.extraShown = shown(d.extraClock);
    v.extra = d.extraClock->caption();
    // A hidden label counts as empty, whatever caption it still holds; the extra clock's caption,
    // by contrast, is read even while hidden.
    const auto card = [](const widgets::Label* l) { return shown(l) ? l->caption() : QString(); };
    v.title = card(d.cardTitle);
    v.red.club = card(d.redClub);
    v.blue.club = card(d.blueClub);
    return v;
}

bool bringConsoleForward(Console& c) {
    if (!c->isVisible()) c->show();
    for (int click = 0; click < 3; ++click) {
        if (QApplication::activeWindow() == c.form.get()) return true;
        // Wait for the window system to answer: the console active, or (when its activation
        // showed the scoreboard) another window.
        QWidget* before = QApplication::activeWindow();
        c->activateWindow();
        // Any change of active window ends the wait, otherwise about two seconds do; the next pass
        // judges the result.
        for (int wait = 0; wait < 2000 && QApplication::activeWindow() == before; ++wait) {
            QCoreApplication::processEvents();
            if (QApplication::activeWindow() == before) QThread::msleep(1);
        }
    }
    // The third try has no further pass to check it, so it is judged here.
    QCoreApplication::processEvents();
    return QApplication::activeWindow() == c.form.get();
}

namespace {
// The key code a keyboard sends with a character: letters, digits and the Latin-1 signs have
// their own, anything else comes through an input method with none.
int keyFor(QChar ch) {
    // Qt's codes for these keys equal the upper-case character: 'a' gives 0x41, Key_A, while 'ş'
    // becomes U+015E and gives 0.
    const char16_t u = ch.toUpper().unicode();
    if (ch == QLatin1Char(' ')) return Qt::Key_Space;
    return u >= 0x21 && u < 0x100 && u != 0x7f ? int(u) : 0;
}
} // namespace

bool typeKeys(QWidget* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != box && focus != box->focusProxy())) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        const int code = n == 1 ? keyFor(key.at(0)) : 0;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, key);
        // Sent to the widget that really has the focus, not to `box`, so a combo box sees the key
        // before its text field.
        QCoreApplication::sendEvent(focus, &press);
        QCoreApplication::sendEvent(focus, &release);
        // Skips the second half of a pair: at i = 0 with n = 2, the loop goes on at 2.
        i += n - 1;
    }
    return true;
}

void pasteOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    QGuiApplication::clipboard()->setText(text);
    if (text.isEmpty())
        box->del();
    else
        box->paste();
}

QString quotedAsInMessages(const QString& text) {
    // 41 characters become 33: the first 32 and the ellipsis.
    return text.size() <= 40 ? text : text.left(32) + QString::fromUtf8("…");
}
