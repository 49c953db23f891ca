#include "mat.h"

#include "i18n/language.h"

#include "core/boardLayout.h"
#include "core/convert.h"
#include "core/jsonReader.h"
#include "hall/matLink.h"
#include "list/boutList.h"
#include "store/boutFile.h"
#include "store/disk.h"
#include "store/folder.h"
#include "store/journal.h"
#include "store/outbox.h"
#include "store/resultsLog.h"
#include "store/stateWriter.h"
#include "web/boardserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace mat {

using core::Side;

namespace {

constexpr const char* kListFileName = "list.json";

// A duration box's name in a message, so that the operator knows which box to put right.
QString boxName(Input which) {
    switch (which) {
    case Input::BoutMinutes:
        return i18n::translate("Mat", "Maç süresi (dakika)");
    case Input::BoutSeconds:
        return i18n::translate("Mat", "Maç süresi (saniye)");
    case Input::ExtraMinutes:
        return i18n::translate("Mat", "Ek süre (dakika)");
    default:
        break;
    }
    return i18n::translate("Mat", "Ek süre (saniye)");
}

// One duration box: a whole number that is not negative.
qint64 durationPart(const QString& text, Input which) {
    int v = 0;
    try {
        v = core::StrToInt(text);
    } catch (const core::ConvertError&) {
        throw core::ConvertError(i18n::translate("Mat", "%1: '%2' geçerli bir tam sayı değil")
                                     .arg(boxName(which), core::quotedInMessage(text)));
    }
    if (v < 0)
        throw core::ConvertError(i18n::translate("Mat", "%1: '%2' geçerli bir süre değil: eksi olamaz")
                                     .arg(boxName(which), core::quotedInMessage(text)));
    return v;
}

// The box `which` of `in`, writable when `in` is.
template <class In> auto& field(In& in, Input which) {
    switch (which) {
    case Input::Red:
        return in.red;
    case Input::Blue:
        return in.blue;
    case Input::BoutMinutes:
        return in.boutMinutes;
    case Input::BoutSeconds:
        return in.boutSeconds;
    case Input::ExtraMinutes:
        return in.extraMinutes;
    case Input::ExtraSeconds:
        break;
    }
    return in.extraSeconds;
}

QList<hall::QueuedResult> queued(const QString& folder, const QList<store::Outbox::Entry>& entries) {
    QList<hall::QueuedResult> out;
    for (const store::Outbox::Entry& e : entries)
        out.append({folder, e.seq, e.header, e.fields});
    return out;
}

// The boxes' keys in the saved state, in QJsonObject's order (the writer's order).
constexpr std::pair<QStringView, Input> kBoxKeys[] = {{u"blue", Input::Blue},
                                                      {u"boutMinutes", Input::BoutMinutes},
                                                      {u"boutSeconds", Input::BoutSeconds},
                                                      {u"extraMinutes", Input::ExtraMinutes},
                                                      {u"extraSeconds", Input::ExtraSeconds},
                                                      {u"red", Input::Red}};

} // namespace

qint32 duration(const QString& minutes, const QString& seconds, bool extra) {
    const qint64 total = durationPart(minutes, extra ? Input::ExtraMinutes : Input::BoutMinutes) * 60 +
                         durationPart(seconds, extra ? Input::ExtraSeconds : Input::BoutSeconds);
    if (total > std::numeric_limits<qint32>::max())
        throw core::ConvertError(
            i18n::translate("Mat",
                            "%1: '%2:%3' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun")
                .arg(extra ? i18n::translate("Mat", "Ek süre") : i18n::translate("Mat", "Maç süresi"),
                     core::quotedInMessage(minutes), core::quotedInMessage(seconds)));
    return qint32(total);
}

// In QJsonObject's order of keys (see core/jsonWriter.h).
QByteArray savedStateJson(qint64 seq, const core::Snapshot& s, const Inputs& boxes) {
    core::JsonWriter w(1536);
    w.beginObject();
    w.key("boxes");
    w.beginObject();
    for (const auto& [key, which] : kBoxKeys) {
        w.key(key);
        w.string(field(boxes, which));
    }
    w.endObject();
    w.key("seq");
    w.integer(seq);
    w.key("snapshot");
    s.writeJson(w);
    w.endObject();
    return w.take();
}

// How often the mat tries again to write what could not be written.
constexpr int kRetryMs = 2000;

const char* keptFileName(Kept which) {
    switch (which) {
    case Kept::Results:
        return store::kResultsFileName;
    case Kept::Bout:
        return store::kStateFileName;
    case Kept::List:
        return "list.json";
    case Kept::Outbox:
        break;
    }
    return store::Outbox::kFileName;
}

Mat::Mat(TimeSource* time, QObject* parent)
    : QObject(parent)
    , m_clock(time) {
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &Mat::retryUnsaved);
    m_bout.onChange = [this] { boutChanged(); };
    m_bout.onCue = [this](core::Cue c) { emit cue(c); };
    m_bout.onTimer = [this](core::TimerId id, core::TimerOp op) { m_clock.run(id, op); };
    m_clock.onTick = [this](core::TimerId id) { tick(id); };
    m_bout.onResult = [this](const core::Result& r) { logResult(r); };
    m_notes[int(Note::Organisation)] = hall::shownOrganisation(m_settings.organisation);
}

