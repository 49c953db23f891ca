// The console's shell: its life, the scoreboard window and what the mat's changes show.
#include "formMain.h"

#include "act.h"

#include "core/boardLayout.h"
#include "formMainButtons.h"
#include "formScoreboard.h"
#include "pictures.h"
#include "platform/errors.h"
#include "platform/inhibit.h"
#include "platform/monitors.h"
#include "platform/startTrace.h"
#include "widgets/colors.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// A button of the table: its handler takes the Ctrl that came with the click or key.
void bind(widgets::BitBtn* b, TfrmMain* f, void (TfrmMain::*handler)(bool ctrl)) {
    QObject::connect(b, &widgets::BitBtn::clickedWith, f,
                     [f, handler](bool ctrl) { platform::guard([&] { (f->*handler)(ctrl); }); });
}

void bind(QAbstractButton* b, TfrmMain* f, void (TfrmMain::*handler)()) {
    QObject::connect(b, &QAbstractButton::clicked, f,
                     [f, handler] { platform::guard([&] { (f->*handler)(); }); });
}

} // namespace

TfrmMain::TfrmMain(mat::Mat& mat, QWidget* parent)
    : QWidget(parent)
    , m_mat(mat) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Yönetim Konsolu"));
    setWindowIcon(pictures::appIcon());
    resize(1212, 779);
    createControls();
    platform::traceStart("console's controls made");
    createPreview();
    platform::traceStart("console's preview made");
    bindHandlers();
    installKeysAndWake();
    installSettingsHooks();
    installHelp();
    unsavedBanner = new QLabel(this);
    unsavedBanner->setObjectName(QStringLiteral("unsavedBanner"));
    unsavedBanner->setTextFormat(Qt::PlainText);
    unsavedBanner->setWordWrap(true);
    unsavedBanner->setMargin(6);
    unsavedBanner->setAutoFillBackground(true);
    {
        QPalette p = unsavedBanner->palette();
        p.setColor(QPalette::Window, QColor(200, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        unsavedBanner->setPalette(p);
        QFont f = unsavedBanner->font();
        f.setBold(true);
        f.setPixelSize(15);
        unsavedBanner->setFont(f);
    }
    unsavedBanner->hide();
    layOutPreview();
    connect(&m_mat, &mat::Mat::changed, this, [this] { matChanged(); });
    connect(&m_mat, &mat::Mat::inputsChanged, this, [this] { showInputs(); });
    connect(&m_mat, &mat::Mat::cue, this, [this](core::Cue cue) { playCue(core::cueFile(cue)); });
    // The mat's clock ticks by itself; an error inside a tick is shown as a handler's is.
    m_mat.clock().setGuard(platform::guard);
    connect(&m_mat, &mat::Mat::noteChanged, this, [this](mat::Note which) { showNote(which); });
    connect(&m_mat, &mat::Mat::unsavedChanged, this, [this] { showUnsaved(); });
    connect(&m_mat, &mat::Mat::settingsApplied, this,
            [this] { platform::guard([this] { showSettings(); }); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this](QScreen* s) { platform::guard([&] { monitorRemoved(s->geometry()); }); });
    showInputs();
    for (mat::Note n : {mat::Note::Organisation, mat::Note::Keeping, mat::Note::Web, mat::Note::Hall})
        showNote(n);
    showUnsaved();
}

void TfrmMain::showUnsaved() {
    const QStringList lines = m_mat.unsavedLines();
    if (lines.isEmpty()) {
        unsavedBanner->hide();
        return;
    }
    unsavedBanner->setText(lines.join(QLatin1Char('\n')));
    const QRect area(previewFrame->mapTo(this, QPoint(0, 0)), previewFrame->size());
    unsavedBanner->setGeometry(area.x(), area.y(), area.width(),
                               qMin(area.height(), unsavedBanner->heightForWidth(area.width())));
    unsavedBanner->raise();
    unsavedBanner->show();
}

TfrmMain::~TfrmMain() {
    delete frmScoreboard;
}

void TfrmMain::bindHandlers() {
    for (const console::Button& b : console::buttons())
        bind(this->*(b.member), this, b.handler);
    bind(redNameSend, this, &TfrmMain::redNameSendClick);
    bind(blueNameSend, this, &TfrmMain::blueNameSendClick);
    for (widgets::Edit* box : {redNameEdit, blueNameEdit})
        box->onKeyPress = [this](QChar& c) { platform::guard([&] { nameKeyPress(c); }); };
    // The boxes are the operator's inputs: the mat holds their values as they are typed.
    connect(redNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_mat.setInput(mat::Input::Red, t); });
    connect(blueNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_mat.setInput(mat::Input::Blue, t); });
    const std::pair<widgets::ComboBox*, mat::Input> boxes[] = {{boutMinutesBox, mat::Input::BoutMinutes},
                                                               {boutSecondsBox, mat::Input::BoutSeconds},
                                                               {extraMinutesBox, mat::Input::ExtraMinutes},
                                                               {extraSecondsBox, mat::Input::ExtraSeconds}};
    for (const auto& [box, which] : boxes)
        connect(box, &QComboBox::currentTextChanged, this,
                [this, which](const QString& t) { m_mat.setInput(which, t); });
    // The check box only shows the mat's flag and passes the operator's ticks on.
    connect(editAfterBoutBox, &QCheckBox::toggled, this, [this](bool on) {
        platform::guard([this, on] {
            act(m_mat, QStringLiteral("editAfterBout"), {{QStringLiteral("on"), on}});
        });
    });
}

