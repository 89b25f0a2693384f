#include "synk/upptackt.h"

#include <algorithm>
#include <optional>

namespace Synk {

QUrl serverUrl(const QString &skrivet) {
    QString text = skrivet.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

static const QByteArray PropfindGrund =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:prop>"
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:addressbook-home-set/>"
    "</d:prop></d:propfind>";

static bool ärAdressbok(const Egenskap &typ) { return typ.barn.contains(namn(CardDavNs, u"addressbook")); }

static QUrl mapp(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

static QString sistaDel(const QUrl &url) {
    const QStringList delar = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return delar.isEmpty() ? url.host() : delar.last();
}

Upptäckt hittaAdressböcker(DavKlient &klient, const QUrl &server) {
    Upptäckt u;
    const QString vad = QStringLiteral("hämta adressböckerna");
    HttpSvar svar;
    auto misslyckat = [&](const HttpSvar &svar) {
        u.fel = felFrånSvar(svar, vad);
        return u;
    };
    // A PROPFIND that must answer with a readable multistatus; anything else
    // leaves its failure in u.
    auto flerstatus = [&](const QUrl &url, int djup) -> std::optional<Multistatus> {
        svar = klient.propfind(url, djup, PropfindGrund, true);
        if (svar.status != 207) {
            misslyckat(svar);
            return std::nullopt;
        }
        Multistatus m = läsMultistatus(svar.kropp);
        if (!m.ok) {
            u.fel = felOläsbart(vad);
            return std::nullopt;
        }
        return m;
    };
    // An address book of the answer, by its display name or else its last path part.
    auto adressbok = [](const HttpSvar &svar, const DavSvarsdel &del) {
        const QUrl url = mapp(svar.url.resolved(QUrl(del.href)));
        const QString visat = del.egenskaper.value(namn(DavNs, u"displayname")).text.trimmed();
        return Adressbok{url, visat.isEmpty() ? sistaDel(url) : visat};
    };

    // The address itself: perhaps an address book, perhaps it names the principal.
    svar = klient.propfind(server, 0, PropfindGrund, true);
    QUrl principal;
    QUrl hem;
    if (svar.fel != Nätfel::Inget)
        return misslyckat(svar);
    if (svar.status == 207) {
        const Multistatus m = läsMultistatus(svar.kropp);
        if (!m.ok) {
            u.fel = felOläsbart(vad);
            return u;
        }
        for (const DavSvarsdel &del : m.delar) {
            const auto typ = del.egenskaper.value(namn(DavNs, u"resourcetype"));
            if (ärAdressbok(typ)) {
                u.adressböcker.push_back(adressbok(svar, del));
                return u;
            }
            const auto p = del.egenskaper.value(namn(DavNs, u"current-user-principal")).hrefs;
            if (!p.isEmpty())
                principal = svar.url.resolved(QUrl(p.first()));
            const auto h = del.egenskaper.value(namn(CardDavNs, u"addressbook-home-set")).hrefs;
            if (!h.isEmpty())
                hem = mapp(svar.url.resolved(QUrl(h.first())));
        }
    } else if (svar.status == 401 || svar.status >= 500) {
        return misslyckat(svar);
    }

    // RFC 6764: the well-known address leads to the context path.
    if (principal.isEmpty() && hem.isEmpty()) {
        QUrl känd = server;
        känd.setPath(QStringLiteral("/.well-known/carddav"));
        känd.setQuery(QString());
        svar = klient.propfind(känd, 0, PropfindGrund, true);
        if (svar.fel != Nätfel::Inget)
            return misslyckat(svar);
        if (svar.status == 207) {
            const Multistatus m = läsMultistatus(svar.kropp);
            for (const DavSvarsdel &del : m.delar) {
                const auto p = del.egenskaper.value(namn(DavNs, u"current-user-principal")).hrefs;
                if (!p.isEmpty())
                    principal = svar.url.resolved(QUrl(p.first()));
            }
        } else if (svar.status == 401) {
            return misslyckat(svar);
        }
        if (principal.isEmpty()) {
            if (svar.status != 207 && svar.status != 404)
                return misslyckat(svar);
            u.fel = SynkFel{QStringLiteral("Kunde inte hitta några adressböcker på %1. Kontrollera serveradressen, "
                                           "eller ange adressbokens fullständiga adress.")
                                .arg(server.host()),
                            svar.status, Nätfel::Inget};
            return u;
        }
    }

    if (hem.isEmpty()) {
        const std::optional<Multistatus> m = flerstatus(principal, 0);
        if (!m)
            return u;
        for (const DavSvarsdel &del : m->delar) {
            const auto h = del.egenskaper.value(namn(CardDavNs, u"addressbook-home-set")).hrefs;
            if (!h.isEmpty())
                hem = mapp(svar.url.resolved(QUrl(h.first())));
        }
        if (hem.isEmpty()) {
            u.fel = SynkFel{QStringLiteral("Servern %1 har inga adressböcker för det här kontot (den anger ingen "
                                           "adressboksmapp). Kontrollera serveradressen.")
                                .arg(server.host()),
                            0, Nätfel::Inget};
            return u;
        }
    }

    const std::optional<Multistatus> m = flerstatus(hem, 1);
    if (!m)
        return u;
    for (const DavSvarsdel &del : m->delar) {
        if (ärAdressbok(del.egenskaper.value(namn(DavNs, u"resourcetype"))))
            u.adressböcker.push_back(adressbok(svar, del));
    }
    std::sort(u.adressböcker.begin(), u.adressböcker.end(),
              [](const Adressbok &a, const Adressbok &b) { return a.namn.localeAwareCompare(b.namn) < 0; });
    if (u.adressböcker.empty())
        u.fel = SynkFel{QStringLiteral("Kontot på %1 har inga adressböcker. Skapa en adressbok på servern och "
                                       "försök igen.")
                            .arg(server.host()),
                        0, Nätfel::Inget};
    return u;
}

} // namespace Synk
