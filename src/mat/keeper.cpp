#include "keeper.h"

#include "i18n/language.h"

#include "core/jsonReader.h"
#include "store/boutFile.h"
#include "store/disk.h"
#include "store/folder.h"
#include "store/journal.h"
#include "store/outbox.h"
#include "store/resultsLog.h"
#include "store/stateWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace mat {

using core::Side;

namespace {

constexpr const char* kListFileName = "list.json";
constexpr qint64 kMaxListJson = 64 * 1024 * 1024;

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

// In QJsonObject's order of keys (see core/jsonWriter.h).
QByteArray savedStateJson(qint64 seq, const core::Snapshot& s, const Inputs& boxes) {
    core::JsonWriter w(1536);
    w.beginObject();
    w.key("boxes");
    w.beginObject();
    for (const auto& [key, which] : kBoxKeys) {
        w.key(key);
        w.string(inputOf(boxes, which));
    }
    w.endObject();
    w.key("seq");
    w.integer(seq);
    w.key("snapshot");
    s.writeJson(w);
    w.endObject();
    return w.take();
}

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

Keeper::Keeper(Session& session, int retryMs, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &Keeper::retryUnsaved);
    connect(&m_session, &Session::result, this, &Keeper::logResult);
    connect(&m_session, &Session::drawEdited, this, &Keeper::saveDraw);
    // A box typed in: the bout itself did not change.
    connect(&m_session, &Session::inputEdited, this, &Keeper::saveSession);
}

Keeper::~Keeper() {
    flush();
    if (!m_unlogged.empty() && m_log) writeResults();
    // The last chance for results the disk would not take: on the terminal, as the file has them.
    for (const store::ResultRecord& r : m_unlogged)
        std::fprintf(stderr, "plinthor: %s: %s\n", store::kResultsFileName,
                     store::ResultsLog::recordLine(r).constData());
}

void Keeper::setNote(const QString& text) {
    setNote(text, text);
}

void Keeper::setNote(const QString& text, const QString& tip) {
    m_note.set(Note::Keeping, text, tip);
    emit noteChanged();
}

QJsonObject Keeper::savedState() const {
    return core::readJson(savedStateJson(m_saveSeq, m_session.bout().snapshot(), m_session.inputs()))
        .object();
}

void Keeper::keepIn(const QString& folder) {
    m_folder = folder;
    // What a crash left half written is of no use: the files it was to replace are whole.
    store::disk::removeStaleTemporaries(folder,
                                        {QLatin1String(store::kStateFileName), QLatin1String(kListFileName),
                                         QLatin1String(store::Outbox::kFileName)});
    const store::LoadResult loaded = store::loadState(folder);
    if (!loaded.message.isEmpty()) setNote(loaded.message);
    const auto keepingNote = [this](const QString& text) { setNote(text); };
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
            Inputs boxes = m_session.inputs();
            const QJsonObject saved = c.state.value(QStringLiteral("boxes")).toObject();
            for (const auto& [key, which] : kBoxKeys) {
                const QJsonValue v = saved.value(key);
                if (v.isString()) inputOf(boxes, which) = v.toString();
            }
            m_session.restore(boxes, *snapshot);
            keepingNote(snapshot->inProgress()
                            ? QCoreApplication::translate(
                                  "Mat", "Kesilen maç geri yüklendi: sürdürmek için D E V A M")
                            : QCoreApplication::translate("Mat", "Bildirilmemiş sonuç geri yüklendi"));
            m_restoredNote = note();
            m_restoredBout = snapshot->inProgress();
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
    saveSession();
    if (m_linked) {
        openOutbox();
        emit waitingChanged();
    }
}

// Every change is handed to the writer, which writes on a thread of its own: the bout never
// waits for the disk. The state's bytes are made once, for the journal and the writer.
void Keeper::save(const core::Snapshot& s) {
    if (!m_writer) return;
    // The restore's line is done with once the operator carried the bout on, or its result was
    // declared or cleared away; a line about a file that cannot be written stays.
    if (!m_restoredNote.isEmpty() && (m_restoredBout ? !(s.inProgress() && m_session.restoredPaused())
                                                     : s.inProgress() || !s.resultPending)) {
        if (note() == m_restoredNote) setNote({}, {});
        m_restoredNote.clear();
    }
    const Inputs& inputs = m_session.inputs();
    if (m_savedOnce && s == m_lastSaved && inputs == m_lastSavedInputs) return;
    m_savedOnce = true;
    m_lastSaved = s;
    m_lastSavedInputs = inputs;
    ++m_saveSeq;
    const QByteArray bytes = savedStateJson(m_saveSeq, s, inputs);
    // The journal first: once this returns, a crash cannot take the change back.
    m_journal->write(m_saveSeq, bytes);
    m_writer->save(bytes);
    ++m_saves;
}

void Keeper::saveSession() {
    if (!m_writer) return;
    ++m_snapshots;
    save(m_session.bout().snapshot());
}

void Keeper::flush() {
    if (m_writer) m_writer->flush();
}

