// Long random runs of everything the operator can do at the console, through the real controls
// and keys, with the bout's invariants checked after every step.
//
// PLINTHOR_FUZZ_STEPS sets the number of steps (default 24000, in runs of 3000 on fresh
// consoles); PLINTHOR_FUZZ_SEED sets the first run's seed (a number, or "random"). A failure
// names the seed, the run and the step, and lists the last actions.
#include "runner.h"
#include "support.h"

#include "platform/errors.h"
#include "platform/monitors.h"
#include "widgets/colors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QRegularExpression>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <tuple>

using namespace widgets;

namespace {

const QString kStartCaption = QStringLiteral("B A Ş L A T");
const QString kPauseCaption = QStringLiteral("D U R D U R");
const QString kGoOnCaption = QStringLiteral("D E V A M");

// The platform's integer syntax once more, written on its own so that it can judge the program:
// blanks, a sign, then decimal digits or hexadecimal after "$" or "0x", nothing after.
std::optional<qint32> oracleInt(const QString& text) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral(" *([+-]?)(?:(\\$|0[xX])([0-9A-Fa-f]+)|([0-9]+))")));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const bool negative = m.captured(1) == QLatin1String("-");
    const bool hex = !m.captured(2).isEmpty();
    QString digits = hex ? m.captured(3) : m.captured(4);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > (hex ? 8 : 10)) return std::nullopt;
    const quint64 v = digits.toULongLong(nullptr, hex ? 16 : 10);
    if (hex) { // all 32 bits: $FFFFFFFF is -1
        const qint64 s = qint32(quint32(v));
        return qint32(negative ? -s : s);
    }
    if (v > quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0)) return std::nullopt;
    return qint32(negative ? -qint64(v) : qint64(v));
}

// A clock's two boxes as the program must judge them: the error it must show, or none.
struct Judged {
    bool valid = false;
    QStringList acceptable; // any one of these messages is right (the boxes may be read in either order)
};

Judged judgeDuration(const QString& minutes, const QString& seconds, bool extra) {
    Judged j;
    const QString clock = extra ? QStringLiteral("Ek süre") : QStringLiteral("Maç süresi");
    const auto m = oracleInt(minutes), s = oracleInt(seconds);
    for (const auto& [text, v, unit] : {std::tuple{minutes, m, QStringLiteral("dakika")},
                                        std::tuple{seconds, s, QStringLiteral("saniye")}}) {
        const QString box = QStringLiteral("%1 (%2)").arg(clock, unit);
        if (!v)
            j.acceptable
                << QStringLiteral("%1: '%2' geçerli bir tam sayı değil").arg(box, quotedAsInMessages(text));
        else if (*v < 0)
            j.acceptable << QStringLiteral("%1: '%2' geçerli bir süre değil: eksi olamaz")
                                .arg(box, quotedAsInMessages(text));
    }
    if (j.acceptable.isEmpty() && qint64(*m) * 60 + *s > std::numeric_limits<qint32>::max())
        j.acceptable << QStringLiteral(
                            "%1: '%2:%3' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun")
                            .arg(clock, quotedAsInMessages(minutes), quotedAsInMessages(seconds));
    j.valid = j.acceptable.isEmpty();
    return j;
}

// What the operator types into the duration boxes: mostly short bouts, and every kind of slip.
const QStringList kMinutes = {"00", "00", "00", "00", "00", "00", "01", "03", "0", "+0", " 00", "$0", "0x0"};
const QStringList kSeconds = {"00", "01", "02", "03", "05", "10", "14",
                              "15", "16", "17", "30", "45", "$F", "0x0A"};
const QStringList kSlips = {QString(),
                            " ",
                            "abc",
                            "-1",
                            "-0",
                            "+",
                            "-",
                            "$",
                            "0x",
                            "1 2",
                            "12 ",
                            " 1 ",
                            "3O",
                            "1.5",
                            "99999999999",
                            "2147483647",
                            "35791394",
                            "35791395",
                            "-2147483648",
                            "$FFFFFFFF",
                            "0x7FFFFFFF",
                            "-$1",
                            QString::fromUtf8("١٢"),
                            QString::fromUtf8("１２"),
                            QString::fromUtf8("٣"),
                            "\t3",
                            QString(QChar(0)) + "3",
                            QString(100, QLatin1Char('0')) + "7"};

// What is typed or pasted into the name boxes.
const QStringList kNames = {"AKA",
                            "AO",
                            QString::fromUtf8("ışık irmak"),
                            QString::fromUtf8("ÇAĞRI ÖZTÜRK"),
                            QString::fromUtf8("Zeynep Şahin"),
                            QString::fromUtf8("محمد علي"),
                            QString::fromUtf8("דוד כהן"),
                            QString::fromUtf8("🥋 Ali 🏆"),
                            QString::fromUtf8("👩‍👩‍👧 x"),
                            QString::fromUtf8("e\u0301\u0308 ä"),
                            QStringLiteral("tab\there\x01\x7f"),
                            QString::fromUtf8("\u202Eabc\u202C\u200B"),
                            QString(300, QChar(0x0130)),
                            QString(),
                            QStringLiteral("   ")};

