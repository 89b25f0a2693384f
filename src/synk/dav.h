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
#include <functional>
#include <memory>
#include <vector>

// The HTTP and WebDAV side of the sync: one request at a time, each waited for
// in a local event loop, so the engine above reads as a plain sequence of steps.
// Every answer is outside input: its size is limited, its XML goes through a
// real XML reader, and a plain http:// address is used only for this machine
// unless the user allowed it. The credentials go only to the server the client
// is bound to (scheme, host and port): a redirect or an address to another one
// is refused, unless the user, asked during discovery, agreed to log in there.
// Each request is logged (category vikanto.sync, debug) by its method, address
// without user information or query, status and time; never a header or a body.
namespace Synk {

enum class Nätfel {
    Inget,
    Nätverk,      // refused, reset, unreachable
    Namnuppslag,  // the host name was not found
    Tls,          // the certificate or the TLS handshake was refused
    IngetSvar,    // nothing came from the server within the idle timeout
    FörSent,      // the answer was not complete by the request's deadline
    Avbruten,     // the user cancelled
    FörStort,     // the answer passed the size limit
    Okrypterat,   // http:// to another machine without the user's consent
    Omdirigering, // too many redirects, or one to a less safe address
    AnnanServer,  // a redirect or an address to another server than the one bound
};

struct HttpSvar {
    int status = 0; // 0 when no HTTP answer came
    Nätfel fel = Nätfel::Inget;
    QString felText; // the network layer's own words, for the message
    QByteArray kropp;
    QByteArray etag;
    QUrl url;              // the address that finally answered, after redirects
    QByteArray platsHuvud; // Location of a redirect
    QByteArray väntaHuvud; // Retry-After, as the server sent it
    int väntadeMs = 0;     // for IngetSvar and FörSent: the limit that ran out

    bool lyckades() const { return fel == Nätfel::Inget && status >= 200 && status < 300; }
};

struct Inloggning {
    QString användare;
    QString lösenord;
    bool okrypteratTillåtet = false; // the user agreed to plain http to another machine
};

// Whether the address is this machine (127.0.0.0/8, ::1, localhost).
bool ärLokal(const QUrl &url);

// The server of an address as one compares them: "https://moln.example.se:443".
QString ursprung(const QUrl &url);
// The server as the user reads it: the host, with its port when it is not the
// scheme's own ("annan.server.se", "127.0.0.1:5232").
QString visadServer(const QUrl &url);
// Whether an href of an answer from bas names an address on bas's own server.
bool påSammaServer(const QUrl &bas, const QString &href);
// The address without its user information, query and fragment: what a log line may show.
QString loggbarAdress(const QUrl &url);

class DavKlient {
public:
    explicit DavKlient(Inloggning inloggning);
    ~DavKlient();

    // The idle timeout: how long the server may stay silent within a request.
    void sättTidsgräns(int millisekunder) { m_tidsgräns = millisekunder; }
    // The whole request's deadline, however the answer trickles in.
    void sättTotalTid(int millisekunder) { m_totalTid = millisekunder; }
    int totalTid() const { return m_totalTid; }
    void sättMaxStorlek(qint64 byte) { m_maxStorlek = byte; }
    void sättAvbrott(const std::atomic<bool> *avbrott) { m_avbrott = avbrott; }

    // A 503 whose Retry-After asks for at most this long is sent once more
    // after that wait, by a client with a cancel flag (sättAvbrott); the
    // user's cancel ends the wait at once.
    static constexpr int LängstaVäntanSekunder = 120;
    // The longest any client of this process really waits before that second
    // try, whatever the server asked (within the limit above): the tests make
    // it short. Milliseconds; LängstaVäntanSekunder unless set.
    static void sättVäntetak(int millisekunder);

    // The server the credentials go to. Without a call, the first request binds it.
    void bindTill(const QUrl &url);
    // Asked, with the address, before the first request to another server; true
    // lets the credentials go there too. Without it, such a request is refused.
    void sättFrågaOmAnnanServer(std::function<bool(const QUrl &)> fråga) { m_frågaAnnan = std::move(fråga); }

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
    HttpSvar medNyttFörsök(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                           const QList<QPair<QByteArray, QByteArray>> &huvuden);
    HttpSvar enBegäran(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                       const QList<QPair<QByteArray, QByteArray>> &huvuden);

    Inloggning m_inloggning;
    std::unique_ptr<QNetworkAccessManager> m_nät;
    bool tillåten(const QUrl &url);

    int m_tidsgräns = 30000;
    int m_totalTid = 120000;
    QStringList m_tillåtna; // servers the credentials may go to
    QStringList m_nekade;   // servers the user said no to
    std::function<bool(const QUrl &)> m_frågaAnnan;
    qint64 m_maxStorlek = 64 * 1024 * 1024;
    const std::atomic<bool> *m_avbrott = nullptr;
    int m_antal = 0;
    int m_skrivande = 0;
};

} // namespace Synk
