// The console's shell: its life, the scoreboard window, the preview mirror and the reset.
#include "formMain.h"

#include "formMainButtons.h"
#include "formScoreboard.h"
#include "pictures.h"
#include "platform/errors.h"
#include "platform/inhibit.h"
#include "platform/monitors.h"
#include "store/journal.h"
#include "store/resultsLog.h"
#include "store/stateWriter.h"
#include "vcl/colors.h"
#include "web/boardserver.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

namespace {

template <class Button> void bind(Button* b, TfrmMain* f, void (TfrmMain::*handler)()) {
    QObject::connect(b, &QAbstractButton::clicked, f,
                     [f, handler] { platform::guard([&] { (f->*handler)(); }); });
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Yönetim Konsolu"));
    setWindowIcon(pictures::appIcon());
    resize(1212, 779);
    Timer1 = new vcl::Timer(core::kSaniyeMs, this);
    Timer2 = new vcl::Timer(core::kSaliseMs, this);
    Timer3 = new vcl::Timer(core::kSaniyeMs, this);
    createControls();
    createPreview();
    bindHandlers();
    installKeysAndWake();
    installSettingsHooks();
    FormResize();
    bout.onChange = [this] { boutChanged(); };
    bout.onCue = [this](core::Cue cue) { PlaySound(core::cueFile(cue)); };
    bout.onTimer = [this](core::TimerId id, core::TimerOp op) { runTimer(id, op); };
    connect(ChkSkorDuzenle, &QCheckBox::toggled, this, [this](bool on) { bout.setSkorDuzenle(on); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this](QScreen* s) { platform::guard([&] { MonitorRemoved(s->geometry()); }); });
}

TfrmMain::~TfrmMain() {
    flushSaved();
    delete frmScoreboard;
}

void TfrmMain::bindHandlers() {
    for (const console::Button& b : console::buttons())
        bind(this->*(b.member), this, b.handler);
    bind(SpeedButton1, this, &TfrmMain::SpeedButton1Click);
    bind(SpeedButton2, this, &TfrmMain::SpeedButton2Click);
    Timer1->onTimer = [this] { platform::guard([this] { Timer1Timer(); }); };
    Timer2->onTimer = [this] { platform::guard([this] { Timer2Timer(); }); };
    Timer3->onTimer = [this] { platform::guard([this] { Timer3Timer(); }); };
    EditKirmiziSporcu->onKeyPress = [this](QChar& c) {
        platform::guard([&] { EditKirmiziSporcuKeyPress(c); });
    };
    EditMaviSporcu->onKeyPress = [this](QChar& c) { platform::guard([&] { EditMaviSporcuKeyPress(c); }); };
}

// ---- Window events -------------------------------------------------------------------------

bool TfrmMain::event(QEvent* e) {
    // Closing an error box activates the console again; that is not the operator coming back,
    // and resetting then would wipe a finished bout's result.
    if (e->type() == QEvent::WindowActivate && !platform::takeErrorBoxActivation(this) &&
        !takeSettingsActivation())
        platform::guard([this] { FormActivate(); });
    return QWidget::event(e);
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    platform::guard([this] { FormClose(); });
    QWidget::closeEvent(e);
}

void TfrmMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    platform::guard([this] { FormResize(); });
}

void TfrmMain::FormClose() {
    // The program ends with the console; nothing may tick into a freed scoreboard.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    delete frmScoreboard;
    frmScoreboard = nullptr;
}

// Activation outside a bout resets it. A bad duration is reported once: the activation that
// the closing error box gives back must not raise the same box again.
void TfrmMain::FormActivate() {
    // Not during a bout, and not over a result nobody has declared yet.
    if (!bout.activationResets()) return;
    // The activation that came with a declare click, after it: what it declared stays shown.
    if (m_declaredWhileInactiveMs >= 0) {
        const bool ours = QDateTime::currentMSecsSinceEpoch() - m_declaredWhileInactiveMs < 2000;
        m_declaredWhileInactiveMs = -1;
        if (ours) return;
    }
    const QString texts = ComboBoxMacDakika->text() + QChar(0) + ComboBoxMacSaniye->text() + QChar(0) +
                          ComboBoxEkDakika->text() + QChar(0) + ComboBoxEkSaniye->text();
    try {
        ResetAllThings();
        m_activationErrorTexts.clear();
    } catch (const platform::Error&) {
        if (texts == m_activationErrorTexts) return;
        m_activationErrorTexts = texts;
        throw;
    }
}

// ---- The scoreboard window -----------------------------------------------------------------

void TfrmMain::createScoreboard() {
    frmScoreboard = new TfrmScoreboard();
    bout.DisplayCreated();
    if (platform::monitors().size() > m_boardScreen) {
        frmScoreboard->show();
        MoveFormToScreen(frmScoreboard, m_boardScreen);
    }
    vcl::setAlignedHeight(frmScoreboard->Panel4, frmScoreboard->height() / 3);
    vcl::setAlignedHeight(frmScoreboard->Panel2, frmScoreboard->Panel5->height() / 2);
}

