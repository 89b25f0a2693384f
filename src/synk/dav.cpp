#include "synk/dav.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>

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
    return metod == "PUT" || metod == "DELETE" || metod == "MKCOL" || metod == "PROPPATCH" || metod == "POST"
           || metod == "MOVE" || metod == "COPY";
}

HttpSvar DavKlient::begär(const QByteArray &metod, const QUrl &url, const QByteArray &kropp,
                          const QList<QPair<QByteArray, QByteArray>> &huvuden, bool följ) {
    QUrl adress = url;
    for (int steg = 0;; ++steg) {
        HttpSvar svar = enBegäran(metod, adress, kropp, huvuden);
        const bool omdirigering = svar.fel == Nätfel::Inget
                                  && (svar.status == 301 || svar.status == 302 || svar.status == 307
                                      || svar.status == 308);
        if (!följ || !omdirigering)
            return svar;
        const QUrl nästa = adress.resolved(QUrl::fromEncoded(svar.platsHuvud));
        if (steg >= 5 || !nästa.isValid()
            || (adress.scheme() == QLatin1String("https") && nästa.scheme() != QLatin1String("https"))) {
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

    QNetworkReply *svarN = kropp.isNull() && metod == "GET" ? m_nät->get(begäran)
                                                             : m_nät->sendCustomRequest(begäran, metod, kropp);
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
        case QNetworkReply::HostNotFoundError: svar.fel = Nätfel::Namnuppslag; break;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError: svar.fel = Nätfel::IngetSvar; break; // the transfer timeout aborts
        case QNetworkReply::SslHandshakeFailedError: svar.fel = Nätfel::Tls; break;
        default: svar.fel = Nätfel::Nätverk; break;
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

QString namn(QStringView ns, QStringView lokalt) {
    QString n;
    n.reserve(ns.size() + lokalt.size() + 2);
    n += QLatin1Char('{');
    n += ns;
    n += QLatin1Char('}');
    n += lokalt;
    return n;
}

int statusFrånRad(QStringView rad) {
    // "HTTP/1.1 200 OK"
    const auto delar = rad.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (delar.size() < 2 || !delar[0].startsWith(QLatin1String("HTTP/")))
        return 0;
    bool ok = false;
    const int kod = delar[1].toInt(&ok);
    return ok && kod >= 100 && kod < 600 ? kod : 0;
}

// Reads one property element (the reader stands on its start) to its end.
static Egenskap läsEgenskap(QXmlStreamReader &xml) {
    Egenskap e;
    int djup = 0;
    while (!xml.atEnd()) {
        const auto typ = xml.readNext();
        if (typ == QXmlStreamReader::StartElement) {
            ++djup;
            if (djup == 1)
                e.barn.append(namn(xml.namespaceUri(), xml.name()));
            if (xml.namespaceUri() == DavNs && xml.name() == QLatin1String("href")) {
                const QString href = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                e.hrefs.append(href);
                e.text += href;
                --djup;
            }
        } else if (typ == QXmlStreamReader::EndElement) {
            if (djup == 0)
                return e;
            --djup;
        } else if (typ == QXmlStreamReader::Characters) {
            e.text += xml.text();
        }
    }
    return e;
}

Multistatus läsMultistatus(const QByteArray &data) {
    Multistatus m;
    QXmlStreamReader xml(data);
    // The reader never resolves external entities; a document type is refused outright.
    bool rotSedd = false;
    DavSvarsdel *del = nullptr;
    QHash<QString, Egenskap> propstatEgenskaper;
    int propstatStatus = 0;
    bool iPropstat = false;
    while (!xml.atEnd()) {
        const auto typ = xml.readNext();
        if (typ == QXmlStreamReader::DTD)
            return {};
        if (typ == QXmlStreamReader::StartElement) {
            const bool dav = xml.namespaceUri() == DavNs;
            const auto lokalt = xml.name();
            if (!rotSedd) {
                if (!dav || lokalt != QLatin1String("multistatus"))
                    return {};
                rotSedd = true;
                continue;
            }
            if (dav && lokalt == QLatin1String("response")) {
                m.delar.emplace_back();
                del = &m.delar.back();
            } else if (dav && lokalt == QLatin1String("sync-token") && !del) {
                m.synkToken = xml.readElementText().trimmed();
            } else if (del && dav && lokalt == QLatin1String("href") && !iPropstat) {
                del->href = xml.readElementText().trimmed();
            } else if (del && dav && lokalt == QLatin1String("propstat")) {
                iPropstat = true;
                propstatEgenskaper.clear();
                propstatStatus = 0;
            } else if (del && iPropstat && dav && lokalt == QLatin1String("prop")) {
                while (xml.readNextStartElement()) {
                    const QString n = namn(xml.namespaceUri(), xml.name());
                    propstatEgenskaper.insert(n, läsEgenskap(xml));
                }
            } else if (del && dav && lokalt == QLatin1String("status")) {
                const int kod = statusFrånRad(xml.readElementText());
                if (iPropstat)
                    propstatStatus = kod;
                else
                    del->status = kod;
            }
        } else if (typ == QXmlStreamReader::EndElement) {
            const bool dav = xml.namespaceUri() == DavNs;
            if (dav && xml.name() == QLatin1String("propstat") && del) {
                iPropstat = false;
                if (propstatStatus >= 200 && propstatStatus < 300)
                    for (auto it = propstatEgenskaper.cbegin(); it != propstatEgenskaper.cend(); ++it)
                        del->egenskaper.insert(it.key(), it.value());
            } else if (dav && xml.name() == QLatin1String("response")) {
                del = nullptr;
            }
        }
    }
    if (xml.hasError() || !rotSedd)
        return {};
    m.ok = true;
    return m;
}

QString hrefSökväg(const QUrl &bas, const QString &href) {
    const QUrl upplöst = bas.resolved(QUrl(href, QUrl::TolerantMode));
    return QString::fromLatin1(upplöst.path(QUrl::FullyEncoded).toLatin1());
}

QByteArray xmlText(const QString &text) {
    QString ut;
    ut.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': ut += QLatin1String("&amp;"); break;
        case '<': ut += QLatin1String("&lt;"); break;
        case '>': ut += QLatin1String("&gt;"); break;
        case '"': ut += QLatin1String("&quot;"); break;
        default: ut += c;
        }
    }
    return ut.toUtf8();
}

} // namespace Synk
