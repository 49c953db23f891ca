/*
 * Reads the hall's settings from an INI-style file, writes them back, and merges them in memory
 * with values from the command line and the dialog. Loading starts from the defaults in Settings
 * and replaces a number, host or mat name only when the stored one passes its check.
 * withCommandLine() lays one run's overrides on top, and toSave() later separates what the
 * operator changed from what was merely shown, so save() should be given its result. The only
 * shared state is the override path, which open() reads afresh on each call.
 */
#include "hallSettings.h"

#include "i18n/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace hall {
namespace {

// Returned by reference so that setSettingsFile() can assign to it. Being a local static, it is
// built on first use and does not depend on the order in which globals are initialised.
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

// These keys are the file format: renaming one makes the value already saved under the old name
// read as unset. The part before a slash becomes a section in the INI file, so "broker/host" is
// host under [broker].
const QString kOrganisation = QStringLiteral("organisation");
const QString kEmblem = QStringLiteral("emblem");
const QString kLogo = QStringLiteral("logo");
const QString kBoardScreen = QStringLiteral("boardScreen");
const QString kWebPort = QStringLiteral("webPort");
const QString kLeadRule = QStringLiteral("eightPointLead");
const QString kKeepResult = QStringLiteral("keepResultUntilNextBout");
const QString kLanguage = QStringLiteral("language");
const QString kBrokerHost = QStringLiteral("broker/host");
const QString kBrokerPort = QStringLiteral("broker/port");
const QString kMatName = QStringLiteral("broker/mat");
const QString kBrokerUser = QStringLiteral("broker/user");
const QString kBrokerPassword = QStringLiteral("broker/password");
const QString kBrokerCaFile = QStringLiteral("broker/caFile");

// Empty text, text that is no number and numbers outside 1 to 65535 all give none: "8883" gives
// 8883, while "0" and "65536" give nothing. The range is checked before the cast, which would
// otherwise wrap 65536 to 0.
std::optional<quint16> portOf(const QString& text) {
    bool ok = false;
    const uint n = text.toUInt(&ok);
    if (ok && n >= 1 && n <= 65535) return quint16(n);
    return std::nullopt;
}

// The file holds the broker's password: it is made, or made again, readable by its owner only.
// QSettings replaces the file with a new one that keeps the old one's mode.
bool ownerOnly(const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // There is no O_TRUNC, so settings already in the file survive. The 0600 here applies only
    // when the file is created; one that exists gets its mode from the chmod below. A failed open
    // is not an answer by itself, as chmod and stat decide.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    struct stat st;
    // The mode is read back, not assumed from chmod's success. The mask 077 covers every group and
    // other bit: 0644 & 077 is 044 and fails, 0600 & 077 is 0 and passes.
    if (::chmod(name.constData(), 0600) == 0 && ::stat(name.constData(), &st) == 0 && (st.st_mode & 077) == 0)
        return true;
    if (why)
        *why = i18n::translate("Mat", "Ayarlar dosyası yalnız sahibine açılamadı (%1): %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

} // namespace

QString shownOrganisation(const QString& kept) {
    if (kept != Settings::defaultOrganisation()) return kept;
    return i18n::translate("Mat", "Turnuva organizasyon komitesi");
}

// A name typed exactly like the translated built-in one is also kept as the built-in one, so it
// follows the language from then on.
QString keptOrganisation(const QString& shown) {
    return shown == shownOrganisation(Settings::defaultOrganisation()) ? Settings::defaultOrganisation()
                                                                       : shown;
}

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
    // Text that is no number clears ok, and a negative number fails the range test; both leave the
    // default screen, 1.
    const int screen = s->value(kBoardScreen, r.boardScreen).toInt(&ok);
    if (ok && screen >= 0) r.boardScreen = screen;
    const QString port = s->value(kWebPort).toString();
    const uint n = port.toUInt(&ok);
    if (ok && n >= 1 && n <= 65535) r.webPort = quint16(n);
    r.leadRule = s->value(kLeadRule, false).toBool();
    r.keepResult = s->value(kKeepResult, false).toBool();
    r.language = s->value(kLanguage).toString();
    // A value that is no host or no mat name (edited by hand) is left unset: no link.
    const QString host = s->value(kBrokerHost).toString();
    if (isValidHost(host)) r.brokerHost = host;
    r.brokerPort = portOf(s->value(kBrokerPort).toString());
    const QString mat = s->value(kMatName).toString();
    if (isValidMatName(mat)) r.matName = mat;
    r.brokerUser = s->value(kBrokerUser).toString();
    r.brokerPassword = s->value(kBrokerPassword).toString();
    r.brokerCaFile = s->value(kBrokerCaFile).toString();
    return r;
}

bool save(const Settings& settings, QString* why) {
    const auto s = open();
    if (!ownerOnly(s->fileName(), why)) return false;
    s->setValue(kOrganisation, settings.organisation);
    s->setValue(kEmblem, settings.emblem.path);
    s->setValue(kLogo, settings.logo.path);
    s->setValue(kBoardScreen, settings.boardScreen);
    // An unset port is written as empty text, which loadSaved() reads back as unset. Skipping the
    // key instead would leave the earlier port in the file.
    s->setValue(kWebPort, settings.webPort ? QString::number(*settings.webPort) : QString());
    s->setValue(kLeadRule, settings.leadRule);
    s->setValue(kKeepResult, settings.keepResult);
    s->setValue(kLanguage, settings.language);
    s->setValue(kBrokerHost, settings.brokerHost);
    s->setValue(kBrokerPort, settings.brokerPort ? QString::number(*settings.brokerPort) : QString());
    s->setValue(kMatName, settings.matName);
    s->setValue(kBrokerUser, settings.brokerUser);
    s->setValue(kBrokerPassword, settings.brokerPassword);
    s->setValue(kBrokerCaFile, settings.brokerCaFile);
    // setValue() reports no failure itself. sync() forces the write now, so that status() can tell
    // whether it worked.
    s->sync();
    if (s->status() == QSettings::NoError) return ownerOnly(s->fileName(), why);
    if (why) *why = i18n::translate("Mat", "Ayarlar kaydedilemedi: %1").arg(s->fileName());
    return false;
}

// With no web port saved and 8080 given on the command line, the dialog shows 8080. If the
// operator changes only the language, chosen and shown still agree on 8080, so the saved port
// stays unset.
Settings toSave(const Settings& saved, const Settings& shown, const Settings& chosen) {
    Settings r = saved;
    if (chosen.organisation != shown.organisation) r.organisation = chosen.organisation;
    // Only paths are compared, so bytes that differ under the same path do not count as a change.
    // When the path differs, the whole picture is taken.
    if (chosen.emblem.path != shown.emblem.path) r.emblem = chosen.emblem;
    if (chosen.logo.path != shown.logo.path) r.logo = chosen.logo;
    if (chosen.boardScreen != shown.boardScreen) r.boardScreen = chosen.boardScreen;
    if (chosen.webPort != shown.webPort) r.webPort = chosen.webPort;
    if (chosen.leadRule != shown.leadRule) r.leadRule = chosen.leadRule;
    if (chosen.keepResult != shown.keepResult) r.keepResult = chosen.keepResult;
    if (chosen.language != shown.language) r.language = chosen.language;
    // Host and port are one address: the command line gives both.
    if (chosen.brokerHost != shown.brokerHost || chosen.brokerPort != shown.brokerPort) {
        // Changing the port alone therefore also saves the host that was shown, even one from the
        // command line. Otherwise the new port would be paired with the old saved host.
        r.brokerHost = chosen.brokerHost;
        r.brokerPort = chosen.brokerPort;
    }
    if (chosen.matName != shown.matName) r.matName = chosen.matName;
    if (chosen.brokerUser != shown.brokerUser) r.brokerUser = chosen.brokerUser;
    if (chosen.brokerPassword != shown.brokerPassword) r.brokerPassword = chosen.brokerPassword;
    if (chosen.brokerCaFile != shown.brokerCaFile) r.brokerCaFile = chosen.brokerCaFile;
    return r;
}

// Works on its own copy, so the caller keeps the saved values untouched to pass to toSave() later.
Settings withCommandLine(Settings saved, const Overrides& commandLine) {
    if (commandLine.boardScreen) saved.boardScreen = *commandLine.boardScreen;
    if (commandLine.webPort) saved.webPort = commandLine.webPort;
    if (commandLine.broker) {
        saved.brokerHost = commandLine.broker->host;
        saved.brokerPort = commandLine.broker->port;
    }
    if (commandLine.matName) saved.matName = *commandLine.matName;
    return saved;
}

} // namespace hall
