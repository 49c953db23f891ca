// The sound cues: where they are found, and what a missing or broken cue, or no audio device,
// does to a bout.
#include "cues.h"
#include "runner.h"
#include "support.h"

#include "platform/paths.h"

#include <QDir>
#include <QTemporaryDir>

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void missingCueIsSilent();
    void brokenCueIsAnError_data();
    void brokenCueIsAnError();
    void cuesAreFoundFromAnyWorkingFolder();
    void noAudioDeviceIsToldOnce();
    void realOutputStartsWithoutAudio();
    void cuesReadyOnceTheConsoleHasPainted();
};

void TestSound::missingCueIsSilent() {
    CueFile buzzer(QStringLiteral("buzzer.wav"));
    QVERIFY(!buzzer.original().isEmpty());
    QVERIFY(buzzer.remove());
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("17"));
    c.tickBout();
    c.tickBout();
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:15"));
    QVERIFY(!c.sounds.contains(QStringLiteral("buzzer.wav")));
    QVERIFY(c.errors.isEmpty());
    c.tickBout();
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("00:14"));
}

void TestSound::brokenCueIsAnError_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a wave file") << QByteArray("this is text, not sound");
    QTest::newRow("truncated header") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    QByteArray floatWave("RIFF\x24\x00\x00\x00WAVEfmt "
                         "\x10\x00\x00\x00\x03\x00\x01\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x20\x00"
                         "data\x04\x00\x00\x00\x00\x00\x00\x00",
                         48);
    QTest::newRow("float samples") << floatWave;
}

void TestSound::brokenCueIsAnError() {
    QFETCH(QByteArray, content);
    CueFile baslat(QStringLiteral("baslat.wav"));
    QVERIFY(baslat.write(content));
    Console c;
    c.activate();
    c.startBout();
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(c.errors.first().contains(QStringLiteral("baslat.wav")));
    // The cue was the start's last step: the bout runs.
    QVERIFY(c->mat().bout().boutRunning);
    QVERIFY(c.boutTimer().enabled());
    QVERIFY(c.sounds.isEmpty());
}

void TestSound::cuesAreFoundFromAnyWorkingFolder() {
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    Console c;
    c.activate();
    c.startBout();
    QDir::setCurrent(before);
    QCOMPARE(c.sounds, QStringList{QStringLiteral("baslat.wav")});
}

void TestSound::noAudioDeviceIsToldOnce() {
    Console c;
    auto out = std::make_unique<RecordingSound>();
    out->played = &c.sounds;
    out->m_available = false;
    platform::setSoundOutput(std::move(out));
    c.activate();
    QCOMPARE(c->statusBar->panelText(4), QString());
    c.startBout();
    c.click(c->startButton);
    QVERIFY(c.sounds.isEmpty());
    QCOMPARE(c->statusBar->panelText(4), QStringLiteral("Ses yok"));
    QVERIFY(c.errors.isEmpty());
    QVERIFY(c->mat().bout().boutRunning);
}

void TestSound::realOutputStartsWithoutAudio() {
    auto out = platform::makeQtSoundOutput();
    QVERIFY(out);
    // Whatever the machine has, preparing and playing return and nothing breaks.
    out->prepare({platform::soundFolder() + QStringLiteral("baslat.wav"),
                  platform::soundFolder() + QStringLiteral("durdur.wav")});
    out->play(platform::soundFolder() + QStringLiteral("baslat.wav"));
    out->play(platform::soundFolder() + QStringLiteral("durdur.wav"));
    QTest::qWait(50);
    out.reset();
}

// Every cue there is gets ready when the console has first painted, not on the way to it and not
// at its first use; a missing or broken one is left out.
void TestSound::cuesReadyOnceTheConsoleHasPainted() {
    CueFile buzzer(QStringLiteral("buzzer.wav"));
    QVERIFY(buzzer.remove());
    CueFile winner(QStringLiteral("kazanan.wav"));
    QVERIFY(winner.write("not a wave file"));
    Console c;
    QStringList prepared;
    auto out = std::make_unique<RecordingSound>();
    out->played = &c.sounds;
    out->prepared = &prepared;
    platform::setSoundOutput(std::move(out));
    c->show();
    QVERIFY(prepared.isEmpty()); // not on the way to the first paint
    QVERIFY(QTest::qWaitForWindowExposed(&*c));
    QTRY_COMPARE(prepared, (QStringList{QStringLiteral("baslat.wav"), QStringLiteral("durdur.wav"),
                                        QStringLiteral("buzzertwice.wav")}));
    QVERIFY(c.sounds.isEmpty());
    // Once only: hiding and showing again prepares nothing more.
    c->hide();
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*c));
    QTest::qWait(50);
    QCOMPARE(prepared.size(), 3);
}

PLINTHOR_TEST_WIDGETS(TestSound)
#include "tst_sound.moc"
