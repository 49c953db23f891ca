// The saved state as a start after a crash reads it: the bytes of bout.json, of the journal and
// of list.json, each through the reader the start uses, and a bout restored from what they accept
// carried on as the operator would. What is accepted must come back the same when saved again.
#include "core/bout.h"
#include "core/jsonReader.h"
#include "core/snapshot.h"
#include "mat/draw.h"
#include "store/boutFile.h"
#include "store/journal.h"
#include "store/jsonCheck.h"

#include <QJsonDocument>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_state: %s\n", what);
    std::abort();
}

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A bout with its timers as the mat keeps them: a tick reaches only a running timer.
struct Carried {
    core::Bout bout;
    std::array<bool, 3> running{};

    Carried() {
        bout.onTimer = [this](core::TimerId id, core::TimerOp op) {
            running[size_t(id)] = op == core::TimerOp::Start || op == core::TimerOp::Resume;
        };
    }
    void tick() {
        if (running[size_t(core::TimerId::Bout)]) bout.boutTick();
        if (running[size_t(core::TimerId::Tenths)]) bout.tenthsTick();
        if (running[size_t(core::TimerId::Extra)]) bout.extraTick();
    }
};

// What Mat::keepBoutsIn does with a state it has read.
void restore(const QJsonObject& state) {
    const auto s = core::Snapshot::fromJson(state.value(QStringLiteral("snapshot")).toObject());
    if (!s) return;
    const QByteArray bytes = s->toJsonBytes();
    require(core::Snapshot::fromJson(core::readJson(bytes).object()) == s,
            "a snapshot saved as bytes reads back otherwise");
    require(bytes == compact(core::readJson(bytes).object()),
            "the snapshot's bytes are not Qt's bytes of it");
    const QByteArray web = core::webStateJson(*s);
    require(web == compact(core::readJson(web).object()), "the web state's bytes are not Qt's");
    require(store::isJsonObject(s->toJsonBytes()), "the saved state's own bytes fail the splice check");

    Carried once;
    once.bout.restore(*s);
    const core::Snapshot restored = once.bout.snapshot();
    require(restored.inProgress() == s->inProgress() && restored.resultPending == s->resultPending,
            "the restore lost the bout in progress or the result waiting for its winner");
    // A second crash right after the restart brings back the same bout.
    Carried twice;
    twice.bout.restore(restored);
    require(twice.bout.snapshot() == restored, "a bout restored twice differs from one restored once");

    // The operator goes on: resume, seconds, points, a penalty, marks, the end, the winner.
    core::Bout& b = once.bout;
    b.pauseOrGoOn();
    for (int i = 0; i < 3; ++i)
        once.tick();
    b.point(core::Side::Red, core::Award::Ippon, false);
    b.point(core::Side::Blue, core::Award::Yuko, true);
    b.penaltyStep(core::Side::Red, false);
    b.penaltyStep(core::Side::Blue, true);
    b.senshu(core::Side::Blue);
    b.vr(core::Side::Red);
    b.plusSecond();
    b.minusSecond();
    once.tick();
    b.endBout(true);
    b.declareWinner();
    const core::Snapshot after = b.snapshot();
    require(core::Snapshot::fromJson(core::readJson(after.toJsonBytes()).object()) == after,
            "the bout carried on cannot be saved and read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // bout.json
    QJsonValue state;
    QString problem;
    if (store::readStateBytes(bytes, &state, &problem)) {
        require(state.isObject() || state.isNull(), "a saved bout that is neither a bout nor nothing");
        if (state.isObject()) restore(state.toObject());
    } else {
        require(!problem.isEmpty(), "a saved bout set aside without a reason");
    }

    // The journal.
    if (const auto entry = store::Journal::parse(bytes)) restore(entry->state);

    // list.json
    QString why;
    if (const auto draw = mat::Draw::fromJson(bytes, &why)) {
        const QByteArray again = draw->toJson();
        const auto reread = mat::Draw::fromJson(again, &why);
        require(reread && reread->toJson() == again, "a list saved again reads back otherwise");
        require(!draw->exportCsv().isEmpty(), "a list written back as nothing");
    } else {
        require(!why.isEmpty(), "a list refused without a reason");
    }

    // The writer splices a state checked by isJsonObject() into the envelope unread: whatever
    // the check passes, the reader must take back.
    if (store::isJsonObject(bytes)) {
        const QByteArray envelope =
            "{\"format\": \"plinthor-bout\", \"version\": 1, \"state\": " + bytes + "}";
        QJsonValue spliced;
        require(store::readStateBytes(envelope, &spliced, &problem) && spliced.isObject(),
                "the splice check passed a state that the reader refuses");
    }
    return 0;
}