// The boxes show the mat's values when the mat changed them (a restore, a clear).
void TfrmMain::showInputs() {
    // A copy: setting a box sends its text back to the mat on the way (a combo box passes
    // through empty), which would change the values being shown.
    const mat::Inputs in = m_mat.inputs();
    const auto set = [](auto* box, const QString& text) {
        if (box->text() != text) box->setText(text);
    };
    set(redNameEdit, in.red);
    set(blueNameEdit, in.blue);
    set(boutMinutesBox, in.boutMinutes);
    set(boutSecondsBox, in.boutSeconds);
    set(extraMinutesBox, in.extraMinutes);
    set(extraSecondsBox, in.extraSeconds);
}

void TfrmMain::showNote(mat::Note which) {
    switch (which) {
    case mat::Note::Organisation:
        statusBar->setPanelText(kPanelOrganisation, m_mat.note(which));
        return;
    case mat::Note::Keeping:
        statusBar->setPanelText(kPanelKeeping, m_mat.note(which));
        statusBar->setPanelToolTip(kPanelKeeping, m_mat.noteTip(which));
        return;
    case mat::Note::Web:
        statusBar->setPanelText(kPanelWeb, m_mat.note(which));
        statusBar->setPanelToolTip(kPanelWeb, m_mat.noteTip(which));
        return;
    case mat::Note::Hall:
        break;
    }
    statusBar->setPanelText(kPanelHall, m_mat.note(which));
    statusBar->setPanelToolTip(kPanelHall, m_mat.noteTip(which));
    statusBar->setPanelVisible(kPanelHall, !m_mat.note(which).isEmpty());
}

// ---- Window events -------------------------------------------------------------------------

bool TfrmMain::event(QEvent* e) {
    // Closing an error box activates the console again; that is not the operator coming back,
    // and resetting then would wipe a finished bout's result.
    if (e->type() == QEvent::WindowActivate && !platform::takeErrorBoxActivation(this) &&
        !takeSettingsActivation())
        platform::guard([this] { onActivated(); });
    return QWidget::event(e);
}

void TfrmMain::paintBoardAfterConsole() {
    m_boardAfterConsole = true;
}

void TfrmMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The expose reaches the console's window, not its widget.
    if (!m_exposed && windowHandle()) windowHandle()->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* o, QEvent* e) {
    if (o == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() && !m_exposed) {
        o->removeEventFilter(this);
        m_exposed = true;
        // After that expose's paint: the start is not made slower by what can wait.
        QTimer::singleShot(0, this, [this] {
            releaseBoard();
            prepareCues();
        });
    }
    return QWidget::eventFilter(o, e);
}

void TfrmMain::releaseBoard() {
    m_boardAfterConsole = false;
    if (frmScoreboard && !frmScoreboard->updatesEnabled()) frmScoreboard->setUpdatesEnabled(true);
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    if (!closeAllowed()) {
        e->ignore();
        return;
    }
    platform::guard([this] { onClosing(); });
    QWidget::closeEvent(e);
}

void TfrmMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    platform::guard([this] {
        layOutPreview();
        showUnsaved();
    });
}

void TfrmMain::onClosing() {
    // The program ends with the console; nothing may tick into a freed scoreboard.
    m_mat.clock().stop();
    delete frmScoreboard;
    frmScoreboard = nullptr;
}

// Activation outside a bout resets it (the mat decides when); a bad duration is reported once.
void TfrmMain::onActivated() {
    // The activation that came with a declare click, after it: what it declared stays shown.
    if (m_declaredWhileInactiveMs >= 0 && m_mat.bout().activationResets()) {
        const bool ours = QDateTime::currentMSecsSinceEpoch() - m_declaredWhileInactiveMs < 2000;
        m_declaredWhileInactiveMs = -1;
        if (ours) return;
    }
    m_mat.activate();
}

// ---- The scoreboard window -----------------------------------------------------------------

bool TfrmMain::boardMonitorPresent() const {
    return platform::monitors().size() > m_mat.settings().boardScreen;
}

