// The scoreboard window and the web page put every band and element at the same place: the
// console shows the board maximised on its 1920 x 1080 monitor and serves the page, headless
// Chromium lays the page out in a 1920 x 1080 window and reports its rectangles (?places=1), and
// each is compared with the window's.
#include "runner.h"
#include "support.h"

#include "core/boardLayout.h"
#include "web/boardserver.h"
#include "widgets/controls.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

using namespace core::board;

namespace {

const QSize kSize(1920, 1080);

QString chromium() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString key(Band b, const char* name = nullptr) {
    const QString band = QLatin1String(core::board::band(b).name);
    return name ? band + QLatin1Char('.') + QLatin1String(name) : band;
}

struct Page {
    QSize viewport;
    QHash<QString, QRectF> places;
};

// What the page reported in its <pre id="places">, from the browser's dump of the page.
std::optional<Page> readPlaces(const QByteArray& dom) {
    static const QRegularExpression pre(QStringLiteral(R"(<pre id="places"[^>]*>(.*?)</pre>)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pre.match(QString::fromUtf8(dom));
    if (!m.hasMatch()) return std::nullopt;
    QString text = m.captured(1);
    text.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray viewport = o.value(QLatin1String("viewport")).toArray();
    Page page{QSize(viewport[0].toInt(), viewport[1].toInt()), {}};
    const QJsonObject places = o.value(QLatin1String("places")).toObject();
    for (auto it = places.begin(); it != places.end(); ++it) {
        const QJsonArray r = it.value().toArray();
        page.places.insert(it.key(),
                           QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()));
    }
    return page;
}

// Every band and element of the window, in the window; labels, whose size follows their text,
// are placed by their top left corner only.
struct Window {
    QHash<QString, QRect> places;
    QSet<QString> labels;
};

Window windowPlaces(const TfrmScoreboard& b) {
    Window w;
    const std::pair<Band, const QWidget*> bands[] = {{Band::Bottom, b.bottomBand},
                                                     {Band::Upper, b.upperBand},
                                                     {Band::Red, b.redBand},
                                                     {Band::Blue, b.blueBand}};
    for (const auto& [band, panel] : bands)
        w.places.insert(key(band), QRect(panel->mapTo(&b, QPoint(0, 0)), panel->size()));
    for (int i = 0; i < ElementCount; ++i) {
        const Place& p = elements()[size_t(i)];
        const QWidget* e = b.element(Element(i));
        const QString k = key(p.band, p.name);
        w.places.insert(k, QRect(e->mapTo(&b, QPoint(0, 0)), e->size()));
        if (qobject_cast<const widgets::Label*>(e)) w.labels.insert(k);
    }
    return w;
}

QString describe(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The places where the window and the page differ, sorted; `why` says how. At this size both
// place on whole pixels: half a pixel is left for the browser's arithmetic, so that a change of
// one pixel shows.
QStringList disagreements(const Window& window, const Page& page, QString* why) {
    QStringList out;
    const auto off = [](qreal a, qreal b) { return qAbs(a - b) > 0.5; };
    for (auto it = window.places.begin(); it != window.places.end(); ++it) {
        const QRectF w = it.value();
        const auto found = page.places.constFind(it.key());
        if (found == page.places.constEnd()) {
            out << it.key();
            *why += it.key() + QLatin1String(": not on the page\n");
            continue;
        }
        const QRectF p = *found;
        const bool label = window.labels.contains(it.key());
        if (off(w.x(), p.x()) || off(w.y(), p.y()) ||
            (!label && (off(w.width(), p.width()) || off(w.height(), p.height())))) {
            out << it.key();
            *why += it.key() + QLatin1String(": window ") + describe(w) + QLatin1String(", page ") +
                    describe(p) + QLatin1Char('\n');
        }
    }
    for (auto it = page.places.begin(); it != page.places.end(); ++it)
        if (!window.places.contains(it.key())) {
            out << it.key();
            *why += it.key() + QLatin1String(": not in the window\n");
        }
    out.sort();
    return out;
}

// The program's own arrangement with one number changed, as if the page alone had it.
using Change = std::function<void(QJsonObject&)>;

QByteArray changed(const Change& change) {
    QJsonObject o = QJsonDocument::fromJson(core::boardLayoutJson()).object();
    change(o);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Adds `delta` to one number of the rectangle of the entry of `list` named so.
Change nudge(const char* list, const char* band, const char* name, int index, int delta) {
    return [=](QJsonObject& o) {
        QJsonArray entries = o.value(QLatin1String(list)).toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QJsonObject e = entries[i].toObject();
            const bool match = name ? e.value(QLatin1String("band")).toString() == QLatin1String(band) &&
                                          e.value(QLatin1String("name")).toString() == QLatin1String(name)
                                    : e.value(QLatin1String("name")).toString() == QLatin1String(band);
            if (!match) continue;
            QJsonArray r = e.value(QLatin1String("rect")).toArray();
            r[index] = r[index].toInt() + delta;
            e.insert(QLatin1String("rect"), r);
            entries[i] = e;
        }
        o.insert(QLatin1String(list), entries);
    };
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestWebGeometry : public QObject {
    Q_OBJECT

    QString browser;
    std::unique_ptr<Console> console;
    int browserChrome = 0; // rows of the browser's window that the page does not get

    // The page's places, laid out by the browser in a window of kSize.
    std::optional<Page> pagePlaces(QString* chatter) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTemporaryDir profile;
            QProcess p;
            p.start(
                browser,
                {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                 QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                 QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                 QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                 QStringLiteral("--user-data-dir=") + profile.path(),
                 QStringLiteral("--window-size=%1,%2").arg(kSize.width()).arg(kSize.height() + browserChrome),
                 QStringLiteral("--virtual-time-budget=3000"), QStringLiteral("--dump-dom"),
                 QStringLiteral("http://127.0.0.1:%1/?places=1")
                     .arg((*console)->mat().outputs().web()->port())});
            if (!p.waitForStarted(10'000)) return std::nullopt;
            // This process serves the page meanwhile.
            QElapsedTimer t;
            t.start();
            while (p.state() != QProcess::NotRunning && t.elapsed() < 60'000)
                QTest::qWait(20);
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
            *chatter = QString::fromUtf8(p.readAllStandardError());
            const std::optional<Page> page = readPlaces(p.readAllStandardOutput());
            // Dumping the page, the browser keeps some of its window's height for itself.
            if (!page || page->viewport == kSize || page->viewport.width() != kSize.width()) return page;
            browserChrome += kSize.height() - page->viewport.height();
        }
        return std::nullopt;
    }

private slots:
    void initTestCase() {
        browser = chromium();
        if (browser.isEmpty()) QSKIP("chromium is not installed");
        QVERIFY2(twoMonitors(), "runs with the scoreboard on a 1920 x 1080 second monitor");
        console = std::make_unique<Console>();
        console->activate();
        QCOMPARE(console->board().size(), kSize);
        QVERIFY(console->board().isVisible());
        QString why;
        QVERIFY2((*console)->mat().serveWeb(QHostAddress::LocalHost, 0, &why), qPrintable(why));
    }

    void cleanupTestCase() { console.reset(); }

    void cleanup() {
        if (console && (*console)->mat().outputs().web())
            (*console)->mat().outputs().web()->setLayout(core::boardLayoutJson());
    }

    void samePlaces_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        // As the console serves it: no change at all.
        QTest::newRow("as served") << Change() << QStringList();
        QTest::newRow("red score 3 px right")
            << nudge("elements", "red", "score", 0, 3) << QStringList{QStringLiteral("red.score")};
        QTest::newRow("blue lamp 1 px lower")
            << nudge("elements", "blue", "lamp3", 1, 1) << QStringList{QStringLiteral("blue.lamp3")};
        QTest::newRow("bottom clock 1 px wider")
            << nudge("elements", "bottom", "clock", 2, 1) << QStringList{QStringLiteral("bottom.clock")};
        // A narrower designed band moves what keeps to its right edge, not what keeps to its left.
        QTest::newRow("blue band designed 6 px narrower")
            << nudge("bands", "blue", nullptr, 2, -6)
            << QStringList{QStringLiteral("blue.score"), QStringLiteral("blue.senshu"),
                           QStringLiteral("blue.vr"), QStringLiteral("blue.winner")};
        // A label's size follows its text in both: its designed width places nothing, its left edge does.
        QTest::newRow("caption designed wider")
            << nudge("elements", "red", "caption2", 2, 10) << QStringList();
        QTest::newRow("caption 2 px right")
            << nudge("elements", "red", "caption2", 0, 2) << QStringList{QStringLiteral("red.caption2")};
        // The card's line and the clubs are placed from the same table.
        QTest::newRow("title 1 px lower")
            << nudge("elements", "red", "title", 1, 1) << QStringList{QStringLiteral("red.title")};
        QTest::newRow("blue club 2 px right")
            << nudge("elements", "blue", "club", 0, 2) << QStringList{QStringLiteral("blue.club")};
    }

    // With the program's arrangement the two agree everywhere; a number changed for the page alone
    // shows where it moves something, and only there.
    void samePlaces() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        if (change) (*console)->mat().outputs().web()->setLayout(changed(change));
        QString chatter;
        const std::optional<Page> page = pagePlaces(&chatter);
        if (!page) qWarning("%s", qPrintable(chatter));
        QVERIFY2(page, "the page reported no places: without its arrangement it draws nothing");
        QCOMPARE(page->viewport, kSize);
        const Window window = windowPlaces(console->board());
        QCOMPARE(window.places.size(), qsizetype(kBandCount + ElementCount));
        QString why;
        const QStringList found = disagreements(window, *page, &why);
        if (found != expected) qWarning("%s", qPrintable(why));
        QCOMPARE(found, expected);
    }
};

PLINTHOR_TEST_WIDGETS(TestWebGeometry)
#include "tst_web_geometry.moc"
