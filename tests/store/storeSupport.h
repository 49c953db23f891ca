#pragma once
// What the storage tests share: file helpers, a CSV reader, and a way to run code as a user
// that file permissions apply to (root reads and writes through them).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace storetest {

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// RFC 4180 records; a line break outside quotes ends a record. Fields are decoded from UTF-8.
inline QList<QStringList> parseCsv(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QList<QStringList> records;
    QStringList record;
    QByteArray field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << QString::fromUtf8(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            record << QString::fromUtf8(field);
            field.clear();
            records << record;
            record.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        record << QString::fromUtf8(field);
        records << record;
    }
    return records;
}

// Runs `body` in a child process as "nobody" when this runs as root, as it is otherwise. The
// body returns an empty string on success, or what went wrong. Returns the child's complaint,
// or "skip: ..." when the user could not be changed.
inline QString runUnprivileged(const std::function<QString()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return QStringLiteral("skip: no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) return QStringLiteral("skip: cannot fork");
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray out;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            out = "skip: cannot become nobody";
        else
            out = body().toUtf8();
        const ssize_t n = ::write(fds[1], out.constData(), size_t(out.size()));
        ::_exit(n == out.size() ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("the child process failed");
    return QString::fromUtf8(out);
}

} // namespace storetest
