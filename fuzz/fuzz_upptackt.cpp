// Discovery against a server whose every answer comes from the input
// (fuzzserver.h): the address itself, /.well-known/carddav, the principal and
// the home set, with redirects, hrefs to other servers and broken answers. The
// input's first part: the path typed after the server, then a line of j and n,
// the user's answers in turn when asked about another server (n past the end).
// Discovery never crashes or hangs; it gives address books or a message,
// never both empty; each address book is a folder address without user
// information on a server the user agreed to; and the credentials reached no
// server but the typed one and those the user agreed to.
#include "fuzzserver.h"
#include "fuzzstod.h"
#include "synk/dav.h"
#include "synk/upptackt.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16)
        return 0;
    Fuzzserver::Server &server = Fuzzserver::server();
    QList<QByteArray> delar = Fuzzserver::Server::delar(Fuzzstod::bytes(data, size));
    const QList<QByteArray> rader = delar.takeFirst().split('\n');
    server.börja(delar.mid(0, 64));
    const QByteArray svaren = rader.value(1);

    const QUrl typad(QString::fromUtf8(server.bas() + "/" + rader.value(0)));
    if (!typad.isValid() || Synk::ursprung(typad) != Synk::ursprung(QUrl(QString::fromLatin1(server.bas()))))
        return 0;
    std::set<QString> godtagna{Synk::ursprung(typad)};
    int frågor = 0;
    Synk::DavKlient klient(Synk::Inloggning{QStringLiteral("anna"), QStringLiteral("lösen"), false});
    klient.sättTidsgräns(2000);
    klient.sättTotalTid(5000);
    klient.sättMaxStorlek(1 << 16);
    const Synk::Upptäckt u = Synk::hittaAdressböcker(klient, typad, [&](const QUrl &url) {
        Fuzzstod::krav(!godtagna.count(Synk::ursprung(url)));
        const bool ja = frågor < svaren.size() && svaren[frågor] == 'j';
        ++frågor;
        if (ja)
            godtagna.insert(Synk::ursprung(url));
        return ja;
    });

    Fuzzstod::krav(u.adressböcker.empty() == u.fel.has_value());
    for (const Synk::Adressbok &b : u.adressböcker) {
        Fuzzstod::krav(b.url.isValid() && b.url.path().endsWith(QLatin1Char('/')));
        Fuzzstod::krav(b.url.userInfo().isEmpty() && !b.url.hasFragment());
        Fuzzstod::krav(godtagna.count(Synk::ursprung(b.url)));
        Fuzzstod::krav(!b.namn.isEmpty());
    }
    // This server answers under two names; the credentials went only to those agreed to.
    for (const Fuzzserver::Förfrågan &f : server.förfrågningar)
        Fuzzstod::krav(godtagna.count(Synk::ursprung(QUrl(QStringLiteral("http://") + QString::fromLatin1(f.värd)))));
    server.stäng();
    return 0;
}
