// The DAV client against small scripted servers of the test's own on
// 127.0.0.1 (a real server does not send its clients elsewhere or drip its
// answers on request): the credentials go only to the server the client is
// bound to, every request ends, however slowly the server answers, and a
// server that asks for a short pause gets the request once more after it.
#include "skriptserver.h"
#include "synk/dav.h"
#include "synk/fel.h"
#include "synk/motor.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace Synk;

namespace {

const QByteArray Inloggning64 = QByteArray("anna:hemligt").toBase64();

} // namespace

class TestDavklient : public QObject {
    Q_OBJECT

private slots:
    // No test here waits as long as a server asks.
    void initTestCase() { DavKlient::sättVäntetak(0); }

    // A redirect or an address to another server (another host, port or
    // scheme) is refused without a byte sent there; the bound server gets the
    // credentials, also after a redirect within itself.
    void baraDenBundnaServern_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<bool>("tillAnnan");
        QTest::newRow("omdirigering till annan port") << QStringLiteral("omdirigering") << true;
        QTest::newRow("adress på annan port") << QStringLiteral("adress") << true;
        QTest::newRow("omdirigering till localhost") << QStringLiteral("localhost") << true;
        QTest::newRow("omdirigering inom servern") << QStringLiteral("inom") << false;
    }
    void baraDenBundnaServern() {
        QFETCH(QString, fall);
        QFETCH(bool, tillAnnan);
        Skriptserver bunden;
        Skriptserver annan;
        annan.skript = [](const Skriptserver::Förfrågan &) { return Skriptserver::svar("200 OK", "hallå"); };
        QUrl dit = annan.bas().resolved(QUrl(QStringLiteral("/anna/")));
        if (fall == QLatin1String("localhost"))
            dit.setHost(QStringLiteral("localhost"));
        if (fall == QLatin1String("inom"))
            dit = bunden.bas().resolved(QUrl(QStringLiteral("/anna/")));
        bunden.skript = [&](const Skriptserver::Förfrågan &f) {
            if (f.sökväg == "/anna/")
                return Skriptserver::svar("200 OK", "här");
            return Skriptserver::svar("301 Moved Permanently", {}, "Location: " + dit.toEncoded() + "\r\n");
        };

        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        k.bindTill(bunden.bas());
        const HttpSvar svar =
            fall == QLatin1String("adress") ? k.begär("GET", dit) : k.begär("GET", bunden.bas(), {}, {}, true);
        if (tillAnnan) {
            QCOMPARE(svar.fel, Nätfel::AnnanServer);
            QCOMPARE(svar.url.port(), dit.port());
            QVERIFY(annan.förfrågningar.isEmpty());
            const QString text = felFrånSvar(svar, QStringLiteral("hämta kontakterna")).text;
            QVERIFY2(text.startsWith(QStringLiteral("Kunde inte hämta kontakterna: servern skickar vidare till ") +
                                     visadServer(dit) + QStringLiteral(", en annan server")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("dit skickas inte ditt lösenord")), qPrintable(text));
        } else {
            QVERIFY(svar.lyckades());
            QCOMPARE(svar.kropp, QByteArray("här"));
            QCOMPARE(bunden.förfrågningar.size(), 2);
        }
        for (const auto &f : bunden.förfrågningar)
            QCOMPARE(f.huvuden.value("authorization"), "Basic " + Inloggning64);
    }

    // A bound address book is never left in the sync itself: a redirect
    // elsewhere stops it with a message naming the other server, and a card's
    // href on another server is looked for on the bound one, never there.
    void synkenLamnarAldrigServern_data() {
        QTest::addColumn<bool>("omdirigering");
        QTest::newRow("omdirigering") << true;
        QTest::newRow("href på annan server") << false;
    }
    void synkenLamnarAldrigServern() {
        QFETCH(bool, omdirigering);
        Skriptserver bunden;
        Skriptserver annan;
        const QUrl där = annan.bas().resolved(QUrl(QStringLiteral("/anna/kontakter/")));
        bunden.skript = [&](const Skriptserver::Förfrågan &f) {
            if (omdirigering)
                return Skriptserver::svar("301 Moved Permanently", {}, "Location: " + där.toEncoded() + "\r\n");
            if (f.metod == "REPORT" && f.kropp.contains("sync-collection"))
                return Skriptserver::svar(
                    "207 Multi-Status",
                    "<d:multistatus xmlns:d='DAV:'><d:response><d:href>" +
                        där.resolved(QUrl(QStringLiteral("eva.vcf"))).toEncoded() +
                        "</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 "
                        "OK</d:status></d:propstat></d:response><d:sync-token>t1</d:sync-token></d:multistatus>");
            return Skriptserver::svar("404 Not Found");
        };
        Synkindata in;
        in.tillstånd.bindning.server = bunden.bas().toString();
        in.tillstånd.bindning.adressbok = bunden.bas().resolved(QUrl(QStringLiteral("/anna/kontakter/")));
        in.tillstånd.bindning.användare = QStringLiteral("anna");
        in.lösenord = QStringLiteral("hemligt");
        const Synkresultat res = synkronisera(std::move(in));
        QVERIFY(annan.förfrågningar.isEmpty());
        QVERIFY(!bunden.förfrågningar.isEmpty());
        for (const auto &f : bunden.förfrågningar)
            QVERIFY2(!f.sökväg.startsWith("http"), f.sökväg.constData());
        if (omdirigering) {
            QVERIFY(res.fel);
            QVERIFY2(res.fel->text.contains(
                         QStringLiteral("skickar vidare till 127.0.0.1:%1, en annan server").arg(annan.bas().port())),
                     qPrintable(res.fel->text));
        }
    }

    void paSammaServer_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("samma");
        QTest::newRow("sökväg") << QStringLiteral("/anna/kontakter/1.vcf") << true;
        QTest::newRow("relativ") << QStringLiteral("1.vcf") << true;
        QTest::newRow("full, samma") << QStringLiteral("https://moln.se/anna/1.vcf") << true;
        QTest::newRow("full, port 443") << QStringLiteral("https://moln.se:443/anna/1.vcf") << true;
        QTest::newRow("annan värd") << QStringLiteral("https://annan.se/anna/1.vcf") << false;
        QTest::newRow("annan port") << QStringLiteral("https://moln.se:8443/anna/1.vcf") << false;
        QTest::newRow("http") << QStringLiteral("http://moln.se/anna/1.vcf") << false;
        QTest::newRow("utan schema") << QStringLiteral("//annan.se/anna/1.vcf") << false;
    }
    void paSammaServer() {
        QFETCH(QString, href);
        QFETCH(bool, samma);
        QCOMPARE(påSammaServer(QUrl(QStringLiteral("https://moln.se/anna/kontakter/")), href), samma);
    }

    // Asked, the user decides: "no" sends nothing and is not asked again; "yes"
    // lets the credentials go there for the rest of the client's life.
    void annanServerEfterFraga() {
        Skriptserver bunden;
        Skriptserver annan;
        annan.skript = [](const Skriptserver::Förfrågan &) { return Skriptserver::svar("200 OK", "där"); };
        QList<QUrl> frågor;
        bool ja = false;
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        k.bindTill(bunden.bas());
        k.sättFrågaOmAnnanServer([&](const QUrl &url) {
            frågor.append(url);
            return ja;
        });
        QCOMPARE(k.begär("GET", annan.bas()).fel, Nätfel::AnnanServer);
        QCOMPARE(k.begär("GET", annan.bas()).fel, Nätfel::AnnanServer);
        QCOMPARE(frågor.size(), 1);
        QVERIFY(annan.förfrågningar.isEmpty());

        DavKlient k2({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        k2.bindTill(bunden.bas());
        ja = true;
        k2.sättFrågaOmAnnanServer([&](const QUrl &url) {
            frågor.append(url);
            return ja;
        });
        QVERIFY(k2.begär("GET", annan.bas()).lyckades());
        QVERIFY(k2.begär("GET", annan.bas()).lyckades());
        QCOMPARE(frågor.size(), 2);
        QCOMPARE(frågor.last(), annan.bas());
        QCOMPARE(annan.förfrågningar.size(), 2);
        QCOMPARE(annan.förfrågningar[0].huvuden.value("authorization"), "Basic " + Inloggning64);
    }

    // Without a bindTill the first request binds the client: the engine's
    // client, whose first request goes to the address book, never follows a
    // server's address elsewhere.
    void forstaForfraganBinder() {
        Skriptserver bunden;
        bunden.skript = [](const Skriptserver::Förfrågan &) { return Skriptserver::svar("200 OK", "ok"); };
        Skriptserver annan;
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        QVERIFY(k.begär("GET", bunden.bas()).lyckades());
        QCOMPARE(k.begär("GET", annan.bas()).fel, Nätfel::AnnanServer);
        QVERIFY(annan.förfrågningar.isEmpty());
    }

    // User information in an address or a Location never reaches the server
    // as a login of its own: the header carries the account's credentials.
    void anvandarinformationGarInteVidare() {
        Skriptserver server;
        server.skript = [&](const Skriptserver::Förfrågan &f) {
            if (f.sökväg == "/ny/")
                return Skriptserver::svar("200 OK", "ok");
            QUrl dit = server.bas().resolved(QUrl(QStringLiteral("/ny/")));
            dit.setUserInfo(QStringLiteral("mallory:stulet"));
            return Skriptserver::svar("302 Found", {}, "Location: " + dit.toEncoded() + "\r\n");
        };
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        QUrl adress = server.bas();
        adress.setUserInfo(QStringLiteral("anna:annat"));
        const HttpSvar svar = k.begär("GET", adress, {}, {}, true);
        QVERIFY(svar.lyckades());
        QVERIFY(svar.url.userInfo().isEmpty());
        QCOMPARE(server.förfrågningar.size(), 2);
        for (const auto &f : server.förfrågningar)
            QCOMPARE(f.huvuden.value("authorization"), "Basic " + Inloggning64);
    }

    // A silent server runs out the idle timeout; a server that drips its
    // answer (headers or body) runs out the request's deadline; one that
    // drips but finishes in time is read whole. Each timeout says what happened.
    void tidsgranser_data() {
        QTest::addColumn<int>("droppMs");
        QTest::addColumn<int>("tyst");
        QTest::addColumn<int>("totalt");
        QTest::addColumn<int>("kroppsstorlek");
        QTest::addColumn<int>("fel");
        QTest::addColumn<QString>("text");
        QTest::newRow("tyst") << 0 << 300 << 60000 << -1 << int(Nätfel::IngetSvar)
                              << QStringLiteral("svarade inte i tid: den skickade ingenting på 1 sekund");
        QTest::newRow("droppar kroppen") << 20 << 5000 << 600 << 4000 << int(Nätfel::FörSent)
                                         << QStringLiteral("svarade inte i tid: svaret var inte färdigt efter 1 "
                                                           "sekund");
        QTest::newRow("droppar huvudet") << 50 << 5000 << 2000 << 0 << int(Nätfel::FörSent)
                                         << QStringLiteral("svaret var inte färdigt efter 2 sekunder");
        QTest::newRow("droppar men hinner") << 5 << 5000 << 60000 << 20 << int(Nätfel::Inget) << QString();
    }
    void tidsgranser() {
        QFETCH(int, droppMs);
        QFETCH(int, tyst);
        QFETCH(int, totalt);
        QFETCH(int, kroppsstorlek);
        QFETCH(int, fel);
        QFETCH(QString, text);
        Skriptserver server;
        server.droppMs = droppMs;
        const QByteArray kropp(std::max(kroppsstorlek, 0), 'x');
        // A long header drips for ever at 50 ms a byte: the deadline stops it.
        const QByteArray huvud = kroppsstorlek == 0 ? "X-Fyllnad: " + QByteArray(100000, 'y') + "\r\n" : QByteArray();
        server.skript = [&](const Skriptserver::Förfrågan &) {
            return kroppsstorlek < 0 ? QByteArray() : Skriptserver::svar("207 Multi-Status", kropp, huvud);
        };
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        k.sättTidsgräns(tyst);
        k.sättTotalTid(totalt);
        const HttpSvar svar = k.report(server.bas(), 1, "<x/>");
        QCOMPARE(int(svar.fel), fel);
        if (svar.fel == Nätfel::Inget) {
            QCOMPARE(svar.status, 207);
            QCOMPARE(svar.kropp, kropp);
            return;
        }
        QVERIFY(svar.kropp.isEmpty());
        const QString meddelande = felFrånSvar(svar, QStringLiteral("hämta kontakterna")).text;
        QVERIFY2(meddelande.startsWith(QStringLiteral("Kunde inte hämta kontakterna: servern 127.0.0.1 ")),
                 qPrintable(meddelande));
        QVERIFY2(meddelande.contains(text), qPrintable(meddelande));
    }

    // A 503 whose Retry-After asks for at most two minutes (in seconds or as a
    // time) is sent once more, the same request; a longer wait, a header that
    // is neither, no header, a second 503, a POST or a client nobody can
    // cancel (the dialog's search for address books) comes back as it is.
    void vantarOchForsokerIgen_data() {
        QTest::addColumn<QByteArray>("metod");
        QTest::addColumn<QByteArray>("vänta"); // Retry-After; empty: none
        QTest::addColumn<int>("upptagen");     // the 503s before a 200
        QTest::addColumn<int>("förfrågningar");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("avbrytbar"); // the client has a cancel flag, as the sync's has
        const auto tid = [](qint64 om) {
            return QLocale::c()
                .toString(QDateTime::currentDateTimeUtc().addSecs(om),
                          QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                .toLatin1();
        };
        QTest::newRow("sekunder") << QByteArray("PUT") << QByteArray("5") << 1 << 2 << 200 << true;
        QTest::newRow("två minuter") << QByteArray("REPORT") << QByteArray("120") << 1 << 2 << 200 << true;
        QTest::newRow("noll") << QByteArray("DELETE") << QByteArray("0") << 1 << 2 << 200 << true;
        QTest::newRow("tid") << QByteArray("PROPFIND") << tid(60) << 1 << 2 << 200 << true;
        QTest::newRow("tid som gått") << QByteArray("GET") << tid(-3600) << 1 << 2 << 200 << true;
        QTest::newRow("över två minuter") << QByteArray("PUT") << QByteArray("121") << 1 << 1 << 503 << true;
        QTest::newRow("tid om en timme") << QByteArray("PUT") << tid(3600) << 1 << 1 << 503 << true;
        QTest::newRow("inget huvud") << QByteArray("PUT") << QByteArray() << 1 << 1 << 503 << true;
        QTest::newRow("inget tal") << QByteArray("PUT") << QByteArray("snart") << 1 << 1 << 503 << true;
        QTest::newRow("negativt") << QByteArray("PUT") << QByteArray("-5") << 1 << 1 << 503 << true;
        QTest::newRow("upptagen igen") << QByteArray("REPORT") << QByteArray("1") << 2 << 2 << 503 << true;
        QTest::newRow("ingen kan avbryta") << QByteArray("PROPFIND") << QByteArray("1") << 1 << 1 << 503 << false;
        QTest::newRow("POST") << QByteArray("POST") << QByteArray("1") << 1 << 1 << 503 << true;
    }
    void vantarOchForsokerIgen() {
        QFETCH(QByteArray, metod);
        QFETCH(QByteArray, vänta);
        QFETCH(int, upptagen);
        QFETCH(int, förfrågningar);
        QFETCH(int, status);
        QFETCH(bool, avbrytbar);
        Skriptserver server;
        server.skript = [&](const Skriptserver::Förfrågan &) {
            if (server.förfrågningar.size() > upptagen)
                return Skriptserver::svar("200 OK", "klar");
            return Skriptserver::svar("503 Service Unavailable", "upptagen",
                                      vänta.isEmpty() ? QByteArray() : "Retry-After: " + vänta + "\r\n");
        };
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        const std::atomic<bool> avbrott{false};
        if (avbrytbar)
            k.sättAvbrott(&avbrott);
        const QUrl adress = server.bas().resolved(QUrl(QStringLiteral("/anna/kontakter/a.vcf")));
        const HttpSvar svar =
            k.begär(metod, adress, metod == "GET" ? QByteArray() : QByteArray("kort"), {{"If-Match", "\"1\""}});
        QCOMPARE(svar.fel, Nätfel::Inget);
        QCOMPARE(svar.status, status);
        QCOMPARE(svar.kropp, status == 200 ? QByteArray("klar") : QByteArray("upptagen"));
        QCOMPARE(server.förfrågningar.size(), förfrågningar);
        QCOMPARE(k.antalFörfrågningar(), förfrågningar);
        for (const Skriptserver::Förfrågan &f : server.förfrågningar) {
            QCOMPARE(f.metod, metod);
            QCOMPARE(f.sökväg, QByteArray("/anna/kontakter/a.vcf"));
            QCOMPARE(f.kropp, server.förfrågningar[0].kropp);
            QCOMPARE(f.huvuden.value("if-match"), QByteArray("\"1\""));
        }
    }

    // The user's cancel ends the wait: the request is not sent again. The flag
    // is set while the client waits and cleared a few seconds later, before the
    // wait (ten seconds here) would end: a wait that did not look at it would
    // then send the request a second time.
    void avbrottUnderVantan() {
        Skriptserver server;
        std::atomic<bool> svarat{false};
        server.skript = [&](const Skriptserver::Förfrågan &) {
            svarat = true;
            return Skriptserver::svar("503 Service Unavailable", {}, "Retry-After: 120\r\n");
        };
        DavKlient::sättVäntetak(10000);
        std::atomic<bool> avbrott{false}, klar{false};
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        k.sättAvbrott(&avbrott);
        std::thread användaren([&] {
            for (int i = 0; i < 500 && !svarat; ++i)
                QThread::msleep(10);
            QThread::msleep(200);
            avbrott = true;
            for (int i = 0; i < 400 && !klar; ++i)
                QThread::msleep(10);
            if (!klar)
                avbrott = false;
        });
        const HttpSvar svar = k.report(server.bas(), 1, "<x/>");
        klar = true;
        användaren.join();
        DavKlient::sättVäntetak(0);
        QVERIFY(svarat);
        QCOMPARE(svar.fel, Nätfel::Avbruten);
        QCOMPARE(server.förfrågningar.size(), 1);
        QVERIFY(felFrånSvar(svar, QStringLiteral("hämta kontakterna")).text.startsWith(u"Synkroniseringen avbröts."));
    }

    // A connection broken off halfway through the body is no success, whatever its status line said.
    void avbrutetSvarArIngenFramgang() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s] {
                s->readAll();
                s->write("HTTP/1.1 207 Multi-Status\r\nContent-Length: 1000\r\n\r\n<d:multistatus");
                s->flush();
                s->disconnectFromHost();
            });
        });
        DavKlient k({QStringLiteral("anna"), QStringLiteral("hemligt"), false});
        const HttpSvar svar = k.propfind(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), 0, {});
        QVERIFY(!svar.lyckades());
        QCOMPARE(svar.fel, Nätfel::Nätverk);
        QVERIFY(svar.kropp.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDavklient)
#include "test_davklient.moc"
