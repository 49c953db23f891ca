#pragma once
// The program's command line. Parsed before QApplication exists, so that --help, --version and a
// mistyped option answer on a machine without a display, and before any window opens.
#include "hall/contract.h"
#include "list/boutList.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace cli {

struct Options {
    int boardScreen = 1;                      // monitor of the scoreboard, 0-based; the second by default
    bool boardScreenGiven = false;            // on the command line: it wins over the saved setting
    std::optional<quint16> webPort;           // no web view without it
    QHostAddress webBind = QHostAddress::Any; // every interface unless one address is named
    std::optional<hall::Broker> broker;       // the hall's broker for this run
    std::optional<QString> matName;           // this mat's name at the hall for this run
    bool hall = false;                        // the hall's view instead of a mat
    QString listFile;                         // the tournament list to load at start
    // That file as read here, before any window, so that the start does not read it again.
    std::shared_ptr<const list::ReadResult> list;
};

// The program ends at once: --help and --version (code 0, text for standard output) or a bad
// command line (code 2, a one-line "plinthor: ..." message for standard error).
struct Exit {
    int code = 0;
    QString out;
    QString err;
};

// The exit status of a start refused because another program has its data folder.
inline constexpr int kFolderInUse = 3;

// That refusal: one line for standard error, and the dialog's text.
QString folderInUseLine(const QString& folder, bool hall);
QString folderInUseBox(const QString& folder);
// The lock could not be made: the start goes on, with this line on standard error.
QString folderNotLockedLine(const QString& folder, const QString& why);

// `args` as the program received them, its own name first.
std::variant<Options, Exit> parse(const QStringList& args);

// The options the program was started with; the defaults until main() sets them.
const Options& options();
void setOptions(const Options& options);

} // namespace cli
