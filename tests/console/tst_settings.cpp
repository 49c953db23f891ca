// The hall's settings: kept across a restart, applied at once to both windows and the web view,
// pictures refused when they are not sensible, and the command line winning for one run.
// Every test's settings live in a temporary XDG_CONFIG_HOME, set before QSettings is first used.
#include "runner.h"
#include "support.h"

#include "forms/pictureFiles.h"
#include "forms/settingsDialog.h"
#include "hall/matLink.h"
#include "i18n/language.h"
#include "overrides.h"
#include "platform/monitors.h"
#include "web/boardserver.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

QTemporaryDir* g_config = nullptr;

// Two halves of pure colours: a scaled copy shows each at a quarter and three quarters across.
QImage twoColours(QSize size, QColor left, QColor right) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(right);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            img.setPixelColor(x, y, left);
    return img;
}

QString writePicture(const QString& name, const QImage& img, const char* format) {
    const QString path = g_config->filePath(name);
    if (!img.save(path, format)) qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The colours an Image element shows at a quarter and three quarters across its middle row.
std::pair<QColor, QColor> shownHalves(QWidget* image) {
    const QImage g = image->grab().toImage();
    const int y = g.height() / 2;
    return {g.pixelColor(g.width() / 4, y), g.pixelColor(g.width() * 3 / 4, y)};
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

quint32 crc32(const QByteArray& data) {
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(data.size());
    out += type + data;
    QByteArray crc;
    QDataStream(&crc, QIODevice::WriteOnly) << crc32(type + data);
    return out + crc;
}

// A PNG's signature, its header chunk for a width × height RGB picture, and the start of its
// pixel data only.
QByteArray pngHeader(quint32 width, quint32 height) {
    QByteArray ihdr;
    QDataStream s(&ihdr, QIODevice::WriteOnly);
    s << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray(16, 'x')).left(20);
}

quint16 freePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// One GET on the web view, the body back.
QByteArray httpGet(quint16 port, const QByteArray& path) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000)) return {};
    s.write("GET " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    // Until the whole body, as its Content-Length says, has come.
    while (t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        reply += s.readAll();
        const qsizetype end = reply.indexOf("\r\n\r\n");
        if (end < 0) continue;
        const QByteArray head = reply.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        if (at < 0) continue;
        const qint64 length = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (reply.size() - end - 4 >= length) return reply.mid(end + 4, length);
    }
    return {};
}

SettingsDialog* openedDialog(Console& c) {
    QApplication::processEvents();
    return c->findChild<SettingsDialog*>();
}

// What the code under test writes to stderr meanwhile, read back from a file in its place.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        m_file.open();
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        restore();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

void removeSettings() {
    QFile::remove(hall::settingsFile());
}

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { removeSettings(); }
    void cleanup() { removeSettings(); }

    void keptInTheConfigurationFolder();
    void roundTrip();
    void refusedPictures_data();
    void refusedPictures();
    void defaultsRestore();
    void badPortKeepsTheDialog();
    void portInUseIsNamed_data();
    void portInUseIsNamed();
    void commandLineWins_data();
    void commandLineWins();
    void brokerKeptForItsOwnerOnly();
    void brokerFieldsChecked_data();
    void brokerFieldsChecked();
    void languageChoice_data();
    void languageChoice();
    void builtInOrganisationInItsLanguage_data();
    void builtInOrganisationInItsLanguage();
};

void TestSettings::keptInTheConfigurationFolder() {
    QVERIFY(hall::settingsFile().startsWith(g_config->path() + QLatin1Char('/')));
    hall::Settings s;
    s.organisation = QStringLiteral("Ankara Spor Salonu");
    QVERIFY(hall::save(s));
    QVERIFY(QFile::exists(g_config->filePath(QStringLiteral("PLINTHOR/PLINTHOR.conf"))));
    QCOMPARE(hall::load().organisation, s.organisation);
}