// Everything that the invariants compare before and after a step.
struct ScoreState {
    AwardCounts p;
    qint32 red = 0, blue = 0, cezaRed = 0, cezaBlue = 0;
    bool senshuRed = false, senshuBlue = false;
    bool operator==(const ScoreState& o) const {
        auto same = [](const SideAwards& a, const SideAwards& b) {
            return a.Yuko == b.Yuko && a.Wazaari == b.Wazaari && a.Ippon == b.Ippon;
        };
        return same(p.red, o.p.red) && same(p.blue, o.p.blue) && red == o.red && blue == o.blue &&
               cezaRed == o.cezaRed && cezaBlue == o.cezaBlue && senshuRed == o.senshuRed &&
               senshuBlue == o.senshuBlue;
    }
};

ScoreState scoreOf(const TfrmMain& f) {
    return {f.mat().bout().awards,     f.mat().bout().redPoints,   f.mat().bout().bluePoints,
            f.mat().bout().redPenalty, f.mat().bout().bluePenalty, f.mat().bout().redSenshu,
            f.mat().bout().blueSenshu};
}

QString describe(const ScoreState& s) {
    return QStringLiteral("red %1 (Y%2 W%3 I%4, C%5%6) blue %7 (Y%8 W%9 I%10, C%11%12)")
        .arg(s.red)
        .arg(s.p.red.Yuko)
        .arg(s.p.red.Wazaari)
        .arg(s.p.red.Ippon)
        .arg(s.cezaRed)
        .arg(s.senshuRed ? ", senshu" : "")
        .arg(s.blue)
        .arg(s.p.blue.Yuko)
        .arg(s.p.blue.Wazaari)
        .arg(s.p.blue.Ippon)
        .arg(s.cezaBlue)
        .arg(s.senshuBlue ? ", senshu" : "");
}

// The clock text that the bout's state must show.
QString expectedClock(qint32 boutSeconds, qint32 tenths) {
    QString text = core::timeText(boutSeconds);
    if (boutSeconds <= 1 && tenths >= 0)
        text =
            tenths == 10 ? text + QStringLiteral(".10") : QStringLiteral("00:00.") + QString::number(tenths);
    return text;
}

// What kind of step was taken, as far as the invariants care.
struct Step {
    Step(QString w = {})
        : what(std::move(w)) {}
    QString what;
    bool maySetScore = false;               // a reset or a scoring button whose gate was open
    bool refreshes = false;                 // certain to copy the scoreboard into the preview
    bool sendsNames = false;                // sends names to the scoreboard without a refresh
    bool redName = false, blueName = false; // which names it sends
    bool canStartBout = false;              // may start (and at once end) a bout of no time
    bool mayActivate = false;               // the console may have been activated
    int ticked = 0;                         // the timer (1, 2, 3) whose tick was delivered
    int secondsAdded = 0;                   // "+" (1) or "-" (-1) during a bout
    std::function<void(ScoreState&)> model; // the exact change to the score, when it is known
};

class Run {
public:
    Run(quint64 seed, int run, int steps)
        : m_seed(seed)
        , m_run(run)
        , m_steps(steps)
        , m_rng(seed) {}

