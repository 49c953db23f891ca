/*
 * Keeps one saved bout on disk as a JSON envelope around the program's state. Loading sorts the
 * path into missing, usable or unusable with checkFile(), which leaves the verdict on the bytes to
 * readStateBytes(); an unusable file is then renamed by setStateAside(). Every write, a cleared
 * bout included, ends in writeEnvelope(), which runs the same check on what is already there
 * before replacing it. Nothing is remembered between calls, so each one judges the file afresh.
 */
#include "boutFile.h"

#include "i18n/language.h"

#include "disk.h"
#include "folder.h"
#include "jsonCheck.h"

#include "core/jsonReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace store {

namespace {

// Far above any real bout; a larger file is not ours and is not read into memory.
constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;

QString statePath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kStateFileName));
}

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

enum class Check { Missing, Usable, Unusable };

// Reads and checks the file; on Usable, `state` is the object or null.
Check checkFile(const QString& path, QJsonValue* state, QString* problem) {
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone looks absent. The isSymLink() test
    // keeps it from passing as Missing; it then fails isFile() and is set aside.
    if (!info.exists() && !info.isSymLink()) return Check::Missing;
    if (!info.isFile()) {
        *problem = i18n::translate("Store", "bir dosya değil");
        return Check::Unusable;
    }
    if (info.size() > kMaxStateBytes) {
        *problem = i18n::translate("Store", "çok büyük");
        return Check::Unusable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = i18n::translate("Store", "okunamıyor (%1)").arg(file.errorString());
        return Check::Unusable;
    }
    // The size was taken before the file was opened and may have grown since, so the read has its
    // own bound.
    const QByteArray bytes = file.read(kMaxStateBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *problem = i18n::translate("Store", "okunamıyor (%1)").arg(file.errorString());
        return Check::Unusable;
    }
    return readStateBytes(bytes, state, problem) ? Check::Usable : Check::Unusable;
}

} // namespace

// The tests run from the outside in, so `problem` names the first thing wrong. `state` is assigned
// only once all have passed and keeps its old value on failure.
bool readStateBytes(const QByteArray& bytes, QJsonValue* state, QString* problem) {
    if (bytes.isEmpty()) {
        *problem = i18n::translate("Store", "boş");
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = core::readJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        *problem = i18n::translate("Store", "bozuk");
        return false;
    }
    const QJsonObject envelope = doc.object();
    if (envelope.value(QLatin1String("format")) != QJsonValue(QLatin1String(kStateFormat))) {
        *problem = i18n::translate("Store", "kayıtlı bir maç değil");
        return false;
    }
    const QJsonValue version = envelope.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != kStateVersion) {
        *problem = i18n::translate("Store", "programın başka bir sürümüyle kaydedilmiş");
        return false;
    }
    const QJsonValue value = envelope.value(QLatin1String("state"));
    // A missing "state" key reads as undefined, not null, and is refused. Only a null that was
    // really written means a cleared bout.
    if (!value.isObject() && !value.isNull()) {
        *problem = i18n::translate("Store", "içinde maç yok");
        return false;
    }
    *state = value;
    return true;
}

LoadResult loadState(const QString& folder) {
    LoadResult result;
    // With an empty folder the path would fall in the working directory, so this counts as nothing
    // saved.
    if (folder.isEmpty()) return result;
    const QString path = statePath(folder);
    QJsonValue state;
    QString problem;
    switch (checkFile(path, &state, &problem)) {
    case Check::Missing:
        return result;
    case Check::Usable:
        // A null state is usable but leaves the default outcome, Nothing, so a cleared file and a
        // missing one look alike to the caller.
        if (state.isObject()) {
            result.outcome = LoadResult::Outcome::Loaded;
            result.state = state.toObject();
        }
        return result;
    case Check::Unusable:
        break;
    }
    return setStateAside(folder, problem);
}