// Set in the dialog, shown at once, and the same after a restart on the same settings.
void TestSettings::roundTrip() {
    const QString emblem =
        writePicture(QStringLiteral("emblem.png"), twoColours({200, 100}, kRed, kGreen), "PNG");
    const QString logo =
        writePicture(QStringLiteral("logo.jpg"), twoColours({300, 150}, kBlue, kYellow), "JPG");
    const quint16 port = freePort();
    const int screen = twoMonitors() ? 0 : 1;

    {
        Console c;
        c->startWithSettings({});
        c->show();
        c.activate();
        QVERIFY(c->frmScoreboard);
        // Opened from the status bar with a double click on its name panel.
        auto panels = c->statusBar->findChildren<QLabel*>();
        QVERIFY(panels.size() > kPanelOrganisation);
        QCOMPARE(panels[kPanelOrganisation]->text(), hall::Settings::defaultOrganisation());
        QVERIFY(panels[kPanelOrganisation]->toolTip().contains(QStringLiteral("F9")));
        QTest::mouseDClick(panels[kPanelOrganisation], Qt::LeftButton);
        SettingsDialog* d = openedDialog(c);
        QVERIFY(d);
        d->organisationEdit->setText(QStringLiteral("İzmir Karate Kulübü"));
        QVERIFY(d->choosePicture(SettingsDialog::Emblem, emblem));
        QVERIFY(d->choosePicture(SettingsDialog::Logo, logo));
        d->screenBox->setCurrentIndex(d->screenBox->findData(screen));
        d->portEdit->setText(QString::number(port));
        d->okButton->click();
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));

        // At once, in both windows and on the web page.
        QCOMPARE(c->statusBar->panelText(kPanelOrganisation), QStringLiteral("İzmir Karate Kulübü"));
        for (const TScoreDisplay* w : bothDisplays(c)) {
            for (QWidget* img : {static_cast<QWidget*>(w->redEmblem), static_cast<QWidget*>(w->blueEmblem)}) {
                const auto [l, r] = shownHalves(img);
                QVERIFY2(near(l, kRed) && near(r, kGreen), qPrintable(img->objectName()));
            }
            const auto [l, r] = shownHalves(w->logo);
            QVERIFY(qAbs(l.blue() - 255) < 12 && l.red() < 12 && r.red() > 240 && r.green() > 240 &&
                    r.blue() < 12);
        }
        QVERIFY(c->mat().outputs().web());
        QCOMPARE(c->mat().outputs().web()->port(), port);
        QFile f(emblem);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(httpGet(port, "/emblem.png"), f.readAll());
        const QImage webLogo = QImage::fromData(httpGet(port, "/logo.png"), "PNG");
        QCOMPARE(webLogo.size(), QSize(300, 150));
        QVERIFY(webLogo.pixelColor(75, 75).blue() > 240 && webLogo.pixelColor(225, 75).red() > 240);
        if (twoMonitors()) {
            QVERIFY(c.board().isVisible());
            QCOMPARE(c.board().geometry(), platform::monitors().at(0));
        }
    }

    // The restart: a new console on the same settings.
    Console c;
    c->startWithSettings({});
    c->show();
    c.activate();
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), QStringLiteral("İzmir Karate Kulübü"));
    for (const TScoreDisplay* w : bothDisplays(c)) {
        const auto [l, r] = shownHalves(w->blueEmblem);
        QVERIFY(near(l, kRed) && near(r, kGreen));
        const auto [ll, lr] = shownHalves(w->logo);
        QVERIFY(ll.blue() > 240 && lr.green() > 240);
    }
    QCOMPARE(c->mat().settings().boardScreen, screen);
    QVERIFY(c->mat().outputs().web());
    QCOMPARE(c->mat().outputs().web()->port(), port);
    if (twoMonitors()) QCOMPARE(c.board().geometry(), platform::monitors().at(0));
}