    // Empty when every step kept every invariant, otherwise what broke, with the way to repeat it.
    QString go();

private:
    TfrmMain& f() { return *c.form; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <class T> const T& any(const QList<T>& l) { return l.at(pick(int(l.size()))); }

    Step act();
    Step clickButton();
    Step typeName();
    Step typeDuration();
    Step tick();
    Step plugMonitor();
    Step pressKey();
    bool typeInto(QWidget* w, const QString& text);
    // The console as it was before a step.
    struct Before {
        ScoreState score;
        bool bout;
        qsizetype errors, sounds;
        QStringList boxes;
        qint32 boutSeconds, tenths, extraSeconds;
        bool running;
    };
    void check(const Step& s, const Before& was);
    void expect(bool ok, const QString& what) {
        if (!ok && m_failure.isEmpty()) m_failure = what;
    }
    QStringList boxTexts() {
        return {f().boutMinutesBox->text(), f().boutSecondsBox->text(), f().extraMinutesBox->text(),
                f().extraSecondsBox->text()};
    }
    bool gateOpen() { return f().mat().bout().boutRunning || f().editAfterBoutBox->isChecked(); }

    quint64 m_seed;
    int m_run;
    int m_steps;
    std::mt19937_64 m_rng;
    Console c;
    QString m_failure;
    QStringList m_log;
    bool m_namesPending = false;
    int m_monitors = twoMonitors() ? 2 : 1;
    QList<QRect> m_screens;
    QStringList m_lastActivationError; // box texts whose activation error was shown
    int m_bouts = 0, m_ends = 0, m_errors = 0, m_highest = 0, m_tenths = 0;
};

QString Run::go() {
    const QList<QRect> real = platform::monitors();
    m_screens = {real.at(0), real.size() > 1
                                 ? real.at(1)
                                 : QRect(real.at(0).topRight() + QPoint(1, 0), QSize(1280, 1024))};
    platform::setMonitorOverride([this] { return m_screens.mid(0, m_monitors); });
    platform::takeErrorBoxActivation(); // left over from the last run's last error
    if (!bringConsoleForward(c))
        return QStringLiteral("seed %1 (run %2): the console never became the active window")
            .arg(m_seed)
            .arg(m_run);
    c.activate(); // the operator's next click into the console draws the chosen duration
    c.errors.clear();
    for (int i = 0; i < m_steps && m_failure.isEmpty(); ++i) {
        const Before was{scoreOf(f()),
                         f().mat().bout().boutRunning,
                         c.errors.size(),
                         c.sounds.size(),
                         boxTexts(),
                         f().mat().bout().boutLeft,
                         f().mat().bout().tenthsLeft,
                         f().mat().bout().extraLeft,
                         c.boutTimer().enabled()};
        Console::advance(pick(400)); // time passes between the operator's actions
        const Step s = act();
        m_log.append(QStringLiteral("%1: %2").arg(i).arg(s.what));
        if (m_log.size() > 40) m_log.removeFirst();
        check(s, was);
        if (!m_failure.isEmpty())
            m_failure = QStringLiteral("seed %1 (run %2), step %3: %4\nlast actions:\n  %5")
                            .arg(m_seed)
                            .arg(m_run)
                            .arg(i)
                            .arg(m_failure, m_log.join(QStringLiteral("\n  ")));
    }
    if (m_failure.isEmpty()) {
        // Last, the console is closed, often in the middle of a bout: everything stops with it.
        QPointer<TfrmScoreboard> board = f().frmScoreboard;
        f().close();
        QCoreApplication::processEvents();
        expect(board.isNull(), QStringLiteral("the scoreboard outlived the console"));
        expect(!c.boutTimer().enabled() && !c.tenthsTimer().enabled() && !c.extraTimer().enabled(),
               QStringLiteral("a timer runs after the console closed"));
        if (!m_failure.isEmpty())
            m_failure =
                QStringLiteral("seed %1 (run %2), at close: %3").arg(m_seed).arg(m_run).arg(m_failure);
    }
    platform::setMonitorOverride({});
    qInfo("run %d: %d steps, %d bouts started, %d ended, %d tenths ticks, %d error boxes, highest score %d",
          m_run, m_steps, m_bouts, m_ends, m_tenths, m_errors, m_highest);
    return m_failure;
}

Step Run::act() {
    const int r = pick(100);
    if (r < 42) return clickButton();
    if (r < 72) return tick();
    if (r < 78) return typeDuration();
    if (r < 82) return typeName();
    if (r < 86) {
        c.click(f().editAfterBoutBox);
        return {QStringLiteral("Maç sonrası skor düzenle -> %1").arg(f().editAfterBoutBox->isChecked())};
    }
    if (r < 91) {
        Step s{QStringLiteral("activation of the console")};
        // Never during a bout, and never over a result that waits for its declaration.
        s.maySetScore = f().mat().bout().activationResets();
        s.mayActivate = true;
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&f(), &activate);
        return s;
    }
    if (r < 93) {
        Step s{QStringLiteral("close key on the scoreboard")};
        if (TfrmScoreboard* b = f().frmScoreboard) {
            if (QWindow* w = b->windowHandle()) {
                QCloseEvent close;
                QCoreApplication::sendEvent(w, &close);
            } else {
                b->close();
            }
        }
        return s;
    }
    if (r < 95) return plugMonitor();
    if (r < 98) return pressKey();
    // Events the window system delivers: paints of whatever the names and clocks now hold, and
    // activations, which may reset the bout.
    Step s{QStringLiteral("pending events")};
    s.maySetScore = s.mayActivate = true;
    QCoreApplication::processEvents();
    return s;
}

