#pragma once

#include "serverprocess.h"
#include "synk/dav.h"

#include <QCoreApplication>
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
#include <map>

// A real CardDAV server for the sync tests: Debian's Radicale on 127.0.0.1, on
// a free port, with its own storage folder and one htpasswd user, stopped at
// the end. The helpers below are the "other client": plain HTTP requests that
// change the server side between syncs.
class Radicale {
public:
    const QString användare = QStringLiteral("anna");
    QString lösenord = QStringLiteral("hemligt ord"); // changed only through bytLösenord

    ~Radicale() { stoppa(); }

    static bool finns() { return !QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty(); }

    bool starta() {
        if (!m_mapp.isValid())
            return false;
        if (m_port == 0) {
            m_port = Serverprocess::friPort();
            if (m_port == 0)
                return false;
            skriv(QStringLiteral("users"), (användare + QLatin1Char(':') + lösenord + QLatin1Char('\n')).toUtf8());
            // Test credentials only, so the plain htpasswd form keeps each request fast.
            skriv(QStringLiteral("config"),
                  QStringLiteral("[server]\nhosts = 127.0.0.1:%1\nmax_content_length = 200000000\n"
                                 "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                 "delay = 0\n[storage]\nfilesystem_folder = %3\n[logging]\nlevel = warning\n"
                                 "[web]\ntype = none\n")
                      .arg(m_port)
                      .arg(m_mapp.filePath(QStringLiteral("users")), m_mapp.filePath(QStringLiteral("lagring")))
                      .toUtf8());
        }
        return Serverprocess::starta(m_process, QStringLiteral("radicale"),
                                     {QStringLiteral("-C"), m_mapp.filePath(QStringLiteral("config"))},
                                     m_mapp.filePath(QStringLiteral("logg")), m_port);
    }

    void stoppa() { Serverprocess::stoppa(m_process); }

    // The account's password from now on: Radicale reads its users file at
    // each request, so the old one is refused at once.
    void bytLösenord(const QString &nytt) {
        lösenord = nytt;
        skriv(QStringLiteral("users"), (användare + QLatin1Char(':') + lösenord + QLatin1Char('\n')).toUtf8());
    }

    QUrl bas() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }
    QUrl bok(const QString &namn = QStringLiteral("kontakter")) const {
        return bas().resolved(QUrl(QStringLiteral("/%1/%2/").arg(användare, namn)));
    }
    QString logg() const {
        QFile f(m_mapp.filePath(QStringLiteral("logg")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    Synk::DavKlient klient() const { return Synk::DavKlient({användare, lösenord, false}); }

    // An address book with this display name (the principal folder comes with the first request).
    bool skapaAdressbok(const QString &namn = QStringLiteral("kontakter"),
                        const QString &visat = QStringLiteral("Kontakter")) {
        auto k = klient();
        k.propfind(bas().resolved(QUrl(QStringLiteral("/%1/").arg(användare))), 0, {});
        const QByteArray kropp = Serverprocess::adressbokKropp(visat);
        const auto svar = k.begär("MKCOL", bok(namn), kropp, {{"Content-Type", "application/xml; charset=utf-8"}});
        return svar.status == 201;
    }

    // The other client.
    int put(const QString &fil, const QByteArray &kort, const QString &bokNamn = QStringLiteral("kontakter")) {
        auto k = klient();
        return k.begär("PUT", bok(bokNamn).resolved(QUrl(fil)), kort, {{"Content-Type", "text/vcard; charset=utf-8"}})
            .status;
    }
    int taBort(const QString &href) {
        auto k = klient();
        return k.begär("DELETE", bas().resolved(QUrl(href))).status;
    }
    QByteArray hämta(const QString &href) {
        auto k = klient();
        return k.begär("GET", bas().resolved(QUrl(href))).kropp;
    }

    // Every card file of the address book as stored on disk, by file name.
    std::map<QString, QByteArray> lagrade(const QString &bokNamn = QStringLiteral("kontakter")) const {
        std::map<QString, QByteArray> ut;
        const QDir d(m_mapp.filePath(QStringLiteral("lagring/collection-root/%1/%2").arg(användare, bokNamn)));
        for (const QString &namn : d.entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
            QFile f(d.filePath(namn));
            if (f.open(QIODevice::ReadOnly))
                ut[namn] = f.readAll();
        }
        return ut;
    }

    QString mapp() const { return m_mapp.path(); }

private:
    void skriv(const QString &namn, const QByteArray &data) {
        QFile f(m_mapp.filePath(namn));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(data);
    }

    QTemporaryDir m_mapp;
    QProcess m_process;
    int m_port = 0;
};
