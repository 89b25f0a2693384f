#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

// A small HTTP server of the test's own on 127.0.0.1, for what a real CardDAV
// server does not do on request: send the client on to another server, name
// an address on another server, or drip its answer a byte at a time. Each
// request is kept (method, path, headers, body); the script gives the raw
// answer, which should carry its Content-Length.
class Skriptserver {
public:
    struct Förfrågan {
        QByteArray metod;
        QByteArray sökväg;
        QHash<QByteArray, QByteArray> huvuden; // names in lower case
        QByteArray kropp;
    };

    std::function<QByteArray(const Förfrågan &)> skript = [](const Förfrågan &) {
        return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    };
    // Above 0: the answer goes out one byte every so many milliseconds.
    int droppMs = 0;
    QList<Förfrågan> förfrågningar;

    Skriptserver() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(&m_server);
                auto buffert = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffert] {
                    *buffert += s->readAll();
                    läs(s, *buffert);
                });
            }
        });
    }

    QUrl bas() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }
    // An answer with a body (and its length).
    static QByteArray svar(const QByteArray &statusrad, const QByteArray &kropp = {}, const QByteArray &huvuden = {}) {
        return "HTTP/1.1 " + statusrad + "\r\nContent-Length: " + QByteArray::number(kropp.size()) + "\r\n" + huvuden +
               "\r\n" + kropp;
    }

private:
    void läs(QTcpSocket *s, QByteArray &buffert) {
        for (;;) {
            const qsizetype slut = buffert.indexOf("\r\n\r\n");
            if (slut < 0)
                return;
            Förfrågan f;
            const QList<QByteArray> rader = buffert.left(slut).split('\n');
            const QList<QByteArray> första = rader.value(0).trimmed().split(' ');
            f.metod = första.value(0);
            f.sökväg = första.value(1);
            for (qsizetype i = 1; i < rader.size(); ++i) {
                const qsizetype kolon = rader[i].indexOf(':');
                if (kolon > 0)
                    f.huvuden.insert(rader[i].left(kolon).trimmed().toLower(), rader[i].mid(kolon + 1).trimmed());
            }
            const qsizetype längd = f.huvuden.value("content-length").toLongLong();
            if (buffert.size() < slut + 4 + längd)
                return;
            f.kropp = buffert.mid(slut + 4, längd);
            buffert.remove(0, slut + 4 + längd);
            förfrågningar.append(f);
            skicka(s, skript(f));
        }
    }

    void skicka(QTcpSocket *s, const QByteArray &svar) {
        if (droppMs <= 0) {
            s->write(svar);
            return;
        }
        auto *droppare = new QTimer(s);
        auto kvar = std::make_shared<QByteArray>(svar);
        QObject::connect(droppare, &QTimer::timeout, s, [s, droppare, kvar] {
            if (kvar->isEmpty()) {
                droppare->deleteLater();
                return;
            }
            s->write(kvar->left(1));
            kvar->remove(0, 1);
        });
        droppare->start(droppMs);
    }

    QTcpServer m_server;
};
