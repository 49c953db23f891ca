#pragma once
// The saved bout: one file, bout.json, in the data folder, replaced whole on every save so that
// a crash or a power cut leaves either the previous save or the new one.
//
//   {"format": "plinthor-bout", "version": 1, "saved": "2026-12-17T04:35:12+03:00", "state": {...}}
//
// "state" is the program's own object; null when nothing is left to restore (see clearState).
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace store {

inline constexpr const char* kStateFormat = "plinthor-bout";
inline constexpr int kStateVersion = 1;

struct LoadResult {
    enum class Outcome {
        Nothing,         // no file, or a cleared one: start fresh
        Loaded,          // `state` holds the saved bout
        SetAside,        // the file was unusable; renamed to `setAsidePath`, start fresh
        CouldNotSetAside // unusable and could not be renamed: left where it is, start fresh
    };
    Outcome outcome = Outcome::Nothing;
    QJsonObject state;
    QString setAsidePath;
    QString message; // one line for the operator; empty for Nothing and Loaded
};

// Reads the saved bout from `folder`. Anything unusable is renamed aside, never deleted.
LoadResult loadState(const QString& folder);

// What loadState() makes of the file's bytes: true with `state` (the bout's object, or null when
// nothing is left to restore), or false with `problem`, why they are no saved bout.
bool readStateBytes(const QByteArray& bytes, QJsonValue* state, QString* problem);

// For a saved bout that reads well but that the program cannot restore (its state makes no
// sense to the core): renamed aside as a damaged file is, so that the next save keeps it.
// `problem` goes into the message ("it holds an impossible score"). Nothing when there is no file.
LoadResult setStateAside(const QString& folder, const QString& problem);

// Replaces the saved bout atomically and durably. `state` is an object, or null to leave
// nothing to restore. A file in the way that is not a saved bout is set aside first, and if it
// cannot be, nothing is written (it might be the only copy of a bout). False, with why, on any
// failure; what was on disk before is then still there.
bool writeState(const QString& folder, const QJsonValue& state, QString* why = nullptr);

// The same with the state already serialised: `stateJson` is the compact UTF-8 JSON of one
// object (QJsonDocument::Compact), the bytes the journal gets. They go into the file as they
// are, checked but not read into objects; anything that is not one JSON object is refused.
bool writeStateJson(const QString& folder, QByteArrayView stateJson, QString* why = nullptr);

// After a declared result: a saved bout that says there is nothing to restore. Written, not
// removed, so that it goes through the same atomic replace as every save and, on the
// StateWriter, in order with them: a save handed over before it can never land after it.
bool clearState(const QString& folder, QString* why = nullptr);

} // namespace store
