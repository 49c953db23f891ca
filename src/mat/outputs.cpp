/*
 * Hands the mat's state bytes and the hall's pictures to two optional receivers, a web server and
 * a link to a broker, and keeps a status line for each. Settings come in through apply(), which
 * stores the pictures, opens, moves or closes the server and then makes, keeps or drops the link.
 * A receiver just made is given the current state from the m_state callback at once, without
 * waiting for the next publish(). Both the link's status signal and waitingChanged() end in
 * showHallNote(), which builds the hall's line anew from the link's status and the waiting count.
 */
#include "outputs.h"

#include "core/boardLayout.h"
#include "web/boardserver.h"

#include <QCoreApplication>

#include <cstdio>

namespace mat {

namespace {

// No value means that there is to be no link: no broker is named, or the mat name is not valid.
// applyLink() compares the value with the running link's config to see whether that link can stay.
std::optional<hall::LinkConfig> linkConfigOf(const hall::Settings& s) {
    if (s.brokerHost.isEmpty() || !hall::isValidMatName(s.matName)) return std::nullopt;
    return hall::LinkConfig{
        {s.brokerHost, s.brokerPort}, s.matName, s.brokerUser, s.brokerPassword, s.brokerCaFile};
}

} // namespace

Outputs::Outputs(std::function<QByteArray()> state, std::function<int()> waiting, QObject* parent)
    : QObject(parent)
    , m_state(std::move(state))
    , m_waiting(std::move(waiting)) {}

Outputs::~Outputs() {
    if (!m_link) return;
    // Its goodbye changes no line any more: whoever counted the waiting results may be gone.
    disconnect(m_link.get(), nullptr, this, nullptr);
    // The disconnect covers acknowledged as well as the status, so nothing that arrives during the
    // goodbye is passed on from here.
    m_link->finish();
    m_link.reset();
}

// Stored before the signal, so a slot that reads note() or noteTip() gets the new line. It emits
// even for an unchanged line; showHallNote() makes that check itself.
void Outputs::setNote(Note which, const QString& text, const QString& tip) {
    m_notes.set(which, text, tip);
    emit noteChanged(which);
}

void Outputs::publish(const QByteArray& state) {
    if (!active()) return;
    if (m_web) m_web->publish(state);
    if (m_link) m_link->publishState(state);
    // Counts calls that had a receiver: one call counts once, even when both the web view and the
    // link take it.
    ++m_publishes;
}

void Outputs::setPictureConverter(std::function<QByteArray(const QByteArray&)> toPng) {
    m_toPng = std::move(toPng);
}

QByteArray Outputs::webPng(const hall::Picture& p) const {
    // Without a converter the picture's own bytes go out as they are.
    return m_toPng ? m_toPng(p.bytes) : p.bytes;
}

bool Outputs::serveWeb(const QHostAddress& address, quint16 port, QString* why) {
    // Kept even when the port fails, so that a later apply() tries the same address.
    m_webBind = address;
    // The new server listens as a local first; m_web takes it over only once it has its port.
    auto server = std::make_unique<web::BoardServer>();
    QString error;
    bool inUse = false;
    if (!server->listen(address, port, &error, &inUse)) {
        // Named on the status bar and on the terminal: a second copy on the same port, or any
        // other program there, is then plain to see.
        const QString text = inUse ? QCoreApplication::translate("Mat", "Web: %1 portu kullanımda").arg(port)
                                   : QCoreApplication::translate("Mat", "Web: %1 portu açılamadı").arg(port);
        const QString detail = QCoreApplication::translate("Mat", "Web görünümü %1 portunda açılamadı: %2")
                                   .arg(port)
                                   .arg(inUse ? QCoreApplication::translate(
                                                    "Mat", "port başka bir program tarafından kullanılıyor")
                                              : error);
        setNote(Note::Web, text, detail);
        std::fprintf(stderr, "plinthor: %s\n", qPrintable(detail));
        std::fflush(stderr);
        if (why) *why = detail;
        return false;
    }
    m_web = std::move(server);
    m_web->setLayout(core::boardLayoutJson());
    m_web->setPictures(webPng(m_emblem), webPng(m_logo));
    // Goes through m_web, so the server must be in place by now. A link that already exists is
    // sent the state again too.
    publish(m_state());
    setNote(Note::Web, m_web->addressText(),
            QCoreApplication::translate("Mat", "Skor tablosu tarayıcıda: %1").arg(m_web->addressText()));
    return true;
}

void Outputs::apply(const hall::Settings& s) {
    m_emblem = s.emblem;
    m_logo = s.logo;
    // Set before applyLink(), because showHallNote() reads it to tell a missing mat name from a
    // missing broker.
    m_brokerSet = !s.brokerHost.isEmpty();
    if (m_web) m_web->setPictures(webPng(s.emblem), webPng(s.logo));
    // A server already on the port keeps its clients.
    if (!s.webPort) {
        if (m_web) {
            m_web.reset();
            setNote(Note::Web, QString(), QString());
        }
    } else if (!m_web || m_web->port() != *s.webPort) {
        // The old server goes before the new port is tried. If that fails, m_web stays empty and
        // the next apply() tries again, even with the same port.
        m_web.reset();
        serveWeb(m_webBind, *s.webPort);
    }
    // After the web view has its port: the link's connections take ports of their own.
    applyLink(s);
}

QByteArray Outputs::hallPng(const hall::Picture& p, const char* path) const {
    const QByteArray own = webPng(p);
    return own.isEmpty() ? web::BoardServer::builtInPicture(QLatin1String(path)) : own;
}

// A link with other settings is a new link: the old one says goodbye first. The same settings
// keep the connection.
void Outputs::applyLink(const hall::Settings& s) {
    const std::optional<hall::LinkConfig> config = linkConfigOf(s);
    if (!m_link || !config || !(m_link->config() == *config)) {
        // The old link says goodbye on its own thread; the new one connects after it.
        const std::unique_ptr<hall::MatLink> old = std::move(m_link);
        // A new link has no pictures yet; forgetting the old link's makes the comparison below
        // send them to it.
        m_linkEmblem.clear();
        m_linkLogo.clear();
        if (config) {
            m_link = std::make_unique<hall::MatLink>(*config, old.get());
            connect(m_link.get(), &hall::MatLink::statusChanged, this, [this] { showHallNote(); });
            connect(m_link.get(), &hall::MatLink::acknowledged, this, &Outputs::acknowledged);
            m_link->publishState(m_state());
        }
        // Its outbox is opened again with it, and hands it what waits.
        emit linkReplaced(bool(m_link));
    }
    if (m_link) {
        const QByteArray emblem = hallPng(s.emblem, "/emblem.png");
        const QByteArray logo = hallPng(s.logo, "/logo.png");
        // Settings applied again with the same pictures do not send them a second time.
        if (emblem != m_linkEmblem || logo != m_linkLogo) {
            m_linkEmblem = emblem;
            m_linkLogo = logo;
            m_link->setPictures(emblem, logo);
        }
    }
    // Needed even when the link stayed or is gone: without a link no status signal would bring the
    // line up to date.
    showHallNote();
}

void Outputs::send(const QList<hall::QueuedResult>& results) {
    if (m_link) m_link->queueResults(results);
}

void Outputs::waitingChanged() {
    showHallNote();
}

// "Salon: bağlı", "Salon: bağlantı yok — 3 sonuç bekliyor"...; nothing without a broker.
void Outputs::showHallNote() {
    // Both stay empty with neither a link nor a broker, which blanks the line.
    QString text, tip;
    if (m_link) {
        const hall::MatLink::Status st = m_link->status();
        switch (st.state) {
        case hall::MatLink::State::Connecting:
            text = QCoreApplication::translate("Mat", "Salon: bağlanıyor…");
            break;
        case hall::MatLink::State::Connected:
            text = QCoreApplication::translate("Mat", "Salon: bağlı");
            break;
        case hall::MatLink::State::Down:
            text = QCoreApplication::translate("Mat", "Salon: bağlantı yok");
            break;
        case hall::MatLink::State::NoAnswer:
            text = QCoreApplication::translate("Mat", "Salon: sunucu yanıt vermiyor");
            break;
        case hall::MatLink::State::Refused:
            text = QCoreApplication::translate("Mat", "Salon: şifre reddedildi");
            break;
        case hall::MatLink::State::NotAllowed:
            text = QCoreApplication::translate("Mat", "Salon: bu minder adına yazma izni yok");
            break;
        case hall::MatLink::State::TlsFailed:
            text = QCoreApplication::translate("Mat", "Salon: TLS bağlantısı kurulamadı");
            break;
        }
        const int waiting = m_waiting ? m_waiting() : 0;
        // The count picks the verb by state: with 3 waiting, a connected link reads "Salon: bağlı
        // — 3 sonuç gönderiliyor", one that is down ends in "3 sonuç bekliyor". translate() fills
        // %n and leaves %1 for the state's text.
        if (waiting > 0)
            text = (st.state == hall::MatLink::State::Connected
                        ? QCoreApplication::translate("Mat", "%1 — %n sonuç gönderiliyor", nullptr, waiting)
                        : QCoreApplication::translate("Mat", "%1 — %n sonuç bekliyor", nullptr, waiting))
                       .arg(text);
        // One arg() call with all three texts fills the places in a single pass, so a "%1" inside
        // a text is not filled in turn.
        tip = QCoreApplication::translate("Mat", "Minder %1, salon sunucusu %2\n%3")
                  .arg(m_link->config().mat,
                       hall::brokerText({m_link->config().broker.host, m_link->config().port()}), st.detail);
    } else if (m_brokerSet) {
        text = QCoreApplication::translate("Mat", "Salon: minder adı yok");
        tip = QCoreApplication::translate("Mat",
                                          "Salon sunucusuna bağlanmak için Ayarlar'da minder adını girin.");
    }
    // Status signals and waiting counts may arrive without changing the line; noteChanged then
    // stays quiet.
    if (m_notes.is(Note::Hall, text, tip)) return;
    setNote(Note::Hall, text, tip);
}

} // namespace mat
