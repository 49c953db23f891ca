// Renders the scoreboard and the console in a representative bout to PNG files:
//   plinthor_render <folder>              scoreboard.png and console.png
//   plinthor_render <folder> <W>x<H>      scoreboard-WxH.png, with two long names
// With PLINTHOR_RENDER_LANGUAGE=en the windows speak English and the files end in "-en".
// Run it with two monitors so that the scoreboard is maximised on the second the way the
// program places it (render.sh sets that up, the second monitor at 1920 x 1080 or at W x H).
#include "../../tests/console/support.h"
#include "i18n/language.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTextStream>

namespace {

bool save(QWidget* w, const QString& path) {
    const bool ok = w->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << " (" << w->width() << " x "
                        << w->height() << ")\n";
    return ok;
}

// Typed key by key into the focused box, as the operator types, so the names go through the
// capital conversion. (QTest::keyClicks knows only ASCII keys.)
void typeName(QLineEdit* edit, const QString& name) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->clear();
    for (const QChar ch : name) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString size = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(folder);
    const QString language = qEnvironmentVariable("PLINTHOR_RENDER_LANGUAGE", QStringLiteral("tr"));
    if (!i18n::speaks(language)) {
        QTextStream(stderr) << "no such language: " << language << "\n";
        return 2;
    }
    i18n::use(language);
    const QString suffix = language == QLatin1String("tr") ? QString() : QLatin1Char('-') + language;

    Console c;
    c->show();
    c.activate();
    // The console active, as when the operator works at it; an activation after the bout
    // would reset it.
    c->activateWindow();
    if (!QTest::qWaitForWindowActive(&*c)) return 1;
    TfrmScoreboard& board = c.board();
    // With one monitor the program keeps the scoreboard hidden at its designed size; it is
    // drawn all the same.

    // At a given size: the names that run furthest.
    typeName(c->redNameEdit,
             size.isEmpty() ? QStringLiteral("ayşe yılmaz") : QStringLiteral("öztürkmenoğlu"));
    typeName(c->blueNameEdit, size.isEmpty() ? QStringLiteral("zeynep çiftçi")
                                             : QStringLiteral("ayşe nur karabacakoğlu şimşekgülü"));
    c.click(c->redNameSend);
    c.click(c->blueNameSend);

    // A bout with points, senshu and penalties, ended by hand (Ctrl + "Maçı Bitir") at 01:23.
    c.startBout();
    c.click(c->redWazaari);
    c.click(c->redSenshu);
    c.click(c->redYuko);
    c.click(c->redIppon);
    c.click(c->blueWazaari);
    c.click(c->blueYuko);
    c.click(c->redC2);
    c.click(c->blueC1);
    for (int i = 0; i < 97; ++i)
        c.tickBout();
    c.click(c->endBoutButton, true);

    // After it: a VR mark set with the correction box, extra time running, the winner declared.
    c->editAfterBoutBox->setChecked(true);
    c.click(c->blueVr);
    c.click(c->extraStartButton);
    for (int i = 0; i < 3; ++i)
        c.tickExtra();
    c.click(c->declareWinnerButton);

    if (!size.isEmpty()) {
        const QString got = QStringLiteral("%1x%2").arg(board.width()).arg(board.height());
        if (got != size) {
            QTextStream(stderr) << "the scoreboard is " << got << ", not " << size << "\n";
            return 1;
        }
        const bool ok =
            save(&board, QDir(folder).filePath(QStringLiteral("scoreboard-%1%2.png").arg(size, suffix)));
        return ok && c.errors.isEmpty() ? 0 : 1;
    }
    bool ok = save(&board, QDir(folder).filePath(QStringLiteral("scoreboard%1.png").arg(suffix)));
    ok = save(&*c, QDir(folder).filePath(QStringLiteral("console%1.png").arg(suffix))) && ok;
    return ok && c.errors.isEmpty() ? 0 : 1;
}
