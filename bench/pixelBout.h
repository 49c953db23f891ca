#pragma once
// A bout of the real program timed from outside, as the audience sees it: keys pressed through
// the X server as a keyboard would, and the bout clock's colour read back from the screen. The
// clock is yellow or red while it runs and white while it stands, so the running time shown is
// the sum of the spans from each change to a running colour to the next change to white.
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <vector>

namespace pixels {

struct Options {
    QString program;           // the real program
    QProcessEnvironment env;   // with its data and settings folders somewhere temporary
    QRect board;               // the scoreboard's monitor, in the X screen's coordinates
    int boutSeconds = 30;      // the bout's duration, given through a bout list
    int runs = 1;              // bouts timed, one after the other in the same program
    double longestPause = 2.0; // seconds; each of the two pauses is 0.2 s to this
    unsigned seed = 1;
};

struct Bout {
    double runningMs = 0;        // the running time the board's pixels show
    std::vector<double> startMs; // from a start or resume key to the running colour on the board
    std::vector<double> pauseMs; // from a pause key to white on the board
    // From the moment the running time shown reached the last 15 s to red on the board; the
    // running time is the sum of the spans timed by the pixels, so the keys' own lag is not in it.
    double redLateMs = 0;
    bool redSeen = false;
};

struct Result {
    std::vector<Bout> bouts;
    QString error; // empty when every bout was timed
};

Result timeBouts(const Options& o);

} // namespace pixels
