// A file of the mat that cannot be written cannot be missed: for each of results.csv, bout.json,
// list.json and the hall's outbox, a disk that refuses it (through the store's disk seam, as
// root writes through file permissions) puts one line on the console's red banner, naming the
// folder and the system's reason, one line on standard error however often it is tried again,
// and the file's name into the mat's web state. Once the disk takes it again, the banner and
// the flag go and the file holds everything, the result that failed included.
#include "runner.h"
#include "support.h"

#include "core/snapshot.h"
#include "store/disk.h"
#include "store/outbox.h"
#include "store/storeSupport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace {

// The system's steps, with those on one file (by its name) failing with one errno while set.
class RefusingDisk : public store::disk::Ops {
public:
    QString refused; // a file's name; empty: nothing fails
    int err = EIO;

    int open(const char* path, int flags, mode_t mode) override {
        if (hits(path)) return fail();
        const int fd = Ops::open(path, flags, mode);
        if (fd >= 0) m_names[fd] = QFile::decodeName(path);
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (hits(m_names.value(fd))) return fail();
        return Ops::write(fd, data, size);
    }
    int close(int fd) override {
        m_names.remove(fd);
        return Ops::close(fd);
    }
    int rename(const char* from, const char* to) override {
        if (hits(to)) return fail();
        return Ops::rename(from, to);
    }

private:
    bool hits(const QString& path) const {
        return !refused.isEmpty() && path.endsWith(QLatin1Char('/') + refused);
    }
    int fail() const {
        errno = err;
        return -1;
    }
    QHash<int, QString> m_names;
};

// Standard error into a file while it lives.
class StderrCapture {
public:
    StderrCapture() {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        std::fflush(stderr);
        return QString::fromLocal8Bit(storetest::readAll(m_file.fileName()));
    }
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;CAN ŞEN;BURSA SK;CEM ÖZ;ANKARA SK;\r\n";

quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QStringList unsavedInState(const mat::Mat& m) {
    const QJsonObject o = QJsonDocument::fromJson(m.webStateJson()).object();
    QStringList files;
    for (const QJsonValue v : o.value(QStringLiteral("unsaved")).toArray())
        files << v.toString();
    return o.contains(QStringLiteral("unsaved")) && files.isEmpty() ? QStringList{QStringLiteral("[]")}
                                                                    : files;
}

} // namespace

class TestUnsaved : public QObject {
    Q_OBJECT
private slots:
    void refusedFileShownUntilWritten_data();
    void refusedFileShownUntilWritten();
    void stateBytesOnlyWhileFailing();
};

void TestUnsaved::refusedFileShownUntilWritten_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("err");
    QTest::newRow("results") << QStringLiteral("results.csv") << int(EACCES);
    QTest::newRow("bout") << QStringLiteral("bout.json") << int(EIO);
    QTest::newRow("list") << QStringLiteral("list.json") << int(ENOSPC);
    QTest::newRow("outbox") << QStringLiteral("hall-outbox.jsonl") << int(EIO);
}