Mat::~Mat() {
    flushSaved();
    blockSignals(true); // the windows may be gone
    if (!m_unlogged.empty() && m_log) writeResults();
    // The last chance for results the disk would not take: on the terminal, as the file has them.
    for (const store::ResultRecord& r : m_unlogged)
        std::fprintf(stderr, "plinthor: %s: %s\n", store::kResultsFileName,
                     store::ResultsLog::recordLine(r).constData());
    // A clean stop: the broker hears "offline" from the link, not its last will.
    if (m_link) m_link->finish();
    m_link.reset();
}

QString Mat::input(Input which) const {
    return field(m_inputs, which);
}

qint32 Mat::boutDuration() const {
    return duration(m_inputs.boutMinutes, m_inputs.boutSeconds);
}

qint32 Mat::extraDuration() const {
    return duration(m_inputs.extraMinutes, m_inputs.extraSeconds, true);
}

QString Mat::note(Note which) const {
    return m_notes[int(which)];
}

QString Mat::noteTip(Note which) const {
    return m_noteTips[int(which)];
}

void Mat::setNote(Note which, const QString& text, const QString& tip) {
    m_notes[int(which)] = text;
    m_noteTips[int(which)] = tip;
    emit noteChanged(which);
}

// ---- Changes -------------------------------------------------------------------------------

// One change of the bout: one snapshot, saved before anyone is shown it, then the windows and
// the web view.
void Mat::boutChanged() {
    if (m_bout.macPhase() != core::Phase::Paused) m_restoredPaused = false;
    if (!m_writer && !m_web && !m_link) {
        emit changed();
        return;
    }
    const core::Snapshot s = m_bout.snapshot();
    ++m_counts.snapshots;
    save(s);
    emit changed();
    publish(s);
}

// The same bytes for the web view and the hall's broker, made once.
void Mat::publish(const core::Snapshot& s) {
    if (!m_web && !m_link) return;
    const std::optional<core::NextUp> next = nextUp();
    const QByteArray state = core::webStateJson(s, next ? &*next : nullptr, unsavedFiles());
    if (m_web) m_web->publish(state);
    if (m_link) m_link->publishState(state);
    ++m_counts.publishes;
}

QByteArray Mat::webStateJson() const {
    const std::optional<core::NextUp> next = nextUp();
    return core::webStateJson(m_bout.snapshot(), next ? &*next : nullptr, unsavedFiles());
}

void Mat::setInput(Input which, const QString& text) {
    QString& f = field(m_inputs, which);
    if (f == text) return;
    f = text;
    saveInputs();
}

void Mat::saveInputs() {
    if (!m_writer) return;
    const core::Snapshot s = m_bout.snapshot();
    ++m_counts.snapshots;
    save(s);
}

// ---- The operator's actions ----------------------------------------------------------------

void Mat::activate() {
    if (!m_bout.activationResets() || keepsDeclaredResult()) return;
    const QString texts = m_inputs.boutMinutes + QChar(0) + m_inputs.boutSeconds + QChar(0) +
                          m_inputs.extraMinutes + QChar(0) + m_inputs.extraSeconds;
    qint32 mac = 0;
    qint32 ek = 0;
    try {
        mac = boutDuration();
        ek = extraDuration();
        m_activationErrorTexts.clear();
    } catch (const core::Error&) {
        // Closing the error box activates the console again: the same texts are not reported twice.
        if (texts == m_activationErrorTexts) return;
        m_activationErrorTexts = texts;
        throw;
    }
    m_bout.ResetAllThings(m_inputs.red, m_inputs.blue, mac, ek);
}

// A list's bout keeps its declared result until the next bout is called, the board cleared or a
// bout started: the audience and the hall must not lose it to a window closing. Without a list,
// only when the hall asks for it.
bool Mat::keepsDeclaredResult() const {
    return m_bout.resultDeclared() && (m_bout.card().number > 0 || m_settings.keepResult);
}

void Mat::setCard(const core::Card& card) {
    m_bout.setCard(card);
}

void Mat::sendName(Side side) {
    m_bout.IsimGonder(side, side == Side::Kirmizi ? m_inputs.red : m_inputs.blue);
}

// Showing the board sends both names to it, as the toggle always has.
void Mat::showBoard(bool monitorPresent) {
    m_bout.DisplayCreated();
    m_boardShown = monitorPresent;
}

void Mat::toggleBoard(bool monitorPresent) {
    core::Bout::Change one(m_bout);
    if (m_boardShown)
        m_boardShown = false;
    else
        showBoard(monitorPresent);
    m_bout.IsimGonder(Side::Kirmizi, m_inputs.red);
    m_bout.IsimGonder(Side::Mavi, m_inputs.blue);
}

void Mat::boardHidden() {
    m_boardShown = false;
}

void Mat::boardCreated(bool monitorPresent) {
    m_boardShown = monitorPresent;
}

void Mat::clearBoard() {
    if (m_bout.Mac_DevamEdiyor) return;
    // A bad duration stops the click before the names are touched.
    const qint32 mac = boutDuration();
    const qint32 ek = extraDuration();
    core::Bout::Change one(m_bout);
    m_inputs.red = QStringLiteral("AKA");
    m_inputs.blue = QStringLiteral("AO");
    emit inputsChanged();
    m_bout.setCard({});
    m_bout.ResetAllThings(m_inputs.red, m_inputs.blue, mac, ek);
    // The list's bout leaves the mat with the names; it waits to be fought.
    if (m_draw.onMat() >= 0) setOnMat(-1);
}

