// The hall's settings on the console: read at start with their pictures, shown in both windows,
// and edited in the settings dialog. The mat holds the values and keeps them.
#include "formMain.h"

#include "formScoreboard.h"
#include "pictureFiles.h"
#include "pictures.h"
#include "platform/errors.h"
#include "platform/monitors.h"
#include "settingsDialog.h"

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
    d.redEmblem->setPicture(pictures::emblem);
    d.blueEmblem->setPicture(pictures::emblem);
    d.logo->setPicture(pictures::logo);
}

} // namespace

void TfrmMain::installSettingsHooks() {
    // The built-in pictures until settings are applied, whatever a console before this one set.
    pictures::setEmblem({});
    pictures::setLogo({});
    new StatusBarClicks(this, statusBar);
    m_organisationTip = tr("Ayarlar: F9 ya da durum çubuğuna çift tıklama");
    statusBar->setPanelToolTip(kPanelOrganisation, m_organisationTip);
    statusBar->setToolTip(m_organisationTip);
    m_mat.setPictureConverter(&hall::pngBytes);
}

bool TfrmMain::takeSettingsActivation() {
    if (m_settingsClosedMs < 0) return false;
    const bool ours = QDateTime::currentMSecsSinceEpoch() - m_settingsClosedMs < 2000;
    m_settingsClosedMs = -1;
    return ours;
}

void TfrmMain::startWithSettings(const hall::Overrides& commandLine) {
    QStringList problems;
    const hall::Settings saved = hall::load(&problems);
    for (const QString& p : problems)
        std::fprintf(stderr, "plinthor: %s\n", qPrintable(p));
    if (!problems.isEmpty()) {
        m_organisationTip += QLatin1Char('\n') + problems.join('\n');
        statusBar->setPanelToolTip(kPanelOrganisation, m_organisationTip);
    }
    m_mat.startWithSettings(saved, commandLine);
}

// The settings in effect: the pictures in both windows, the scoreboard on its monitor.
void TfrmMain::showSettings() {
    const hall::Settings& s = m_mat.settings();
    // Always: the pictures are the program's, and another console may have set them.
    pictures::setEmblem(s.emblem.bytes);
    pictures::setLogo(s.logo.bytes);
    showPictures(*this);
    if (frmScoreboard) showPictures(*frmScoreboard);
    if (frmScoreboard && frmScoreboard->isVisible() && s.boardScreen < platform::monitors().size() &&
        platform::monitors().at(s.boardScreen) != m_scoreboardMonitor)
        moveToMonitor(frmScoreboard, s.boardScreen);
}

void TfrmMain::openSettingsDialog() {
    if (findChild<SettingsDialog*>()) return; // already open
    auto* dialog = new SettingsDialog(m_mat.settings(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { platform::guard([&] { m_mat.chooseSettings(dialog->settings()); }); });
    connect(dialog, &QDialog::finished, this,
            [this] { m_settingsClosedMs = QDateTime::currentMSecsSinceEpoch(); });
    dialog->open();
}
