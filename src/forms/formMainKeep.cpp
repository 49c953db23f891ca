// The bout kept on disk: saved on every change, brought back after a crash or a power cut, and
// every result logged.
#include "formMain.h"

#include "store/boutFile.h"
#include "store/journal.h"
#include "store/resultsLog.h"
#include "store/stateWriter.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The texts of the six boxes exactly as typed, not parsed, under the keys restoreBout looks up. A
// key renamed on one side only would silently leave that box at its current text.
QJsonObject boxesJson(const TfrmMain& f) {
    return {{QStringLiteral("red"), f.EditKirmiziSporcu->text()},
            {QStringLiteral("blue"), f.EditMaviSporcu->text()},
            {QStringLiteral("boutMinutes"), f.ComboBoxMacDakika->text()},
            {QStringLiteral("boutSeconds"), f.ComboBoxMacSaniye->text()},
            {QStringLiteral("extraMinutes"), f.ComboBoxEkDakika->text()},
            {QStringLiteral("extraSeconds"), f.ComboBoxEkSaniye->text()}};
}

} // namespace

QJsonObject TfrmMain::savedState() const {
    return {{QStringLiteral("snapshot"), bout.snapshot().toJson()},
            {QStringLiteral("boxes"), boxesJson(*this)}};
}

// The order matters: load, restore, then create the journal, the writer and the log, then connect.
// Until m_writer and m_log exist, saveBout and logResult do nothing.
void TfrmMain::keepBoutsIn(const QString& folder) {
    const store::LoadResult loaded = store::loadState(folder);
    if (!loaded.message.isEmpty()) showKeepingNote(loaded.message);
    // The saved file and the journal: the newer whole one is the bout.
    struct Candidate {
        qint64 seq;
        QJsonObject state;
        bool isFile;
    };
    QList<Candidate> candidates;
    // A file without a number counts as -1 and so sorts behind a journal numbered 0 or more.
    if (loaded.outcome == store::LoadResult::Outcome::Loaded)
        candidates.append({loaded.state.value(QStringLiteral("seq")).toInteger(-1), loaded.state, true});
    if (const auto j = store::Journal::read(folder)) candidates.append({j->seq, j->state, false});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.seq > y.seq; });
    for (const Candidate& c : candidates) {
        // Taken before the snapshot is judged, so that new saves number past a broken one too.
        // With file 41 and journal 42 the journal is tried first; if its snapshot does not parse,
        // the file gets its turn, and the next save is still 43.
        m_saveSeq = qMax(m_saveSeq, c.seq);
        QString why;
        const auto snapshot =
            core::Snapshot::fromJson(c.state.value(QStringLiteral("snapshot")).toObject(), &why);
        if (!snapshot) {
            if (c.isFile)
                showKeepingNote(
                    store::setStateAside(folder, QStringLiteral("its bout makes no sense: %1").arg(why))
                        .message);
            continue;
        }
        if (snapshot->worthRestoring()) {
            restoreBout(c.state);
            showKeepingNote(snapshot->inProgress()
                                ? QStringLiteral("Kesilen maç geri yüklendi: sürdürmek için D E V A M")
                                : QStringLiteral("Bildirilmemiş sonuç geri yüklendi"));
        }
        // The newest state that parses settles it, even when it is not worth restoring; going on
        // could bring back an older bout that the newer state had already left behind.
        break;
    }
    // Made before m_writer, because saveBout tests only m_writer and then uses m_journal
    // unchecked.
    m_journal = std::make_unique<store::Journal>(folder);
    // Only now: the restore itself must not be saved half done over the file it came from.
    m_writer = std::make_unique<store::StateWriter>(folder);
    m_log = std::make_unique<store::ResultsLog>(folder);
    // With the window as context, the note is set in the window's own thread even when the signal
    // comes from another one.
    connect(m_writer.get(), &store::StateWriter::saveFailed, this, [this](const QString& why) {
        showKeepingNote(QStringLiteral("Maç kaydedilemiyor: %1").arg(why));
    });
    connect(m_writer.get(), &store::StateWriter::saveRecovered, this, [this] { showKeepingNote(QString()); });
    // Set after the restore, so that the restore cannot write a result to the log through it.
    bout.onResult = [this](const core::Result& r) { logResult(r); };
    for (vcl::Edit* e : {EditKirmiziSporcu, EditMaviSporcu})
        connect(e, &QLineEdit::textChanged, this, [this] { saveBout(); });
    for (vcl::ComboBox* c : {ComboBoxMacDakika, ComboBoxMacSaniye, ComboBoxEkDakika, ComboBoxEkSaniye})
        connect(c, &QComboBox::currentTextChanged, this, [this] { saveBout(); });
    saveBout();
}

