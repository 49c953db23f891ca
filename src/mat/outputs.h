#pragma once
// The mat's outputs: the web view (the board in a browser) and the link to the hall's broker,
// each with the state's bytes as the mat gives them, the hall's pictures, and a line on the
// status bar.
#include "hallSettings.h"
#include "note.h"

#include "hall/matLink.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>
#include <memory>

namespace web {
class BoardServer;
} // namespace web

namespace mat {

class Outputs : public QObject {
    Q_OBJECT
public:
    // `state` gives the web view's /state bytes as they stand: a web view opened, or a link
    // made, starts with them. `waiting` gives how many results wait for the hall (none when null).
    explicit Outputs(std::function<QByteArray()> state, std::function<int()> waiting = {},
                     QObject* parent = nullptr);
    // A clean stop: the broker hears "offline" from the link, not its last will.
    ~Outputs() override;

    // The web view, while it has its port.
    web::BoardServer* web() const { return m_web.get(); }
    // The link to the hall's broker: there with a broker and a mat name set.
    hall::MatLink* link() const { return m_link.get(); }
    // Whether anyone takes the state.
    bool active() const { return m_web || m_link; }

    // The state's bytes to the web view and the broker.
    void publish(const QByteArray& state);
    qint64 publishes() const { return m_publishes; }

    // The pictures as the web page serves them (PNG); the windows' side converts.
    void setPictureConverter(std::function<QByteArray(const QByteArray&)> toPng);
    // Where the web view listens when the settings open it.
    void setWebAddress(const QHostAddress& address) { m_webBind = address; }
    // False, with why, when the port cannot be had: the mat runs on without the web view.
    bool serveWeb(const QHostAddress& address, quint16 port, QString* why = nullptr);
    // The hall's settings in effect: the pictures, the web view on its port, the link.
    void apply(const hall::Settings& s);

    // Results logged for the hall, to be sent by the link.
    void send(const QList<hall::QueuedResult>& results);
    // The number of results waiting for the hall may have changed: the hall's line follows.
    void waitingChanged();

    // The lines Note::Web and Note::Hall.
    QString note(Note which) const { return m_notes.text[int(which)]; }
    QString noteTip(Note which) const { return m_notes.tip[int(which)]; }

signals:
    void noteChanged(mat::Note which);
    // The link was made anew (with other settings) or taken away: `linked` says which.
    void linkReplaced(bool linked);
    // The hall's file has every result of `folder` up to `seq`.
    void acknowledged(const QString& folder, qint64 seq);

private:
    QByteArray webPng(const hall::Picture& p) const;
    QByteArray hallPng(const hall::Picture& p, const char* path) const;
    void applyLink(const hall::Settings& s);
    void showHallNote();
    void setNote(Note which, const QString& text, const QString& tip);

    std::function<QByteArray()> m_state;
    std::unique_ptr<web::BoardServer> m_web;
    QHostAddress m_webBind = QHostAddress::Any;
    std::function<QByteArray(const QByteArray&)> m_toPng;
    hall::Picture m_emblem, m_logo; // the hall's, for a web view opened later
    bool m_brokerSet = false;       // a broker is named, with or without a mat name
    std::unique_ptr<hall::MatLink> m_link;
    QByteArray m_linkEmblem, m_linkLogo; // the pictures the link has
    std::function<int()> m_waiting;
    qint64 m_publishes = 0;
    Notes m_notes;
};

} // namespace mat