Step Run::clickButton() {
    TfrmMain& m = f();
    const bool ctrl = chance(0.3);
    struct Scoring {
        QAbstractButton* b;
        bool red;
        int kind; // 0 Yuko, 1 Waza-ari, 2 Ippon
    };
    const QList<Scoring> points = {{m.redYuko, true, 0},      {m.redWazaari, true, 1},
                                   {m.redIppon, true, 2},     {m.blueYuko, false, 0},
                                   {m.blueWazaari, false, 1}, {m.blueIppon, false, 2}};
    const QList<QAbstractButton*> direct = {m.redC1,  m.redC2,  m.redC3,  m.redHC,  m.redH,
                                            m.blueC1, m.blueC2, m.blueC3, m.blueHC, m.blueH};
    const QList<QAbstractButton*> others = {m.redSenshu,
                                            m.blueSenshu,
                                            m.redVr,
                                            m.blueVr,
                                            m.declareWinnerButton,
                                            m.declareRedButton,
                                            m.declareBlueButton,
                                            m.startButton,
                                            m.startButton,
                                            m.plusSecondButton,
                                            m.minusSecondButton,
                                            m.endBoutButton,
                                            m.extraStartButton,
                                            m.boardButton,
                                            m.clearBoardButton,
                                            m.redNameSend,
                                            m.blueNameSend};
    const bool gate = gateOpen();
    Step s;
    const int group = pick(10);
    QAbstractButton* b = nullptr;
    if (group < 4) {
        const Scoring sc = any(points);
        b = sc.b;
        if (gate)
            s.model = [sc, ctrl](ScoreState& st) {
                SideAwards& t = sc.red ? st.p.red : st.p.blue;
                qint32& n = sc.kind == 0 ? t.Yuko : sc.kind == 1 ? t.Wazaari : t.Ippon;
                qint32& total = sc.red ? st.red : st.blue;
                if (!ctrl) {
                    ++n;
                    total += sc.kind + 1;
                } else if (n > 0) {
                    --n;
                    total -= sc.kind + 1;
                }
                if (st.red == 0 && st.blue == 0) st.senshuRed = st.senshuBlue = false;
            };
    } else if (group < 6) {
        const int i = pick(int(direct.size()));
        b = direct.at(i);
        if (gate) s.model = [i](ScoreState& st) { (i < 5 ? st.cezaRed : st.cezaBlue) = i % 5 + 1; };
    } else if (group < 7) {
        const bool red = chance(0.5);
        b = red ? m.redPenaltyStep : m.bluePenaltyStep;
        if (gate)
            s.model = [red, ctrl](ScoreState& st) {
                qint32& level = red ? st.cezaRed : st.cezaBlue;
                level = ctrl ? qMax(0, level - 1) : qMin(5, level + 1);
            };
    } else {
        b = any(others);
        if (gate && (b == m.redSenshu || b == m.blueSenshu)) {
            const bool red = b == m.redSenshu;
            s.model = [red](ScoreState& st) {
                bool& mine = red ? st.senshuRed : st.senshuBlue;
                bool& theirs = red ? st.senshuBlue : st.senshuRed;
                if (mine) {
                    mine = false;
                } else {
                    mine = true;
                    theirs = false;
                }
            };
        }
        if (gate && (b == m.redVr || b == m.blueVr)) s.model = [](ScoreState&) {};
        if (!m.mat().bout().boutRunning && (b == m.clearBoardButton || b == m.startButton))
            s.maySetScore = true;
        if (b == m.boardButton || b == m.redNameSend || b == m.blueNameSend) s.sendsNames = true;
        s.redName = b == m.boardButton || b == m.redNameSend;
        s.blueName = b == m.boardButton || b == m.blueNameSend;
        if (b == m.startButton && !m.mat().bout().boutRunning) s.canStartBout = true;
        if (m.mat().bout().boutRunning && b == m.plusSecondButton) s.secondsAdded = 1;
        if (m.mat().bout().boutRunning && b == m.minusSecondButton) s.secondsAdded = -1;
        if (!m.mat().bout().boutRunning &&
            (b == m.declareWinnerButton || b == m.declareRedButton || b == m.declareBlueButton))
            s.refreshes = true;
    }
    if (s.model) s.refreshes = true; // every gated action ends with a refresh
    s.what = (ctrl ? QStringLiteral("Ctrl+") : QString()) + b->objectName() + QStringLiteral(" \"") +
             (qobject_cast<widgets::BitBtn*>(b) ? static_cast<widgets::BitBtn*>(b)->caption() : b->text()) +
             QLatin1Char('"');
    c.click(b, ctrl);
    return s;
}

Step Run::tick() {
    TfrmMain& m = f();
    // Only a running timer ticks: mostly one of those that run, as often as it ticks (the tenths
    // ten times a second), now and then one that does not.
    using Timer = const mat::DeadlineTimer*;
    const Timer boutTimer = &c.boutTimer(), tenthsTimer = &c.tenthsTimer(), extraTimer = &c.extraTimer();
    QList<Timer> running;
    for (Timer t : {boutTimer, tenthsTimer, extraTimer})
        if (t->enabled())
            for (int k = 1000 / t->interval(); k > 0; --k)
                running << t;
    Timer t = !running.isEmpty() && chance(0.85) ? any(running)
                                                 : any(QList<Timer>{boutTimer, tenthsTimer, extraTimer});
    Step s{QStringLiteral("tick of %1")
               .arg(t == boutTimer     ? "Timer1"
                    : t == tenthsTimer ? "Timer2"
                                       : "Timer3")};
    if (!t->enabled()) {
        s.what += QStringLiteral(" (off)");
        return s;
    }
    s.refreshes = t != extraTimer || m.frmScoreboard;
    s.ticked = t == boutTimer ? 1 : t == tenthsTimer ? 2 : 3;
    if (t == boutTimer)
        c.tickBout();
    else if (t == tenthsTimer)
        c.tickTenths();
    else
        c.tickExtra();
    return s;
}

// Types into a box as the operator does: first a click into the console if it is not the
// active window (its activation may reset the bout), then the keys. True if it was activated.
bool Run::typeInto(QWidget* w, const QString& text) {
    const bool activated = QApplication::activeWindow() != c.form.get();
    expect(bringConsoleForward(c), QStringLiteral("the console could not be made the active window"));
    expect(typeKeys(w, text), QStringLiteral("%1 did not take the focus").arg(w->objectName()));
    return activated;
}