void TestSettings::refusedPictures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("why"); // a word of the message shown

    const QImage good = twoColours({200, 100}, kRed, kGreen);
    writePicture(QStringLiteral("good.png"), good, "PNG");
    {
        QFile f(g_config->filePath(QStringLiteral("text.png")));
        f.open(QIODevice::WriteOnly);
        f.write("Bu bir resim değil, bir metin dosyası.\n");
    }
    // Noise, so that the pixel data is long: half of the file is cut off.
    QImage noise(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            noise.setPixel(x, y, quint32((x * 7919 + y * 104729) * 2654435761u));
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        noise.save(&b, "PNG");
    }
    {
        QFile f(g_config->filePath(QStringLiteral("truncated.png")));
        f.open(QIODevice::WriteOnly);
        f.write(png.left(png.size() / 2));
    }
    writePicture(QStringLiteral("wide.png"), QImage(8001, 10, QImage::Format_RGB32), "PNG");
    writePicture(QStringLiteral("edge.png"), twoColours({8000, 8}, kRed, kGreen), "PNG");
    // A huge picture's header with a few pixel bytes after it: the size is refused before the
    // pixels are looked at.
    {
        QFile f(g_config->filePath(QStringLiteral("huge-header.png")));
        f.open(QIODevice::WriteOnly);
        f.write(pngHeader(20000, 20000));
    }
    // A good picture at the start of a file over 50 MB (sparse): the file's size wins.
    {
        QFile::copy(g_config->filePath(QStringLiteral("good.png")),
                    g_config->filePath(QStringLiteral("big.png")));
        QFile f(g_config->filePath(QStringLiteral("big.png")));
        f.open(QIODevice::ReadWrite);
        f.resize(hall::kMaxPictureBytes + 1);
    }

    QTest::newRow("missing") << QStringLiteral("yok.png") << false << QStringLiteral("bulunamadı");
    QTest::newRow("text named .png") << QStringLiteral("text.png") << false << QStringLiteral("resim değil");
    QTest::newRow("truncated PNG") << QStringLiteral("truncated.png") << false << QStringLiteral("bozuk");
    QTest::newRow("8001 x 10") << QStringLiteral("wide.png") << false << QStringLiteral("8001 × 10");
    QTest::newRow("20000 x 20000 header only")
        << QStringLiteral("huge-header.png") << false << QStringLiteral("20000 × 20000");
    QTest::newRow("over 50 MB") << QStringLiteral("big.png") << false << QStringLiteral("MB");
    QTest::newRow("8000 wide") << QStringLiteral("edge.png") << true << QString();
    QTest::newRow("good") << QStringLiteral("good.png") << true << QString();
}

// A refused picture leaves the chosen one, the windows and the saved settings as they were.
void TestSettings::refusedPictures() {
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QFETCH(QString, why);
    const QString path = g_config->filePath(file);

    Console c;
    c->startWithSettings({});
    c->show();
    c.activate();
    const auto before = shownHalves(c->redEmblem);
    const auto boardBefore = shownHalves(c.board().redEmblem);
    QTest::keyClick(c.form.get(), Qt::Key_F9);
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    QCOMPARE(d->choosePicture(SettingsDialog::Emblem, path), accepted);
    if (!accepted) {
        QVERIFY2(d->message().contains(why), qPrintable(d->message()));
        QCOMPARE(d->settings().emblem, hall::Picture{});
    } else {
        QVERIFY(d->message().isEmpty());
        QCOMPARE(d->settings().emblem.path, path);
    }
    d->okButton->click();
    QVERIFY(c.errors.isEmpty());
    QCOMPARE(hall::load().emblem.path, accepted ? path : QString());
    const auto after = shownHalves(c->redEmblem);
    const auto boardAfter = shownHalves(c.board().redEmblem);
    if (accepted) {
        QVERIFY(near(after.first, kRed) && near(after.second, kGreen));
        QVERIFY(near(boardAfter.first, kRed) && near(boardAfter.second, kGreen));
    } else {
        QCOMPARE(after, before);
        QCOMPARE(boardAfter, boardBefore);
    }
}

// "Varsayılana dön" brings the built-in pictures and name back, and they are saved so.
void TestSettings::defaultsRestore() {
    Console plain;
    plain->show();
    const QImage builtIn = plain->redEmblem->grab().toImage();
    const QImage builtInLogo = plain->logo->grab().toImage();
    plain.form.reset();

    const QString emblem =
        writePicture(QStringLiteral("emblem.png"), twoColours({200, 100}, kRed, kGreen), "PNG");
    hall::Settings s;
    s.organisation = QStringLiteral("Bursa");
    s.emblem.path = emblem;
    s.logo.path = emblem;
    s.boardScreen = 0;
    QVERIFY(hall::save(s));

    Console c;
    c->startWithSettings({});
    c->show();
    QVERIFY(near(shownHalves(c->redEmblem).first, kRed));
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    d->defaultsButton->click();
    d->okButton->click();
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), hall::Settings::defaultOrganisation());
    QCOMPARE(c->redEmblem->grab().toImage(), builtIn);
    QCOMPARE(c->logo->grab().toImage(), builtInLogo);
    QCOMPARE(hall::load(), hall::Settings{});
}

