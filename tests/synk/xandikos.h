#pragma once

#include "serverprocess.h"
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
            m_port = Serverprocess::friPort();
            if (m_port == 0)
                return false;
        }
        return Serverprocess::starta(m_process, QStringLiteral("xandikos"),
                                     {QStringLiteral("-d"), m_mapp.filePath(QStringLiteral("lagring")),
                                      QStringLiteral("--defaults"), QStringLiteral("-l"), QStringLiteral("127.0.0.1"),
                                      QStringLiteral("-p"), QString::number(m_port)},
                                     m_mapp.filePath(QStringLiteral("logg")), m_port);
    }

    void stoppa() { Serverprocess::stoppa(m_process); }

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
        const QByteArray kropp = Serverprocess::adressbokKropp(visat);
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