Step Run::typeName() {
    const bool red = chance(0.5);
    widgets::Edit* e = red ? f().redNameEdit : f().blueNameEdit;
    const QString text = any(kNames);
    const int how = pick(4);
    QString what;
    bool activated = false;
    if (how == 0) {
        e->selectAll();
        activated = typeInto(e, text);
        what = QStringLiteral("typed");
    } else if (how == 1) {
        e->end(false);
        activated = typeInto(e, text.left(8));
        what = QStringLiteral("typed on");
    } else if (how == 2) {
        pasteOver(e, text);
        what = QStringLiteral("pasted");
    } else {
        QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        for (int k = pick(4); k >= 0; --k)
            QCoreApplication::sendEvent(e, &bs);
        what = QStringLiteral("backspace in");
    }
    Step s{QStringLiteral("%1 %2 name \"%3\"%4")
               .arg(what, red ? "red" : "blue", text.left(20), activated ? " (console activated)" : "")};
    s.maySetScore = s.mayActivate = activated;
    return s;
}

Step Run::typeDuration() {
    TfrmMain& m = f();
    const QList<widgets::ComboBox*> boxes = {m.boutMinutesBox, m.boutSecondsBox, m.extraMinutesBox,
                                             m.extraSecondsBox};
    const int i = pick(4);
    widgets::ComboBox* box = boxes.at(i);
    if (chance(0.3)) { // chosen from the list
        box->setCurrentIndex(pick(box->count()));
        return {QStringLiteral("%1 chosen \"%2\"").arg(box->objectName(), box->text())};
    }
    const QString text = chance(0.1) ? any(kSlips) : any(i % 2 == 0 ? kMinutes : kSeconds);
    bool activated = false;
    if (chance(0.5)) {
        box->lineEdit()->selectAll();
        activated = typeInto(box->lineEdit(), text);
        // A control character is not typed into a box: what counts is what the box now holds.
    } else {
        box->setText(text); // pasted
    }
    Step s{QStringLiteral("%1 text \"%2\"%3")
               .arg(box->objectName(), box->text(), activated ? " (console activated)" : "")};
    s.maySetScore = s.mayActivate = activated;
    return s;
}

// A key as the keyboard sends it, to whatever has the focus: a shortcut on the console or the
// scoreboard, or typing into a box that kept the focus. What it did is left to the invariants.
Step Run::pressKey() {
    struct Key {
        int code;
        const char* text;
    };
    static const Key keys[] = {
        {Qt::Key_Q, "q"},     {Qt::Key_W, "w"},    {Qt::Key_E, "e"},     {Qt::Key_R, "r"},
        {Qt::Key_T, "t"},     {Qt::Key_Y, "y"},    {Qt::Key_U, "u"},     {Qt::Key_I, "i"},
        {Qt::Key_A, "a"},     {Qt::Key_S, "s"},    {Qt::Key_D, "d"},     {Qt::Key_F, "f"},
        {Qt::Key_G, "g"},     {Qt::Key_H, "h"},    {Qt::Key_J, "j"},     {Qt::Key_K, "k"},
        {Qt::Key_Space, " "}, {Qt::Key_Plus, "+"}, {Qt::Key_Minus, "-"}, {Qt::Key_5, "5"},
        {Qt::Key_End, ""},    {Qt::Key_F2, ""},    {Qt::Key_F4, ""},     {Qt::Key_F6, ""},
        {Qt::Key_F8, ""},     {Qt::Key_F10, ""},   {Qt::Key_F12, ""},    {Qt::Key_Return, "\r"},
        {Qt::Key_Escape, ""}, {Qt::Key_Tab, "\t"}, {Qt::Key_7, "7"},     {Qt::Key_9, "9"},
        {Qt::Key_1, "1"},     {Qt::Key_3, "3"}};
    const Key& k = keys[pick(int(std::size(keys)))];
    Qt::KeyboardModifiers mods;
    if (chance(0.3)) mods |= Qt::ControlModifier;
    if (k.code >= Qt::Key_0 && k.code <= Qt::Key_9 && chance(0.7)) mods |= Qt::KeypadModifier;
    QWidget* to = QApplication::focusWidget();
    if (!to) to = QApplication::activeWindow();
    if (!to) to = &f();
    const QString text = mods.testFlag(Qt::ControlModifier) ? QString() : QString::fromLatin1(k.text);
    QKeyEvent press(QEvent::KeyPress, k.code, mods, text);
    QKeyEvent release(QEvent::KeyRelease, k.code, mods, text);
    Step s{QStringLiteral("key %1 (modifiers %2) to %3")
               .arg(QKeySequence(k.code).toString())
               .arg(int(mods))
               .arg(to->objectName())};
    s.maySetScore = s.canStartBout = s.sendsNames = true;
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
    return s;
}

Step Run::plugMonitor() {
    if (m_monitors == 2) {
        m_monitors = 1;
        f().monitorRemoved(m_screens.at(1));
        return {QStringLiteral("second monitor unplugged")};
    }
    m_monitors = 2;
    return {QStringLiteral("second monitor plugged in")};
}