void Mat::point(Side side, core::Award award, bool ctrl) {
    m_bout.Puan(side, award, ctrl);
}

void Mat::penaltyStep(Side side, bool ctrl) {
    m_bout.CezaAdim(side, ctrl);
}

void Mat::penalty(Side side, qint32 level) {
    m_bout.CezaSec(side, level);
}

void Mat::senshu(Side side) {
    m_bout.Senshu(side);
}

void Mat::vr(Side side) {
    m_bout.VR(side);
}

void Mat::declareWinner() {
    m_bout.GalibiIlanEt();
}

void Mat::declare(Side side) {
    m_bout.GalipIlanEt(side);
}

void Mat::startPause(bool monitorPresent) {
    if (m_bout.Mac_DevamEdiyor) {
        m_bout.DurdurDevam();
        return;
    }
    // Both durations are read first: a bad one stops the start before anything changes.
    const qint32 mac = boutDuration();
    const qint32 ek = extraDuration();
    core::Bout::Change one(m_bout);
    m_bout.ResetAllThings(m_inputs.red, m_inputs.blue, mac, ek);
    if (!m_boardShown) {
        showBoard(monitorPresent);
        m_bout.IsimGonder(Side::Kirmizi, m_inputs.red);
        m_bout.IsimGonder(Side::Mavi, m_inputs.blue);
    }
    m_bout.Baslat(mac);
}

void Mat::plusSecond() {
    m_bout.SaniyeEkle();
}

void Mat::minusSecond() {
    m_bout.SaniyeCikar();
}

void Mat::endBout(bool ctrl) {
    m_bout.MaciBitir(ctrl);
}

// Stopping always works; only then is the duration read again, which may fail.
void Mat::extraStartStop() {
    if (!m_bout.EkSureDugmesiCalisir()) return;
    if (m_bout.ekPhase() == core::Phase::Rest) {
        m_bout.EkSureBaslat(extraDuration());
        return;
    }
    core::Bout::Change one(m_bout);
    m_bout.EkSureDurdur();
    m_bout.EkSureYukle(extraDuration());
}

void Mat::setEditAfterBout(bool on) {
    if (m_bout.SkorDuzenle == on) return;
    m_bout.setSkorDuzenle(on);
}

void Mat::tick(core::TimerId id) {
    switch (id) {
    case core::TimerId::Mac:
        m_bout.Timer1Timer();
        return;
    case core::TimerId::Salise:
        m_bout.Timer2Timer();
        return;
    case core::TimerId::Ek:
        break;
    }
    m_bout.Timer3Timer();
}

void Mat::refreshPreview() {
    m_bout.LokalPanelGuncelle();
}

// ---- Kept on disk --------------------------------------------------------------------------

QJsonObject Mat::savedState() const {
    return core::readJson(savedStateJson(m_saveSeq, m_bout.snapshot(), m_inputs)).object();
}

void Mat::keepBoutsIn(const QString& folder) {
    m_folder = folder;
    // What a crash left half written is of no use: the files it was to replace are whole.
    store::disk::removeStaleTemporaries(folder,
                                        {QLatin1String(store::kStateFileName), QLatin1String(kListFileName),
                                         QLatin1String(store::Outbox::kFileName)});
    const store::LoadResult loaded = store::loadState(folder);
    if (!loaded.message.isEmpty()) setNote(Note::Keeping, loaded.message, loaded.message);
    const auto keepingNote = [this](const QString& text) { setNote(Note::Keeping, text, text); };
    // The saved file and the journal: the newer whole one is the bout.
    struct Candidate {
        qint64 seq;
        QJsonObject state;
        bool isFile;
    };
    QList<Candidate> candidates;
    if (loaded.outcome == store::LoadResult::Outcome::Loaded)
        candidates.append({loaded.state.value(QStringLiteral("seq")).toInteger(-1), loaded.state, true});
    // A journal cut short in its header can pair a newer number with an older entry, whose
    // checksum holds: the state carries its own number, and the two must agree.
    const QString memory = store::Journal::memoryFolder();
    for (const store::Journal::Entry& j : store::Journal::entries(folder, memory))
        if (j.state.value(QStringLiteral("seq")).toInteger(-1) == j.seq)
            candidates.append({j.seq, j.state, false});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.seq > y.seq; });
    for (const Candidate& c : candidates) {
        m_saveSeq = qMax(m_saveSeq, c.seq);
        QString why;
        const auto snapshot =
            core::Snapshot::fromJson(c.state.value(QStringLiteral("snapshot")).toObject(), &why);
        if (!snapshot) {
            if (c.isFile)
                keepingNote(store::setStateAside(folder, i18n::translate("Mat", "maçı tutarsız: %1").arg(why))
                                .message);
            continue;
        }
        if (snapshot->worthRestoring()) {
            m_restoredPaused = snapshot->inProgress();
            restore(c.state);
            keepingNote(snapshot->inProgress()
                            ? QCoreApplication::translate(
                                  "Mat", "Kesilen maç geri yüklendi: sürdürmek için D E V A M")
                            : QCoreApplication::translate("Mat", "Bildirilmemiş sonuç geri yüklendi"));
        }
        break;
    }
    m_journal = std::make_unique<store::Journal>(folder, memory);
    // Only now: the restore itself must not be saved half done over the file it came from.
    m_writer = std::make_unique<store::StateWriter>(folder);
    m_log = std::make_unique<store::ResultsLog>(folder);
    if (m_retry.interval() != kRetryMs) m_writer->setRetryInterval(m_retry.interval());
    // The writer's reason names the file and says what failed.
    connect(m_writer.get(), &store::StateWriter::saveFailed, this,
            [this](const QString& why) { setUnsaved(Kept::Bout, why); });
    connect(m_writer.get(), &store::StateWriter::saveRecovered, this, [this] { setUnsaved(Kept::Bout, {}); });
    restoreDraw();
    saveInputs();
    if (m_link) {
        openOutbox();
        showHallNote();
    }
}

