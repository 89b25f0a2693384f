#pragma once

#include "synk/core/multistatus.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <memory>
#include <vector>

// The HTTP and WebDAV side of the sync: one request at a time, each waited for
// in a local event loop, so the engine above reads as a plain sequence of steps.
// Every answer is outside input: its size is limited, its XML goes through a
// real XML reader, and a plain http:// address is used only for this machine
// unless the user allowed it.
namespace Synk {

enum class Nätfel {
    Inget,
    Nätverk,      // refused, reset, unreachable
    Namnuppslag,  // the host name was not found
    Tls,          // the certificate or the TLS handshake was refused
    IngetSvar,    // no answer in time
    Avbruten,     // the user cancelled
    FörStort,     // the answer passed the size limit
    Okrypterat,   // http:// to another machine without the user's consent
    Omdirigering, // too many redirects, or one to a less safe address
};

struct HttpSvar {
    int status = 0; // 0 when no HTTP answer came
    Nätfel fel = Nätfel::Inget;
    QString felText; // the network layer's own words, for the message
    QByteArray kropp;
    QByteArray etag;
    QUrl url;              // the address that finally answered, after redirects
    QByteArray platsHuvud; // Location of a redirect

    bool lyckades() const { return fel == Nätfel::Inget && status >= 200 && status < 300; }
};

struct Inloggning {
    QString användare;
    QString lösenord;
    bool okrypteratTillåtet = false; // the user agreed to plain http to another machine
};

// Whether the address is this machine (127.0.0.0/8, ::1, localhost).
bool ärLokal(const QUrl &url);

class DavKlient {
public:
    explicit DavKlient(Inloggning inloggning);
    ~DavKlient();

    void sättTidsgräns(int millisekunder) { m_tidsgräns = millisekunder; }
    void sättMaxStorlek(qint64 byte) { m_maxStorlek = byte; }
    void sättAvbrott(const std::atomic<bool> *avbrott) { m_avbrott = avbrott; }

    // One request. Redirects are followed (at most five, never from https to
    // http) only when följ is true; otherwise a 3xx comes back as it is.
    HttpSvar begär(const QByteArray &metod, const QUrl &url, const QByteArray &kropp = {},
                   const QList<QPair<QByteArray, QByteArray>> &huvuden = {}, bool följ = false);

    HttpSvar propfind(const QUrl &url, int djup, const QByteArray &kropp, bool följ = false);
    HttpSvar report(const QUrl &url, int djup, const QByteArray &kropp);

    // Requests sent, and those among them that write (PUT, DELETE, MKCOL, PROPPATCH, POST).
    int antalFörfrågningar() const { return m_antal; }
    int antalSkrivande() const { return m_skrivande; }

private:
    HttpSvar enBegäran(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                       const QList<QPair<QByteArray, QByteArray>> &huvuden);

    Inloggning m_inloggning;
    std::unique_ptr<QNetworkAccessManager> m_nät;
    int m_tidsgräns = 30000;
    qint64 m_maxStorlek = 64 * 1024 * 1024;
    const std::atomic<bool> *m_avbrott = nullptr;
    int m_antal = 0;
    int m_skrivande = 0;
};

} // namespace Synk
