#pragma once

#include "synk/dav.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

// A second real CardDAV server for the sync tests: Debian's Xandikos on
// 127.0.0.1, on a free port, with its own git-backed storage folder, stopped at
// the end. It answers sync-collection with the difference between two states
// of the book and keeps no tombstones, so a card that did not exist at the
// token and is gone now is never named: the sync must not rely on more.
// It asks for no password; the sync sends one all the same.
class Xandikos {
public:
    const QString användare = QStringLiteral("user");
    const QString lösenord = QStringLiteral("hemligt ord");

    ~Xandikos() { stoppa(); }

    static bool finns() { return !QStandardPaths::findExecutable(QStringLiteral("xandikos")).isEmpty(); }

    bool starta() {
        if (!m_mapp.isValid())
            return false;
        if (m_port == 0) {
            QTcpServer fri;
            if (!fri.listen(QHostAddress::LocalHost, 0))
                return false;
            m_port = fri.serverPort();
            fri.close();
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_mapp.filePath(QStringLiteral("logg")), QIODevice::Append);
        m_process.start(QStringLiteral("xandikos"),
                        {QStringLiteral("-d"), m_mapp.filePath(QStringLiteral("lagring")), QStringLiteral("--defaults"),
                         QStringLiteral("-l"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                         QString::number(m_port)});
        if (!m_process.waitForStarted(10000))
            return false;
        const QDeadlineTimer slut(20000);
        while (!slut.hasExpired()) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(200))
                return true;
            if (m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    void stoppa() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QUrl bas() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }
    QUrl bok(const QString &namn = QStringLiteral("kontakter")) const {
        return bas().resolved(QUrl(QStringLiteral("/%1/contacts/%2/").arg(användare, namn)));
    }
    QString logg() const {
        QFile f(m_mapp.filePath(QStringLiteral("logg")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    Synk::DavKlient klient() const { return Synk::DavKlient({användare, lösenord, false}); }

    bool skapaAdressbok(const QString &namn = QStringLiteral("kontakter"),
                        const QString &visat = QStringLiteral("Kontakter")) {
        auto k = klient();
        const QByteArray kropp =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:mkcol xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:set><d:prop><d:resourcetype><d:collection/>"
            "<c:addressbook/></d:resourcetype><d:displayname>" +
            Synk::xmlText(visat) + "</d:displayname></d:prop></d:set></d:mkcol>";
        const auto svar = k.begär("MKCOL", bok(namn), kropp, {{"Content-Type", "application/xml; charset=utf-8"}});
        return svar.status == 201;
    }

    int put(const QString &fil, const QByteArray &kort, const QString &bokNamn = QStringLiteral("kontakter")) {
        auto k = klient();
        return k.begär("PUT", bok(bokNamn).resolved(QUrl(fil)), kort, {{"Content-Type", "text/vcard; charset=utf-8"}})
            .status;
    }
    int taBort(const QString &href) {
        auto k = klient();
        return k.begär("DELETE", bas().resolved(QUrl(href))).status;
    }

private:
    QTemporaryDir m_mapp;
    QProcess m_process;
    int m_port = 0;
};
