#pragma once

// What the targets of the sync share: a scripted HTTP server on 127.0.0.1 in
// the same process, answering each request with the next answer of the fuzz
// input. The sync's client waits for each answer in a local event loop, which
// also runs this server, so one thread holds both ends.
//
// The answers are cut at lines "%%". An answer is a first line, the status and
// one value, then its body:
//   207                      a body (a multistatus, most often)
//   200 "etag"               a success with that ETag
//   301 $BAS/dav/annan/      a redirect to that Location
//   -                        the connection closes without an answer
// "$BAS" stands for this server's own address ("http://127.0.0.1:port"),
// "$ANNAN" for the same server under another name ("http://localhost:port"),
// which the client takes for another server. Past the last answer every
// request gets a 404.
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace Fuzzserver {

struct Förfrågan {
    QByteArray metod;
    QByteArray sökväg; // as sent, percent-encoded
    QByteArray värd;   // the Host header
    bool inloggning = false;
};

class Server {
public:
    QList<QByteArray> svar; // whole HTTP answers, in the order they are given
    QList<Förfrågan> förfrågningar;

    Server() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_uttag.append(s);
                m_buffert[s].clear();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { läs(s); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QByteArray bas() const { return "http://127.0.0.1:" + QByteArray::number(port()); }
    QByteArray annan() const { return "http://localhost:" + QByteArray::number(port()); }

    // A new script from the input; the connections of the last one are gone.
    void börja(const QList<QByteArray> &delar) {
        stäng();
        svar.clear();
        förfrågningar.clear();
        m_nästa = 0;
        for (const QByteArray &del : delar)
            svar.append(httpSvar(del));
    }

    void stäng() {
        for (QTcpSocket *s : std::as_const(m_uttag)) {
            s->abort();
            delete s;
        }
        m_uttag.clear();
        m_buffert.clear();
    }

    // Everything the input gives between "%%" lines: the first part (the
    // target's own) and the answers.
    static QList<QByteArray> delar(const QByteArray &input) {
        QList<QByteArray> ut;
        qsizetype från = 0;
        for (;;) {
            const qsizetype i = input.indexOf("\n%%\n", från);
            if (i < 0) {
                ut.append(input.mid(från));
                return ut;
            }
            ut.append(input.mid(från, i - från));
            från = i + 4;
        }
    }

    QByteArray ersätt(QByteArray text) const {
        text.replace("$BAS", bas());
        text.replace("$ANNAN", annan());
        return text;
    }

private:
    QByteArray httpSvar(const QByteArray &del) const {
        const qsizetype radslut = del.indexOf('\n');
        const QByteArray första = (radslut < 0 ? del : del.left(radslut)).trimmed();
        const QByteArray kropp = radslut < 0 ? QByteArray() : ersätt(del.mid(radslut + 1));
        if (första == "-")
            return {};
        const qsizetype blank = första.indexOf(' ');
        int status = (blank < 0 ? första : första.left(blank)).toInt();
        if (status < 100 || status > 599)
            status = 207;
        const QByteArray värde = blank < 0 ? QByteArray() : ersätt(första.mid(blank + 1).trimmed());
        QByteArray huvuden =
            "Content-Type: " + QByteArray(status == 207 ? "application/xml; charset=utf-8" : "text/vcard") + "\r\n";
        if (!värde.isEmpty() && !värde.contains('\r') && !värde.contains('\n'))
            huvuden += (status >= 300 && status < 400 ? "Location: " : "ETag: ") + värde + "\r\n";
        return "HTTP/1.1 " + QByteArray::number(status) + " Svar\r\n" + huvuden +
               "Content-Length: " + QByteArray::number(kropp.size()) + "\r\n\r\n" + kropp;
    }

    void läs(QTcpSocket *s) {
        QByteArray &buffert = m_buffert[s];
        buffert += s->readAll();
        for (;;) {
            const qsizetype slut = buffert.indexOf("\r\n\r\n");
            if (slut < 0)
                return;
            Förfrågan f;
            qsizetype längd = 0;
            const QList<QByteArray> rader = buffert.left(slut).split('\n');
            const QList<QByteArray> början = rader.value(0).trimmed().split(' ');
            f.metod = början.value(0);
            f.sökväg = början.value(1);
            for (qsizetype i = 1; i < rader.size(); ++i) {
                const qsizetype kolon = rader[i].indexOf(':');
                if (kolon <= 0)
                    continue;
                const QByteArray namn = rader[i].left(kolon).trimmed().toLower();
                const QByteArray värde = rader[i].mid(kolon + 1).trimmed();
                if (namn == "content-length")
                    längd = värde.toLongLong();
                else if (namn == "host")
                    f.värd = värde;
                else if (namn == "authorization")
                    f.inloggning = true;
            }
            if (buffert.size() < slut + 4 + längd)
                return;
            buffert.remove(0, slut + 4 + längd);
            förfrågningar.append(f);
            const QByteArray ut =
                m_nästa < svar.size() ? svar[m_nästa++] : QByteArray("HTTP/1.1 404 Svar\r\nContent-Length: 0\r\n\r\n");
            if (ut.isEmpty()) {
                s->abort();
                return;
            }
            s->write(ut);
        }
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_uttag;
    QHash<QTcpSocket *, QByteArray> m_buffert;
    qsizetype m_nästa = 0;
};

// The application, the server and a quiet log, made once for the whole run.
inline Server &server() {
    static int argc = 1;
    static char namn[] = "fuzz";
    static char *argv[] = {namn, nullptr};
    static QCoreApplication app(argc, argv);
    static bool klar = [] {
        // The sync logs every request and every unreadable card; a fuzz run would drown in it.
        qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext &, const QString &text) {
            if (typ == QtFatalMsg) {
                fprintf(stderr, "%s\n", qPrintable(text));
                abort();
            }
        });
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return true;
    }();
    (void)klar;
    static Server s;
    return s;
}

} // namespace Fuzzserver

// Qt keeps the collator of its first sort by name for the thread's life, where
// the leak checker does not see it.
// (Each target is one source file, so this is defined once.)
extern "C" __attribute__((used)) const char *__lsan_default_suppressions() {
    return "leak:QCollator::defaultCompare\n";
}