void TfrmMain::createScoreboard() {
    platform::traceStart("scoreboard to be made");
    frmScoreboard = new TfrmScoreboard();
    platform::traceStart("scoreboard made");
    if (m_boardAfterConsole) {
        frmScoreboard->setUpdatesEnabled(false);
        QTimer::singleShot(500, this, [this] { releaseBoard(); });
    }
    // The close key only hides it: the mat's flag follows.
    frmScoreboard->onClosed = [this] { m_mat.boardHidden(); };
    const bool present = boardMonitorPresent();
    if (present) {
        frmScoreboard->show();
        moveToMonitor(frmScoreboard, m_mat.settings().boardScreen);
    }
    // The bands' shares of the monitor, once, from the board's one arrangement.
    const auto share = [](core::board::Band b, int of) {
        const core::board::BandPlace& p = core::board::band(b);
        return of * p.shareNum / p.shareDen;
    };
    widgets::setAlignedHeight(frmScoreboard->bottomBand,
                              share(core::board::Band::Bottom, frmScoreboard->height()));
    widgets::setAlignedHeight(frmScoreboard->redBand,
                              share(core::board::Band::Red, frmScoreboard->upperBand->height()));
    m_mat.boardCreated(present);
    frmScoreboard->follow(m_mat);
    platform::traceStart("scoreboard placed");
}

void TfrmMain::moveToMonitor(QWidget* Form, int ScreenNo) {
    const auto* board = qobject_cast<TfrmScoreboard*>(Form);
    if (board && !board->positionDesigned())
        throw platform::Error(tr("Doğrulama hatası (formMain, pencere henüz yerleştirilmedi)"));
    if (!Form->isVisible()) throw platform::Error(tr("Doğrulama hatası (formMain, pencere gösterilmiyor)"));
    const QList<QRect> list = platform::monitors();
    if (ScreenNo < 0 || ScreenNo >= list.size()) return; // unplugged in the meantime
    const QRect bounds = list.at(ScreenNo);
    Form->setWindowState(Qt::WindowNoState);
    // Full bounds, not the work area; the size is set too so the window knows it at once,
    // before the window manager has answered the maximise request.
    Form->setGeometry(bounds);
    Form->setWindowState(Qt::WindowMaximized);
    if (Form == frmScoreboard) m_scoreboardMonitor = bounds;
}

void TfrmMain::boardClick(bool) {
    act(m_mat, QStringLiteral("toggleBoard"), {{QStringLiteral("monitor"), boardMonitorPresent()}});
}

// The window follows the mat's flag.
void TfrmMain::showBoardShown() {
    if (!frmScoreboard) return;
    if (m_mat.boardShown() && !frmScoreboard->isVisible()) {
        frmScoreboard->show();
        moveToMonitor(frmScoreboard, m_mat.settings().boardScreen);
    } else if (!m_mat.boardShown() && frmScoreboard->isVisible()) {
        frmScoreboard->hide();
    }
}

void TfrmMain::monitorRemoved(const QRect& bounds) {
    if (frmScoreboard && frmScoreboard->isVisible() && bounds == m_scoreboardMonitor) {
        frmScoreboard->hide();
        m_mat.boardHidden();
    }
}

// Every change reaches the console here: the scoreboard made or shown as the bout asks, the
// preview as of its last refresh, and the console's buttons their state. The scoreboard
// window follows the changes by itself.
void TfrmMain::matChanged() {
    const core::Bout& bout = m_mat.bout();
    try {
        if (bout.displayCreated() && !frmScoreboard) createScoreboard();
        showBoardShown();
    } catch (const platform::Error& e) {
        platform::reportAfterHandler(e.message());
    }
    showView(bout.preview());
    showScoreCounts();
    switch (bout.boutPhase()) {
    case core::Phase::Rest:
        startButton->setCaption(tr("B A Ş L A T"));
        startButton->setFontColor(widgets::clGreen);
        break;
    case core::Phase::Running:
        startButton->setCaption(tr("D U R D U R"));
        startButton->setFontColor(widgets::clRed);
        break;
    case core::Phase::Paused:
        startButton->setCaption(tr("D E V A M"));
        startButton->setFontColor(widgets::clGreen);
        break;
    }
    extraStartButton->setCaption(bout.extraPhase() == core::Phase::Rest ? tr("BAŞLAT") : tr("DURDUR"));
    if (editAfterBoutBox->isChecked() != bout.editAfterBout) editAfterBoutBox->setChecked(bout.editAfterBout);
    platform::keepScreenAwake(bout.boutRunning, tr("Karate maçı sürüyor"));
}

void TfrmMain::clearBoardClick(bool) {
    act(m_mat, QStringLiteral("clearBoard"));
}
