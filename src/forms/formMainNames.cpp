// Competitor names and the sound cues.
#include "formMain.h"

#include "act.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void TfrmMain::nameKeyPress(QChar& key) {
    key = core::upperCaseLetter(key);
}

void TfrmMain::redNameSendClick() {
    act(m_mat, QStringLiteral("sendName"), {{QStringLiteral("side"), mat::sideName(core::Side::Red)}});
}

void TfrmMain::blueNameSendClick() {
    act(m_mat, QStringLiteral("sendName"), {{QStringLiteral("side"), mat::sideName(core::Side::Blue)}});
}

// ---- Sound cues ----------------------------------------------------------------------------

void TfrmMain::playCue(const QString& waveFile) {
    const QString path = platform::soundFolder() + waveFile;
    if (!QFileInfo::exists(path)) return; // a missing cue is no sound, nothing more
    const QString& why = cueFileProblem(path);
    if (!why.isEmpty()) {
        // Reported when the action is over: a cue in the middle of a reset or a start must not
        // leave it half done.
        platform::reportAfterHandler(
            tr("%1 ses dosyası çalınamıyor: %2.").arg(QDir::toNativeSeparators(path), why));
        return;
    }
    platform::SoundOutput& out = platform::soundOutput();
    if (!out.available()) {
        noteNoSound();
        return;
    }
    out.play(path);
}

// Every cue made ready on the sound's own thread once the console has painted, so that the
// first of each costs the clock nothing.
void TfrmMain::prepareCues() {
    QStringList paths;
    for (const core::Cue cue :
         {core::Cue::Start, core::Cue::Stop, core::Cue::Buzzer, core::Cue::BuzzerTwice, core::Cue::Winner}) {
        const QString path = platform::soundFolder() + core::cueFile(cue);
        if (QFileInfo::exists(path) && cueFileProblem(path).isEmpty()) paths << path;
    }
    platform::soundOutput().prepare(paths);
}

const QString& TfrmMain::cueFileProblem(const QString& path) {
    const QFileInfo file(path);
    CueFileCheck& check = m_cueFileChecks[path];
    if (check.size != file.size() || check.modified != file.lastModified())
        check = {file.lastModified(), file.size(), platform::checkWaveFile(path)};
    return check.problem;
}

// Without an audio device the bout runs silently; the operator is told once, in the status bar.
void TfrmMain::noteNoSound() {
    if (m_noSoundNoted) return;
    m_noSoundNoted = true;
    statusBar->setPanelText(kPanelSound, tr("Ses yok"));
    statusBar->setToolTip(tr("Ses aygıtı bulunamadı: sesli uyarılar çalınmayacak."));
}
