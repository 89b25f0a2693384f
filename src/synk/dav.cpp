#include "synk/dav.h"

#include "grund/logg.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace Synk {

bool ärLokal(const QUrl &url) {
    const QString värd = url.host();
    if (värd.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress adress(värd);
    return !adress.isNull() && adress.isLoopback();
}

static int standardport(const QUrl &url) { return url.scheme().toLower() == QLatin1String("https") ? 443 : 80; }

// The port is written out even when the address has none, so https with and without :443 compare
// equal, while http and https on one host are two servers.
QString ursprung(const QUrl &url) {
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(standardport(url)));
}

QString visadServer(const QUrl &url) {
    const int port = url.port(standardport(url));
    const QString värd =
        url.host().contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host() + QLatin1Char(']') : url.host();
    return port == standardport(url) ? värd : värd + QLatin1Char(':') + QString::number(port);
}

// A relative href takes scheme, host and port from bas and passes; one starting with // brings its
// own host and is compared on that.
bool påSammaServer(const QUrl &bas, const QString &href) {
    return ursprung(bas.resolved(QUrl(href, QUrl::TolerantMode))) == ursprung(bas);
}

QString loggbarAdress(const QUrl &url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

DavKlient::DavKlient(Inloggning inloggning)
    : m_inloggning(std::move(inloggning)), m_nät(std::make_unique<QNetworkAccessManager>()) {
    // Credentials travel only in the header set on each request; nothing is cached.
    m_nät->setCookieJar(nullptr);
}

DavKlient::~DavKlient() = default;

// Replaces the whole list, so servers agreed to earlier must be asked about again.
void DavKlient::bindTill(const QUrl &url) {
    m_tillåtna = {ursprung(url)};
    m_nekade.clear();
}

// Whether the credentials may go to this address: the bound server, one the
// user agreed to, or (asked now) a new one the user agrees to.
bool DavKlient::tillåten(const QUrl &url) {
    const QString u = ursprung(url);
    // enBegäran calls this after its other checks, so an address they turn away does not become
    // the bound one.
    if (m_tillåtna.isEmpty())
        m_tillåtna.append(u);
    if (m_tillåtna.contains(u))
        return true;
    // A no is remembered until the next bindTill, so the user is not asked again at each request.
    if (!m_frågaAnnan || m_nekade.contains(u)) {
        qCDebug(loggSynk).noquote() << "vägrar" << loggbarAdress(url) << "- en annan server än" << m_tillåtna.first();
        return false;
    }
    if (!m_frågaAnnan(url)) {
        qCDebug(loggSynk).noquote() << "användaren nekade inloggning på" << u;
        m_nekade.append(u);
        return false;
    }
    qCDebug(loggSynk).noquote() << "användaren godtog inloggning på" << u;
    m_tillåtna.append(u);
    return true;
}

static bool ärSkrivande(const QByteArray &metod) {
    return metod == "PUT" || metod == "DELETE" || metod == "MKCOL" || metod == "PROPPATCH" || metod == "POST" ||
           metod == "MOVE" || metod == "COPY";
}

HttpSvar DavKlient::begär(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                          const QList<QPair<QByteArray, QByteArray>> &huvuden, bool följ) {
    QUrl adress = url;
    for (int steg = 0;; ++steg) {
        HttpSvar svar = medNyttFörsök(metod, adress, kropp, huvuden);
        const bool omdirigering = svar.fel == Nätfel::Inget && (svar.status == 301 || svar.status == 302 ||
                                                                svar.status == 307 || svar.status == 308);
        if (!följ || !omdirigering)
            return svar;
        const QUrl nästa =
            adress.resolved(QUrl::fromEncoded(svar.platsHuvud)).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
        qCDebug(loggSynk).noquote() << "skickas vidare till" << loggbarAdress(nästa);
        if (steg >= 5 || !nästa.isValid() ||
            (adress.scheme() == QLatin1String("https") && nästa.scheme() != QLatin1String("https"))) {
            svar.fel = Nätfel::Omdirigering;
            return svar;
        }
        adress = nästa;
    }
}

static std::atomic<int> s_väntetak{DavKlient::LängstaVäntanSekunder * 1000};

void DavKlient::sättVäntetak(int millisekunder) { s_väntetak = std::max(0, millisekunder); }

// The seconds a Retry-After asks for: a number of seconds, or a time (the
// HTTP form "Sun, 06 Nov 1994 08:49:37 GMT"), a time gone meaning at once.
// Nothing for anything else.
static std::optional<qint64> väntetid(QByteArrayView huvud, const QDateTime &nu) {
    const QByteArray text = huvud.trimmed().toByteArray();
    if (text.isEmpty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text.size() <= 9 ? std::optional<qint64>(text.toLongLong()) : std::nullopt;
    QDateTime tid =
        QLocale::c().toDateTime(QString::fromLatin1(text), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!tid.isValid())
        return std::nullopt;
    tid.setTimeZone(QTimeZone::utc());
    return std::max<qint64>(0, nu.secsTo(tid));
}

// A server busy or down for a moment answers 503, and may say in Retry-After
// when to come back: within LängstaVäntanSekunder, the same request goes once
// more after that wait, so every step of a sync rides over a short pause. A
// later time, no such header, or a second 503 comes back as it is. A POST is
// never repeated (it need not be safe to send twice; the sync sends none). Only
// a client the user can cancel waits (the sync's, with its "Avbryt"): one that
// nobody can stop, as the dialog's search for address books, says at once
// that the server is busy rather than hold the dialog for two minutes.
HttpSvar DavKlient::medNyttFörsök(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                                  const QList<QPair<QByteArray, QByteArray>> &huvuden) {
    HttpSvar svar = enBegäran(metod, url, kropp, huvuden);
    if (svar.fel != Nätfel::Inget || svar.status != 503 || metod == "POST" || !m_avbrott)
        return svar;
    const std::optional<qint64> sekunder = väntetid(svar.väntaHuvud, QDateTime::currentDateTimeUtc());
    if (!sekunder || *sekunder > LängstaVäntanSekunder)
        return svar;
    const qint64 ms = std::min<qint64>(*sekunder * 1000, s_väntetak.load());
    qCDebug(loggSynk).noquote() << "servern bad om" << *sekunder << "s väntan, försöker igen om" << ms << "ms:" << metod
                                << loggbarAdress(url);
    const QDeadlineTimer slut(ms);
    while (!slut.hasExpired()) {
        if (m_avbrott && m_avbrott->load()) {
            svar.status = 0;
            svar.kropp.clear();
            svar.fel = Nätfel::Avbruten;
            return svar;
        }
        QThread::msleep(quint64(std::clamp<qint64>(slut.remainingTime(), 1, 50)));
    }
    return enBegäran(metod, url, kropp, huvuden);
}

// What went wrong, for the log line.
static const char *felord(Nätfel fel) {
    switch (fel) {
    case Nätfel::Inget:
        return "";
    case Nätfel::Nätverk:
        return "ingen anslutning";
    case Nätfel::Namnuppslag:
        return "namnet hittades inte";
    case Nätfel::Tls:
        return "TLS vägrad";
    case Nätfel::IngetSvar:
        return "tyst för länge";
    case Nätfel::FörSent:
        return "inte klart inom tidsfristen";
    case Nätfel::Avbruten:
        return "avbruten";
    case Nätfel::FörStort:
        return "för stort svar";
    case Nätfel::Okrypterat:
        return "okrypterat, inte skickat";
    case Nätfel::Omdirigering:
        return "omdirigering vägrad";
    case Nätfel::AnnanServer:
        return "annan server, inte skickat";
    }
    return "";
}

HttpSvar DavKlient::enBegäran(const QByteArray &metod, const QUrl &adress, const QByteArray &kropp,
                              const QList<QPair<QByteArray, QByteArray>> &huvuden) {
    // User information in an address never reaches the network layer, which would log in with it.
    const QUrl url = adress.adjusted(QUrl::RemoveUserInfo);
    HttpSvar svar;
    svar.url = url;
    QElapsedTimer klocka;
    klocka.start();
    auto loggad = [&](HttpSvar &&s) {
        if (s.fel == Nätfel::Inget)
            qCDebug(loggSynk).noquote() << metod << loggbarAdress(url) << s.status << klocka.elapsed() << "ms"
                                        << s.kropp.size() << "byte";
        else
            qCDebug(loggSynk).noquote() << metod << loggbarAdress(url)
                                        << (s.status ? QString::number(s.status) : QStringLiteral("-")) << felord(s.fel)
                                        << klocka.elapsed() << "ms";
        return std::move(s);
    };
    const QString schema = url.scheme().toLower();
    if (schema != QLatin1String("https") && schema != QLatin1String("http")) {
        svar.fel = Nätfel::Nätverk;
        svar.felText = QStringLiteral("adressen börjar inte med https://");
        return loggad(std::move(svar));
    }
    if (schema == QLatin1String("http") && !ärLokal(url) && !m_inloggning.okrypteratTillåtet) {
        svar.fel = Nätfel::Okrypterat;
        return loggad(std::move(svar));
    }
    if (m_avbrott && m_avbrott->load()) {
        svar.fel = Nätfel::Avbruten;
        return loggad(std::move(svar));
    }
    if (!tillåten(url)) {
        svar.fel = Nätfel::AnnanServer;
        return loggad(std::move(svar));
    }

    QNetworkRequest begäran(url);
    begäran.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    begäran.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    begäran.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    begäran.setTransferTimeout(m_tidsgräns);
    const QByteArray användarLösen = (m_inloggning.användare + QLatin1Char(':') + m_inloggning.lösenord).toUtf8();
    begäran.setRawHeader("Authorization", "Basic " + användarLösen.toBase64());
    begäran.setRawHeader("User-Agent", "Vikanto7");
    for (const auto &[namn, värde] : huvuden)
        begäran.setRawHeader(namn, värde);

    ++m_antal;
    if (ärSkrivande(metod))
        ++m_skrivande;

    QNetworkReply *svarN =
        kropp.isNull() && metod == "GET" ? m_nät->get(begäran) : m_nät->sendCustomRequest(begäran, metod, kropp);
    QEventLoop loop;
    bool förStort = false;
    bool avbruten = false;
    bool förSent = false;
    auto förMycket = [&] {
        förStort = true;
        svar.kropp.clear();
        svarN->abort();
    };
    QObject::connect(svarN, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (svarN->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_maxStorlek)
            förMycket();
    });
    QObject::connect(svarN, &QNetworkReply::readyRead, &loop, [&] {
        if (förStort)
            return;
        svar.kropp += svarN->readAll();
        if (svar.kropp.size() > m_maxStorlek)
            förMycket();
    });
    QObject::connect(svarN, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer avbrottskoll;
    if (m_avbrott) {
        QObject::connect(&avbrottskoll, &QTimer::timeout, &loop, [&] {
            if (m_avbrott->load()) {
                avbruten = true;
                svarN->abort();
            }
        });
        avbrottskoll.start(50);
    }
    // The idle timeout above stops a silent server; this stops one that drips.
    QTimer tidsfrist;
    tidsfrist.setSingleShot(true);
    QObject::connect(&tidsfrist, &QTimer::timeout, &loop, [&] {
        förSent = true;
        svarN->abort();
    });
    if (m_totalTid > 0)
        tidsfrist.start(m_totalTid);
    if (!svarN->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!förStort && svarN->isOpen())
        svar.kropp += svarN->readAll();

    // Qt now and then finishes a reply without an error when the server
    // closes the connection inside the body: a body shorter than its
    // Content-Length is one broken off. (A compressed body is counted after
    // Qt unpacks it, so only an uncompressed one can be measured.)
    const bool kort = !förStort && svarN->hasRawHeader("Content-Length") && !svarN->hasRawHeader("Content-Encoding") &&
                      metod != "HEAD" &&
                      svar.kropp.size() < svarN->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    svar.status = svarN->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    svar.etag = svarN->rawHeader("ETag");
    svar.platsHuvud = svarN->rawHeader("Location");
    svar.väntaHuvud = svarN->rawHeader("Retry-After");
    const auto fel = svarN->error();
    svar.felText = svarN->errorString();
    if (förStort) {
        svar.fel = Nätfel::FörStort;
    } else if (avbruten) {
        svar.fel = Nätfel::Avbruten;
    } else if (förSent) {
        svar.fel = Nätfel::FörSent;
        svar.väntadeMs = m_totalTid;
        svar.kropp.clear();
    } else if (svar.status == 0 || kort ||
               (fel != QNetworkReply::NoError && fel < QNetworkReply::ContentAccessDenied)) {
        // No answer, or one the connection broke off (or the idle timeout cut) halfway: never a success.
        svar.kropp.clear();
        switch (fel) {
        case QNetworkReply::HostNotFoundError:
            svar.fel = Nätfel::Namnuppslag;
            break;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            svar.fel = Nätfel::IngetSvar;
            svar.väntadeMs = m_tidsgräns;
            break; // the transfer timeout aborts
        case QNetworkReply::SslHandshakeFailedError:
            svar.fel = Nätfel::Tls;
            break;
        default:
            svar.fel = Nätfel::Nätverk;
            break;
        }
    }
    svarN->deleteLater();
    return loggad(std::move(svar));
}

HttpSvar DavKlient::propfind(const QUrl &url, int djup, const QByteArray &kropp, bool följ) {
    return begär("PROPFIND", url, kropp,
                 {{"Depth", QByteArray::number(djup)}, {"Content-Type", "application/xml; charset=utf-8"}}, följ);
}

// Leaves följ at false, so a redirect comes back to the caller as a 3xx.
HttpSvar DavKlient::report(const QUrl &url, int djup, const QByteArray &kropp) {
    return begär("REPORT", url, kropp,
                 {{"Depth", QByteArray::number(djup)}, {"Content-Type", "application/xml; charset=utf-8"}});
}

} // namespace Synk
