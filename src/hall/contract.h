#pragma once
// What a mat and the hall say to each other through the broker: topics, payloads, quality of
// service and keys. docs/hall.md is the same contract in words; both sides build and read the
// messages with these functions only.
//
//   plinthor/v1/mats/<mat>/state    the web view's /state JSON with "mat" added; retained, QoS 1
//   plinthor/v1/mats/<mat>/emblem   PNG; retained, QoS 1
//   plinthor/v1/mats/<mat>/logo     PNG; retained, QoS 1
//   plinthor/v1/mats/<mat>/online   true / false; retained, QoS 1; false is also the last will
//   plinthor/v1/mats/<mat>/results  one results.csv line as JSON; QoS 1, not retained, at least
//                                   once: keep it once by (folder, seq)
//   plinthor/v1/hall/<mat>/held     the hall's receipt: which of the mat's results are in its
//                                   file; retained, QoS 1, written by the hall only
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace hall {

inline constexpr const char* kTopicRoot = "plinthor/v1/mats/";

enum class Topic { State, Emblem, Logo, Online, Results };
inline constexpr Topic kTopics[] = {Topic::State, Topic::Emblem, Topic::Logo, Topic::Online, Topic::Results};

inline constexpr int kQos = 1;               // every message; only results must not be lost
inline constexpr int kDefaultPort = 1883;    // MQTT
inline constexpr int kDefaultTlsPort = 8883; // MQTT over TLS
inline constexpr int kMaxMatNameLength = 32;
inline constexpr const char* kOnline = "true"; // payloads of the online topic
inline constexpr const char* kOffline = "false";

// The last part of a topic: "state", "emblem"...
QByteArray topicName(Topic t);
// "plinthor/v1/mats/<mat>/<name>".
QByteArray topic(const QString& mat, Topic t);
// What the hall subscribes to: every mat's messages.
QByteArray allMatsFilter();
struct TopicParts {
    QString mat;
    Topic topic;
};
// A received topic taken apart; nothing for a topic outside the contract.
std::optional<TopicParts> parseTopic(const QByteArray& topic);

// 1 to 32 characters of A-Z a-z 0-9 _ -: safe in a topic, a file name and a user name.
bool isValidMatName(const QString& name);

// A broker's address as the operator types it: "host", "host:port", "[v6]:port" or a bare IPv6
// address. No port: the default for the connection (1883, or 8883 with TLS).
struct Broker {
    QString host;
    std::optional<quint16> port;
    bool operator==(const Broker&) const = default;
};
std::optional<Broker> parseBroker(const QString& text);
// A host name, an IPv4 address in dotted decimal or an IPv6 address (without brackets).
bool isValidHost(const QString& host);
// "host:port" back, with brackets around an IPv6 address; no port when none was given.
QString brokerText(const Broker& b);

// The state message: the web view's /state bytes (one compact JSON object) with
// "mat":"<name>" as its first member, the rest byte for byte.
QByteArray statePayload(const QString& mat, const QByteArray& stateJson);
// The /state bytes back from a state message; nothing when it is not one for `mat`.
std::optional<QByteArray> stateOf(const QByteArray& payload, QString* mat = nullptr);

// One results.csv line. (folder, seq) is its key: folder is a random id made once per data
// folder and kept in it; seq counts that folder's results from 1.
struct ResultMessage {
    QString mat;
    QString folder;
    qint64 seq = 0;
    QStringList header; // results.csv's column names
    QStringList fields; // the line's values as written in results.csv
    bool operator==(const ResultMessage&) const = default;
};
QByteArray resultPayload(const ResultMessage& r);
// Nothing for a payload that is not a whole, sensible result message.
std::optional<ResultMessage> parseResult(const QByteArray& payload);

// What the hall holds of one data folder of a mat: every result from 1 up to `seq` (0: not the
// first), and further runs above it [from, to] in ascending order, none touching `seq`.
// A result leaves a mat's outbox only once the hall's receipt covers it: the broker's
// acknowledgement is not the hall's.
struct Held {
    QString folder;
    qint64 seq = 0;
    QList<std::pair<qint64, qint64>> runs;
    bool covers(qint64 n) const;
    bool operator==(const Held&) const = default;
};
inline constexpr int kMaxHeldRuns = 64; // more are left out: their results are only sent again
// "plinthor/v1/hall/<mat>/held"; what a mat subscribes to and the hall writes.
QByteArray heldTopic(const QString& mat);
// The mat a receipt's topic names; nothing for any other topic.
std::optional<QString> matOfHeldTopic(const QByteArray& topic);
// {"held":[{"folder":"…","seq":12,"runs":[[15,17]]},…]}: one entry per data folder.
QByteArray heldPayload(const QList<Held>& held);
// Nothing for a payload that is not a whole, sensible receipt.
std::optional<QList<Held>> parseHeld(const QByteArray& payload);
// The receipt of a folder from a set of the results held: `seqs` ascending, each once.
Held heldOf(const QString& folder, const QList<qint64>& seqs);

} // namespace hall
