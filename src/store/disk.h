#pragma once
// File system steps the store needs beyond what Qt offers: folder syncs and renames that never
// replace what is already there.
#include <QByteArray>
#include <QString>

namespace store::disk {

// Makes a rename or a new name in `folder` survive a power cut.
bool syncFolder(const QString& folder, QString* why = nullptr);

// Creates `folder` and its parents when missing; false (with why) if it is not a folder after.
bool ensureFolder(const QString& folder, QString* why = nullptr);

// Renames `path` (file or folder) to "<path>.<tag>-YYYYMMDD-HHMMSS", adding "-2", "-3"... when
// that name is taken; never replaces anything. Returns the new path, or an empty string (with
// why) when it could not be renamed.
QString renameAside(const QString& path, const QString& tag, QString* why = nullptr);

// Replaces `path` with `bytes` atomically and durably (a new file, synced, renamed over the old
// one, the folder synced). False, with why, on any failure; what was there before stays.
bool writeFileDurably(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// strerror text for errno, in one line.
QString errnoText(int err);

} // namespace store::disk