LoadResult setStateAside(const QString& folder, const QString& problem) {
    LoadResult result;
    const QString path = statePath(folder);
    if (folder.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())) return result;
    QString why;
    result.setAsidePath = disk::renameAside(path, QStringLiteral("damaged"), &why);
    // renameAside() gives the new path, or an empty one with the reason in `why`; that alone
    // decides the outcome.
    if (!result.setAsidePath.isEmpty()) {
        result.outcome = LoadResult::Outcome::SetAside;
        result.message = i18n::translate("Store", "Kayıtlı maç geri yüklenemedi (%1); %2 olarak saklandı.")
                             .arg(problem, QDir::toNativeSeparators(result.setAsidePath));
    } else {
        result.outcome = LoadResult::Outcome::CouldNotSetAside;
        result.message =
            i18n::translate("Store",
                            "Kayıtlı maç geri yüklenemedi (%1) ve kenara alınamadı (%2); %3 kaldırılana "
                            "dek maç kaydedilmeyecek.")
                .arg(problem, why, QDir::toNativeSeparators(path));
    }
    return result;
}

namespace {

// The envelope is written around the state's own bytes: the state is never parsed or
// serialised again here. `state` is the JSON of an object, or "null".
bool writeEnvelope(const QString& folder, QByteArrayView state, QString* why) {
    QString reason;
    if (!disk::ensureFolder(folder, &reason)) {
        setWhy(why, i18n::translate("Store", "Maç kaydedilemiyor: %1").arg(reason));
        return false;
    }
    const QString path = statePath(folder);

    // Whatever is in the way and is not a saved bout may be the only copy of something.
    QJsonValue ignored;
    QString problem;
    // Missing and Usable both go on to the write: a usable file is just the previous save. The
    // rename is tried only for an unusable one, and its failure stops the save with that file
    // still in place.
    if (checkFile(path, &ignored, &problem) == Check::Unusable &&
        disk::renameAside(path, QStringLiteral("damaged"), &reason).isEmpty()) {
        setWhy(why,
               i18n::translate("Store", "Maç kaydedilemiyor: %1 yolda duruyor (%2) ve kenara alınamıyor (%3)")
                   .arg(QDir::toNativeSeparators(path), problem, reason));
        return false;
    }

    // An ISO date and the format's name need no escaping.
    const QDateTime now = QDateTime::currentDateTime();
    // Qt writes a plain local time without its offset; fixing the offset first gives a text ending
    // in, say, +03:00.
    const QByteArray saved = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate).toLatin1();
    QByteArray bytes;
    // With a 25-character date the text around the state takes 109 bytes, so a single allocation
    // holds the whole file.
    bytes.reserve(state.size() + 128);
    bytes += "{\n    \"format\": \"";
    bytes += kStateFormat;
    bytes += "\",\n    \"version\": ";
    bytes += QByteArray::number(kStateVersion);
    bytes += ",\n    \"saved\": \"";
    bytes += saved;
    bytes += "\",\n    \"state\": ";
    bytes += state;
    bytes += "\n}\n";

    if (!disk::writeFileDurably(path, bytes, &reason)) {
        setWhy(why, i18n::translate("Store", "Maç %1 içine kaydedilemiyor: %2")
                        .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
}

} // namespace

bool writeState(const QString& folder, const QJsonValue& state, QString* why) {
    // An undefined value is not null: it falls to the next test and is refused, so a failed lookup
    // cannot wipe the save.
    if (state.isNull()) return clearState(folder, why);
    if (!state.isObject()) {
        setWhy(why, i18n::translate("Store", "Maç kaydedilemiyor: bir nesne değil"));
        return false;
    }
    return writeEnvelope(folder, QJsonDocument(state.toObject()).toJson(QJsonDocument::Compact), why);
}

bool writeStateJson(const QString& folder, QByteArrayView stateJson, QString* why) {
    // Spliced as it is, bytes that are not JSON would replace a good save with one that cannot
    // be read: checked in one pass, never read into objects.
    if (!isJsonObject(stateJson)) {
        setWhy(why, i18n::translate("Store", "Maç kaydedilemiyor: bir JSON nesnesi değil"));
        return false;
    }
    // The view need only stay valid during this call, as its bytes are copied into the envelope.
    return writeEnvelope(folder, stateJson, why);
}

bool clearState(const QString& folder, QString* why) {
    // The four bytes of null become the state, which loadState() later reports as Nothing.
    return writeEnvelope(folder, "null", why);
}

} // namespace store