// A port out of range is not taken for "off": the dialog stays open and says so.
void TestSettings::badPortKeepsTheDialog() {
    Console c;
    c->startWithSettings({});
    c->show();
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    d->organisationEdit->setText(QStringLiteral("Sivas"));
    d->portEdit->setText(QStringLiteral("70000"));
    d->okButton->click();
    QVERIFY(d->isVisible());
    QVERIFY2(d->message().contains(QStringLiteral("Web portu")), qPrintable(d->message()));
    QVERIFY(!QFile::exists(hall::settingsFile()));
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), hall::Settings::defaultOrganisation());
    QVERIFY(!c->mat().outputs().web());
    d->portEdit->setText(QString());
    d->okButton->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(hall::load().organisation, QStringLiteral("Sivas"));
    QCOMPARE(hall::load().webPort, std::nullopt);
}

void TestSettings::portInUseIsNamed_data() {
    QTest::addColumn<bool>("fromDialog"); // else the command line's --web-port
    QTest::newRow("command line") << false;
    QTest::newRow("settings dialog") << true;
}

// A port another program holds: the status bar and the terminal name it, and the dialog says so.
void TestSettings::portInUseIsNamed() {
    QFETCH(bool, fromDialog);
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::Any, 0));
    const quint16 port = holder.serverPort();
    const QString number = QString::number(port);
    Console c;
    StderrCapture err;
    if (fromDialog) {
        c->startWithSettings({});
        c->show();
        c->openSettingsDialog();
        SettingsDialog* d = openedDialog(c);
        QVERIFY(d);
        d->portEdit->setText(number);
        d->okButton->click();
        QCOMPARE(c.errors.size(), qsizetype(1));
        QVERIFY2(c.errors.first().contains(number), qPrintable(c.errors.first()));
    } else {
        hall::Overrides o;
        o.webPort = port;
        c->startWithSettings(o);
    }
    const QString printed = err.text();
    QVERIFY(!c->mat().outputs().web());
    const QString panel = c->statusBar->panelText(kPanelWeb);
    QCOMPARE(panel, QStringLiteral("Web: %1 portu kullanımda").arg(port));
    const auto panels = c->statusBar->findChildren<QLabel*>();
    QVERIFY(panels.size() > kPanelWeb);
    QVERIFY(panels[kPanelWeb]->toolTip().contains(number));
    const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.filter(number).size(), qsizetype(1));
    QVERIFY2(lines.filter(number).first().startsWith(QLatin1String("plinthor: ")), qPrintable(printed));
    // The port free again: the next choice takes it, and the panel shows the address.
    holder.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    d->portEdit->setText(number);
    d->okButton->click();
    QVERIFY(c->mat().outputs().web());
    QVERIFY2(c->statusBar->panelText(kPanelWeb).endsWith(QStringLiteral(":%1/").arg(port)),
             qPrintable(c->statusBar->panelText(kPanelWeb)));
}

void TestSettings::commandLineWins_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("screen");     // in effect; the saved one is 0
    QTest::addColumn<bool>("cliPort");   // the command line's port in effect, not the saved one
    QTest::addColumn<QString>("broker"); // in effect; the saved one is 127.0.0.1:1
    QTest::addColumn<QString>("mat");    // in effect; the saved one is Minder_1

    const QString b = QStringLiteral("127.0.0.1:1"), m = QStringLiteral("Minder_1");
    QTest::newRow("none") << QStringList{} << 0 << false << b << m;
    QTest::newRow("board screen") << QStringList{"--board-screen", "1"} << 1 << false << b << m;
    QTest::newRow("web port") << QStringList{"--web-port", "PORT"} << 0 << true << b << m;
    QTest::newRow("both") << QStringList{"--board-screen", "2", "--web-port", "PORT"} << 2 << true << b << m;
    QTest::newRow("broker and mat") << QStringList{"--broker", "127.0.0.2:2", "--mat", "Minder_9"} << 0
                                    << false << QStringLiteral("127.0.0.2:2") << QStringLiteral("Minder_9");
    // The saved port goes with the saved host: a broker given without one has the default.
    QTest::newRow("broker without a port")
        << QStringList{"--broker", "127.0.0.3"} << 0 << false << QStringLiteral("127.0.0.3") << m;
    QTest::newRow("mat only") << QStringList{"--mat", "Minder_7"} << 0 << false << b
                              << QStringLiteral("Minder_7");
}

