#pragma once
// The hall's own settings: its name on the status bar, its emblem and logo on both windows and
// the web page, the scoreboard's monitor, the web view's port and the hall's broker. Kept with
// QSettings in the user's configuration folder ($XDG_CONFIG_HOME/PLINTHOR/PLINTHOR.conf), which
// only its owner may read: it holds the broker's password.
#include "hall/contract.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace hall {

// Pictures larger than this are refused before they are decoded.
constexpr int kMaxPictureSide = 8000;
constexpr qint64 kMaxPictureBytes = 50LL * 1024 * 1024;

// A picture the hall chose: its file and the file's checked bytes. No path is the built-in
// picture; a path without bytes is a file that could not be read this run (the built-in one is
// shown, and the path stays saved).
struct Picture {
    QString path;
    QByteArray bytes;
    bool operator==(const Picture& o) const { return path == o.path && bytes == o.bytes; }
};

struct Settings {
    QString organisation = defaultOrganisation();
    Picture emblem;
    Picture logo;
    int boardScreen = 1;
    std::optional<quint16> webPort;
    bool leadRule = false; // a lead of 8 ends the bout
    // Without a list too, a declared result stays until the next bout (not wiped by an activation).
    bool keepResult = false;
    // The program's language ("tr", "en"); empty follows the system's. Takes effect at the next start.
    QString language;
    // The hall's broker: no link without a host and a mat name (see hall/contract.h).
    QString brokerHost;
    std::optional<quint16> brokerPort; // none: 1883, or 8883 with a CA file
    QString matName;
    QString brokerUser;     // none when empty
    QString brokerPassword; // never logged, never on the command line
    QString brokerCaFile;   // TLS when set
    bool operator==(const Settings&) const = default;

    static QString defaultOrganisation() { return QStringLiteral("Turnuva organizasyon komitesi"); }
};

// What the command line gave for this run; it wins over the saved settings.
struct Overrides {
    std::optional<int> boardScreen;
    std::optional<quint16> webPort;
    QHostAddress webBind = QHostAddress::Any;
    std::optional<Broker> broker; // a port not given is the default one, not the saved one
    std::optional<QString> matName;
};

// The organisation's name as the windows show it: the built-in name in the language in use, any
// other as the hall typed it. keptOrganisation() turns the shown built-in name back into the kept one.
QString shownOrganisation(const QString& kept);
QString keptOrganisation(const QString& shown);

// Tests keep their settings in a file of their own; empty is the user's configuration folder.
void setSettingsFile(const QString& path);
// The file the settings are kept in.
QString settingsFile();

// The saved settings as they are in the file: the pictures' paths, without their bytes.
Settings loadSaved();
// False, with why, when the file could not be written. The file is made readable by its owner
// only (0600) before anything is written into it, and checked after.
bool save(const Settings& settings, QString* why = nullptr);

// The settings to save after the dialog: what the operator changed there, and for everything
// else what was saved before, so that a command-line value shown in the dialog is not saved.
Settings toSave(const Settings& saved, const Settings& shown, const Settings& chosen);
Settings withCommandLine(Settings saved, const Overrides& commandLine);

} // namespace hall
