// What a browser, or anything else on the hall's network, sends to the web view. The bytes go
// down a real loopback connection to a BoardServer in this process, and its event loop runs
// until the server has done with them; then the connection is closed and must be let go.
//
// Qt's HTTP parser and WebSocket handshake run on the bytes in process, exactly as in the
// program (Debian's Qt carries no coverage counters, so the fuzzer is steered by our own code:
// the guard that counts a request's bytes and refuses what the server stopped reading, the
// routing, the WebSocket hand-over and the reading of a page's messages). A socket pair handed
// to the server would skip the accept path and the peer address the guard keys on; the loopback
// connect costs little beside the event loop's turns.
#include "web/boardserver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QCoreApplication* app = nullptr;
web::BoardServer* server = nullptr;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_http: %s\n", what);
    std::abort();
}

// Runs the event loop, deferred deletes included, until `done` or until it has been idle for a
// few turns in a row: on loopback every byte sent is already waiting to be read.
template <typename Done> void pump(int fd, QByteArray& reply, Done done) {
    int idle = 0;
    for (int turn = 0; turn < 100'000 && idle < 3 && !done(); ++turn) {
        bool busy = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        char buffer[65536];
        for (ssize_t n; fd >= 0 && (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
            reply.append(buffer, n);
            busy = true;
        }
        idle = busy ? 0 : idle + 1;
    }
}

// The client closes first, so each connection it made waits a minute in TIME_WAIT on its side:
// from one address, thousands a second would use up the ephemeral ports in seconds. Linux
// answers on all of 127.0.0.0/8, and each address has ports of its own.
int connectToServer() {
    static unsigned next = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    require(fd >= 0, "no socket");
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + next++ % 250);
    // The port is picked by connect(), for the whole address pair: quicker than bind() alone.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    require(::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0,
            "cannot bind to loopback");
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without blocking: libFuzzer's own timer signals would interrupt a blocking connect.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        error = errno;
        pollfd p{fd, POLLOUT, 0};
        if (error == EINPROGRESS || error == EINTR) {
            int ready;
            while ((ready = ::poll(&p, 1, 5000)) < 0 && errno == EINTR) {
            }
            socklen_t length = sizeof error;
            if (ready != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = ETIMEDOUT;
        }
    }
    if (error != 0) {
        std::fprintf(stderr, "fuzz_http: cannot connect: %s\n", std::strerror(error));
        std::abort();
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    app = new QCoreApplication(*argc, *argv);
    server = new web::BoardServer;
    web::BoardServer::Limits limits;
    // Small enough that the fuzzer's inputs reach the refusal of a request too large.
    limits.maxRequestBytes = 2048;
    limits.maxConnections = 8;
    server->setLimits(limits);
    QString why;
    if (!server->listen(QHostAddress::LocalHost, 0, &why)) {
        std::fprintf(stderr, "fuzz_http: cannot listen: %s\n", qPrintable(why));
        std::exit(1);
    }
    server->setLayout(QByteArrayLiteral("{\"designed\":[1438,800],\"bands\":[],\"elements\":[]}"));
    server->publish(
        QByteArrayLiteral("{\"red\":{\"name\":\"AKA\",\"score\":5},\"blue\":{\"name\":\"AO\",\"score\":0}}"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = connectToServer();
    QByteArray reply;
    // The server is accepted and reading before the bytes come, as with a browser.
    pump(fd, reply, [] { return server->connectionCount() > 0; });
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            break; // the server closed the connection: what it refused stays unsent
        }
        pump(fd, reply, [] { return false; });
    }
    pump(fd, reply, [] { return false; });

    // Whatever the server answered first is an HTTP answer; and only GET and HEAD get a page.
    if (!reply.isEmpty()) {
        require(reply.startsWith("HTTP/1.1 ") && reply.size() >= 12, "an answer that is not HTTP");
        // White space before the request line is skipped, as Qt's parser does.
        const QByteArray request = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).trimmed();
        const QByteArray method = request.left(request.indexOf(' '));
        if (reply.startsWith("HTTP/1.1 200 "))
            require(method == "GET" || method == "HEAD", "a page given to a method other than GET or HEAD");
    }

    ::close(fd);
    pump(-1, reply, [] { return server->connectionCount() == 0 && server->clientCount() == 0; });
    require(server->connectionCount() == 0, "a connection the client closed is still held");
    require(server->clientCount() == 0, "a live client whose connection closed is still held");
    return 0;
}