// The command line wins for its run; saving the dialog afterwards keeps the saved values of
// what the operator did not change there.
void TestSettings::commandLineWins() {
    QFETCH(QStringList, args);
    QFETCH(int, screen);
    QFETCH(bool, cliPort);
    QFETCH(QString, broker);
    QFETCH(QString, mat);
    const quint16 savedPort = freePort();
    quint16 commandPort = freePort();
    while (commandPort == savedPort)
        commandPort = freePort();
    args.replaceInStrings(QStringLiteral("PORT"), QString::number(commandPort));
    args.prepend(QStringLiteral("plinthor"));

    hall::Settings saved;
    saved.organisation = QStringLiteral("Konya");
    saved.boardScreen = 0;
    saved.webPort = savedPort;
    saved.brokerHost = QStringLiteral("127.0.0.1");
    saved.brokerPort = 1; // nothing listens there
    saved.matName = QStringLiteral("Minder_1");
    QVERIFY(hall::save(saved));

    const auto parsed = cli::parse(args);
    QVERIFY(std::holds_alternative<cli::Options>(parsed));
    Console c;
    c->startWithSettings(overridesOf(std::get<cli::Options>(parsed)));
    QCOMPARE(c->mat().settings().boardScreen, screen);
    QVERIFY(c->mat().outputs().web());
    QCOMPARE(c->mat().outputs().web()->port(), cliPort ? commandPort : savedPort);
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), QStringLiteral("Konya"));
    const auto inEffect = [&c] {
        const hall::Settings& s = c->mat().settings();
        return std::pair(hall::brokerText({s.brokerHost, s.brokerPort}), s.matName);
    };
    QCOMPARE(inEffect(), std::pair(broker, mat));
    QVERIFY(c->mat().outputs().link());

    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    QCOMPARE(d->screenBox->currentData().toInt(), screen);
    d->organisationEdit->setText(QStringLiteral("Konya Salonu"));
    d->okButton->click();
    QVERIFY(c.errors.isEmpty());
    hall::Settings expected = saved;
    expected.organisation = QStringLiteral("Konya Salonu");
    QCOMPARE(hall::load(), expected);
    // Still in effect for this run.
    QCOMPARE(c->mat().settings().boardScreen, screen);
    QCOMPARE(inEffect(), std::pair(broker, mat));
    QCOMPARE(c->mat().outputs().web()->port(), cliPort ? commandPort : savedPort);
}

