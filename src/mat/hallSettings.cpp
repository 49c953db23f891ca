#include "hallSettings.h"

#include <QSettings>

#include <memory>

namespace hall {
namespace {

QString& fileOverride() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open() {
    if (!fileOverride().isEmpty()) return std::make_unique<QSettings>(fileOverride(), QSettings::IniFormat);
    // On Linux the native format is an INI file: $XDG_CONFIG_HOME/PLINTHOR/PLINTHOR.conf.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("PLINTHOR"), QStringLiteral("PLINTHOR"));
}

const QString kOrganisation = QStringLiteral("organisation");
const QString kEmblem = QStringLiteral("emblem");
const QString kLogo = QStringLiteral("logo");
const QString kBoardScreen = QStringLiteral("boardScreen");
const QString kWebPort = QStringLiteral("webPort");
const QString kLeadRule = QStringLiteral("eightPointLead");

} // namespace

void setSettingsFile(const QString& path) {
    fileOverride() = path;
}

QString settingsFile() {
    return open()->fileName();
}

Settings loadSaved() {
    const auto s = open();
    Settings r;
    r.organisation = s->value(kOrganisation, r.organisation).toString();
    r.emblem.path = s->value(kEmblem).toString();
    r.logo.path = s->value(kLogo).toString();
    bool ok = false;
    const int screen = s->value(kBoardScreen, r.boardScreen).toInt(&ok);
    if (ok && screen >= 0) r.boardScreen = screen;
    const QString port = s->value(kWebPort).toString();
    const uint n = port.toUInt(&ok);
    if (ok && n >= 1 && n <= 65535) r.webPort = quint16(n);
    r.leadRule = s->value(kLeadRule, false).toBool();
    return r;
}

bool save(const Settings& settings, QString* why) {
    const auto s = open();
    s->setValue(kOrganisation, settings.organisation);
    s->setValue(kEmblem, settings.emblem.path);
    s->setValue(kLogo, settings.logo.path);
    s->setValue(kBoardScreen, settings.boardScreen);
    s->setValue(kWebPort, settings.webPort ? QString::number(*settings.webPort) : QString());
    s->setValue(kLeadRule, settings.leadRule);
    s->sync();
    if (s->status() == QSettings::NoError) return true;
    if (why) *why = QStringLiteral("Ayarlar kaydedilemedi: %1").arg(s->fileName());
    return false;
}

Settings toSave(const Settings& saved, const Settings& shown, const Settings& chosen) {
    Settings r = saved;
    if (chosen.organisation != shown.organisation) r.organisation = chosen.organisation;
    if (chosen.emblem.path != shown.emblem.path) r.emblem = chosen.emblem;
    if (chosen.logo.path != shown.logo.path) r.logo = chosen.logo;
    if (chosen.boardScreen != shown.boardScreen) r.boardScreen = chosen.boardScreen;
    if (chosen.webPort != shown.webPort) r.webPort = chosen.webPort;
    if (chosen.leadRule != shown.leadRule) r.leadRule = chosen.leadRule;
    return r;
}

Settings withCommandLine(Settings saved, const Overrides& commandLine) {
    if (commandLine.boardScreen) saved.boardScreen = *commandLine.boardScreen;
    if (commandLine.webPort) saved.webPort = commandLine.webPort;
    return saved;
}

} // namespace hall