// Read from the bout as the result happens; logged and synced before the change is saved.
void Keeper::logResult(const core::Result& r) {
    if (!m_log) {
        // Nowhere to log it (no data folder): the list in memory still gets it.
        return;
    }
    const core::Bout& b = m_session.bout();
    store::ResultRecord rec;
    rec.time = QDateTime::currentDateTime();
    rec.event = r.declared ? store::ResultRecord::Event::Declared : store::ResultRecord::Event::End;
    rec.redName = b.board().red.name;
    rec.blueName = b.board().blue.name;
    rec.redTotal = b.redPoints;
    rec.blueTotal = b.bluePoints;
    rec.redYuko = b.awards.red.Yuko;
    rec.redWazaari = b.awards.red.Wazaari;
    rec.redIppon = b.awards.red.Ippon;
    rec.blueYuko = b.awards.blue.Yuko;
    rec.blueWazaari = b.awards.blue.Wazaari;
    rec.blueIppon = b.awards.blue.Ippon;
    rec.redPenalty = b.redPenalty;
    rec.bluePenalty = b.bluePenalty;
    if (b.redSenshu)
        rec.senshu = Side::Red;
    else if (b.blueSenshu)
        rec.senshu = Side::Blue;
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
}

// The results waiting, oldest first, into results.csv and then the hall's outbox. One that
// cannot be written stays, with every one after it, for the next try.
void Keeper::writeResults() {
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
            setNote(text);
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
            emit toSend(queued(m_outbox->folderId(), written));
            emit waitingChanged();
        }
    }
    setUnsaved(Kept::Results, {});
}

QStringList Keeper::unsavedLines() const {
    QStringList lines;
    for (Kept k : kKeptFiles)
        if (!m_unsaved[int(k)].isEmpty()) lines << m_unsaved[int(k)];
    return lines;
}

QStringList Keeper::unsavedFiles() const {
    QStringList files;
    for (Kept k : kKeptFiles)
        if (!m_unsaved[int(k)].isEmpty()) files << QString::fromLatin1(keptFileName(k));
    return files;
}

// A failure is told once on the terminal, when it starts, not at every try; the status bar,
// the console's banner, the web view and the hall follow it until the file is written again.
void Keeper::setUnsaved(Kept which, const QString& text) {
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
        setNote(lines.constFirst(), lines.join(QLatin1Char('\n')));
    else if (wasFailing)
        setNote({}, {});
    emit unsavedChanged();
}

// The bout's writer tries again by itself.
void Keeper::retryUnsaved() {
    if (!m_unlogged.empty()) writeResults();
    if (!m_unsaved[int(Kept::List)].isEmpty()) saveDraw();
    if (m_unsaved[int(Kept::Outbox)].isEmpty()) return;
    if (!m_linked) {
        setUnsaved(Kept::Outbox, {});
        return;
    }
    if (!m_outbox) {
        openOutbox();
        if (m_outbox) emit waitingChanged();
        return;
    }
    QString why;
    const QList<store::Outbox::Entry> written = m_outbox->retry(&why);
    if (m_outbox->hasUnwritten()) return;
    setUnsaved(Kept::Outbox, {});
    emit toSend(queued(m_outbox->folderId(), written));
    emit waitingChanged();
}

// Written whole and synced at each change of the list, never with the bout's own saves.
void Keeper::saveDraw() {
    if (m_folder.isEmpty()) return;
    const QString path = QDir(m_folder).filePath(QLatin1String(kListFileName));
    QString why;
    if (m_session.draw().isEmpty() && !QFileInfo::exists(path)) return;
    if (!store::disk::ensureFolder(m_folder, &why) ||
        !store::disk::writeFileDurably(path, m_session.draw().toJson(), &why))
        setUnsaved(Kept::List, QCoreApplication::translate("Mat", "Maç listesi %1 içine kaydedilemiyor: %2")
                                   .arg(QDir::toNativeSeparators(path), why));
    else
        setUnsaved(Kept::List, {});
}

// The list as it was: the session puts its bout back on the mat.
void Keeper::restoreDraw() {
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
        setNote(text);
        return;
    }
    m_session.restoreDraw(*d);
}

void Keeper::openOutbox() {
    if (m_outbox || !m_linked || m_folder.isEmpty()) return;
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
    emit toSend(queued(m_outbox->folderId(), m_outbox->pending()));
}

int Keeper::hallWaiting() const {
    return m_outbox ? int(m_outbox->pending().size()) : 0;
}

void Keeper::setLinked(bool linked) {
    // Closed with its link: opened again, it queues what results.csv took meanwhile.
    m_outbox.reset();
    m_linked = linked;
    if (!linked)
        setUnsaved(Kept::Outbox, {});
    else
        openOutbox();
}

void Keeper::acknowledge(const QString& folder, qint64 seq) {
    if (!m_outbox || folder != m_outbox->folderId()) return;
    m_outbox->acknowledge(seq);
    emit waitingChanged();
}

} // namespace mat
