// The pages in a real browser: headless Chromium draws them from a scripted state, and the
// screenshots are checked by their pixels.
#include "core/boardLayout.h"
#include "i18n/language.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

using web::BoardServer;

namespace {

QJsonObject side(const QString& name, int score, int penalty, bool senshu, bool vr, bool winner) {
    return QJsonObject{{"name", name},       {"score", score},   {"yuko", 1}, {"wazaari", 2},    {"ippon", 0},
                       {"penalty", penalty}, {"senshu", senshu}, {"vr", vr},  {"winner", winner}};
}

QJsonObject scripted(int redPenalty, int bluePenalty, const char* clockColour) {
    return QJsonObject{
        {"red", side(QStringLiteral("İLKŞEN <b>ĞÜL</b>"), 5, redPenalty, true, false, true)},
        {"blue", side(QStringLiteral("AO"), 2, bluePenalty, false, true, false)},
        {"clock", QJsonObject{{"text", "00:14.7"}, {"colour", clockColour}, {"running", true}}},
        {"extra", QJsonObject{{"text", "00:10"}, {"shown", false}}}};
}

QString chromium() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

bool near(QRgb p, int r, int g, int b, int tolerance = 12) {
    return qAbs(qRed(p) - r) <= tolerance && qAbs(qGreen(p) - g) <= tolerance &&
           qAbs(qBlue(p) - b) <= tolerance;
}

QString rgb(QRgb p) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// How many pixels of a rectangle pass a test.
int count(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& test) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(img.pixel(x, y))) ++n;
    return n;
}

// The overview's drawing report names a message by this hash of its bytes.
quint32 fnv1a(const QByteArray& bytes) {
    quint32 h = 0x811c9dc5u;
    for (const char c : bytes)
        h = (h ^ quint8(c)) * 0x01000193u;
    return h;
}

// The first and last columns of a rectangle with a pixel that passes a test; {-1, -1} for none.
std::pair<int, int> inkSpan(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& test) {
    std::pair<int, int> span{-1, -1};
    for (int x = r.left(); x <= r.right(); ++x)
        if (count(img, QRect(x, r.top(), 1, r.height()), test) > 0) {
            if (span.first < 0) span.first = x;
            span.second = x;
        }
    return span;
}

// The bounding boxes of the 4-connected regions of pixels that pass a test, each of at least
// 200 pixels (text and edges of other colours leave specks).
QList<QRect> regions(const QImage& img, const std::function<bool(QRgb)>& test) {
    const int w = img.width(), h = img.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    QList<QRect> out;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !test(img.pixel(x, y))) continue;
            QRect box(x, y, 1, 1);
            int n = 0;
            stack.assign(1, QPoint(x, y));
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++n;
                box |= QRect(p, QSize(1, 1));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
                    char& s = seen[size_t(q.y()) * w + q.x()];
                    if (s || !test(img.pixel(q))) continue;
                    s = 1;
                    stack.push_back(q);
                }
            }
            if (n >= 200) out << box;
        }
    return out;
}

// How wide a line is in one of the page's faces, as Qt measures it from the same file.
int advance(const QString& file, int px, const QString& text) {
    const int id = QFontDatabase::addApplicationFont(file);
    QFont f(QFontDatabase::applicationFontFamilies(id).value(0));
    f.setPixelSize(px);
    f.setStyleName(QFontDatabase::styles(f.family()).value(0));
    return QFontMetrics(f).horizontalAdvance(text);
}

bool isRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isAqua(QRgb p) {
    return qRed(p) < 60 && qGreen(p) > 200 && qBlue(p) > 200;
}
bool isYellow(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60;
}
bool isWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

} // namespace

class TestWebPage : public QObject {
    Q_OBJECT

    QString browser;
    QTemporaryDir work;
    std::unique_ptr<BoardServer> server;