void Run::check(const Step& s, const Before& was) {
    TfrmMain& m = f();
    const ScoreState& before = was.score;
    const bool boutBefore = was.bout;
    const qsizetype errorsBefore = was.errors, soundsBefore = was.sounds;
    const QStringList& boxesBefore = was.boxes;
    const ScoreState now = scoreOf(m);
    expect(m.frmScoreboard, QStringLiteral("the scoreboard is gone"));
    if (!m.frmScoreboard) return;
    const TfrmScoreboard& b = *m.frmScoreboard;

    // The score: totals from the counts, nothing negative, the buttons and both displays agree.
    for (const bool red : {true, false}) {
        const SideAwards& t = red ? now.p.red : now.p.blue;
        const qint32 total = red ? now.red : now.blue;
        const QString side = red ? QStringLiteral("red") : QStringLiteral("blue");
        expect(t.Yuko >= 0 && t.Wazaari >= 0 && t.Ippon >= 0 && total >= 0,
               QStringLiteral("a negative count or total: %1").arg(describe(now)));
        expect(total == t.Yuko + 2 * t.Wazaari + 3 * t.Ippon,
               QStringLiteral("%1 total is not its counts: %2").arg(side, describe(now)));
        const QString shownTotal = (red ? b.redScore : b.blueScore)->caption();
        expect(shownTotal == QString::number(total),
               QStringLiteral("%1 score shows %2, the total is %3").arg(side, shownTotal).arg(total));
        const QList<const widgets::BitBtn*> buttons =
            red ? QList<const widgets::BitBtn*>{m.redYuko, m.redWazaari, m.redIppon}
                : QList<const widgets::BitBtn*>{m.blueYuko, m.blueWazaari, m.blueIppon};
        expect(buttons[0]->caption() == QStringLiteral("Yuko 1 (%1)").arg(t.Yuko) &&
                   buttons[1]->caption() == QStringLiteral("Waza ari 2 (%1)").arg(t.Wazaari) &&
                   buttons[2]->caption() == QStringLiteral("Ippon 3 (%1)").arg(t.Ippon),
               QStringLiteral("%1 point buttons do not show the counts").arg(side));
        // Penalties: a level from 0 to 5 and exactly its lamps, on the scoreboard and in the preview.
        const qint32 level = red ? now.cezaRed : now.cezaBlue;
        expect(level >= 0 && level <= 5, QStringLiteral("%1 penalty level %2").arg(side).arg(level));
        const QString pattern =
            QString(qBound(0, level, 5), QLatin1Char('1')).leftJustified(5, QLatin1Char('0'));
        expect(lampPattern(b, red) == pattern && lampPattern(m, red) == pattern,
               QStringLiteral("%1 lamps %2 / preview %3 for level %4")
                   .arg(side, lampPattern(b, red), lampPattern(m, red))
                   .arg(level));
    }

    // Senshu: one side at most, and its mark follows the flags.
    expect(!(now.senshuRed && now.senshuBlue), QStringLiteral("both sides hold senshu"));
    expect(shown(b.redSenshuMark) == now.senshuRed && shown(b.blueSenshuMark) == now.senshuBlue,
           QStringLiteral("the senshu marks do not follow the flags"));
    expect(!(shown(b.redWinnerFlag) && shown(b.blueWinnerFlag)), QStringLiteral("both winner marks shown"));

    // What the step may do to the score.
    if (s.model) {
        ScoreState expected = before;
        s.model(expected);
        expect(now == expected,
               QStringLiteral("the score became %1, expected %2").arg(describe(now), describe(expected)));
    } else if (!s.maySetScore) {
        expect(now == before,
               QStringLiteral("the score changed from %1 to %2").arg(describe(before), describe(now)));
    }

    // Both displays show the bout: the scoreboard as it is now, the preview as of its last refresh.
    expect(shownView(b) == m.mat().bout().board(), QStringLiteral("the scoreboard does not show the bout"));
    expect(shownView(m) == m.mat().bout().preview(),
           QStringLiteral("the preview does not show the bout's last refresh"));

    // The preview is the scoreboard; the names reach it with the next refresh.
    auto sameVis = [](const QWidget* x, const QWidget* y) { return shown(x) == shown(y); };
    bool previewSame = true;
    for (auto [x, y] : {std::pair<QWidget*, QWidget*>{m.redSenshuMark, b.redSenshuMark},
                        {m.blueSenshuMark, b.blueSenshuMark},
                        {m.redWinnerFlag, b.redWinnerFlag},
                        {m.blueWinnerFlag, b.blueWinnerFlag},
                        {m.redVrMark, b.redVrMark},
                        {m.blueVrMark, b.blueVrMark},
                        {m.extraClock, b.extraClock}})
        previewSame = previewSame && sameVis(x, y);
    previewSame = previewSame && m.redScore->caption() == b.redScore->caption() &&
                  m.blueScore->caption() == b.blueScore->caption() &&
                  m.boutClock->caption() == b.boutClock->caption() &&
                  m.boutClock->fontColor() == b.boutClock->fontColor() &&
                  m.extraClock->caption() == b.extraClock->caption() &&
                  m.extraClock->fontColor() == b.extraClock->fontColor();
    expect(previewSame, QStringLiteral("the preview differs from the scoreboard"));
    if (s.sendsNames) m_namesPending = true;
    expect((!s.redName || b.redName->caption() == m.redNameEdit->text()) &&
               (!s.blueName || b.blueName->caption() == m.blueNameEdit->text()),
           QStringLiteral("a name sent to the scoreboard did not arrive"));
    if (s.refreshes) m_namesPending = false;
    if (!m_namesPending)
        expect(m.redName->caption() == b.redName->caption() && m.blueName->caption() == b.blueName->caption(),
               QStringLiteral("the preview's names differ from the scoreboard's"));

    // The clock is in exactly one of its states: rest, running, paused.
    const QString state = m.startButton->caption();
    const QColor clock = b.boutClock->fontColor();
    const bool bout = m.mat().bout().boutRunning;
    if (state == kPauseCaption) {
        expect(bout && c.boutTimer().enabled() && m.startButton->fontColor() == clRed &&
                   clock == (m.mat().bout().boutLeft > 15 ? clYellow : clRed),
               QStringLiteral("running, but the bout, Timer1 or a colour says otherwise"));
    } else if (state == kGoOnCaption) {
        expect(bout && !c.boutTimer().enabled() && !c.tenthsTimer().enabled() &&
                   m.startButton->fontColor() == clGreen && clock == clWhite,
               QStringLiteral("paused, but the bout, a timer or a colour says otherwise"));
    } else {
        expect(
            state == kStartCaption && !bout && !c.boutTimer().enabled() && !c.tenthsTimer().enabled() &&
                m.startButton->fontColor() == clGreen && clock == clWhite,
            QStringLiteral("at rest (\"%1\"), but the bout, a timer or a colour says otherwise").arg(state));
    }
    expect(m.mat().bout().boutLeft >= 0 && m.mat().bout().tenthsLeft >= 0 &&
               m.mat().bout().tenthsLeft <= 10 && m.mat().bout().extraLeft >= 0,
           QStringLiteral("a clock out of range: Sure_Mac %1, SureSalise %2, Sure_Ek %3")
               .arg(m.mat().bout().boutLeft)
               .arg(m.mat().bout().tenthsLeft)
               .arg(m.mat().bout().extraLeft));
    expect(!bout || m.mat().bout().boutLeft >= 1, QStringLiteral("a bout in progress with no time left"));
    expect(was.running || !c.boutTimer().enabled() || !m.editAfterBoutBox->isChecked(),
           QStringLiteral("the bout clock started with the correction box ticked"));
    expect(!c.tenthsTimer().enabled() || (c.boutTimer().enabled() && m.mat().bout().tenthsLeft > 0),
           QStringLiteral("the tenths run on their own"));
    expect(b.boutClock->caption() == expectedClock(m.mat().bout().boutLeft, m.mat().bout().tenthsLeft),
           QStringLiteral("the clock shows %1 for %2 s and %3 tenths")
               .arg(b.boutClock->caption())
               .arg(m.mat().bout().boutLeft)
               .arg(m.mat().bout().tenthsLeft));
    expect(!bout || (!shown(b.redWinnerFlag) && !shown(b.blueWinnerFlag)),
           QStringLiteral("a winner during the bout"));
    // Extra time runs only while the bout clock stands, and shows its own seconds in yellow.
    expect(!c.extraTimer().enabled() ||
               (!c.boutTimer().enabled() && m.extraStartButton->caption() == QStringLiteral("DURDUR")),
           QStringLiteral("extra time counts while the bout clock runs, or with its button idle"));
    expect(!shown(b.extraClock) || (b.extraClock->caption() == core::timeText(m.mat().bout().extraLeft) &&
                                    m.extraStartButton->caption() == QStringLiteral("DURDUR")),
           QStringLiteral("the extra time shows %1 for %2 s")
               .arg(b.extraClock->caption())
               .arg(m.mat().bout().extraLeft));
    expect(b.extraClock->fontColor() == clYellow, QStringLiteral("the extra time is not yellow"));

    m_bouts += !boutBefore && bout;
    m_ends += boutBefore && !bout;
    m_errors += int(c.errors.size() - errorsBefore);
    m_highest = qMax(m_highest, qMax(now.red, now.blue));
    m_tenths += s.what == QLatin1String("tick of Timer2");

    // Each tick takes one unit off its clock, and a clock that reaches 0 stops.
    const QStringList cues = c.sounds.mid(soundsBefore);
    if (s.ticked == 1) {
        expect(
            m.mat().bout().boutLeft == was.boutSeconds - 1,
            QStringLiteral("a second tick took %1 to %2").arg(was.boutSeconds).arg(m.mat().bout().boutLeft));
        expect(m.mat().bout().boutLeft != 1 || (m.mat().bout().tenthsLeft == 10 && c.tenthsTimer().enabled()),
               QStringLiteral("the last second has no tenths"));
        expect(m.mat().bout().boutLeft != 0 || !bout, QStringLiteral("the bout goes on at 0"));
    } else if (s.ticked == 2) {
        expect(m.mat().bout().tenthsLeft == qMax(0, was.tenths - 1) &&
                   (m.mat().bout().tenthsLeft > 0 || !c.tenthsTimer().enabled()),
               QStringLiteral("a tenths tick took %1 to %2").arg(was.tenths).arg(m.mat().bout().tenthsLeft));
    } else if (s.ticked == 3) {
        expect(m.mat().bout().extraLeft == qMax(0, was.extraSeconds - 1),
               QStringLiteral("an extra-time tick took %1 to %2")
                   .arg(was.extraSeconds)
                   .arg(m.mat().bout().extraLeft));
        expect(m.mat().bout().extraLeft > 0 ||
                   (!c.extraTimer().enabled() && cues.contains(QStringLiteral("durdur.wav"))),
               QStringLiteral("the extra time goes on at 0, or ends without its cue"));
    }
    if (s.secondsAdded != 0)
        expect(
            m.mat().bout().boutLeft ==
                (s.secondsAdded > 0
                     ? qint32(qMin<qint64>(qint64(was.boutSeconds) + 1, std::numeric_limits<qint32>::max()))
                     : qMax(0, was.boutSeconds - 1)),
            QStringLiteral("\"+\" or \"-\" took %1 to %2").arg(was.boutSeconds).arg(m.mat().bout().boutLeft));

    // One end of a bout, one double buzzer.
    const int buzzers = int(c.sounds.mid(soundsBefore).count(QStringLiteral("buzzertwice.wav")));
    const bool ended = boutBefore && !bout;
    expect(ended ? buzzers == 1 : buzzers == 0 || (s.canStartBout && buzzers == 1 && !bout),
           QStringLiteral("%1 double buzzers for %2")
               .arg(buzzers)
               .arg(ended ? "the end of the bout" : "no end"));

    // Where the scoreboard may show: only on a second monitor that is there.
    if (m_monitors < 2) expect(b.isHidden(), QStringLiteral("the scoreboard shows with one monitor"));
    // Offscreen can only place it on a monitor that its platform knows of.
    if (!b.isHidden() && twoMonitors())
        expect(b.geometry() == m_screens.at(1),
               QStringLiteral("the scoreboard is not on the second monitor"));

    // Error boxes: only for a bad duration, with its text, one at most, and nothing lost with it.
    const QStringList newErrors = c.errors.mid(errorsBefore);
    expect(
        newErrors.size() <= 1,
        QStringLiteral("%1 error boxes for one action: %2").arg(newErrors.size()).arg(newErrors.join(" | ")));
    const Judged mac = judgeDuration(boxesBefore[0], boxesBefore[1], false);
    const Judged ek = judgeDuration(boxesBefore[2], boxesBefore[3], true);
    if (!newErrors.isEmpty()) {
        const QString& e = newErrors.first();
        expect(mac.acceptable.contains(e) || ek.acceptable.contains(e),
               QStringLiteral("an unexpected error box: %1").arg(e));
        expect(now == before, QStringLiteral("an error box, and the score changed"));
    }
    // An activation shows a duration's error once for the same texts. Where it is not certain
    // that an activation ran, the record is dropped rather than guessed.
    if (s.mayActivate) {
        if (!newErrors.isEmpty()) {
            if (s.what.startsWith(QStringLiteral("activation")))
                expect(boxesBefore != m_lastActivationError,
                       QStringLiteral("the same activation error shown twice"));
            m_lastActivationError = boxesBefore;
        } else if (mac.valid && ek.valid) {
            m_lastActivationError.clear();
        }
    }
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT
private slots:
    void oracleReadsTheSyntax_data();
    void oracleReadsTheSyntax();
    void randomOperation();
};

