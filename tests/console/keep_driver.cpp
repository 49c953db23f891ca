// The program on a data folder, driven by a seeded script of clicks on its real timers; prints
// what the scoreboard shows after every change, with the number of the saved state it shows. tst_kill kills
// it at random moments.
#include "forms/formMain.h"
#include "forms/formScoreboard.h"
#include "mat/mat.h"
#include "platform/errors.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PLINTHOR"));
    if (argc < 3) return 2;
    platform::setErrorSink([](const QString& m) { std::fprintf(stderr, "error: %s\n", qPrintable(m)); });
    mat::Mat mat;
    TfrmMain f(mat);
    mat.keepBoutsIn(QString::fromLocal8Bit(argv[1]));
    QRandomGenerator gen(QString::fromLatin1(argv[2]).toUInt());
    // With a tournament list: loaded (again) at start, its bouts called with "Sonraki maç", and
    // every state of the list printed as it is shown.
    const bool withList = argc > 3;
    const auto printList = [&] {
        QJsonArray rows;
        for (const mat::DrawBout& b : mat.draw().bouts)
            rows.append(QJsonObject{{QStringLiteral("number"), b.row.number},
                                    {QStringLiteral("done"), b.state == mat::BoutState::Done}});
        std::printf("LIST %s\n", QJsonDocument(rows).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    };
    if (withList) {
        QObject::connect(&mat, &mat::Mat::listChanged, &f, printList);
        const mat::Mat::ListLoad load = mat.loadList(QString::fromLocal8Bit(argv[3]));
        if (!load.error.isEmpty()) {
            std::fprintf(stderr, "list: %s\n", qPrintable(load.error));
            return 3;
        }
        printList();
    }
    // After the console has shown the change, which the mat saved first.
    QObject::connect(&mat, &mat::Mat::changed, &f, [&] {
        const core::Snapshot s = f.mat().bout().snapshot();
        const QJsonObject saved = QJsonDocument::fromJson(s.toJsonBytes()).object();
        const QJsonObject line{{QStringLiteral("view"), saved.value(QStringLiteral("board"))},
                               {QStringLiteral("restore"), s.worthRestoring()},
                               {QStringLiteral("seq"), mat.savedSeq()}};
        std::printf("SHOWN %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    });
    f.boutMinutesBox->setText(QStringLiteral("00"));
    f.boutSecondsBox->setText(QStringLiteral("02"));
    f.show();
    f.activateWindow();

    const auto click = [](QAbstractButton* b, bool ctrl) {
        if (auto* bb = qobject_cast<widgets::BitBtn*>(b))
            bb->clickWith(ctrl);
        else
            b->click();
    };
    QTimer script;
    QObject::connect(&script, &QTimer::timeout, [&] {
        const int r = int(gen.bounded(100));
        if (r < 10)
            click(f.startButton, false);
        else if (r < 40)
            click(QList<QAbstractButton*>{f.redYuko, f.redWazaari, f.redIppon, f.blueYuko, f.blueWazaari,
                                          f.blueIppon}[gen.bounded(6)],
                  gen.bounded(4) == 0);
        else if (r < 50)
            click(QList<QAbstractButton*>{f.redPenaltyStep, f.bluePenaltyStep, f.redC3, f.blueHC, f.redSenshu,
                                          f.blueSenshu, f.redVr, f.blueVr}[gen.bounded(8)],
                  false);
        else if (r < 55)
            click(f.endBoutButton, true);
        else if (r < 60)
            click(QList<QAbstractButton*>{f.declareWinnerButton, f.declareRedButton,
                                          f.declareBlueButton}[gen.bounded(3)],
                  false);
        else if (r < 63) {
            f.redNameEdit->setText(QStringLiteral("ÖZTÜRK %1").arg(gen.bounded(100)));
            click(f.redNameSend, false);
        } else if (r < 65) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&f, &activate);
        } else if (r < 72 && withList) {
            click(f.nextBoutButton, false);
        }
    });
    script.start(40);
    return QApplication::exec();
}