void TfrmMain::MoveFormToScreen(QWidget* Form, int ScreenNo) {
    const auto* board = qobject_cast<TfrmScoreboard*>(Form);
    if (board && !board->positionDesigned())
        throw platform::Error(QStringLiteral("Assertion failure (formMain, window not yet placed)"));
    if (!Form->isVisible())
        throw platform::Error(QStringLiteral("Assertion failure (formMain, window not shown)"));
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

void TfrmMain::BitBtnScoreboardClick() {
    if (frmScoreboard && frmScoreboard->isVisible()) {
        frmScoreboard->hide();
    } else if (frmScoreboard) {
        if (platform::monitors().size() > m_boardScreen) {
            frmScoreboard->show();
            MoveFormToScreen(frmScoreboard, m_boardScreen);
        }
    } else {
        createScoreboard();
    }
    bout.IsimGonder(core::Side::Kirmizi, EditKirmiziSporcu->text());
    bout.IsimGonder(core::Side::Mavi, EditMaviSporcu->text());
}

void TfrmMain::MonitorRemoved(const QRect& bounds) {
    if (frmScoreboard && frmScoreboard->isVisible() && bounds == m_scoreboardMonitor) frmScoreboard->hide();
}

// Every change of the bout reaches the windows here: the scoreboard shows the bout as it is,
// the preview as of its last refresh, and the console's buttons their state.
void TfrmMain::boutChanged() {
    try {
        if (bout.displayCreated() && !frmScoreboard) createScoreboard();
    } catch (const platform::Error& e) {
        platform::reportAfterHandler(e.message());
    }
    if (frmScoreboard) frmScoreboard->showView(bout.board());
    showView(bout.preview());
    Puantaj_Goster();
    switch (bout.macPhase()) {
    case core::Phase::Rest:
        BitBtnBaslatDurdur->setCaption(QStringLiteral("B A Ş L A T"));
        BitBtnBaslatDurdur->setFontColor(vcl::clGreen);
        break;
    case core::Phase::Running:
        BitBtnBaslatDurdur->setCaption(QStringLiteral("D U R D U R"));
        BitBtnBaslatDurdur->setFontColor(vcl::clRed);
        break;
    case core::Phase::Paused:
        BitBtnBaslatDurdur->setCaption(QStringLiteral("D E V A M"));
        BitBtnBaslatDurdur->setFontColor(vcl::clGreen);
        break;
    }
    BitBtnEkSureBaslatDurdur->setCaption(bout.ekPhase() == core::Phase::Rest ? QStringLiteral("BAŞLAT")
                                                                             : QStringLiteral("DURDUR"));
    if (ChkSkorDuzenle->isChecked() != bout.SkorDuzenle) ChkSkorDuzenle->setChecked(bout.SkorDuzenle);
    platform::keepScreenAwake(bout.Mac_DevamEdiyor, QStringLiteral("Karate maçı sürüyor"));
    // One snapshot per change serves the saved state and the web view.
    if (!m_writer && !m_web) return;
    const core::Snapshot snapshot = bout.snapshot();
    saveBout(snapshot);
    if (m_web) m_web->publish(core::webState(snapshot));
}

bool TfrmMain::serveWeb(const QHostAddress& address, quint16 port, QString* why) {
    m_webBind = address;
    auto server = std::make_unique<web::BoardServer>();
    QString error;
    if (!server->listen(address, port, &error)) {
        StatusBar1->setPanelText(kPanelWeb, QStringLiteral("Web: kapalı"));
        StatusBar1->setPanelToolTip(kPanelWeb, error);
        if (why) *why = error;
        return false;
    }
    m_web = std::move(server);
    m_web->setLayout(core::boardLayoutJson());
    m_web->setPictures(hall::pngBytes(m_settings.emblem.bytes), hall::pngBytes(m_settings.logo.bytes));
    m_web->publish(core::webState(bout.snapshot()));
    StatusBar1->setPanelText(kPanelWeb, m_web->addressText());
    StatusBar1->setPanelToolTip(kPanelWeb,
                                QStringLiteral("Skor tablosu tarayıcıda: %1").arg(m_web->addressText()));
    return true;
}

vcl::Timer* TfrmMain::timerOf(core::TimerId id) const {
    switch (id) {
    case core::TimerId::Mac:
        return Timer1;
    case core::TimerId::Salise:
        return Timer2;
    case core::TimerId::Ek:
        break;
    }
    return Timer3;
}

void TfrmMain::runTimer(core::TimerId id, core::TimerOp op) {
    vcl::Timer* t = timerOf(id);
    switch (op) {
    case core::TimerOp::Start:
        t->setEnabled(true);
        break;
    case core::TimerOp::Stop:
        t->setEnabled(false);
        break;
    case core::TimerOp::Pause:
        t->pause();
        break;
    case core::TimerOp::Resume:
        t->resume();
        break;
    }
}

// ---- Reset ---------------------------------------------------------------------------------

void TfrmMain::ResetAllThings() {
    // Read the durations first: a bad text must not leave a half-cleared bout behind.
    const qint32 mac = MacSuresi();
    const qint32 ek = EkSuresi();
    bout.ResetAllThings(EditKirmiziSporcu->text(), EditMaviSporcu->text(), mac, ek);
}

void TfrmMain::BitBtn1Click() {
    if (bout.Mac_DevamEdiyor) return;
    // A bad duration stops the click before the names are touched.
    MacSuresi();
    EkSuresi();
    EditKirmiziSporcu->setText(QStringLiteral("AKA"));
    EditMaviSporcu->setText(QStringLiteral("AO"));
    ResetAllThings();
}