    // Runs Chromium on a page while this process keeps serving; `during` runs in the meantime.
    QImage shoot(const QString& path, QSize window, const QString& name,
                 const std::function<void()>& during = {}, bool transparent = false, int budgetMs = 3000) {
        const QString png = work.filePath(name + QStringLiteral(".png"));
        QFile::remove(png);
        QTemporaryDir profile;
        QStringList args{QStringLiteral("--headless"),
                         QStringLiteral("--no-sandbox"),
                         QStringLiteral("--disable-gpu"),
                         QStringLiteral("--hide-scrollbars"),
                         QStringLiteral("--no-first-run"),
                         QStringLiteral("--disable-background-networking"),
                         QStringLiteral("--disable-component-update"),
                         QStringLiteral("--disable-sync"),
                         QStringLiteral("--user-data-dir=") + profile.path(),
                         QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                         QStringLiteral("--virtual-time-budget=%1").arg(budgetMs),
                         QStringLiteral("--screenshot=") + png};
        if (transparent) args << QStringLiteral("--default-background-color=00000000");
        args << QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels); // its chatter, shown when it fails
        p.start(browser, args);
        if (!p.waitForStarted(10'000)) return {};
        QElapsedTimer t;
        t.start();
        bool done = false;
        while (p.state() != QProcess::NotRunning && t.elapsed() < 60'000) {
            QTest::qWait(20);
            if (during && !done) {
                during();
                done = true;
            }
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        const QByteArray chatter = p.readAll();
        QImage img(png);
        if (img.isNull()) qWarning("%s", chatter.constData());
        return img.convertToFormat(QImage::Format_ARGB32);
    }

    // The page's document once its script has run, as Chromium prints it.
    QString dom(quint16 at, const QString& path, QSize window = {}) {
        QTemporaryDir profile;
        QProcess p;
        QStringList args{"--headless",
                         "--no-sandbox",
                         "--disable-gpu",
                         "--no-first-run",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--user-data-dir=" + profile.path(),
                         "--virtual-time-budget=3000",
                         "--dump-dom"};
        if (window.isValid())
            args << QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height());
        p.start(browser, args << QStringLiteral("http://127.0.0.1:%1%2").arg(at).arg(path));
        if (!p.waitForStarted(10'000)) return {};
        QElapsedTimer t;
        t.start();
        while (p.state() != QProcess::NotRunning && t.elapsed() < 60'000)
            QTest::qWait(20);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    quint16 port = 0;

    void startServer() {
        server = std::make_unique<BoardServer>();
        server->setLayout(core::boardLayoutJson());
        QVERIFY(server->listen(QHostAddress::LocalHost, port));
        port = server->port();
    }

private slots:
    void initTestCase() {
        browser = chromium();
        if (browser.isEmpty()) QSKIP("chromium is not installed");
        QVERIFY(work.isValid());
        if (qEnvironmentVariableIsSet("WEB_SHOTS")) work.setAutoRemove(false);
        startServer();
    }

    void boardAt1920() {
        server->publish(scripted(2, 5, "red"));
        const QImage img = shoot(QStringLiteral("/"), {1920, 1080}, QStringLiteral("board"));
        QCOMPARE(img.size(), QSize(1920, 1080));
        // The bands: red on top down to 360, blue below down to 720, black under them.
        QVERIFY2(near(img.pixel(700, 150), 37, 18, 18, 3), qPrintable(rgb(img.pixel(700, 150))));
        QVERIFY2(near(img.pixel(700, 500), 0, 0, 100, 3), qPrintable(rgb(img.pixel(700, 500))));
        QVERIFY(near(img.pixel(700, 358), 37, 18, 18, 3) && near(img.pixel(700, 364), 0, 0, 100, 3));
        QVERIFY(near(img.pixel(100, 1000), 0, 0, 0, 3));
        // Penalty lamps: level 2 lights C1 and C2 only; level 5 lights all five, H included.
        const int redLampY = 1 + 163 + 119 + 48, blueLampY = 361 + 184 + 102 + 48;
        QVERIFY2(isRed(img.pixel(140, redLampY)), qPrintable(rgb(img.pixel(140, redLampY))));
        QVERIFY(isRed(img.pixel(305, redLampY)));
        QVERIFY(near(img.pixel(468, redLampY), 37, 18, 18, 3));
        QVERIFY(near(img.pixel(804, redLampY), 37, 18, 18, 3));
        for (int x : {140, 305, 469, 638, 805})
            QVERIFY2(isAqua(img.pixel(x, blueLampY)), qPrintable(QString::number(x)));
        // The winner's flag on the red side only; VR on the blue side only.
        const QRect redFlag(1686, 14, 63, 330), blueFlag(1686, 382, 63, 313);
        QVERIFY(count(img, redFlag, isRed) > 1000);
        QCOMPARE(count(img, blueFlag, isAqua), 0);
        QVERIFY(isAqua(img.pixel(1765, 400)));
        QVERIFY(near(img.pixel(1765, 40), 37, 18, 18, 3));
        // The bout clock in the colour of the state; no extra-time clock.
        const QRect clock(328, 726, 1353, 131), extra(408, 863, 1193, 130);
        QVERIFY(count(img, clock, isRed) > 5000);
        QCOMPARE(count(img, clock, isWhite), 0);
        QCOMPARE(count(img, extra, isYellow), 0);
        // Connected: no banner.
        QVERIFY(!near(img.pixel(540, 540), 255, 140, 0));
    }

    void changesFollowTheState() {
        // Where the last lamp rule differs: level 4 lights HC, not H; and the clock turns yellow.
        QJsonObject state = scripted(4, 0, "yellow");
        QJsonObject extra = state.value("extra").toObject();
        extra.insert("shown", true);
        state.insert("extra", extra);
        server->publish(state);
        const QImage img = shoot(QStringLiteral("/"), {1920, 1080}, QStringLiteral("board-yellow"));
        QCOMPARE(img.size(), QSize(1920, 1080));
        const int redLampY = 1 + 163 + 119 + 48, blueLampY = 361 + 184 + 102 + 48;
        QVERIFY(isRed(img.pixel(638, redLampY)));
        QVERIFY(near(img.pixel(804, redLampY), 37, 18, 18, 3));
        QVERIFY(near(img.pixel(140, blueLampY), 0, 0, 100, 3));
        QVERIFY(count(img, QRect(328, 726, 1353, 131), isYellow) > 5000);
        QVERIFY(count(img, QRect(408, 863, 1193, 130), isYellow) > 3000);
    }

    void letterboxedOnAProjector() {
        server->publish(scripted(2, 5, "white"));
        const QImage img = shoot(QStringLiteral("/"), {1024, 768}, QStringLiteral("board-4x3"));
        QCOMPARE(img.size(), QSize(1024, 768));
        // The board's rows at x = 512: where its bands begin and end.
        int top = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb p = img.pixel(512, y);
            if (near(p, 37, 18, 18, 4) || near(p, 0, 0, 100, 4)) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        // 1024 wide at 16:9 is 576 high, centred: 96 black rows above and below.
        QVERIFY2(qAbs(top - 96) <= 2, qPrintable(QString::number(top)));
        const double upper = bottom - top + 1; // the two bands: 718 of the stage's 1080 rows
        QVERIFY2(qAbs(upper / 1024.0 - 718.0 / 1920.0) < 0.01, qPrintable(QString::number(upper)));
        for (int x : {0, 300, 1023}) {
            QVERIFY(near(img.pixel(x, 40), 0, 0, 0, 3));
            QVERIFY(near(img.pixel(x, 730), 0, 0, 0, 3));
        }
        // A lit lamp is still where it belongs, scaled.
        const double s = 1024.0 / 1920.0;
        QVERIFY(isRed(img.pixel(qRound(140 * s), 96 + qRound((1 + 163 + 119 + 48) * s))));
    }

    // A phone held upright: an arrangement of its own that fills the window, each line drawn at
    // least at its size in CSS pixels (names 24, clubs and the card's line 16, scores 96, the
    // clock 64): its capitals at least 0.7 of that high, inside its place, a long line cut there.
    void uprightOnAPhone() {
        QJsonObject state = scripted(2, 5, "white");
        QJsonObject red = state.value("red").toObject(), blue = state.value("blue").toObject();
        red.insert("name", QStringLiteral("AYŞEGÜL KARATAŞOĞLU YILDIRIMHAN"));
        red.insert("club", QStringLiteral("İSTANBUL BÜYÜKŞEHİR BELEDİYESİ GENÇLİK VE SPOR KULÜBÜ"));
        blue.insert("club", QStringLiteral("IĞDIR SK"));
        state.insert("red", red);
        state.insert("blue", blue);
        state.insert("bout",
                     QJsonObject{{"number", 12}, {"category", QStringLiteral("ERKEK BÜYÜKLER -60 KG")}});
        server->publish(state);
        const QSize window(390, 844);
        const QImage img = shoot(QStringLiteral("/"), window, QStringLiteral("board-upright"));
        QCOMPARE(img.size(), window);
        // The places at 390 x 844: the card's line, each side's block of 300 rows from 44 and 344,
        // the clocks in the last 200.
        struct Line {
            const char* what;
            QRect place;
            int least;                     // CSS pixels
            std::function<bool(QRgb)> ink; // its colour
        };
        const Line lines[] = {
            {"card", {12, 8, 366, 30}, 16, isWhite},          {"red name", {16, 52, 362, 40}, 24, isRed},
            {"red club", {16, 96, 362, 26}, 16, isRed},       {"red score", {190, 128, 188, 160}, 96, isRed},
            {"blue name", {16, 352, 362, 40}, 24, isAqua},    {"blue club", {16, 396, 362, 26}, 16, isAqua},
            {"blue score", {190, 428, 188, 160}, 96, isAqua}, {"clock", {10, 648, 370, 126}, 64, isWhite}};
        for (const Line& line : lines) {
            const QRect& box = line.place;
            int top = -1, bottom = -1;
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (count(img, QRect(box.left(), y, box.width(), 1), line.ink) > 0) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            QVERIFY2(top >= 0 && bottom - top + 1 >= 0.7 * line.least,
                     qPrintable(QStringLiteral("%1: rows %2 to %3").arg(line.what).arg(top).arg(bottom)));
            // Nothing of it above, below or past its place: a long line is cut, not run off.
            for (const QRect& around :
                 {QRect(box.left(), box.top() - 3, box.width(), 3),
                  QRect(box.left(), box.bottom() + 1, box.width(), 3),
                  QRect(box.right() + 1, box.top(), window.width() - box.right() - 1, box.height())})
                QVERIFY2(count(img, around, line.ink) == 0, line.what);
        }
        // The sides fill the window's width: their bands beside the lines, the lamps below them.
        QVERIFY2(near(img.pixel(385, 120), 37, 18, 18, 3), qPrintable(rgb(img.pixel(385, 120))));
        QVERIFY2(near(img.pixel(385, 420), 0, 0, 100, 3), qPrintable(rgb(img.pixel(385, 420))));
        const int redLamps = 44 + 300 - 48 + 4, blueLamps = redLamps + 300;
        for (int k = 0; k < 5; ++k) {
            const int x = 16 + k * 74 + 33;
            QCOMPARE(isRed(img.pixel(x, redLamps)), k < 2); // level 2: C1 and C2
            QVERIFY(isAqua(img.pixel(x, blueLamps)));       // level 5: all five
        }
    }

    // Turned sideways the phone shows the board as a TV does: the upright arrangement is for a
    // window taller than wide only.
    void sidewaysPhoneShowsTheBoard() {
        server->publish(scripted(2, 5, "white"));
        const QImage img = shoot(QStringLiteral("/"), {844, 390}, QStringLiteral("board-sideways"));
        QCOMPARE(img.size(), QSize(844, 390));
        // 16:9 at 390 high is 693 wide, centred: black margins at both edges, and the red band
        // where the board's (1200, 250) falls.
        QVERIFY(near(img.pixel(0, 100), 0, 0, 0, 3) && near(img.pixel(843, 100), 0, 0, 0, 3));
        QVERIFY2(near(img.pixel(508, 90), 37, 18, 18, 3), qPrintable(rgb(img.pixel(508, 90))));
    }

    void overlayOnTransparency() {
        server->publish(scripted(2, 0, "white"));
        const QImage img =
            shoot(QStringLiteral("/overlay"), {1140, 300}, QStringLiteral("overlay"), {}, true);
        QCOMPARE(img.size(), QSize(1140, 300));
        QCOMPARE(qAlpha(img.pixel(500, 250)), 0); // below the strip: the video shows through
        QVERIFY(isRed(img.pixel(4, 30)));
        QVERIFY(isAqua(img.pixel(4, 110)));
        QVERIFY(count(img, QRect(900, 0, 240, 150), isWhite) > 500); // the clock
        QVERIFY(isRed(img.pixel(420, 40)));                          // C1 lit
        QVERIFY(!isRed(img.pixel(528, 40)));                         // C3 not
        // Without a card nothing above or below the clock.
        QCOMPARE(count(img, QRect(900, 0, 240, 34), isWhite), 0);
        QCOMPARE(count(img, QRect(900, 116, 240, 34), isWhite), 0);
    }

    // The strip with a card: each club under its name, the category above the clock and the
    // number below it; and the senshu mark and the winner's flag apart, each in its own room.
    void overlayWithTheCard() {
        QJsonObject state = scripted(2, 1, "white");
        QJsonObject red = side(QStringLiteral("AYŞE YILMAZ"), 6, 2, true, false, true);
        red.insert("club", QStringLiteral("ŞAHİNLER SPOR KULÜBÜ"));
        QJsonObject blue = side(QStringLiteral("ZEYNEP ÇİFTÇİ"), 3, 1, false, true, false);
        blue.insert("club", QStringLiteral("IĞDIR GÜNEŞ SK"));
        state.insert("red", red);
        state.insert("blue", blue);
        state.insert("bout",
                     QJsonObject{{"number", 12}, {"category", QStringLiteral("ERKEK BÜYÜKLER -60 KG")}});
        server->publish(state);
        const QImage img = shoot(QStringLiteral("/overlay"), {1140, 150}, QStringLiteral("overlay-card"));
        QCOMPARE(img.size(), QSize(1140, 150));
        QVERIFY(count(img, QRect(24, 47, 380, 26), isRed) > 100);       // the red club
        QVERIFY(count(img, QRect(24, 75 + 47, 380, 26), isAqua) > 100); // the blue club
        QVERIFY(count(img, QRect(900, 0, 240, 34), isWhite) > 50);      // the category
        QVERIFY(count(img, QRect(900, 116, 240, 34), isWhite) > 30);    // "MAÇ 12"
        QVERIFY(count(img, QRect(900, 40, 240, 70), isWhite) > 500);    // the clock still whole
        // The red row's columns with a mark in them, from the lamps to the score: two runs, the
        // "o" and the flag, with background between them.
        QList<std::pair<int, int>> runs;
        for (int x = 672; x < 808; ++x) {
            if (count(img, QRect(x, 0, 1, 75), isRed) == 0) continue;
            if (!runs.isEmpty() && runs.last().second == x - 1)
                runs.last().second = x;
            else
                runs.append({x, x});
        }
        QCOMPARE(runs.size(), qsizetype(2));
        QVERIFY2(runs[1].first - runs[0].second > 4,
                 qPrintable(QStringLiteral("the mark ends at %1, the flag begins at %2")
                                .arg(runs[0].second)
                                .arg(runs[1].first)));
    }

    // The board with a card: its line at the top of the red band, each club under its name.
    void boardWithTheCard() {
        QJsonObject state = scripted(0, 0, "white");
        const QRect title(173, 2, 700, 36), redClub(173, 129, 700, 32), blueClub(173, 361 + 128, 700, 32);
        server->publish(state);
        const QImage without = shoot(QStringLiteral("/"), {1920, 1080}, QStringLiteral("board-no-card"));
        QCOMPARE(count(without, title, isWhite), 0);
        QCOMPARE(count(without, redClub, isRed), 0);
        QCOMPARE(count(without, blueClub, isAqua), 0);
        for (const char* s : {"red", "blue"}) {
            QJsonObject o = state.value(s).toObject();
            o.insert("club", QStringLiteral("İSTANBUL BÜYÜKŞEHİR BELEDİYESİ GENÇLİK VE SPOR KULÜBÜ DERNEĞİ"));
            state.insert(s, o);
        }
        state.insert("bout",
                     QJsonObject{{"number", 12}, {"category", QStringLiteral("ERKEK BÜYÜKLER -60 KG")}});
        server->publish(state);
        const QImage with = shoot(QStringLiteral("/"), {1920, 1080}, QStringLiteral("board-card"));
        QVERIFY(count(with, title, isWhite) > 500);
        QVERIFY(count(with, redClub, isRed) > 500);
        QVERIFY(count(with, blueClub, isAqua) > 500);
        // A club too long for its room stops short of the senshu mark, as in the window.
        const int senshuX = 1 + 896 + (1920 - 1438);
        QCOMPARE(count(with, QRect(senshuX - 3, 129, 6, 32), isRed), 0);
    }

    // The board drawn in the page's language: its penalty caption in that language's word,
    // whole beside the first lamp (never under it) and inside its band; the card's number line
    // too. Asked with ?lang=, or the program's language, under a base as at the root.
    void wordsInTheirLanguage_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("asked en") << "tr"
                                  << "/?lang=en"
                                  << "en";
        QTest::newRow("asked tr") << "en"
                                  << "/?lang=tr"
                                  << "tr";
        QTest::newRow("the program's") << "tr"
                                       << "/"
                                       << "tr";
        QTest::newRow("the program's en") << "en"
                                          << "/"
                                          << "en";
        QTest::newRow("unknown: the program's") << "en"
                                                << "/?lang=xx"
                                                << "en";
        QTest::newRow("under a base, asked en") << "tr"
                                                << "/mats/A?lang=en"
                                                << "en";
    }

    void wordsInTheirLanguage() {
        QFETCH(QString, program);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const auto restore = qScopeGuard([] { i18n::use(QStringLiteral("tr")); });
        i18n::use(program);
        QJsonObject state = scripted(0, 0, "white");
        state.insert("bout", QJsonObject{{"number", 12}, {"category", QStringLiteral("KATA")}});
        server->publish(state);
        server->publishAt(QStringLiteral("/mats/A"), QJsonDocument(state).toJson(QJsonDocument::Compact));
        const QHash<QString, QString> words = BoardServer::pageWords(expected);
        const QString caption = words.value(QStringLiteral("penalty"));
        QVERIFY(!caption.isEmpty());

        const QImage img = shoot(path, {1920, 1080}, QStringLiteral("board-words"));
        QCOMPARE(img.size(), QSize(1920, 1080));
        // The red caption's row, from its band's left edge to past the lamps' captions: with no
        // lamp lit, the red in it is the caption's alone.
        const int bandX = 1, lamp1X = bandX + 135, captionX = bandX + 62, captionY = 1 + 188 + 119;
        const auto [left, right] = inkSpan(img, QRect(0, captionY - 8, 400, 23 + 16), isRed);
        QVERIFY2(left >= captionX && left <= captionX + 3, qPrintable(QString::number(left)));
        QVERIFY2(right < lamp1X - 1, qPrintable(QStringLiteral("%1 ends at %2").arg(caption).arg(right)));
        const int wide = advance(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"), 19, caption);
        QVERIFY2(qAbs((right - left + 1) - wide) <= 4,
                 qPrintable(QStringLiteral("%1: %2 px drawn, %3 px measured")
                                .arg(caption)
                                .arg(right - left + 1)
                                .arg(wide)));
        // Nothing of it below the band.
        QVERIFY(count(img, QRect(0, 359, 400, 2), isRed) == 0);

        // The card's number line on the stream strip, in the same language.
        const QString overlay =
            path.contains(QLatin1String("/mats/A"))
                ? QString(path).replace(QStringLiteral("/mats/A"), QStringLiteral("/mats/A/overlay"))
                : QString(path).replace(0, 1, QStringLiteral("/overlay"));
        const QImage strip = shoot(overlay, {1140, 150}, QStringLiteral("overlay-words"));
        const QString bout = words.value(QStringLiteral("bout")).arg(12);
        const auto [from, to] = inkSpan(strip, QRect(900, 116, 240, 34), isWhite);
        const int boutWide = advance(
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"), 20, bout);
        QVERIFY2(from >= 0 && qAbs((to - from + 1) - boutWide) <= 4,
                 qPrintable(QStringLiteral("%1: %2 px drawn, %3 px measured")
                                .arg(bout)
                                .arg(to - from + 1)
                                .arg(boutWide)));
        QVERIFY(to < 1140 - 6);
    }

    // The banner of a page cut off from the program, whole in either language, from a TV down to
    // a phone: a word too long for the window would run off both its sides.
    void bannerWholeInEitherLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("window");
        for (const char* lang : {"tr", "en"})
            for (const QSize window : {QSize(1920, 1080), QSize(390, 844)})
                QTest::addRow("%s %dx%d", lang, window.width(), window.height())
                    << QString::fromLatin1(lang) << window;
    }

    void bannerWholeInEitherLanguage() {
        QFETCH(QString, lang);
        QFETCH(QSize, window);
        server->setLayout({}); // no arrangement: the board says it is cut off
        const auto restore = qScopeGuard([&] { server->setLayout(core::boardLayoutJson()); });
        const QImage img = shoot(QStringLiteral("/?lang=") + lang, window, QStringLiteral("banner-") + lang);
        QCOMPARE(img.size(), window);
        const auto orange = [](QRgb p) { return near(p, 255, 140, 0); };
        const auto [left, right] = inkSpan(img, QRect(0, window.height() / 2 - 4, window.width(), 8), orange);
        QVERIFY2(left > 0 && right < window.width() - 1,
                 qPrintable(QStringLiteral("the banner spans %1 to %2").arg(left).arg(right)));
        QVERIFY(right - left > window.width() / 4);
    }

    void waitsForTheArrangement_data() {
        QTest::addColumn<QByteArray>("layout");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("{\"bands\": [");
        // Well-formed, yet nothing to place the elements by.
        QTest::newRow("no bands") << QByteArray(R"({"designed":[1438,800],"elements":[]})");
        QTest::newRow("bands, no elements") << QByteArray(
            R"({"designed":[1438,800],"bands":[{"name":"bottom","align":"client","rect":[0,0,1438,800]}],)"
            R"("elements":[]})");
    }

    // Without a usable arrangement the page draws no board from guesses: it says it is cut off
    // and keeps asking, although the state is there.
    void waitsForTheArrangement() {
        QFETCH(QByteArray, layout);
        server->setLayout(layout);
        const auto restore = qScopeGuard([&] { server->setLayout(core::boardLayoutJson()); });
        server->publish(scripted(2, 5, "white"));
        const QImage img = shoot(QStringLiteral("/"), {1920, 1080}, QStringLiteral("no-layout"));
        QCOMPARE(img.size(), QSize(1920, 1080));
        QVERIFY2(near(img.pixel(540, 540), 255, 140, 0), qPrintable(rgb(img.pixel(540, 540))));
        // Beside the banner: neither band, nor a lit lamp, nor the clock.
        for (const QPoint p : {QPoint(300, 150), QPoint(300, 500), QPoint(140, 331), QPoint(1000, 790)})
            QVERIFY2(near(img.pixel(p), 0, 0, 0, 3), qPrintable(rgb(img.pixel(p))));
    }

    void saysSoWhenCutOff() {
        QJsonObject state = scripted(2, 5, "white");
        state.insert("seq", 1);
        server->publish(state);
        bool stopped = false;
        // The page reports the state drawn (?ack=1), and the program goes away at once: the
        // browser's virtual clock may not wait long.
        QSignalSpy drawn(server.get(), &BoardServer::frameDrawn);
        // A long budget: the browser's clock runs on while the test waits for the report.
        const QImage img = shoot(
            QStringLiteral("/?ack=1"), {1920, 1080}, QStringLiteral("offline"),
            [&] {
                stopped = drawn.wait(20'000);
                server.reset();
            },
            false, 10'000);
        QVERIFY(stopped);
        QCOMPARE(img.size(), QSize(1920, 1080));
        QVERIFY2(near(img.pixel(540, 540), 255, 140, 0), qPrintable(rgb(img.pixel(540, 540))));
        // The board behind the banner is dimmed: a lit lamp is no longer bright.
        const QRgb lamp = img.pixel(140, 1 + 163 + 119 + 48);
        QVERIFY2(qRed(lamp) < 130, qPrintable(rgb(lamp)));
        startServer(); // the same port again, for what follows
    }

    void reconnectsWhenTheProgramIsBack() {
        // In real time, without a screenshot: the page's drawing reports show it live again.
        QJsonObject state = scripted(2, 5, "white");
        state.insert("seq", 1);
        server->publish(state);
        QTemporaryDir profile;
        QProcess browserProcess;
        browserProcess.setProcessChannelMode(QProcess::MergedChannels);
        browserProcess.start(browser,
                             {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update",
                              "--disable-sync", "--user-data-dir=" + profile.path(), "--window-size=800,450",
                              QStringLiteral("http://127.0.0.1:%1/?ack=1").arg(port)});
        const auto cleanup = qScopeGuard([&] {
            browserProcess.terminate();
            if (!browserProcess.waitForFinished(10'000)) browserProcess.kill();
        });
        {
            // A browser's first start on a fresh profile can take long on a busy machine.
            QSignalSpy drawn(server.get(), &BoardServer::frameDrawn);
            if (!drawn.wait(60'000))
                QFAIL(qPrintable("no drawing reported; the browser said: " +
                                 QString::fromLocal8Bit(browserProcess.readAll().right(2000))));
            QCOMPARE(drawn.first().first().toLongLong(), 1);
        }
        server.reset();
        QTest::qWait(1500); // several attempts refused meanwhile
        startServer();
        QSignalSpy drawn(server.get(), &BoardServer::frameDrawn);
        state.insert("seq", 2);
        server->publish(state);
        QVERIFY(drawn.wait(10'000)); // the backoff stays within a few seconds
        QCOMPARE(drawn.first().first().toLongLong(), 2);
        QCOMPARE(server->clientCount(), 1);
    }

    // A board the hall serves under a base: its own state, live feed and pictures, none of the
    // root's.
    void boardUnderABase() {
        server->publish(scripted(0, 0, "white"));
        QImage green(64, 64, QImage::Format_RGB32);
        green.fill(QColor(0, 200, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        green.save(&buffer, "PNG");
        server->publishAt(QStringLiteral("/mats/A"),
                          QJsonDocument(scripted(2, 5, "red")).toJson(QJsonDocument::Compact));
        server->setPicturesAt(QStringLiteral("/mats/A"), png, {});
        const QImage img = shoot(QStringLiteral("/mats/A"), {1920, 1080}, QStringLiteral("board-mat-a"));
        QCOMPARE(img.size(), QSize(1920, 1080));
        QVERIFY(count(img, QRect(328, 726, 1353, 131), isRed) > 5000); // A's clock, not the root's
        QVERIFY(isRed(img.pixel(140, 1 + 163 + 119 + 48)));            // A's lamps
        const auto isGreen = [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; };
        QVERIFY(count(img, QRect(0, 0, 250, 360), isGreen) > 2000); // A's emblem
        QVERIFY(!near(img.pixel(540, 540), 255, 140, 0));           // live: no banner
    }

    // The hall's overview: every mat at a glance, on a TV and on a phone.
    void hallOverview_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("TV") << QSize(1920, 1080);
        QTest::newRow("phone") << QSize(390, 844);
    }

    void hallOverview() {
        QFETCH(QSize, window);
        BoardServer hallServer;
        hallServer.setFrontPage(QStringLiteral("hall"));
        QVERIFY(hallServer.listen(QHostAddress::LocalHost, 0));
        const auto mat = [](int redScore, bool online, bool redWins) {
            QJsonObject m = scripted(2, 0, "white");
            QJsonObject red = m.value("red").toObject();
            red.insert("score", redScore);
            red.insert("winner", redWins);
            m.insert("red", red);
            m.insert("online", online);
            m.insert("bout", QJsonObject{{"number", 7}, {"category", QStringLiteral("KUMITE -60 KG")}});
            return m;
        };
        hallServer.publish(QJsonObject{{"mats", QJsonObject{{"1", mat(3, true, false)},
                                                            {"2", mat(8, true, true)},
                                                            {"3", mat(1, false, false)}}}});
        const quint16 saved = port;
        port = hallServer.port();
        const QImage img = shoot(QStringLiteral("/"), window, QStringLiteral("hall-%1").arg(window.width()));
        port = saved;
        QCOMPARE(img.size(), window);
        // Three cards: the online mats' red rows bright, the offline mat's dimmed; every card
        // whole within the width.
        const auto brightRed = [](QRgb p) { return qRed(p) > 240 && qGreen(p) < 20 && qBlue(p) < 20; };
        const auto dimRed = [](QRgb p) {
            return qRed(p) > 90 && qRed(p) < 140 && qGreen(p) < 20 && qBlue(p) < 20;
        };
        const auto brightBlue = [](QRgb p) { return qBlue(p) > 240 && qRed(p) < 20 && qGreen(p) < 20; };
        const QRect all(0, 0, window.width(), window.height());
        QVERIFY2(count(img, all, brightRed) > 2 * 250 * 40, "two online mats' red rows");
        QVERIFY2(count(img, all, dimRed) > 250 * 40, "the offline mat's red row");
        QVERIFY(count(img, all, brightBlue) > 2 * 250 * 40);
        QVERIFY(count(img, all, isYellow) > 300); // the winner's outline
        // Nothing runs off the right edge: the last column is background.
        QCOMPARE(count(img, QRect(window.width() - 2, 0, 2, window.height()),
                       [](QRgb p) { return qRed(p) > 40 || qGreen(p) > 40 || qBlue(p) > 40; }),
                 0);
        QVERIFY(!near(img.pixel(window.width() / 2, window.height() / 2), 255, 140, 0)); // live
    }

    // The overview fills the screen: every mat at once on a 1920 x 1080 TV, two cards as large as
    // the screen takes, sixteen each still whole and at least 16 px to the letter.
    void hallFillsTheScreen_data() {
        QTest::addColumn<int>("mats");
        QTest::newRow("2 mats") << 2;
        QTest::newRow("16 mats") << 16;
    }

    void hallFillsTheScreen() {
        QFETCH(int, mats);
        BoardServer hallServer;
        hallServer.setFrontPage(QStringLiteral("hall"));
        QVERIFY(hallServer.listen(QHostAddress::LocalHost, 0));
        QJsonObject all;
        for (int i = 1; i <= mats; ++i) {
            QJsonObject m = scripted(0, 0, "white");
            QJsonObject red = m.value("red").toObject();
            red.insert("winner", false); // its outline would part the red row
            m.insert("red", red);
            m.insert("online", true);
            all.insert(QStringLiteral("Tatami_%1").arg(i), m);
        }
        hallServer.publish(QJsonObject{{"broker", "connected"}, {"mats", all}});
        const quint16 saved = port;
        port = hallServer.port();
        const QSize window(1920, 1080);
        const QImage img = shoot(QStringLiteral("/"), window, QStringLiteral("hall-fill-%1").arg(mats));
        port = saved;
        QCOMPARE(img.size(), window);
        const auto brightRed = [](QRgb p) { return qRed(p) > 240 && qGreen(p) < 20 && qBlue(p) < 20; };
        const auto brightBlue = [](QRgb p) { return qBlue(p) > 240 && qRed(p) < 20 && qGreen(p) < 20; };
        QRect spanned;
        for (const auto& [colour, test] :
             {std::pair<const char*, std::function<bool(QRgb)>>{"red", brightRed}, {"blue", brightBlue}}) {
            // The rows themselves, not the holes of their letters.
            QList<QRect> blocks = regions(img, test);
            blocks.removeIf([](const QRect& b) { return b.width() < 200; });
            QVERIFY2(blocks.size() == mats,
                     qPrintable(QStringLiteral("%1 %2 rows").arg(blocks.size()).arg(colour)));
            for (const QRect& b : blocks) {
                // Whole: clear of the window's edges; a side's row 3.8 of a card's 12.6 font sizes.
                QVERIFY(b.left() > 0 && b.top() > 0 && b.right() < window.width() - 1 &&
                        b.bottom() < window.height() - 1);
                QVERIFY2(b.height() >= 3.8 * 16, qPrintable(QString::number(b.height())));
                spanned |= b;
            }
            if (mats == 2)
                for (const QRect& b : blocks)
                    QVERIFY2(b.width() > 900 && b.height() > 250,
                             qPrintable(QStringLiteral("%1 x %2").arg(b.width()).arg(b.height())));
        }
        // The cards take the screen: their rows from edge to edge, and (a foot below the blue
        // row, 2.8 of 12.6) down to the last card.
        QVERIFY2(spanned.width() > 0.95 * window.width(), qPrintable(QString::number(spanned.width())));
        QVERIFY2(spanned.bottom() > 0.75 * window.height(), qPrintable(QString::number(spanned.bottom())));
    }

    // A dim card says why, in the page's language: the hall's broker gone (every card), or the
    // mat gone (its card only).
    void hallSaysWhyCardsAreDim_data() {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("onlineWhy");
        QTest::addColumn<QString>("offlineWhy");
        QTest::newRow("broker down tr") << "down"
                                        << "tr"
                                        << "brokerDown"
                                        << "brokerDown";
        QTest::newRow("broker down en") << "down"
                                        << "en"
                                        << "brokerDown"
                                        << "brokerDown";
        QTest::newRow("broker connecting") << "connecting"
                                           << "en"
                                           << "brokerDown"
                                           << "brokerDown";
        QTest::newRow("broker connected") << "connected"
                                          << "tr"
                                          << ""
                                          << "matOffline";
        QTest::newRow("broker connected en") << "connected"
                                             << "en"
                                             << ""
                                             << "matOffline";
    }

    void hallSaysWhyCardsAreDim() {
        QFETCH(QString, broker);
        QFETCH(QString, lang);
        QFETCH(QString, onlineWhy);
        QFETCH(QString, offlineWhy);
        BoardServer hallServer;
        hallServer.setFrontPage(QStringLiteral("hall"));
        QVERIFY(hallServer.listen(QHostAddress::LocalHost, 0));
        QJsonObject up = scripted(0, 0, "white"), gone = scripted(0, 0, "white");
        up.insert("online", true);
        gone.insert("online", false);
        hallServer.publish(QJsonObject{{"broker", broker}, {"mats", QJsonObject{{"A", up}, {"B", gone}}}});
        const QString page = dom(hallServer.port(), QStringLiteral("/?lang=") + lang);
        const QHash<QString, QString> words = BoardServer::pageWords(lang);
        QVERIFY(!words.value("brokerDown").isEmpty() && !words.value("matOffline").isEmpty());
        QVERIFY(words.value("brokerDown") != words.value("matOffline"));
        const auto why = [&](const char* mat) {
            const qsizetype card = page.indexOf(QStringLiteral("href=\"/mats/%1").arg(QLatin1String(mat)));
            const qsizetype at = page.indexOf(QLatin1String("<span class=\"why\">"), card);
            if (card < 0 || at < 0) return QStringLiteral("?");
            const qsizetype from = at + 18;
            return page.mid(from, page.indexOf(QLatin1String("</span>"), from) - from);
        };
        QCOMPARE(why("A"), words.value(onlineWhy).toHtmlEscaped());
        QCOMPARE(why("B"), words.value(offlineWhy).toHtmlEscaped());
    }

    // The overview in the language asked or the program's: its title, its empty note, each
    // card's next bout, and each card's link to the mat's board asks for the same language.
    void hallOverviewInItsLanguage_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("asked en") << "tr"
                                  << "?lang=en"
                                  << "en";
        QTest::newRow("asked tr") << "en"
                                  << "?lang=tr"
                                  << "tr";
        QTest::newRow("the program's en") << "en"
                                          << ""
                                          << "en";
        QTest::newRow("the program's tr") << "tr"
                                          << ""
                                          << "tr";
        QTest::newRow("unknown: the program's") << "tr"
                                                << "?lang=zz"
                                                << "tr";
    }

    void hallOverviewInItsLanguage() {
        QFETCH(QString, program);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        const auto restore = qScopeGuard([] { i18n::use(QStringLiteral("tr")); });
        i18n::use(program);
        BoardServer hallServer;
        hallServer.setFrontPage(QStringLiteral("hall"));
        QVERIFY(hallServer.listen(QHostAddress::LocalHost, 0));
        QJsonObject one = scripted(0, 0, "white"), two = scripted(1, 0, "white");
        one.insert("online", true);
        one.insert("next", QJsonObject{{"number", 8}, {"category", QStringLiteral("KUMITE $1 -60 KG")}});
        two.insert("online", true);
        two.insert("next", QJsonObject{{"red", QJsonObject{{"name", "EDA"}}},
                                       {"blue", QJsonObject{{"name", "NUR"}}}});
        hallServer.publish(QJsonObject{{"mats", QJsonObject{{"1", one}, {"2", two}}}});
        const QString page = dom(hallServer.port(), QLatin1Char('/') + query);
        QVERIFY2(page.contains(QLatin1String("<html lang=\"") + expected + QLatin1String("\">")),
                 qPrintable(page.left(200)));
        const QHash<QString, QString> words = BoardServer::pageWords(expected);
        QVERIFY(page.contains(QLatin1String("<title>") + words.value("hallTitle").toHtmlEscaped() +
                              QLatin1String("</title>")));
        QVERIFY(page.contains(words.value("noMats").toHtmlEscaped()));
        const QString next = words.value("next");
        QVERIFY(next.contains(QLatin1String("%1")));
        for (const QString& when :
             {next.arg(QStringLiteral("#8  KUMITE $1 -60 KG")), next.arg(QString()).trimmed()})
            QVERIFY2(page.contains(QLatin1String("<div class=\"when\">") + when.toHtmlEscaped() +
                                   QLatin1String("</div>")),
                     qPrintable(when));
        const QString asked = query.contains(QLatin1String("lang=")) ? query : QString();
        for (const char* mat : {"1", "2"})
            QVERIFY2(page.contains(QStringLiteral("href=\"/mats/%1%2\"").arg(QLatin1String(mat), asked)),
                     qPrintable(page));
    }

    // Asked with ?ack=1 only, the overview reports each message it drew by the hash of its bytes
    // (a name outside ASCII: the bytes, not the decoded text), in real time.
    void hallOverviewReportsWhatItDrew_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("reports");
        QTest::newRow("asked") << QStringLiteral("?ack=1") << true;
        QTest::newRow("not asked") << QString() << false;
        QTest::newRow("asked otherwise") << QStringLiteral("?ack=true") << false;
    }

    void hallOverviewReportsWhatItDrew() {
        QFETCH(QString, query);
        QFETCH(bool, reports);
        BoardServer hallServer;
        hallServer.setFrontPage(QStringLiteral("hall"));
        QVERIFY(hallServer.listen(QHostAddress::LocalHost, 0));
        const auto overview = [](int redScore) {
            QJsonObject m = scripted(0, 0, "white");
            QJsonObject red = m.value("red").toObject();
            red.insert("score", redScore);
            m.insert("red", red);
            m.insert("online", true);
            return QJsonDocument(QJsonObject{{"mats", QJsonObject{{"Tatami_1", m}}}})
                .toJson(QJsonDocument::Compact);
        };
        const QByteArray first = overview(1), second = overview(2);
        QVERIFY(fnv1a(first) != fnv1a(second));
        hallServer.publish(first);
        QSignalSpy drawn(&hallServer, &BoardServer::frameDrawn);
        QTemporaryDir profile;
        QProcess browserProcess;
        browserProcess.setProcessChannelMode(QProcess::MergedChannels);
        browserProcess.start(browser,
                             {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update",
                              "--disable-sync", "--user-data-dir=" + profile.path(), "--window-size=800,450",
                              QStringLiteral("http://127.0.0.1:%1/%2").arg(hallServer.port()).arg(query)});
        const auto cleanup = qScopeGuard([&] {
            browserProcess.terminate();
            if (!browserProcess.waitForFinished(10'000)) browserProcess.kill();
        });
        QTRY_COMPARE_WITH_TIMEOUT(hallServer.clientCount(), 1, 20'000);
        if (reports) {
            QTRY_COMPARE_WITH_TIMEOUT(drawn.size(), 1, 10'000);
            QCOMPARE(drawn.at(0).at(0).toLongLong(), qint64(fnv1a(first)));
        }
        hallServer.publish(second);
        if (reports) {
            QTRY_COMPARE_WITH_TIMEOUT(drawn.size(), 2, 10'000);
            QCOMPARE(drawn.at(1).at(0).toLongLong(), qint64(fnv1a(second)));
        } else {
            QTest::qWait(1500); // an asked page reports within a few frames
            QCOMPARE(drawn.size(), 0);
            QCOMPARE(hallServer.clientCount(), 1); // and it is still there, reading
        }
    }
};

PLINTHOR_TEST_GUI(TestWebPage)
#include "tst_web_page.moc"