void Mat::restore(const QJsonObject& state) {
    const QJsonObject boxes = state.value(QStringLiteral("boxes")).toObject();
    for (const auto& [key, which] : kBoxKeys) {
        const QJsonValue v = boxes.value(key);
        if (v.isString()) field(m_inputs, which) = v.toString();
    }
    emit inputsChanged();
    m_bout.restore(*core::Snapshot::fromJson(state.value(QStringLiteral("snapshot")).toObject()));
}

// Every change is handed to the writer, which writes on a thread of its own: the bout never
// waits for the disk. The state's bytes are made once, for the journal and the writer.
void Mat::save(const core::Snapshot& s) {
    if (!m_writer) return;
    if (m_savedOnce && s == m_lastSaved && m_inputs == m_lastSavedInputs) return;
    m_savedOnce = true;
    m_lastSaved = s;
    m_lastSavedInputs = m_inputs;
    ++m_saveSeq;
    const QByteArray bytes = savedStateJson(m_saveSeq, s, m_inputs);
    // The journal first: once this returns, a crash cannot take the change back.
    m_journal->write(m_saveSeq, bytes);
    m_writer->save(bytes);
    ++m_counts.saves;
}

void Mat::flushSaved() {
    if (m_writer) m_writer->flush();
}

// Read from the bout as the result happens; logged and synced before the change is saved.
void Mat::logResult(const core::Result& r) {
    if (!m_log) {
        // Nowhere to log it (no data folder): the list in memory still gets it.
        if (r.declared) recordResult(r);
        return;
    }
    const core::Bout& b = m_bout;
    store::ResultRecord rec;
    rec.time = QDateTime::currentDateTime();
    rec.event = r.declared ? store::ResultRecord::Event::Declared : store::ResultRecord::Event::End;
    rec.redName = b.board().kirmizi.name;
    rec.blueName = b.board().mavi.name;
    rec.redTotal = b.Puan_Kirmizi;
    rec.blueTotal = b.Puan_Mavi;
    rec.redYuko = b.Puantaj.Kirmizi.Yuko;
    rec.redWazaari = b.Puantaj.Kirmizi.Wazaari;
    rec.redIppon = b.Puantaj.Kirmizi.Ippon;
    rec.blueYuko = b.Puantaj.Mavi.Yuko;
    rec.blueWazaari = b.Puantaj.Mavi.Wazaari;
    rec.blueIppon = b.Puantaj.Mavi.Ippon;
    rec.redPenalty = b.Ceza_Kirmizi;
    rec.bluePenalty = b.Ceza_Mavi;
    if (b.Senshu_Kirmizi)
        rec.senshu = Side::Kirmizi;
    else if (b.Senshu_Mavi)
        rec.senshu = Side::Mavi;
    rec.winner = r.winner;
    rec.decidedBy = r.decision;
    rec.durationMs = qint64(r.durationSet) * 1000;
    rec.timeRunMs = r.timeRunMs;
    rec.endedBy = r.endedBy;
    const core::Card& card = b.card();
    rec.boutNumber = card.number;
    rec.category = card.category;
    rec.redClub = card.redClub;
    rec.blueClub = card.blueClub;
    // Behind any that wait: the file keeps the order the results came in.
    m_unlogged.push_back(rec);
    writeResults();
    if (r.declared) recordResult(r);
}

// The results waiting, oldest first, into results.csv and then the hall's outbox. One that
// cannot be written stays, with every one after it, for the next try.
void Mat::writeResults() {
    QString why;
    while (!m_unlogged.empty()) {
        const store::ResultRecord rec = m_unlogged.front();
        if (!m_log->append(rec, &why)) {
            setUnsaved(Kept::Results, why);
            return;
        }
        m_unlogged.erase(m_unlogged.begin());
        if (!m_log->setAside().isEmpty()) {
            const QString text = QCoreApplication::translate(
                                     "Mat", "Eski sonuç dosyası %1 olarak saklandı; yeni results.csv başladı")
                                     .arg(QDir::toNativeSeparators(m_log->setAside()));
            setNote(Note::Keeping, text, text);
        }
        // For the hall: queued on disk after results.csv has the line, then sent. One that
        // cannot be queued waits in the outbox for the next try.
        if (m_outbox) {
            const QList<store::Outbox::Entry> written =
                m_outbox->add(store::ResultsLog::header(), store::ResultsLog::writtenFields(rec),
                              m_log->lastLineEnd(), &why);
            if (m_outbox->hasUnwritten())
                setUnsaved(Kept::Outbox, QCoreApplication::translate(
                                             "Mat", "Sonuç salon için %1 içinde sıraya alınamıyor: %2")
                                             .arg(QDir::toNativeSeparators(m_outbox->path()), why));
            else
                setUnsaved(Kept::Outbox, {});
            m_link->queueResults(queued(m_outbox->folderId(), written));
            showHallNote();
        }
    }
    setUnsaved(Kept::Results, {});
}

