/*
 * Shows the mat's bout list in a window of its own and turns clicks into commands for the mat. The
 * window keeps no copy of the list: handlers change it through act() or the mat's own methods, and
 * refresh() redraws the table from m_mat.draw() whenever listChanged arrives. A table row and the
 * index of a bout in the list are the same number, and the commands rely on that. The only text
 * the window holds itself is m_note, shown above the report of the last load. placeBeside() is
 * separate, a plain calculation of where a window covers the console least.
 */
#include "formList.h"

#include "act.h"

#include "core/convert.h"
#include "platform/errors.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Minutes are not padded, seconds are: 125 gives "2:05". A bout without a duration of its own
// gives an empty cell.
QString durationText(const std::optional<qint32>& s) {
    if (!s) return {};
    return QStringLiteral("%1:%2").arg(*s / 60).arg(*s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Qt::Window makes it a separate window although the console is its parent, so it is still
// destroyed with the console. The mat is held by reference and has to outlive it.
TfrmList::TfrmList(mat::Mat& mat, QWidget* console)
    : QWidget(console, Qt::Window)
    , m_mat(mat) {
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(tr("Maç listesi"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Buttons join the row in the order of these calls. The parent given here owns them, so
    // nothing deletes them by hand.
    const auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus); // Space and Enter stay the bout's keys
        buttons->addWidget(b);
        return b;
    };
    openButton = button("openButton", tr("Dosya aç..."));
    nextButton = button("nextButton", tr("Sonraki maç (F7)"));
    loadButton = button("loadButton", tr("Seçili maçı yükle"));
    keepButton = button("keepButton", tr("Çakışma: sonucu koru"));
    takeButton = button("takeButton", tr("Çakışma: dosyadakini al"));
    exportButton = button("exportButton", tr("Sonuçları kaydet..."));
    buttons->addStretch();
    layout->addLayout(buttons);
    summary = new QLabel(this);
    layout->addWidget(summary);
    // The eight columns are matched by position with the header labels here and the cells in
    // refresh(). A column added or moved has to change in all of these places.
    table = new QTableWidget(0, 8, this);
    table->setObjectName(QStringLiteral("listTable"));
    table->setHorizontalHeaderLabels({tr("No"), tr("Kategori"), tr("Kırmızı"), tr("Kulüp"), tr("Mavi"),
                                      tr("Kulüp"), tr("Süre"), tr("Durum")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedBout() gives one row, so no more than one may be selected.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);
    messages = new QPlainTextEdit(this);
    messages->setReadOnly(true);
    messages->setFocusPolicy(Qt::NoFocus);
    messages->setMaximumHeight(90);
    layout->addWidget(messages);
    resize(860, 520);

    // act(), loadFile() and exportTo() report a refusal by throwing, and an exception must not
    // pass through Qt's signal delivery. That is why the work of these handlers runs inside
    // platform::guard().
    connect(openButton, &QPushButton::clicked, this,
            [this] { platform::guard([this] { chooseAndLoad(); }); });
    connect(nextButton, &QPushButton::clicked, this,
            [this] { platform::guard([this] { act(m_mat, QStringLiteral("loadNextBout")); }); });
    connect(loadButton, &QPushButton::clicked, this, [this] { platform::guard([this] { loadSelected(); }); });
    connect(table, &QTableWidget::cellDoubleClicked, this,
            [this] { platform::guard([this] { loadSelected(); }); });
    // The row is read once, before the command is built, and with no row selected nothing is sent.
    // The two buttons differ only in takeFile: false keeps the result, true takes the file's
    // version.
    const auto resolve = [this](bool takeFile) {
        const int i = selectedBout();
        if (i < 0) return;
        platform::guard([this, i, takeFile] {
            act(m_mat, QStringLiteral("resolveConflict"),
                {{QStringLiteral("index"), i}, {QStringLiteral("takeFile"), takeFile}});
        });
    };
    // The lambda is copied into the connection, because the local one is gone when the constructor
    // returns.
    connect(keepButton, &QPushButton::clicked, this, [resolve] { resolve(false); });
    connect(takeButton, &QPushButton::clicked, this, [resolve] { resolve(true); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { platform::guard([this] { exportResults(); }); });
    connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int i = selectedBout();
        // The test of i comes first: -1 turned into a size_t would index far past the end of the
        // list.
        const bool conflict = i >= 0 && m_mat.draw().bouts[size_t(i)].conflict;
        keepButton->setEnabled(conflict);
        takeButton->setEnabled(conflict);
        loadButton->setEnabled(i >= 0);
    });
    connect(&m_mat, &mat::Mat::listChanged, this, [this] { refresh(); });
    // No signal has come yet, so the first filling of the table and the first state of the buttons
    // are done by hand.
    refresh();
}

// Gives -1 when nothing is selected. The row can serve as the bout's index because refresh() puts
// bout i in row i and the table's sorting is left off; sorted rows would send commands to the
// wrong bout.
int TfrmList::selectedBout() const {
    const QList<QTableWidgetItem*> items = table->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// Not modal to the application: the bout keys and the clock go on while the operator looks.
void TfrmList::chooseAndLoad() {
    // Starts in the folder of the list loaded last; with none, the empty text leaves the folder to
    // Qt.
    const QString start =
        m_mat.draw().source.isEmpty() ? QString() : QFileInfo(m_mat.draw().source).absolutePath();
    auto* dialog = new QFileDialog(this, tr("Maç listesi"), start, tr("CSV (*.csv *.txt);;Tüm dosyalar (*)"));
    dialog->setObjectName(QStringLiteral("listFileDialog"));
    // open() returns at once and nobody keeps the pointer, so the dialog deletes itself when it
    // closes. The chosen path arrives later through fileSelected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { platform::guard([&] { loadFile(path); }); });
    dialog->open();
}

void TfrmList::loadFile(const QString& path) {
    const mat::Mat::ListLoad load = m_mat.loadList(path);
    // The note is set before the throw, so a refused load stays readable in the window after the
    // error has been dismissed.
    showLoad(load);
    if (!load.error.isEmpty()) throw core::Error(load.error);
}

void TfrmList::showLoad(const mat::Mat::ListLoad& load) {
    // A load that went well clears the note, so an older refusal or save message does not stand
    // above the new report.
    m_note = load.error.isEmpty() ? QString() : tr("Yüklenmedi: %1").arg(load.error);
    showReport();
}

// The last load's report is kept with the list, so that it outlives a save and a restart; the
// window's own last word (a load refused, the results saved) goes above it.
void TfrmList::showReport() {
    // Top to bottom: the window's own note, the counts of the last load, then one line for each
    // refused row. Without a note and a load the box is empty.
    QStringList lines;
    if (!m_note.isEmpty()) lines << m_note;
    const mat::Draw& d = m_mat.draw();
    if (d.lastLoad) {
        const mat::LoadReport& r = *d.lastLoad;
        lines << tr("%1 maç eklendi, %2 güncellendi, %3 sonuçlu ya da minderdeki maç korundu, %4 maç "
                    "çıkarıldı, "
                    "%5 çakışma.")
                     .arg(r.added)
                     .arg(r.updated)
                     .arg(r.kept)
                     .arg(r.removed)
                     .arg(r.conflicts);
    }
    // The line number is filled in before the reason, so a percent sign in the reason is not taken
    // for a place still to fill.
    for (const mat::RefusedRow& p : d.refused)
        lines << (p.reason.isEmpty() ? tr("Satır %1 atlandı.").arg(p.line)
                                     : tr("Satır %1 atlandı: %2").arg(p.line).arg(p.reason));
    const QString text = lines.join(QLatin1Char('\n'));
    // Setting the text again would throw away the scroll position and the selection. refresh()
    // comes here on each change of the list, mostly with the same text.
    if (messages->toPlainText() != text) messages->setPlainText(text);
}

// Reached from the button and from a double click on a row. Whether the bout may be loaded is the
// mat's decision, and its refusal comes back as an exception from act().
void TfrmList::loadSelected() {
    const int i = selectedBout();
    if (i < 0) return;
    act(m_mat, QStringLiteral("loadListBout"), {{QStringLiteral("index"), i}});
}

void TfrmList::exportResults() {
    const QString source = m_mat.draw().source;
    const QFileInfo info(source);
    // Suggests a name beside the list: "day.csv" gives "day-sonuclar.csv" in the same folder.
    // completeBaseName() drops only the last ending, so "day.1.csv" gives "day.1-sonuclar.csv".
    const QString suggested =
        source.isEmpty()
            ? QStringLiteral("sonuclar.csv")
            : info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-sonuclar.csv"));
    auto* dialog = new QFileDialog(this, tr("Sonuçları kaydet"), suggested, QStringLiteral("CSV (*.csv)"));
    dialog->setObjectName(QStringLiteral("exportFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets ".csv".
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { platform::guard([&] { exportTo(path); }); });
    dialog->open();
}

void TfrmList::exportTo(const QString& path) {
    // The organiser's own file is never written over: the results go to a file of their own.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(m_mat.draw().source).absoluteFilePath())
        throw core::Error(tr("Sonuçlar listenin kendi dosyasının üstüne yazılmaz: başka bir ad seçin."));
    QString why;
    if (!m_mat.exportResults(path, &why)) throw core::Error(tr("Sonuçlar kaydedilemedi: %1").arg(why));
    // Set only after the export has succeeded; a failed one leaves by the throw above, and the
    // earlier note stays.
    m_note = tr("Sonuçlar kaydedildi: %1").arg(QDir::toNativeSeparators(path));
    showReport();
}

// Redraws the whole table from the list. The selected row is remembered before the row count
// changes, since removing rows can drop the selection, and it is set again once the cells are
// filled.
void TfrmList::refresh() {
    const mat::Draw& d = m_mat.draw();
    const int selected = selectedBout();
    table->setRowCount(int(d.bouts.size()));
    int done = 0;
    for (size_t i = 0; i < d.bouts.size(); ++i) {
        const mat::DrawBout& b = d.bouts[i];
        if (b.state == mat::BoutState::Done) ++done;
        const QStringList cells{QString::number(b.row.number),
                                b.row.category,
                                b.row.redName,
                                b.row.redClub,
                                b.row.blueName,
                                b.row.blueClub,
                                durationText(b.row.durationSeconds),
                                mat::stateText(b)};
        for (int c = 0; c < cells.size(); ++c) {
            // Cells from the last pass are used again and only missing ones are created; the table
            // owns them after setItem().
            auto* item = table->item(int(i), c);
            if (!item) table->setItem(int(i), c, item = new QTableWidgetItem);
            item->setText(cells[c]);
            QFont f = item->font();
            // Weight and colour are set in both directions, because a reused cell would otherwise
            // stay bold after its bout has left the mat, or red after its conflict is settled.
            f.setBold(b.state == mat::BoutState::OnMat);
            item->setFont(f);
            item->setForeground(b.conflict ? QBrush(Qt::red) : QBrush());
        }
        if (b.conflict)
            table->item(int(i), 7)->setToolTip(
                tr("Dosyada artık: %1 – %2").arg(b.conflict->redName, b.conflict->blueName));
    }
    table->resizeColumnsToContents();
    // The new list may be shorter than the old one, so the remembered row is checked against the
    // new count first.
    if (selected >= 0 && selected < table->rowCount()) table->selectRow(selected);
    summary->setText(d.isEmpty() ? tr("Liste yüklenmedi: Dosya aç... ile organizasyonun CSV dosyasını seçin.")
                                 : tr("%1 · %n maç, %2 bitti", nullptr, int(d.bouts.size()))
                                       .arg(QFileInfo(d.source).fileName())
                                       .arg(done));
    nextButton->setEnabled(d.nextWaiting() >= 0);
    exportButton->setEnabled(!d.isEmpty());
    // Repeated from the selection handler on purpose: a conflict can come or go while the same row
    // stays selected, and then no selection signal is sent.
    const int i = selectedBout();
    const bool conflict = i >= 0 && d.bouts[size_t(i)].conflict;
    keepButton->setEnabled(conflict);
    takeButton->setEnabled(conflict);
    loadButton->setEnabled(i >= 0);
    showReport();
}

// Returns the top left corner for a window of the given size, kept on a monitor and covering as
// little of the console as possible. `audience` is the index of the monitor to keep free when
// there is another.
QPoint TfrmList::placeBeside(const QRect& console, QSize size, const QList<QRect>& monitors, int audience) {
    if (monitors.isEmpty()) return console.topLeft();
    // The console's monitor: the one holding its centre, else the one it overlaps most.
    qsizetype own = 0;
    // Starting below zero lets the first monitor win even with no overlap, so `own` is a valid
    // index whatever the console's place.
    qint64 most = -1;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QRect common = monitors[i] & console;
        // The largest possible number stands for holding the centre, so no overlap can beat it.
        // Widths are made 64-bit before multiplying.
        const qint64 area = monitors[i].contains(console.center()) ? std::numeric_limits<qint64>::max()
                                                                   : qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            own = i;
        }
    }
    QList<qsizetype> order{own};
    for (qsizetype i = 0; i < monitors.size(); ++i)
        if (i != own && (i != audience || monitors.size() == 1)) order << i;
    // The console's own monitor is tried first unless it is the audience's and another exists.
    // With three monitors and audience 1, a console on 0 gives the order 0, 2, and a console on 1
    // gives the same.
    if (own == audience && order.size() > 1) order.removeFirst();
    const int w = size.width(), h = size.height();
    // Right, left, below and above first; then every corner the covered area can be least at.
    const QList<QPoint> sides{{console.right() + 1, console.top()},
                              {console.left() - w, console.top()},
                              {console.left(), console.bottom() + 1},
                              {console.left(), console.top() - h}};
    QPoint best = console.topLeft();
    qint64 least = std::numeric_limits<qint64>::max();
    for (const qsizetype i : order) {
        const QRect& m = monitors[i];
        QList<QPoint> candidates = sides;
        // Six x and six y values make 36 more places: just outside the console, flush with its
        // edges, and flush with the monitor's edges.
        for (const int x : {console.left() - w, console.right() + 1, console.left(), console.right() + 1 - w,
                            m.left(), m.right() + 1 - w})
            for (const int y : {console.top() - h, console.bottom() + 1, console.top(),
                                console.bottom() + 1 - h, m.top(), m.bottom() + 1 - h})
                candidates << QPoint(x, y);
        for (const QPoint& p : candidates) {
            // Pushes the place back onto the monitor: with a width of 860 on a monitor from 0 to
            // 1919, x 1500 becomes 1060. The max() is applied last, so a window larger than the
            // monitor still has its top left corner on it.
            const QPoint at(std::max(m.left(), std::min(p.x(), m.right() + 1 - w)),
                            std::max(m.top(), std::min(p.y(), m.bottom() + 1 - h)));
            const QRect covered = QRect(at, size) & console;
            const qint64 area = qint64(covered.width()) * covered.height();
            // Only a smaller area replaces the best place, so among equals the earliest wins: the
            // console's monitor before others, and the right side before left, below and above.
            if (area < least) {
                least = area;
                best = at;
            }
        }
    }
    return best;
}