void TestUnsaved::refusedFileShownUntilWritten() {
    QFETCH(QString, file);
    QFETCH(int, err);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(storetest::writeAll(dir.filePath(QStringLiteral("draw.csv")), kList));
    RefusingDisk disk;
    disk.err = err;
    store::disk::setOps(&disk);
    const auto putBack = qScopeGuard([] { store::disk::setOps(nullptr); });
    StderrCapture stderrText;
    Console c(20);
    mat::Mat& m = *c.mat;
    const bool outbox = file == QLatin1String("hall-outbox.jsonl");
    if (outbox) {
        // A broker nobody answers at: the results wait in the outbox.
        hall::Settings s = m.settings();
        s.brokerHost = QStringLiteral("127.0.0.1");
        s.brokerPort = closedPort();
        s.matName = QStringLiteral("A");
        m.applySettings(s);
    }
    m.keepBoutsIn(data);
    c->show();
    c.activate();
    QVERIFY(m.unsavedLines().isEmpty());
    QVERIFY(c->unsavedBanner->isHidden());
    const QRect preview(c->previewFrame->mapTo(&*c, QPoint(0, 0)), c->previewFrame->size());

    // The disk refuses the file; the mat does what writes it.
    disk.refused = file;
    if (file == QLatin1String("list.json"))
        QVERIFY(m.loadList(dir.filePath(QStringLiteral("draw.csv"))).error.isEmpty());
    c.startBout(QStringLiteral("00"), QStringLiteral("05"));
    m.session().point(core::Side::Red, core::Award::Ippon, false);
    m.session().endBout(true);
    m.session().declareWinner();
    const mat::Kept kept = file == QLatin1String("results.csv") ? mat::Kept::Results
                           : file == QLatin1String("bout.json") ? mat::Kept::Bout
                           : file == QLatin1String("list.json") ? mat::Kept::List
                                                                : mat::Kept::Outbox;
    QTRY_VERIFY(!m.unsaved(kept).isEmpty());
    const QString reason = store::disk::errnoText(err);
    const QString line = m.unsaved(kept);
    QVERIFY2(line.contains(QDir::toNativeSeparators(data)) && line.contains(reason), qPrintable(line));
    QCOMPARE(line.count(QStringLiteral("kaydedilemiyor")) + line.count(QStringLiteral("alınamıyor")), 1);
    QCOMPARE(m.unsavedLines(), QStringList{line});
    // On the console, over the preview's top, nothing else moved.
    QVERIFY(!c->unsavedBanner->isHidden());
    QCOMPARE(c->unsavedBanner->text(), line);
    QCOMPARE(c->unsavedBanner->parentWidget(), &*c);
    QCOMPARE(c->unsavedBanner->geometry().topLeft(), preview.topLeft());
    QCOMPARE(c->unsavedBanner->width(), preview.width());
    QCOMPARE(QRect(c->previewFrame->mapTo(&*c, QPoint(0, 0)), c->previewFrame->size()), preview);
    // In the state the web view and the hall's broker get.
    QCOMPARE(unsavedInState(m), QStringList{file});
    // Tried again and again, told once.
    QTest::qWait(10 * m.keeper().retryInterval());
    QVERIFY(!m.unsaved(kept).isEmpty());
    QCOMPARE(stderrText.text().count(line), 1);

    // The disk takes it again.
    disk.refused.clear();
    QTRY_VERIFY(m.unsavedLines().isEmpty());
    QVERIFY(c->unsavedBanner->isHidden());
    QCOMPARE(unsavedInState(m), QStringList());
    QVERIFY(!m.webStateJson().contains("unsaved"));
    m.flushSaved();
    // Nothing lost: both results once, in order, and each file as the mat has it now.
    const QList<QStringList> rows =
        storetest::parseCsv(storetest::readAll(data + QStringLiteral("/results.csv")));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].value(0).isEmpty(), false);
    QCOMPARE(rows[1].value(1), QStringLiteral("end"));
    QCOMPARE(rows[2].value(1), QStringLiteral("declared"));
    const QJsonObject saved = QJsonDocument::fromJson(storetest::readAll(data + QStringLiteral("/bout.json")))
                                  .object()
                                  .value(QStringLiteral("state"))
                                  .toObject();
    QCOMPARE(saved.value(QStringLiteral("seq")).toInteger(), m.savedSeq());
    if (file == QLatin1String("list.json")) {
        const QByteArray list = storetest::readAll(data + QStringLiteral("/list.json"));
        QVERIFY(list.contains("VELİ KAYA"));
    }
    if (outbox) {
        const QByteArray queued = storetest::readAll(data + QStringLiteral("/hall-outbox.jsonl"));
        QCOMPARE(queued.count("\"seq\":"), 2);
        QCOMPARE(m.hallWaiting(), 2);
    }
    stderrText.restore();
}

// Nothing failing, the state's bytes are what they were; failing, they are still the bytes Qt
// makes of the object they hold.
void TestUnsaved::stateBytesOnlyWhileFailing() {
    const core::Snapshot s;
    QCOMPARE(core::webStateJson(s, nullptr, {}), core::webStateJson(s));
    QVERIFY(!core::webStateJson(s).contains("unsaved"));
    const QStringList files{QStringLiteral("results.csv"), QStringLiteral("list.json")};
    const QByteArray bytes = core::webStateJson(s, nullptr, files);
    QCOMPARE(QJsonDocument(QJsonDocument::fromJson(bytes).object()).toJson(QJsonDocument::Compact), bytes);
    QVERIFY(bytes.endsWith(",\"unsaved\":[\"results.csv\",\"list.json\"]}"));
}

PLINTHOR_TEST_WIDGETS(TestUnsaved)
#include "tst_unsaved.moc"
