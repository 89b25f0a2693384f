#include "synk/dav.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

namespace Synk {

bool ärLokal(const QUrl &url) {
    const QString värd = url.host();
    if (värd.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress adress(värd);
    return !adress.isNull() && adress.isLoopback();
}

DavKlient::DavKlient(Inloggning inloggning)
    : m_inloggning(std::move(inloggning)), m_nät(std::make_unique<QNetworkAccessManager>()) {
    // Credentials travel only in the header set on each request; nothing is cached.
    m_nät->setCookieJar(nullptr);
}

DavKlient::~DavKlient() = default;

static bool ärSkrivande(const QByteArray &metod) {
    return metod == "PUT" || metod == "DELETE" || metod == "MKCOL" || metod == "PROPPATCH" || metod == "POST" ||
           metod == "MOVE" || metod == "COPY";
}

HttpSvar DavKlient::begär(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                          const QList<QPair<QByteArray, QByteArray>> &huvuden, bool följ) {
    QUrl adress = url;
    for (int steg = 0;; ++steg) {
        HttpSvar svar = enBegäran(metod, adress, kropp, huvuden);
        const bool omdirigering = svar.fel == Nätfel::Inget && (svar.status == 301 || svar.status == 302 ||
                                                                svar.status == 307 || svar.status == 308);
        if (!följ || !omdirigering)
            return svar;
        const QUrl nästa = adress.resolved(QUrl::fromEncoded(svar.platsHuvud));
        if (steg >= 5 || !nästa.isValid() ||
            (adress.scheme() == QLatin1String("https") && nästa.scheme() != QLatin1String("https"))) {
            svar.fel = Nätfel::Omdirigering;
            return svar;
        }
        adress = nästa;
    }
}

HttpSvar DavKlient::enBegäran(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                              const QList<QPair<QByteArray, QByteArray>> &huvuden) {
    HttpSvar svar;
    svar.url = url;
    const QString schema = url.scheme().toLower();
    if (schema != QLatin1String("https") && schema != QLatin1String("http")) {
        svar.fel = Nätfel::Nätverk;
        svar.felText = QStringLiteral("adressen börjar inte med https://");
        return svar;
    }
    if (schema == QLatin1String("http") && !ärLokal(url) && !m_inloggning.okrypteratTillåtet) {
        svar.fel = Nätfel::Okrypterat;
        return svar;
    }
    if (m_avbrott && m_avbrott->load()) {
        svar.fel = Nätfel::Avbruten;
        return svar;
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
    if (!svarN->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!förStort && svarN->isOpen())
        svar.kropp += svarN->readAll();

    svar.status = svarN->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    svar.etag = svarN->rawHeader("ETag");
    svar.platsHuvud = svarN->rawHeader("Location");
    const auto fel = svarN->error();
    svar.felText = svarN->errorString();
    if (förStort) {
        svar.fel = Nätfel::FörStort;
    } else if (avbruten) {
        svar.fel = Nätfel::Avbruten;
    } else if (svar.status == 0) {
        switch (fel) {
        case QNetworkReply::HostNotFoundError:
            svar.fel = Nätfel::Namnuppslag;
            break;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            svar.fel = Nätfel::IngetSvar;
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
    return svar;
}

HttpSvar DavKlient::propfind(const QUrl &url, int djup, const QByteArray &kropp, bool följ) {
    return begär("PROPFIND", url, kropp,
                 {{"Depth", QByteArray::number(djup)}, {"Content-Type", "application/xml; charset=utf-8"}}, följ);
}

HttpSvar DavKlient::report(const QUrl &url, int djup, const QByteArray &kropp) {
    return begär("REPORT", url, kropp,
                 {{"Depth", QByteArray::number(djup)}, {"Content-Type", "application/xml; charset=utf-8"}});
}

} // namespace Synk