// The broker's password is kept in the settings file, which its owner alone may read: made so
// when it is saved, even over a file others could read before.
void TestSettings::brokerKeptForItsOwnerOnly() {
    QDir().mkpath(QFileInfo(hall::settingsFile()).absolutePath());
    QFile old(hall::settingsFile());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[General]\norganisation=Eski\n");
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    Console c;
    c->startWithSettings({});
    c->show();
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    QVERIFY(d->brokerEdit->text().isEmpty());
    QCOMPARE(d->brokerPasswordEdit->echoMode(), QLineEdit::Password);
    d->brokerEdit->setText(QStringLiteral("127.0.0.1"));
    d->brokerPortEdit->setText(QStringLiteral("1"));
    d->matEdit->setText(QStringLiteral("Minder_3"));
    d->brokerUserEdit->setText(QStringLiteral("minder3"));
    d->brokerPasswordEdit->setText(QStringLiteral("gizli-şifre"));
    d->okButton->click();
    QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
    QVERIFY(!d->isVisible());

    QCOMPARE(QFileInfo(hall::settingsFile()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    const hall::Settings saved = hall::load();
    QCOMPARE(saved.organisation, QStringLiteral("Eski"));
    QCOMPARE(saved.brokerHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(saved.brokerPort, std::optional<quint16>(1));
    QCOMPARE(saved.matName, QStringLiteral("Minder_3"));
    QCOMPARE(saved.brokerUser, QStringLiteral("minder3"));
    QCOMPARE(saved.brokerPassword, QStringLiteral("gizli-şifre"));
    QCOMPARE(c->mat().settings(), saved);
    // In effect, and shown nowhere.
    QVERIFY(c->mat().outputs().link());
    QTRY_VERIFY(!c->statusBar->panelText(kPanelHall).isEmpty());
    for (QLabel* l : c->statusBar->findChildren<QLabel*>())
        QVERIFY(!l->text().contains(QStringLiteral("gizli")) &&
                !l->toolTip().contains(QStringLiteral("gizli")));
}

void TestSettings::brokerFieldsChecked_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("mat");
    QTest::addColumn<QString>("caFile");  // "CA": a readable file
    QTest::addColumn<QString>("refusal"); // part of the dialog's message; empty: taken

    const auto row = [](const char* name, const char* host, const char* port, const char* mat, const char* ca,
                        const char* refusal) { QTest::newRow(name) << host << port << mat << ca << refusal; };
    row("no broker", "", "", "", "", "");
    row("a broker with the default port", "127.0.0.1", "", "Minder_1", "", "");
    row("a broker with TLS", "127.0.0.1", "8883", "Minder_1", "CA", "");
    // The name is good and there is no broker: kept for when there is one.
    row("a mat name without a broker", "", "", "Minder_1", "", "");
    row("a broker without a mat name", "127.0.0.1", "", "", "", "Minder adı");
    row("a mat name with a Turkish letter", "127.0.0.1", "", "Minder_Ş", "", "Minder adı");
    row("a host with a space", "salon 1", "", "Minder_1", "", "Salon sunucusu bir ad");
    row("a host and a port in one", "127.0.0.1:1883", "", "Minder_1", "", "Salon sunucusu bir ad");
    row("port 0", "127.0.0.1", "0", "Minder_1", "", "Salon sunucusu portu");
    row("port 70000", "127.0.0.1", "70000", "Minder_1", "", "Salon sunucusu portu");
    row("a CA file that is not there", "127.0.0.1", "", "Minder_1", "/yok/ca.crt", "Salon CA dosyası");
}

void TestSettings::brokerFieldsChecked() {
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, mat);
    QFETCH(QString, caFile);
    QFETCH(QString, refusal);
    if (caFile == QLatin1String("CA")) {
        caFile = g_config->filePath(QStringLiteral("ca.crt"));
        QFile f(caFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Console c;
    c->startWithSettings({});
    c->show();
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    d->brokerEdit->setText(host);
    d->brokerPortEdit->setText(port);
    d->matEdit->setText(mat);
    d->caFileEdit->setText(caFile);
    d->okButton->click();
    if (!refusal.isEmpty()) {
        QVERIFY(d->isVisible());
        QVERIFY2(d->message().startsWith(refusal), qPrintable(d->message()));
        QVERIFY(!QFile::exists(hall::settingsFile()));
        QVERIFY(!c->mat().outputs().link());
        return;
    }
    QVERIFY2(!d->isVisible(), qPrintable(d->message()));
    const hall::Settings saved = hall::load();
    QCOMPARE(saved.brokerHost, host);
    QCOMPARE(saved.brokerPort ? QString::number(*saved.brokerPort) : QString(), port);
    QCOMPARE(saved.matName, mat);
    QCOMPARE(saved.brokerCaFile, caFile);
    QCOMPARE(bool(c->mat().outputs().link()), !host.isEmpty());
    QCOMPARE(c->statusBar->panelText(kPanelHall).isEmpty(), host.isEmpty());
}

void TestSettings::languageChoice_data() {
    QTest::addColumn<QString>("saved");    // before the dialog
    QTest::addColumn<QString>("chosen");   // the item's text, as the operator reads it
    QTest::addColumn<QString>("expected"); // saved after Tamam
    QTest::addColumn<bool>("noted");       // the dialog says the change waits for a restart
    QTest::newRow("system to English")
        << QString() << QStringLiteral("English") << QStringLiteral("en") << true;
    QTest::newRow("English to the system's")
        << QStringLiteral("en") << QStringLiteral("Sistemin dili") << QString() << true;
    QTest::newRow("English to Turkish")
        << QStringLiteral("en") << QStringLiteral("Türkçe") << QStringLiteral("tr") << true;
    QTest::newRow("Turkish kept") << QStringLiteral("tr") << QStringLiteral("Türkçe") << QStringLiteral("tr")
                                  << false;
    // A language this program does not speak shows as the system's and stays saved untouched.
    QTest::newRow("unknown kept") << QStringLiteral("xx") << QStringLiteral("Sistemin dili")
                                  << QStringLiteral("xx") << false;
    QTest::newRow("unknown to English")
        << QStringLiteral("xx") << QStringLiteral("English") << QStringLiteral("en") << true;
}

// The language is chosen in the dialog, saved in the settings file for the next start, and
// the program goes on in the language it started in.
void TestSettings::languageChoice() {
    QFETCH(QString, saved);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(bool, noted);
    hall::Settings s;
    s.organisation = QStringLiteral("Konya");
    s.language = saved;
    QVERIFY(hall::save(s));

    Console c;
    c->startWithSettings({});
    c->show();
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    QStringList items;
    for (int i = 0; i < d->languageBox->count(); ++i)
        items << d->languageBox->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("Sistemin dili"), QStringLiteral("Türkçe"),
                                 QStringLiteral("English")}));
    const int shownAt = d->languageBox->findData(saved);
    QCOMPARE(d->languageBox->currentIndex(), shownAt < 0 ? 0 : shownAt);
    QVERIFY(d->languageNote->isHidden());
    const QString before = c->endBoutButton->caption();

    d->languageBox->setCurrentIndex(d->languageBox->findText(chosen));
    QCOMPARE(d->languageNote->isHidden(), !noted);
    if (noted) QCOMPARE(d->languageNote->text(), QStringLiteral("Dil, program yeniden açıldığında değişir."));
    d->okButton->click();
    QVERIFY2(!d->isVisible(), qPrintable(d->message()));
    QCOMPARE(hall::loadSaved().language, expected);
    QCOMPARE(hall::loadSaved().organisation, QStringLiteral("Konya"));
    // In the file itself, under its key.
    QSettings file(hall::settingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("language")).toString(), expected);
    // Nothing changes language until the next start.
    QCOMPARE(c->endBoutButton->caption(), before);
    QCOMPARE(i18n::current(), QStringLiteral("tr"));
}

