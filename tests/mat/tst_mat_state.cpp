// The mat's saved state as bytes: what QJsonDocument makes of the same object, for random
// snapshots, boxes of any text and any sequence number; and what a mat keeping its bout puts in
// the journal after each change of a random day.
#include "../core/randomSnapshot.h"
#include "core/convert.h"
#include "mat/mat.h"
#include "runner.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TestMatState : public QObject {
    Q_OBJECT
private slots:
    void bytesOfRandomStates();
    void journalOfRandomChanges();
};

namespace {

QJsonObject boxesJson(const mat::Inputs& in) {
    return {{QStringLiteral("red"), in.red},
            {QStringLiteral("blue"), in.blue},
            {QStringLiteral("boutMinutes"), in.boutMinutes},
            {QStringLiteral("boutSeconds"), in.boutSeconds},
            {QStringLiteral("extraMinutes"), in.extraMinutes},
            {QStringLiteral("extraSeconds"), in.extraSeconds}};
}

// The saved state as QJsonObject and QJsonDocument make it, the snapshot as its own bytes hold it.
QByteArray qtState(qint64 seq, const core::Snapshot& s, const mat::Inputs& in) {
    const QJsonObject state{{QStringLiteral("seq"), seq},
                            {QStringLiteral("snapshot"), core::readJson(s.toJsonBytes()).object()},
                            {QStringLiteral("boxes"), boxesJson(in)}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

// A box's text: digits as typed, or anything at all.
QString box(QRandomGenerator& g) {
    return g.bounded(2) ? QString::number(g.bounded(100)).rightJustified(2, QLatin1Char('0'))
                        : randomjson::text(g);
}

// The journal's newest entry: its sequence number and the state's bytes as written.
std::pair<qint64, QByteArray> journalEntry(const QString& folder) {
    QFile f(folder + QStringLiteral("/bout.journal"));
    if (!f.open(QIODevice::ReadOnly)) return {-1, {}};
    const QByteArray all = f.readAll();
    const qsizetype eol = all.indexOf('\n');
    const QList<QByteArray> head = all.left(eol).split(' '); // magic, version, seq, length, checksum
    if (eol < 0 || head.size() != 5) return {-1, {}};
    return {head[2].toLongLong(), all.mid(eol + 1, head[3].toLongLong())};
}

} // namespace

void TestMatState::bytesOfRandomStates() {
    QRandomGenerator g(31337);
    const qint64 edges[] = {0, 1, std::numeric_limits<qint64>::max()};
    for (int n = 0; n < 3000; ++n) {
        const core::Snapshot s = randomjson::snapshot(g);
        mat::Inputs in;
        for (QString* b :
             {&in.red, &in.blue, &in.boutMinutes, &in.boutSeconds, &in.extraMinutes, &in.extraSeconds})
            *b = box(g);
        const qint64 seq = n < 3 ? edges[n] : qint64(g.generate64() >> g.bounded(1, 64));
        const QString d = randomjson::difference(mat::savedStateJson(seq, s, in), qtState(seq, s, in));
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("state %1: %2").arg(n).arg(d)));
    }
}

// The real path: after each change the journal holds Qt's bytes of the state the mat has now.
void TestMatState::journalOfRandomChanges() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    mat::Mat m;
    m.keepBoutsIn(dir.path());
    m.activate();
    QRandomGenerator g(2718);
    const mat::Input boxes[] = {mat::Input::Red,         mat::Input::Blue,         mat::Input::BoutMinutes,
                                mat::Input::BoutSeconds, mat::Input::ExtraMinutes, mat::Input::ExtraSeconds};
    qint64 lastSeq = 0;
    for (int step = 0; step < 300; ++step) {
        const core::Side side = g.bounded(2) ? core::Side::Red : core::Side::Blue;
        const qint64 saves = m.counts().saves;
        switch (g.bounded(6)) {
        case 0:
        case 1:
            m.setInput(boxes[g.bounded(6)], box(g));
            break;
        case 2:
            m.session().sendName(side);
            break;
        case 3:
            m.session().point(side, core::Award(g.bounded(3)), g.bounded(4) == 0);
            break;
        case 4:
            m.session().penalty(side, qint32(g.bounded(1, 6)));
            break;
        default:
            try {
                m.session().startPause(true);
            } catch (const core::Error&) { // a box that is not a duration: nothing changes
            }
        }
        if (m.counts().saves == saves) continue;
        const auto [seq, bytes] = journalEntry(dir.path());
        QVERIFY(seq > lastSeq);
        lastSeq = seq;
        const QString d = randomjson::difference(bytes, qtState(seq, m.bout().snapshot(), m.inputs()));
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(d)));
    }
    QVERIFY(lastSeq > 100);
}

PLINTHOR_TEST_GUILESS(TestMatState)
#include "tst_mat_state.moc"