QStringList Mat::unsavedLines() const {
    QStringList lines;
    for (Kept k : kKeptFiles)
        if (!m_unsaved[int(k)].isEmpty()) lines << m_unsaved[int(k)];
    return lines;
}

QStringList Mat::unsavedFiles() const {
    QStringList files;
    for (Kept k : kKeptFiles)
        if (!m_unsaved[int(k)].isEmpty()) files << QString::fromLatin1(keptFileName(k));
    return files;
}

void Mat::setRetryInterval(int milliseconds) {
    m_retry.setInterval(milliseconds);
    if (m_writer) m_writer->setRetryInterval(milliseconds);
}

// A failure is told once on the terminal, when it starts, not at every try; the status bar,
// the console's banner, the web view and the hall follow it until the file is written again.
void Mat::setUnsaved(Kept which, const QString& text) {
    QString& now = m_unsaved[int(which)];
    if (now == text) return;
    const bool wasFailing = !now.isEmpty();
    now = text;
    if (!text.isEmpty() && !wasFailing) std::fprintf(stderr, "plinthor: %s\n", qPrintable(text));
    const QStringList lines = unsavedLines();
    const bool retry = !m_unsaved[int(Kept::Results)].isEmpty() || !m_unsaved[int(Kept::List)].isEmpty() ||
                       !m_unsaved[int(Kept::Outbox)].isEmpty();
    if (retry && !m_retry.isActive())
        m_retry.start();
    else if (!retry)
        m_retry.stop();
    if (!lines.isEmpty())
        setNote(Note::Keeping, lines.constFirst(), lines.join(QLatin1Char('\n')));
    else if (wasFailing)
        setNote(Note::Keeping, {}, {});
    emit unsavedChanged();
    publish(m_bout.snapshot());
}

// The bout's writer tries again by itself.
void Mat::retryUnsaved() {
    if (!m_unlogged.empty()) writeResults();
    if (!m_unsaved[int(Kept::List)].isEmpty()) saveDraw();
    if (m_unsaved[int(Kept::Outbox)].isEmpty()) return;
    if (!m_link) {
        setUnsaved(Kept::Outbox, {});
        return;
    }
    if (!m_outbox) {
        openOutbox();
        if (m_outbox) showHallNote();
        return;
    }
    QString why;
    const QList<store::Outbox::Entry> written = m_outbox->retry(&why);
    if (m_outbox->hasUnwritten()) return;
    setUnsaved(Kept::Outbox, {});
    m_link->queueResults(queued(m_outbox->folderId(), written));
    showHallNote();
}

// ---- The tournament list -------------------------------------------------------------------

namespace {
constexpr qint64 kMaxListJson = 64 * 1024 * 1024;
} // namespace

Mat::ListLoad Mat::loadList(const QString& path) {
    return loadList(list::readBoutListFile(path), path);
}

Mat::ListLoad Mat::loadList(const list::ReadResult& read, const QString& path) {
    ListLoad out;
    if (!read.list) {
        out.error = read.error;
        return out;
    }
    out.problems = read.problems;
    const Merge m = mergeDraw(m_draw, *read.list, QFileInfo(path).absoluteFilePath(), read.problems);
    if (!m.error.isEmpty()) {
        out.error = m.error;
        return out;
    }
    m_draw = m.draw;
    out.added = m.added;
    out.updated = m.updated;
    out.kept = m.kept;
    out.removed = m.removed;
    out.conflicts = m.conflicts;
    saveDraw();
    emit listChanged();
    publish(m_bout.snapshot());
    return out;
}

bool Mat::loadListBout(int index, QString* why) {
    const auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (index < 0 || index >= int(m_draw.bouts.size()))
        return refuse(QCoreApplication::translate("Mat", "Listede yüklenecek maç yok."));
    if (m_bout.Mac_DevamEdiyor)
        return refuse(QCoreApplication::translate("Mat", "Maç sürerken listeden maç yüklenemez."));
    if (!m_bout.activationResets())
        return refuse(
            QCoreApplication::translate("Mat", "Bildirilmemiş bir sonuç var: önce galibi ilan edin."));
    const DrawBout& b = m_draw.bouts[size_t(index)];
    if (b.state == BoutState::Done)
        return refuse(
            QCoreApplication::translate("Mat", "Maç %1 oynandı; sonucu kaydedildi.").arg(b.row.number));
    Inputs in = m_inputs;
    in.red = b.row.redName;
    in.blue = b.row.blueName;
    if (b.row.durationSeconds) {
        in.boutMinutes = QStringLiteral("%1").arg(*b.row.durationSeconds / 60, 2, 10, QLatin1Char('0'));
        in.boutSeconds = QStringLiteral("%1").arg(*b.row.durationSeconds % 60, 2, 10, QLatin1Char('0'));
    }
    const qint32 mac = duration(in.boutMinutes, in.boutSeconds);
    const qint32 ek = extraDuration();
    setOnMat(index); // the list first: after a kill it brings this bout back
    core::Bout::Change one(m_bout);
    m_inputs = in;
    emit inputsChanged();
    m_bout.setCard({b.row.number, b.row.category, b.row.redClub, b.row.blueClub});
    m_bout.ResetAllThings(in.red, in.blue, mac, ek);
    m_bout.IsimGonder(Side::Kirmizi, in.red);
    m_bout.IsimGonder(Side::Mavi, in.blue);
    return true;
}