// The snapshot in the state must parse, as it is dereferenced untested at the end; keepBoutsIn
// calls this only after the same parse has succeeded.
void TfrmMain::restoreBout(const QJsonObject& state) {
    const QJsonObject boxes = state.value(QStringLiteral("boxes")).toObject();
    const auto text = [&](const char* key, const QString& fallback) {
        const QJsonValue v = boxes.value(QLatin1String(key));
        // A missing or non-text entry keeps what the box already shows.
        return v.isString() ? v.toString() : fallback;
    };
    EditKirmiziSporcu->setText(text("red", EditKirmiziSporcu->text()));
    EditMaviSporcu->setText(text("blue", EditMaviSporcu->text()));
    ComboBoxMacDakika->setText(text("boutMinutes", ComboBoxMacDakika->text()));
    ComboBoxMacSaniye->setText(text("boutSeconds", ComboBoxMacSaniye->text()));
    ComboBoxEkDakika->setText(text("extraMinutes", ComboBoxEkDakika->text()));
    ComboBoxEkSaniye->setText(text("extraSeconds", ComboBoxEkSaniye->text()));
    bout.restore(*core::Snapshot::fromJson(state.value(QStringLiteral("snapshot")).toObject()));
}

// Every change is handed to the writer, which writes on a thread of its own: the bout never
// waits for the disk.
void TfrmMain::saveBout() {
    if (m_writer) saveBout(bout.snapshot());
}

void TfrmMain::saveBout(const core::Snapshot& s) {
    if (!m_writer) return;
    const QJsonObject boxes = boxesJson(*this);
    // A state equal to the last one handed over takes no number and writes nothing, so callers may
    // call on every signal without checking what changed.
    if (s == m_lastSaved && boxes == m_lastSavedBoxes) return;
    m_lastSaved = s;
    m_lastSavedBoxes = boxes;
    // Raised before the state is built, so that the number inside the JSON and the one given to
    // the journal agree; keepBoutsIn compares the two to find the newer.
    ++m_saveSeq;
    const QJsonObject state{{QStringLiteral("seq"), m_saveSeq},
                            {QStringLiteral("snapshot"), s.toJson()},
                            {QStringLiteral("boxes"), boxes}};
    // Serialised once: the journal and the writer take the same bytes.
    const QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    // The journal first: once this returns, a crash cannot take the change back.
    m_journal->write(m_saveSeq, bytes);
    m_writer->save(bytes);
}

void TfrmMain::flushSaved() {
    if (m_writer) m_writer->flush();
}

void TfrmMain::logResult(const core::Result& r) {
    if (!m_log) return;
    const core::Snapshot s = bout.snapshot();
    store::ResultRecord rec;
    rec.time = QDateTime::currentDateTime();
    rec.event = r.declared ? store::ResultRecord::Event::Declared : store::ResultRecord::Event::End;
    rec.redName = s.board.kirmizi.name;
    rec.blueName = s.board.mavi.name;
    rec.redTotal = s.Puan_Kirmizi;
    rec.blueTotal = s.Puan_Mavi;
    rec.redYuko = s.Puantaj.Kirmizi.Yuko;
    rec.redWazaari = s.Puantaj.Kirmizi.Wazaari;
    rec.redIppon = s.Puantaj.Kirmizi.Ippon;
    rec.blueYuko = s.Puantaj.Mavi.Yuko;
    rec.blueWazaari = s.Puantaj.Mavi.Wazaari;
    rec.blueIppon = s.Puantaj.Mavi.Ippon;
    rec.redPenalty = s.Ceza_Kirmizi;
    rec.bluePenalty = s.Ceza_Mavi;
    // Red is tested first; with neither flag set, rec.senshu keeps its default.
    if (s.Senshu_Kirmizi)
        rec.senshu = core::Side::Kirmizi;
    else if (s.Senshu_Mavi)
        rec.senshu = core::Side::Mavi;
    rec.winner = r.winner;
    rec.decidedBy = r.decision;
    // durationSet is in seconds: 180 becomes 180000 ms. The cast comes before the multiplication,
    // so that it is done in 64 bits.
    rec.durationMs = qint64(r.durationSet) * 1000;
    rec.timeRunMs = r.timeRunMs;
    rec.endedBy = r.endedBy;
    QString why;
    if (!m_log->append(rec, &why)) showKeepingNote(QStringLiteral("Sonuç kaydedilemedi: %1").arg(why));
}

// Each call replaces the note before it. An empty text clears both panel and tooltip, which is how
// saveRecovered takes a warning away.
void TfrmMain::showKeepingNote(const QString& text) {
    StatusBar1->setPanelText(kPanelKayit, text);
    StatusBar1->setPanelToolTip(kPanelKayit, text);
}