// The oracle is only worth something if it reads the syntax right: a few cases by hand.
void TestRandom::oracleReadsTheSyntax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -999 for invalid
    QTest::newRow("plain") << "03" << 3;
    QTest::newRow("blanks and sign") << "  -7" << -7;
    QTest::newRow("dollar") << "$1f" << 31;
    QTest::newRow("0x all bits") << "0xFFFFFFFF" << -1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("one more") << "2147483648" << -999;
    QTest::newRow("trailing blank") << "3 " << -999;
    QTest::newRow("final newline") << "3\n" << -999;
    QTest::newRow("wide digits") << QString::fromUtf8("３") << -999;
}

void TestRandom::oracleReadsTheSyntax() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const auto v = oracleInt(text);
    QCOMPARE(v.has_value() ? *v : -999, value);
}

void TestRandom::randomOperation() {
    bool ok = false;
    int total = qEnvironmentVariableIntValue("PLINTHOR_FUZZ_STEPS", &ok);
    if (!ok || total <= 0) total = 24000;
    const QByteArray seedText = qgetenv("PLINTHOR_FUZZ_SEED");
    quint64 seed = 20260517;
    if (seedText == "random")
        seed = std::random_device{}();
    else if (!seedText.isEmpty())
        seed = seedText.toULongLong();
    const int perRun = qMin(total, 3000);
    qInfo("random operation: %d steps from seed %llu (PLINTHOR_FUZZ_SEED, PLINTHOR_FUZZ_STEPS)", total,
          static_cast<unsigned long long>(seed));
    for (int run = 0, done = 0; done < total; ++run, done += perRun) {
        Run r(seed + quint64(run), run, qMin(perRun, total - done));
        const QString failure = r.go();
        if (failure.isEmpty()) continue;
        // The test log cuts long messages: the whole story goes to standard error.
        const QString repeat = QStringLiteral("repeat with PLINTHOR_FUZZ_SEED=%1 PLINTHOR_FUZZ_STEPS=%2")
                                   .arg(seed + quint64(run))
                                   .arg(qMin(perRun, total - done));
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(failure), qUtf8Printable(repeat));
        QFAIL(qPrintable(failure.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + repeat));
    }
}

PLINTHOR_TEST_WIDGETS(TestRandom)
#include "tst_random.moc"
