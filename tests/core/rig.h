#pragma once
// A bout with its outputs recorded, driven the way the console drives it.
#include "core/bout.h"

#include <QStringList>

struct Rig {
    core::Bout b;
    QStringList cues;   // cue files, in order
    QStringList timers; // "Mac start", "Salise pause", ...
    int changes = 0;

    Rig() {
        b.onCue = [this](core::Cue c) { cues << core::cueFile(c); };
        b.onTimer = [this](core::TimerId id, core::TimerOp op) {
            static const char* ids[] = {"Mac", "Salise", "Ek"};
            static const char* ops[] = {"start", "stop", "pause", "resume"};
            timers << QStringLiteral("%1 %2").arg(QLatin1String(ids[int(id)]), QLatin1String(ops[int(op)]));
        };
        b.onChange = [this] { ++changes; };
    }
    void reset(qint32 mac = 180, qint32 ek = 10) {
        b.resetAll(QStringLiteral("AKA"), QStringLiteral("AO"), mac, ek);
    }
    // The start button from rest: the console resets first, then starts.
    void start(qint32 mac = 180) {
        reset(mac);
        b.start(mac);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            b.boutTick();
    }
    void tenths(int n) {
        for (int i = 0; i < n; ++i)
            b.tenthsTick();
    }
    void clear() {
        cues.clear();
        timers.clear();
    }
    // Awards from a script: "r1 r2 b3 ~r1" (side, value; "~" holds Ctrl).
    void score(const QString& script) {
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool ctrl = step.startsWith(QLatin1Char('~'));
            const QString s = ctrl ? step.mid(1) : step;
            const core::Side side = s.at(0) == QLatin1Char('r') ? core::Side::Red : core::Side::Blue;
            const int v = s.mid(1).toInt();
            b.point(side,
                    v == 1   ? core::Award::Yuko
                    : v == 2 ? core::Award::Wazaari
                             : core::Award::Ippon,
                    ctrl);
        }
    }
};

// The lit lamps of a side from C1 to H, as "11000".
inline QString lamps(const core::SideView& v) {
    QString s;
    for (bool l : v.lamps)
        s += l ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
