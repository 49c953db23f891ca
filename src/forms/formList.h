#pragma once
// The tournament list beside the console: the bouts in order with their state, the file loaded
// or loaded again, a bout picked for the mat, a conflict settled, the results written back.
// Not modal: the bout keys work while it is active, as on the scoreboard.
#include "mat/mat.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfrmList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmList(mat::Mat& mat, QWidget* console);

    QTableWidget* table = nullptr;
    QPushButton* openButton = nullptr;   // "Dosya aç..."
    QPushButton* nextButton = nullptr;   // "Sonraki maç"
    QPushButton* loadButton = nullptr;   // "Seçili maçı yükle"
    QPushButton* keepButton = nullptr;   // a conflict: the recorded result stays
    QPushButton* takeButton = nullptr;   // a conflict: the file's row instead
    QPushButton* exportButton = nullptr; // "Sonuçları kaydet"
    QLabel* summary = nullptr;
    QPlainTextEdit* messages = nullptr;

    // Asks for a file and loads it.
    void chooseAndLoad();
    // Loads the file, over the list there is; throws with why when nothing was loaded.
    void loadFile(const QString& path);
    // The list with its results to `path`; throws with why.
    void exportTo(const QString& path);
    // What a load did, in the messages box: counts, rows left out with their lines, or why not.
    void showLoad(const mat::Mat::ListLoad& load);
    void refresh();

    // Where a window of `size` (its frame) opens beside the console's frame: on the console's
    // monitor when it fits beside it, else wherever it covers the least of the console; never on
    // the monitor `audience` (the scoreboard's, -1 for none) while there is another.
    static QPoint placeBeside(const QRect& console, QSize size, const QList<QRect>& monitors, int audience);

private:
    void showReport();
    QString m_note; // the window's last word over the report
    int selectedBout() const;
    void loadSelected();
    void exportResults();

    mat::Mat& m_mat;
};
