#include "synk/upptackt.h"

#include "grund/logg.h"

#include <algorithm>
#include <optional>

namespace Synk {

static SkrivenAdress enDelning(const QString &skrivet) {
    SkrivenAdress s;
    s.adress = skrivet;
    // The authority runs from after "scheme://" (or the start) to the first "/", "?" or "#";
    // its user information ends at its last "@".
    // Without a scheme, "//" before the authority goes with the user information.
    const qsizetype schema = skrivet.indexOf(QLatin1String("://"));
    const qsizetype början = schema < 0 ? 0 : schema + 3;
    const qsizetype värd = schema < 0 && skrivet.startsWith(QLatin1String("//")) ? 2 : början;
    qsizetype slut = skrivet.size();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype i = skrivet.indexOf(c, värd);
        if (i >= 0 && i < slut)
            slut = i;
    }
    const qsizetype snabel = slut > värd ? skrivet.lastIndexOf(QLatin1Char('@'), slut - 1) : -1;
    if (snabel < värd)
        return s;
    const QString info = skrivet.mid(värd, snabel - värd);
    const qsizetype kolon = info.indexOf(QLatin1Char(':'));
    const auto avkoda = [](const QString &t) { return QUrl::fromPercentEncoding(t.toUtf8()); };
    s.användare = avkoda(kolon < 0 ? info : info.left(kolon));
    s.lösenord = kolon < 0 ? QString() : avkoda(info.mid(kolon + 1));
    s.adress = skrivet.left(början) + skrivet.mid(snabel + 1);
    s.medInloggning = true;
    return s;
}

SkrivenAdress delaSkrivenAdress(const QString &skrivet) {
    SkrivenAdress s = enDelning(skrivet);
    // What was left may still hold user information ("https:@//anna:lösen@server/"
    // has its authority after the "@"): taken out too, until none is left.
    for (SkrivenAdress rest = enDelning(s.adress); rest.medInloggning; rest = enDelning(s.adress))
        s.adress = rest.adress;
    return s;
}

QString utanInloggning(const QString &skrivet) { return delaSkrivenAdress(skrivet).adress; }

QUrl serverUrl(const QString &skrivet) {
    QString text = utanInloggning(skrivet).trimmed();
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

// An address the server named: never with user information of its own.
static QUrl adressFrån(const QUrl &bas, const QString &href) {
    return bas.resolved(QUrl(href)).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

static QUrl mapp(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

static QString sistaDel(const QUrl &url) {
    const QStringList delar = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return delar.isEmpty() ? url.host() : delar.last();
}

Upptäckt hittaAdressböcker(DavKlient &klient, const QUrl &angiven, std::function<bool(const QUrl &)> fråga) {
    const QUrl server = angiven.adjusted(QUrl::RemoveUserInfo);
    klient.bindTill(server);
    klient.sättFrågaOmAnnanServer(std::move(fråga));
    qCDebug(loggSynk).noquote() << "upptäckt: börjar på" << loggbarAdress(server);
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
        const QUrl url = mapp(adressFrån(svar.url, del.href));
        const QString visat = del.egenskaper.value(namn(DavNs, u"displayname")).text.trimmed();
        return Adressbok{url, visat.isEmpty() ? sistaDel(url) : visat};
    };
    // An address book the answer names on another server than its own is left
    // out: bound to it, the sync would log in there without asking.
    auto påSvaretsServer = [](const HttpSvar &svar, const DavSvarsdel &del) {
        if (påSammaServer(svar.url, del.href))
            return true;
        qCWarning(loggSynk).noquote() << "upptäckt: en adressbok på en annan server lämnas därhän,"
                                      << loggbarAdress(adressFrån(svar.url, del.href));
        return false;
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
            if (ärAdressbok(typ) && påSvaretsServer(svar, del)) {
                u.adressböcker.push_back(adressbok(svar, del));
                qCDebug(loggSynk).noquote() << "upptäckt: adressen är en adressbok," << loggbarAdress(svar.url);
                return u;
            }
            const auto p = del.egenskaper.value(namn(DavNs, u"current-user-principal")).hrefs;
            if (!p.isEmpty())
                principal = adressFrån(svar.url, p.first());
            const auto h = del.egenskaper.value(namn(CardDavNs, u"addressbook-home-set")).hrefs;
            if (!h.isEmpty())
                hem = mapp(adressFrån(svar.url, h.first()));
        }
    } else if (svar.status == 401 || svar.status >= 500) {
        return misslyckat(svar);
    }

    // RFC 6764: the well-known address leads to the context path.
    if (principal.isEmpty() && hem.isEmpty()) {
        qCDebug(loggSynk).noquote() << "upptäckt: adressen nämner ingen principal, provar /.well-known/carddav";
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
                    principal = adressFrån(svar.url, p.first());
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
        qCDebug(loggSynk).noquote() << "upptäckt: principal" << loggbarAdress(principal);
        const std::optional<Multistatus> m = flerstatus(principal, 0);
        if (!m)
            return u;
        for (const DavSvarsdel &del : m->delar) {
            const auto h = del.egenskaper.value(namn(CardDavNs, u"addressbook-home-set")).hrefs;
            if (!h.isEmpty())
                hem = mapp(adressFrån(svar.url, h.first()));
        }
        if (hem.isEmpty()) {
            u.fel = SynkFel{QStringLiteral("Servern %1 har inga adressböcker för det här kontot (den anger ingen "
                                           "adressboksmapp). Kontrollera serveradressen.")
                                .arg(server.host()),
                            0, Nätfel::Inget};
            return u;
        }
    }

    qCDebug(loggSynk).noquote() << "upptäckt: adressboksmapp" << loggbarAdress(hem);
    const std::optional<Multistatus> m = flerstatus(hem, 1);
    if (!m)
        return u;
    for (const DavSvarsdel &del : m->delar) {
        if (ärAdressbok(del.egenskaper.value(namn(DavNs, u"resourcetype"))) && påSvaretsServer(svar, del))
            u.adressböcker.push_back(adressbok(svar, del));
    }
    std::sort(u.adressböcker.begin(), u.adressböcker.end(),
              [](const Adressbok &a, const Adressbok &b) { return a.namn.localeAwareCompare(b.namn) < 0; });
    qCDebug(loggSynk).noquote() << "upptäckt:" << u.adressböcker.size() << "adressböcker";
    if (u.adressböcker.empty())
        u.fel = SynkFel{QStringLiteral("Kontot på %1 har inga adressböcker. Skapa en adressbok på servern och "
                                       "försök igen.")
                            .arg(server.host()),
                        0, Nätfel::Inget};
    return u;
}

} // namespace Synk
