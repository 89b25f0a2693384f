#pragma once

#include "synk/core/multistatus.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// What the test servers (radicale.h, xandikos.h) share: a free port on
// 127.0.0.1, the server process started until it takes connections and
// stopped again, and the extended MKCOL body of a new address book.
namespace Serverprocess {

// A port on 127.0.0.1 that is free now; 0 when none could be had.
inline int friPort() {
    QTcpServer fri;
    if (!fri.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = fri.serverPort();
    fri.close();
    return port;
}

// Starts the program, its output appended to logg, and waits until it
// takes connections on the port; false when it ends or never does.
inline bool starta(QProcess &process, const QString &program, const QStringList &argument, const QString &logg,
                   int port) {
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logg, QIODevice::Append);
    process.start(program, argument);
    if (!process.waitForStarted(10000))
        return false;
    const QDeadlineTimer slut(20000);
    while (!slut.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (s.waitForConnected(200))
            return true;
        if (process.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    }
    return false;
}

inline void stoppa(QProcess &process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The body of an extended MKCOL that makes an address book with this display name.
inline QByteArray adressbokKropp(const QString &visat) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:mkcol xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop><d:resourcetype><d:collection/>"
           "<c:addressbook/></d:resourcetype><d:displayname>" +
           Synk::xmlText(visat) + "</d:displayname></d:prop></d:set></d:mkcol>";
}

} // namespace Serverprocess
