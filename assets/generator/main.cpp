// Draws the scoreboard's pictures and synthesises its sound cues.
// Everything is computed, so every run yields the same bytes.
#include "assetgen.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // No display is needed; the raster engine does all the work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    const QString outDir = args.size() > 1 ? args.at(1) : QStringLiteral(ASSETGEN_DEFAULT_OUT);

    QTextStream err(stderr);
    if (!QDir().mkpath(outDir)) {
        err << "cannot create " << outDir << Qt::endl;
        return 1;
    }
    if (!assetgen::writeImages(outDir) || !assetgen::writeSounds(outDir)) return 1;
    QTextStream(stdout) << "written to " << QDir(outDir).absolutePath() << Qt::endl;
    return 0;
}