Outcome Mat::run(const Command& command, Giver who) {
    Args a;
    if (Outcome checked = checkCommand(command, who, &a); !checked.done) return checked;
    const CommandSpec& spec = *a.spec;
    if (spec.notDuringBout && m_bout.Mac_DevamEdiyor)
        return Outcome::refused(QCoreApplication::translate("Mat", spec.notDuringBout));
    QString why;
    try {
        switch (spec.id) {
        case CommandId::Point:
            point(a.side, a.award, a.ctrl);
            break;
        case CommandId::PenaltyStep:
            penaltyStep(a.side, a.ctrl);
            break;
        case CommandId::Penalty:
            penalty(a.side, a.level);
            break;
        case CommandId::Senshu:
            senshu(a.side);
            break;
        case CommandId::Vr:
            vr(a.side);
            break;
        case CommandId::DeclareWinner:
            declareWinner();
            break;
        case CommandId::Declare:
            declare(a.side);
            break;
        case CommandId::StartPause:
            startPause(a.monitor);
            break;
        case CommandId::PlusSecond:
            plusSecond();
            break;
        case CommandId::MinusSecond:
            minusSecond();
            break;
        case CommandId::EndBout:
            endBout(a.ctrl);
            break;
        case CommandId::ExtraStartStop:
            extraStartStop();
            break;
        case CommandId::EditAfterBout:
            setEditAfterBout(a.on);
            break;
        case CommandId::ClearBoard:
            clearBoard();
            break;
        case CommandId::ToggleBoard:
            toggleBoard(a.monitor);
            break;
        case CommandId::SendName:
            sendName(a.side);
            break;
        case CommandId::LoadListBout:
            if (!loadListBout(a.index, &why)) return Outcome::refused(why);
            break;
        case CommandId::LoadNextBout:
            if (!loadNextBout(&why)) return Outcome::refused(why);
            break;
        case CommandId::ResolveConflict:
            resolveConflict(a.index, a.takeFile);
            break;
        }
    } catch (const core::Error& e) {
        // A bad duration box: found before anything changes.
        return Outcome::refused(e.message());
    }
    emit ran(command, who);
    return Outcome::ok();
}

bool Mat::loadNextBout(QString* why) {
    const int next = m_draw.nextWaiting();
    if (next < 0) {
        if (why)
            *why = m_draw.isEmpty() ? QCoreApplication::translate("Mat", "Maç listesi yüklenmedi (F5).")
                                    : QCoreApplication::translate("Mat", "Listede bekleyen maç kalmadı.");
        return false;
    }
    return loadListBout(next, why);
}

void Mat::resolveConflict(int index, bool takeFile) {
    if (index < 0 || index >= int(m_draw.bouts.size())) return;
    DrawBout& b = m_draw.bouts[size_t(index)];
    if (!b.conflict) return;
    if (takeFile) {
        b.row = *b.conflict;
        b.result.reset();
        b.state = BoutState::Waiting;
    }
    b.conflict.reset();
    saveDraw();
    emit listChanged();
    publish(m_bout.snapshot());
}

bool Mat::exportResults(const QString& path, QString* why) const {
    return store::disk::writeFileDurably(path, m_draw.exportCsv(), why);
}

std::optional<core::NextUp> Mat::nextUp() const {
    const int i = m_draw.nextWaiting();
    if (i < 0) return std::nullopt;
    const list::BoutRow& r = m_draw.bouts[size_t(i)].row;
    return core::NextUp{r.number, r.category, r.redName, r.redClub, r.blueName, r.blueClub};
}

// One bout on the mat at most; the one that leaves without a result waits again.
void Mat::setOnMat(int index) {
    for (size_t i = 0; i < m_draw.bouts.size(); ++i) {
        DrawBout& b = m_draw.bouts[i];
        if (int(i) == index)
            b.state = BoutState::OnMat;
        else if (b.state == BoutState::OnMat)
            b.state = b.result ? BoutState::Done : BoutState::Waiting;
    }
    saveDraw();
    emit listChanged();
}

void Mat::recordResult(const core::Result& r) {
    const int i = m_draw.find(m_bout.card().number);
    if (m_bout.card().number <= 0 || i < 0) return;
    DrawBout& b = m_draw.bouts[size_t(i)];
    b.result = BoutResult{r.winner,
                          m_bout.Puan_Kirmizi,
                          m_bout.Puan_Mavi,
                          r.decision,
                          m_bout.board().kirmizi.name,
                          m_bout.board().mavi.name,
                          QDateTime::currentDateTime()};
    b.state = BoutState::Done;
    saveDraw();
    emit listChanged();
}

// Written whole and synced at each change of the list, never with the bout's own saves.
void Mat::saveDraw() {
    if (m_folder.isEmpty()) return;
    const QString path = QDir(m_folder).filePath(QLatin1String(kListFileName));
    QString why;
    if (m_draw.isEmpty() && !QFileInfo::exists(path)) return;
    if (!store::disk::ensureFolder(m_folder, &why) ||
        !store::disk::writeFileDurably(path, m_draw.toJson(), &why))
        setUnsaved(Kept::List, QCoreApplication::translate("Mat", "Maç listesi %1 içine kaydedilemiyor: %2")
                                   .arg(QDir::toNativeSeparators(path), why));
    else
        setUnsaved(Kept::List, {});
}