// The built-in name is the program's own word: shown in the language in use, and kept as it was
// when the dialog closes without a change to it; a name the hall typed stays as typed.
void TestSettings::builtInOrganisationInItsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("shown");
    const QString builtIn = hall::Settings::defaultOrganisation();
    QTest::newRow("tr built-in") << "tr" << builtIn << builtIn;
    QTest::newRow("en built-in") << "en" << builtIn << "Tournament organising committee";
    QTest::newRow("en typed") << "en"
                              << "Konya"
                              << "Konya";
    // Typed by a hall in English: its own name, kept as typed even in Turkish.
    QTest::newRow("tr typed like the English one") << "tr"
                                                   << "Tournament organising committee"
                                                   << "Tournament organising committee";
}

void TestSettings::builtInOrganisationInItsLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    hall::Settings s;
    s.organisation = kept;
    QVERIFY(hall::save(s));
    i18n::use(language);
    const auto back = qScopeGuard([] { i18n::use(QStringLiteral("tr")); });
    Console c;
    c->startWithSettings({});
    c->show();
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), shown);
    c->openSettingsDialog();
    SettingsDialog* d = openedDialog(c);
    QVERIFY(d);
    QCOMPARE(d->organisationEdit->text(), shown);
    d->portEdit->setText(QString::number(freePort())); // another change, so that the dialog saves
    d->okButton->click();
    QVERIFY2(!d->isVisible(), qPrintable(d->message()));
    QCOMPARE(hall::loadSaved().organisation, kept);
    QCOMPARE(c->statusBar->panelText(kPanelOrganisation), shown);
}

// Its own main: the configuration folder is set before the application object exists.
int runTestSettings(int argc, char** argv) {
    QTemporaryDir config;
    g_config = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestSettings t;
    return QTest::qExec(&t, argc, argv);
}
PLINTHOR_TEST_FUNCTION(runTestSettings)

#include "tst_settings.moc"
