// The hall's settings on the console: read at start, applied to both windows and the web view,
// and edited in the settings dialog.
#include "formMain.h"

#include "formScoreboard.h"
#include "pictures.h"
#include "platform/errors.h"
#include "platform/monitors.h"
#include "settingsDialog.h"
#include "web/boardserver.h"

#include <QDateTime>
#include <QMouseEvent>

#include <cstdio>

namespace {

// A double click anywhere on the status bar opens the settings (its panels pass clicks on).
class StatusBarClicks final : public QObject {
public:
    StatusBarClicks(TfrmMain* form, QWidget* bar)
        : QObject(bar)
        , m_form(form) {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        m_form->openSettingsDialog();
        return true;
    }

private:
    TfrmMain* m_form;
};

void showPictures(TScoreDisplay& d) {
    d.Image1->setPicture(pictures::emblem);
    d.Image2->setPicture(pictures::emblem);
    d.Image3->setPicture(pictures::logo);
}

} // namespace

void TfrmMain::installSettingsHooks() {
    // The built-in pictures until settings are applied, whatever a console before this one set.
    pictures::setEmblem({});
    pictures::setLogo({});
    new StatusBarClicks(this, StatusBar1);
    const QString tip = QStringLiteral("Ayarlar: F9 ya da durum çubuğuna çift tıklama");
    StatusBar1->setPanelToolTip(kPanelKurum, tip);
    StatusBar1->setToolTip(tip);
}

bool TfrmMain::takeSettingsActivation() {
    if (m_settingsClosedMs < 0) return false;
    const bool ours = QDateTime::currentMSecsSinceEpoch() - m_settingsClosedMs < 2000;
    m_settingsClosedMs = -1;
    return ours;
}

void TfrmMain::startWithSettings(const hall::Overrides& commandLine) {
    QStringList problems;
    m_savedSettings = hall::load(&problems);
    for (const QString& p : problems)
        std::fprintf(stderr, "plinthor: %s\n", qPrintable(p));
    if (!problems.isEmpty())
        StatusBar1->setPanelToolTip(kPanelKurum,
                                    StatusBar1->toolTip() + QLatin1Char('\n') + problems.join('\n'));
    m_webBind = commandLine.webBind;
    applySettings(hall::withCommandLine(m_savedSettings, commandLine));
}

void TfrmMain::applySettings(const hall::Settings& s) {
    m_settings = s;
    StatusBar1->setPanelText(kPanelKurum, s.organisation);

    // Always: the pictures are the program's, and another console may have set them.
    {
        pictures::setEmblem(s.emblem.bytes);
        pictures::setLogo(s.logo.bytes);
        showPictures(*this);
        if (frmScoreboard) showPictures(*frmScoreboard);
        if (m_web) m_web->setPictures(hall::pngBytes(s.emblem.bytes), hall::pngBytes(s.logo.bytes));
    }

    m_boardScreen = s.boardScreen;
    if (frmScoreboard && frmScoreboard->isVisible() && s.boardScreen < platform::monitors().size() &&
        platform::monitors().at(s.boardScreen) != m_scoreboardMonitor)
        MoveFormToScreen(frmScoreboard, s.boardScreen);

    // A server already on the port keeps its clients.
    if (!s.webPort) {
        if (m_web) {
            m_web.reset();
            StatusBar1->setPanelText(kPanelWeb, QString());
            StatusBar1->setPanelToolTip(kPanelWeb, QString());
        }
    } else if (!m_web || m_web->port() != *s.webPort) {
        m_web.reset();
        serveWeb(m_webBind, *s.webPort);
    }
}

void TfrmMain::openSettingsDialog() {
    if (findChild<SettingsDialog*>()) return; // already open
    auto* dialog = new SettingsDialog(m_settings, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { platform::guard([&] { settingsChosen(dialog->settings()); }); });
    connect(dialog, &QDialog::finished, this,
            [this] { m_settingsClosedMs = QDateTime::currentMSecsSinceEpoch(); });
    dialog->open();
}

void TfrmMain::settingsChosen(const hall::Settings& chosen) {
    const hall::Settings toSave = hall::toSave(m_savedSettings, m_settings, chosen);
    QString why;
    const bool saved = hall::save(toSave, &why);
    if (saved) m_savedSettings = toSave;
    applySettings(chosen);
    if (chosen.webPort && (!m_web || m_web->port() != *chosen.webPort))
        why += (why.isEmpty() ? QString() : QStringLiteral("\n")) +
               QStringLiteral("Web görünümü %1 portunda açılamadı.").arg(*chosen.webPort);
    if (!why.isEmpty()) throw platform::Error(why);
}