// The list as it was, its bout on the mat with it: a bout that was only loaded (not started)
// is not restored with the bout, so it is loaded again from the list.
void Mat::restoreDraw() {
    const QString path = QDir(m_folder).filePath(QLatin1String(kListFileName));
    QFile f(path);
    if (!f.exists()) return;
    QString why;
    std::optional<Draw> d;
    if (f.size() > kMaxListJson)
        why = i18n::translate("Mat", "çok büyük");
    else if (!f.open(QIODevice::ReadOnly))
        why = f.errorString();
    else
        d = Draw::fromJson(f.readAll(), &why);
    f.close();
    if (!d) {
        QString reason;
        const QString aside = store::disk::renameAside(path, QStringLiteral("damaged"), &reason);
        const QString text =
            aside.isEmpty()
                ? QCoreApplication::translate("Mat", "Maç listesi okunamadı (%1) ve kenara alınamadı (%2)")
                      .arg(why, reason)
                : QCoreApplication::translate("Mat", "Maç listesi okunamadı (%1); %2 olarak saklandı")
                      .arg(why, QDir::toNativeSeparators(aside));
        setNote(Note::Keeping, text, text);
        return;
    }
    m_draw = *d;
    const int number = m_bout.card().number;
    const int onBout = number > 0 ? m_draw.find(number) : -1;
    if (m_bout.snapshot().worthRestoring()) {
        // The restored bout says which bout is on the mat.
        if (onBout >= 0 && m_draw.bouts[size_t(onBout)].state != BoutState::Done) setOnMat(onBout);
        emit listChanged();
        return;
    }
    const int onMat = m_draw.onMat();
    emit listChanged();
    if (onMat >= 0) {
        try {
            loadListBout(onMat);
        } catch (const core::Error&) {
            // A bad extra-time box: the operator sees it at the next activation.
        }
    }
}

// ---- The hall's settings and the web view ---------------------------------------------------

void Mat::setPictureConverter(std::function<QByteArray(const QByteArray&)> toPng) {
    m_toPng = std::move(toPng);
}

QByteArray Mat::webPng(const hall::Picture& p) const {
    return m_toPng ? m_toPng(p.bytes) : p.bytes;
}

bool Mat::serveWeb(const QHostAddress& address, quint16 port, QString* why) {
    m_webBind = address;
    auto server = std::make_unique<web::BoardServer>();
    QString error;
    bool inUse = false;
    if (!server->listen(address, port, &error, &inUse)) {
        // Named on the status bar and on the terminal: a second copy on the same port, or any
        // other program there, is then plain to see.
        const QString text = inUse ? QCoreApplication::translate("Mat", "Web: %1 portu kullanımda").arg(port)
                                   : QCoreApplication::translate("Mat", "Web: %1 portu açılamadı").arg(port);
        const QString detail = QCoreApplication::translate("Mat", "Web görünümü %1 portunda açılamadı: %2")
                                   .arg(port)
                                   .arg(inUse ? QCoreApplication::translate(
                                                    "Mat", "port başka bir program tarafından kullanılıyor")
                                              : error);
        setNote(Note::Web, text, detail);
        std::fprintf(stderr, "plinthor: %s\n", qPrintable(detail));
        std::fflush(stderr);
        if (why) *why = detail;
        return false;
    }
    m_web = std::move(server);
    m_web->setLayout(core::boardLayoutJson());
    m_web->setPictures(webPng(m_settings.emblem), webPng(m_settings.logo));
    publish(m_bout.snapshot());
    setNote(Note::Web, m_web->addressText(),
            QCoreApplication::translate("Mat", "Skor tablosu tarayıcıda: %1").arg(m_web->addressText()));
    return true;
}

void Mat::startWithSettings(const hall::Settings& saved, const hall::Overrides& commandLine) {
    m_savedSettings = saved;
    m_webBind = commandLine.webBind;
    applySettings(hall::withCommandLine(saved, commandLine));
}

void Mat::applySettings(const hall::Settings& s) {
    m_settings = s;
    m_bout.setLeadRule(s.leadRule);
    setNote(Note::Organisation, hall::shownOrganisation(s.organisation), QString());
    if (m_web) m_web->setPictures(webPng(s.emblem), webPng(s.logo));
    // A server already on the port keeps its clients.
    if (!s.webPort) {
        if (m_web) {
            m_web.reset();
            setNote(Note::Web, QString(), QString());
        }
    } else if (!m_web || m_web->port() != *s.webPort) {
        m_web.reset();
        serveWeb(m_webBind, *s.webPort);
    }
    // After the web view has its port: the link's connections take ports of their own.
    applyLink(s);
    emit settingsApplied();
}

// ---- The hall's broker -----------------------------------------------------------------------

namespace {

std::optional<hall::LinkConfig> linkConfigOf(const hall::Settings& s) {
    if (s.brokerHost.isEmpty() || !hall::isValidMatName(s.matName)) return std::nullopt;
    return hall::LinkConfig{
        {s.brokerHost, s.brokerPort}, s.matName, s.brokerUser, s.brokerPassword, s.brokerCaFile};
}

} // namespace

