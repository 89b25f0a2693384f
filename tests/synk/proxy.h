#pragma once

// A small HTTP proxy in front of a real server that loses replies on purpose:
// it forwards each request, reads the server's whole answer, and for the
// requests it is told to, closes the client's connection instead of passing
// the answer on. The server has then done the work; the client never hears
// of it. Requests are forwarded one at a time, each on a connection of its
// own to the server. It may also answer a request itself (a spurious 412, a
// 503) without passing it on.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

class Tappande : public QObject {
public:
    // Given the method and the whole request, whether to lose its answer.
    std::function<bool(const QByteArray &metod, const QByteArray &begäran)> tappa;
    // Asked before a request goes on: an answer given here goes back to the
    // client instead, and the server never sees the request.
    std::function<std::optional<QByteArray>(const QByteArray &metod, const QByteArray &begäran)> svara;
    QList<QByteArray> metoder; // every request forwarded, by method
    int tappade = 0;

    explicit Tappande(const QUrl &server) : m_mål(server) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { läs(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    // The server's URL with the proxy's port.
    QUrl genom(QUrl url) const {
        url.setPort(m_server.serverPort());
        return url;
    }

private:
    void läs(QTcpSocket *s) {
        QByteArray &in = m_in[s];
        in += s->readAll();
        for (;;) {
            const qsizetype slut = in.indexOf("\r\n\r\n");
            if (slut < 0)
                return;
            qsizetype längd = 0;
            const QByteArray huvud = in.left(slut);
            for (const QByteArray &rad : huvud.split('\n'))
                if (rad.toLower().startsWith("content-length:"))
                    längd = rad.mid(15).trimmed().toLongLong();
            if (in.size() < slut + 4 + längd)
                return;
            const QByteArray begäran = in.left(slut + 4 + längd);
            in.remove(0, slut + 4 + längd);
            const QByteArray metod = begäran.left(begäran.indexOf(' '));
            metoder << metod;
            if (svara)
                if (const std::optional<QByteArray> eget = svara(metod, begäran)) {
                    s->write(*eget);
                    continue;
                }
            const QByteArray svar = vidare(begäran);
            if (tappa && tappa(metod, begäran)) {
                ++tappade;
                m_in.erase(s);
                s->abort();
                return;
            }
            s->write(svar);
        }
    }

    // The request on a new connection to the server, with the connection
    // closed after it, so that the answer ends where the connection does.
    QByteArray vidare(QByteArray begäran) {
        const qsizetype slut = begäran.indexOf("\r\n\r\n");
        QByteArray huvud = begäran.left(slut);
        QList<QByteArray> rader = huvud.split('\n');
        huvud.clear();
        for (const QByteArray &rad : rader)
            if (!rad.toLower().startsWith("connection:"))
                huvud += rad + '\n';
        huvud += "Connection: close\r";
        begäran = huvud + "\n\r\n" + begäran.mid(slut + 4);
        QTcpSocket ut;
        ut.connectToHost(QHostAddress::LocalHost, quint16(m_mål.port()));
        if (!ut.waitForConnected(5000))
            return "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
        ut.write(begäran);
        QByteArray svar;
        while (ut.state() == QAbstractSocket::ConnectedState && ut.waitForReadyRead(10000))
            svar += ut.readAll();
        svar += ut.readAll();
        return svar;
    }

    QTcpServer m_server;
    QUrl m_mål;
    std::map<QTcpSocket *, QByteArray> m_in;
};