QByteArray Mat::hallPng(const hall::Picture& p, const char* path) const {
    const QByteArray own = webPng(p);
    return own.isEmpty() ? web::BoardServer::builtInPicture(QLatin1String(path)) : own;
}

// A link with other settings is a new link: the old one says goodbye first. The same settings
// keep the connection.
void Mat::applyLink(const hall::Settings& s) {
    const std::optional<hall::LinkConfig> config = linkConfigOf(s);
    if (!m_link || !config || !(m_link->config() == *config)) {
        // The old link says goodbye on its own thread; the new one connects after it.
        const std::unique_ptr<hall::MatLink> old = std::move(m_link);
        // Closed with its link: opened again, it queues what results.csv took meanwhile.
        m_outbox.reset();
        if (!config) setUnsaved(Kept::Outbox, {});
        m_linkEmblem.clear();
        m_linkLogo.clear();
        if (config) {
            m_link = std::make_unique<hall::MatLink>(*config, old.get());
            connect(m_link.get(), &hall::MatLink::statusChanged, this, [this] { showHallNote(); });
            connect(m_link.get(), &hall::MatLink::acknowledged, this,
                    [this](const QString& folder, qint64 seq) {
                        if (!m_outbox || folder != m_outbox->folderId()) return;
                        m_outbox->acknowledge(seq);
                        showHallNote();
                    });
            m_link->publishState(webStateJson());
            openOutbox();
        }
    }
    if (m_link) {
        const QByteArray emblem = hallPng(s.emblem, "/emblem.png");
        const QByteArray logo = hallPng(s.logo, "/logo.png");
        if (emblem != m_linkEmblem || logo != m_linkLogo) {
            m_linkEmblem = emblem;
            m_linkLogo = logo;
            m_link->setPictures(emblem, logo);
        }
    }
    showHallNote();
}

void Mat::openOutbox() {
    if (m_outbox || !m_link || m_folder.isEmpty()) return;
    auto outbox = std::make_unique<store::Outbox>(m_folder);
    QString why;
    if (!outbox->open(&why)) {
        setUnsaved(Kept::Outbox,
                   QCoreApplication::translate("Mat", "Salon için sonuç kuyruğu %1 açılamıyor: %2")
                       .arg(QDir::toNativeSeparators(outbox->path()), why));
        return;
    }
    m_outbox = std::move(outbox);
    setUnsaved(Kept::Outbox, {});
    m_link->queueResults(queued(m_outbox->folderId(), m_outbox->pending()));
}

int Mat::hallWaiting() const {
    return m_outbox ? int(m_outbox->pending().size()) : 0;
}

// "Salon: bağlı", "Salon: bağlantı yok — 3 sonuç bekliyor"...; nothing without a broker.
void Mat::showHallNote() {
    QString text, tip;
    if (m_link) {
        const hall::MatLink::Status st = m_link->status();
        switch (st.state) {
        case hall::MatLink::State::Connecting:
            text = QCoreApplication::translate("Mat", "Salon: bağlanıyor…");
            break;
        case hall::MatLink::State::Connected:
            text = QCoreApplication::translate("Mat", "Salon: bağlı");
            break;
        case hall::MatLink::State::Down:
            text = QCoreApplication::translate("Mat", "Salon: bağlantı yok");
            break;
        case hall::MatLink::State::NoAnswer:
            text = QCoreApplication::translate("Mat", "Salon: sunucu yanıt vermiyor");
            break;
        case hall::MatLink::State::Refused:
            text = QCoreApplication::translate("Mat", "Salon: şifre reddedildi");
            break;
        case hall::MatLink::State::NotAllowed:
            text = QCoreApplication::translate("Mat", "Salon: bu minder adına yazma izni yok");
            break;
        case hall::MatLink::State::TlsFailed:
            text = QCoreApplication::translate("Mat", "Salon: TLS bağlantısı kurulamadı");
            break;
        }
        const int waiting = hallWaiting();
        if (waiting > 0)
            text = (st.state == hall::MatLink::State::Connected
                        ? QCoreApplication::translate("Mat", "%1 — %n sonuç gönderiliyor", nullptr, waiting)
                        : QCoreApplication::translate("Mat", "%1 — %n sonuç bekliyor", nullptr, waiting))
                       .arg(text);
        tip = QCoreApplication::translate("Mat", "Minder %1, salon sunucusu %2\n%3")
                  .arg(m_link->config().mat,
                       hall::brokerText({m_link->config().broker.host, m_link->config().port()}), st.detail);
    } else if (!m_settings.brokerHost.isEmpty()) {
        text = QCoreApplication::translate("Mat", "Salon: minder adı yok");
        tip = QCoreApplication::translate("Mat",
                                          "Salon sunucusuna bağlanmak için Ayarlar'da minder adını girin.");
    }
    if (text == m_notes[int(Note::Hall)] && tip == m_noteTips[int(Note::Hall)]) return;
    setNote(Note::Hall, text, tip);
}

void Mat::chooseSettings(const hall::Settings& chosen) {
    const hall::Settings toSave = hall::toSave(m_savedSettings, m_settings, chosen);
    QString why;
    if (hall::save(toSave, &why)) m_savedSettings = toSave;
    applySettings(chosen);
    if (chosen.webPort && (!m_web || m_web->port() != *chosen.webPort))
        why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + m_noteTips[int(Note::Web)];
    if (!why.isEmpty()) throw core::Error(why);
}

} // namespace mat
