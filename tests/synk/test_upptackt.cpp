// The WebDAV side of the sync against a real Radicale: discovery of the user's
// address books, and the answers that must fail cleanly.
#include "radicale.h"
#include "skriptserver.h"
#include "synk/dav.h"
#include "synk/hemlighet.h"
#include "synk/tillstand.h"
#include "synk/upptackt.h"

#include <QTcpServer>
#include <QTest>

using namespace Synk;

class TestUpptackt : public QObject {
    Q_OBJECT

    Radicale m_server;

private slots:
    void initTestCase() {
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        QVERIFY(m_server.skapaAdressbok(QStringLiteral("kontakter"), QStringLiteral("Privat & arbete")));
        QVERIFY(m_server.skapaAdressbok(QStringLiteral("forening"), QStringLiteral("Föreningen")));
    }

    // From the server's root, its principal, its well-known address or an address
    // book's own URL, the same books by display name.
    void hittarAdressbockerna_data() {
        QTest::addColumn<QString>("adress");
        QTest::addColumn<QStringList>("namn");
        const QStringList båda{QStringLiteral("Föreningen"), QStringLiteral("Privat & arbete")};
        QTest::newRow("rot") << QStringLiteral("/") << båda;
        QTest::newRow("well-known") << QStringLiteral("/.well-known/carddav") << båda;
        QTest::newRow("principal") << QStringLiteral("/anna/") << båda;
        QTest::newRow("adressbok") << QStringLiteral("/anna/forening/") << QStringList{QStringLiteral("Föreningen")};
    }
    void hittarAdressbockerna() {
        QFETCH(QString, adress);
        QFETCH(QStringList, namn);
        auto k = m_server.klient();
        const Upptäckt u = hittaAdressböcker(k, m_server.bas().resolved(QUrl(adress)));
        QVERIFY2(!u.fel, u.fel ? qPrintable(u.fel->text) : "");
        QStringList funna;
        for (const Adressbok &b : u.adressböcker) {
            funna.append(b.namn);
            QVERIFY(b.url.path().endsWith(QLatin1Char('/')));
        }
        QCOMPARE(funna, namn);
        if (adress == QLatin1String("/"))
            QCOMPARE(u.adressböcker[0].url, m_server.bok(QStringLiteral("forening")));
    }

    void felLosenord() {
        DavKlient k({m_server.användare, QStringLiteral("fel"), false});
        const Upptäckt u = hittaAdressböcker(k, m_server.bas());
        QVERIFY(u.fel);
        QCOMPARE(u.fel->status, 401);
        QVERIFY2(u.fel->text.contains(QStringLiteral("lösenordet")), qPrintable(u.fel->text));
        QVERIFY(u.adressböcker.empty());
    }

    // A front server of the test's own sends discovery on to Radicale (another
    // port is another server), by a redirect or by naming the principal there.
    // Asked, "no" stops discovery with a message; "yes" finds the books there.
    void annanServerFragasForst_data() {
        QTest::addColumn<bool>("omdirigering");
        QTest::addColumn<bool>("ja");
        QTest::newRow("omdirigering, nej") << true << false;
        QTest::newRow("omdirigering, ja") << true << true;
        QTest::newRow("principal där, nej") << false << false;
        QTest::newRow("principal där, ja") << false << true;
    }
    void annanServerFragasForst() {
        QFETCH(bool, omdirigering);
        QFETCH(bool, ja);
        Skriptserver framsida;
        const QUrl principal = m_server.bas().resolved(QUrl(QStringLiteral("/anna/")));
        framsida.skript = [&](const Skriptserver::Förfrågan &) {
            if (omdirigering)
                return Skriptserver::svar("301 Moved Permanently", {},
                                          "Location: " + m_server.bas().toEncoded() + "\r\n");
            return Skriptserver::svar("207 Multi-Status",
                                      "<d:multistatus xmlns:d='DAV:'><d:response><d:href>/</d:href><d:propstat><d:prop>"
                                      "<d:current-user-principal><d:href>" +
                                          principal.toEncoded() +
                                          "</d:href></d:current-user-principal></d:prop><d:status>HTTP/1.1 200 "
                                          "OK</d:status></d:propstat></d:response></d:multistatus>",
                                      "Content-Type: application/xml\r\n");
        };
        QList<QUrl> frågor;
        auto k = m_server.klient();
        const Upptäckt u = hittaAdressböcker(k, framsida.bas(), [&](const QUrl &dit) {
            frågor.append(dit);
            return ja;
        });
        QCOMPARE(frågor.size(), 1);
        QCOMPARE(ursprung(frågor[0]), ursprung(m_server.bas()));
        QCOMPARE(framsida.förfrågningar.size(), 1);
        if (!ja) {
            QVERIFY(u.fel);
            QCOMPARE(u.fel->nätfel, Nätfel::AnnanServer);
            QVERIFY2(u.fel->text.startsWith(QStringLiteral("Kunde inte hämta adressböckerna: servern skickar vidare "
                                                           "till 127.0.0.1:%1,")
                                                .arg(m_server.bas().port())),
                     qPrintable(u.fel->text));
            QVERIFY(u.adressböcker.empty());
            return;
        }
        QVERIFY2(!u.fel, u.fel ? qPrintable(u.fel->text) : "");
        QCOMPARE(int(u.adressböcker.size()), 2);
        QCOMPARE(u.adressböcker[0].url, m_server.bok(QStringLiteral("forening")));
    }

    // Without a question (or a "no" before), discovery never leaves the server typed.
    void annanServerUtanFraga() {
        Skriptserver framsida;
        framsida.skript = [&](const Skriptserver::Förfrågan &) {
            return Skriptserver::svar("307 Temporary Redirect", {}, "Location: " + m_server.bas().toEncoded() + "\r\n");
        };
        auto k = m_server.klient();
        const Upptäckt u = hittaAdressböcker(k, framsida.bas());
        QVERIFY(u.fel);
        QCOMPARE(u.fel->nätfel, Nätfel::AnnanServer);
    }

    // An address book that the home set names on another server is left out,
    // also when it is the address typed: bound to it, the sync would log in
    // there without asking.
    void adressbokPaAnnanServerLamnas() {
        Skriptserver server;
        const QByteArray annan = "http://localhost:" + QByteArray::number(server.bas().port());
        const QByteArray bok = "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>";
        const auto svar = [](const QByteArray &href, const QByteArray &prop) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + prop +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const auto flerstatus = [](const QByteArray &delar) {
            return Skriptserver::svar("207 Multi-Status",
                                      "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                                          delar + "</d:multistatus>");
        };
        server.skript = [&](const Skriptserver::Förfrågan &f) {
            if (f.sökväg == "/")
                return flerstatus(svar(annan + "/hem/annan/", bok) +
                                  svar("/", "<c:addressbook-home-set><d:href>/hem/</d:href></c:addressbook-home-set>"));
            return flerstatus(svar("/hem/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                              svar("/hem/egen/", bok) + svar(annan + "/hem/annan/", bok));
        };
        DavKlient k(Inloggning{QStringLiteral("anna"), QStringLiteral("lösen"), false});
        const Upptäckt u = hittaAdressböcker(k, server.bas(), [](const QUrl &) { return true; });
        QVERIFY2(!u.fel, u.fel ? qPrintable(u.fel->text) : "");
        QCOMPARE(int(u.adressböcker.size()), 1);
        QCOMPARE(u.adressböcker[0].url, server.bas().resolved(QUrl(QStringLiteral("/hem/egen/"))));
        for (const Skriptserver::Förfrågan &f : server.förfrågningar)
            QCOMPARE(f.huvuden.value("host"), server.bas().authority().toUtf8());
    }

    // The user information of a typed address, taken out of it and decoded.
    void anvandarinformationIAdressen_data() {
        QTest::addColumn<QString>("skrivet");
        QTest::addColumn<QString>("adress");
        QTest::addColumn<QString>("användare");
        QTest::addColumn<QString>("lösenord");
        QTest::newRow("http") << QStringLiteral("http://anna:lösen@server/") << QStringLiteral("http://server/")
                              << QStringLiteral("anna") << QStringLiteral("lösen");
        QTest::newRow("kodat") << QStringLiteral("https://anna%40moln.se:l%C3%B6sen%2F1@moln.se:8443/dav/")
                               << QStringLiteral("https://moln.se:8443/dav/") << QStringLiteral("anna@moln.se")
                               << QStringLiteral("lösen/1");
        QTest::newRow("utan schema") << QStringLiteral("anna:hemligt@moln.se") << QStringLiteral("moln.se")
                                     << QStringLiteral("anna") << QStringLiteral("hemligt");
        QTest::newRow("snabel-a i lösenordet")
            << QStringLiteral("https://anna:p@ss@moln.se/") << QStringLiteral("https://moln.se/")
            << QStringLiteral("anna") << QStringLiteral("p@ss");
        QTest::newRow("bara användare") << QStringLiteral("https://anna@moln.se/") << QStringLiteral("https://moln.se/")
                                        << QStringLiteral("anna") << QString();
        QTest::newRow("utan schema, med //")
            << QStringLiteral("//anna:hemligt@moln.se/dav/") << QStringLiteral("moln.se/dav/") << QStringLiteral("anna")
            << QStringLiteral("hemligt");
        QTest::newRow("snabel-a i sökvägen")
            << QStringLiteral("https://moln.se/anna@moln.se/") << QStringLiteral("https://moln.se/anna@moln.se/")
            << QString() << QString();
    }
    void anvandarinformationIAdressen() {
        QFETCH(QString, skrivet);
        QFETCH(QString, adress);
        QFETCH(QString, användare);
        QFETCH(QString, lösenord);
        const SkrivenAdress s = delaSkrivenAdress(skrivet);
        QCOMPARE(s.adress, adress);
        QCOMPARE(s.användare, användare);
        QCOMPARE(s.lösenord, lösenord);
        QCOMPARE(s.medInloggning, !användare.isEmpty());
        QCOMPARE(utanInloggning(skrivet), adress);
        const QUrl url = serverUrl(skrivet);
        QVERIFY(url.isValid());
        QVERIFY(url.userInfo().isEmpty());
    }

    // An address whose first "@" only looks like the end of the user
    // information keeps no password after it either, however often it is cleaned.
    void inloggningEfterForstaSnabelA() {
        const QString skrivet = QStringLiteral("https:@//anna:hemligt@moln.se/");
        QCOMPARE(utanInloggning(skrivet), QStringLiteral("moln.se/"));
        QCOMPARE(utanInloggning(utanInloggning(skrivet)), utanInloggning(skrivet));
    }

    // A state file written while addresses still kept a typed password: read
    // without it, and the secret store's key never holds one.
    void gammaltTillstandTapparLosenordet() {
        Synktillstånd t;
        t.bindning.server = QStringLiteral("https://anna:l%C3%B6sen@moln.se/");
        t.bindning.adressbok = QUrl(QStringLiteral("https://anna:l%C3%B6sen@moln.se/anna/kontakter/"));
        t.bindning.användare = QStringLiteral("anna");
        const QByteArray json = Synkfil::tillJson(t, QStringLiteral("r.rgr"), "h", {});
        QVERIFY(json.contains("l%C3%B6sen"));
        const auto läst = Synkfil::frånJson(json, QStringLiteral("r.rgr"), "h", [](int) { return PostId(0); });
        QVERIFY(läst);
        QCOMPARE(läst->bindning.server, QStringLiteral("https://moln.se/"));
        QCOMPARE(läst->bindning.adressbok, QUrl(QStringLiteral("https://moln.se/anna/kontakter/")));
        QVERIFY(!Synkfil::tillJson(*läst, QStringLiteral("r.rgr"), "h", {}).contains("sen@"));
        QCOMPARE(Hemlighet::nyckel(QStringLiteral("anna"), t.bindning.adressbok.toString()),
                 QStringLiteral("anna@https://moln.se/anna/kontakter/"));
    }

    void serverUrlAvSkrivetNamn_data() {
        QTest::addColumn<QString>("skrivet");
        QTest::addColumn<QString>("url");
        QTest::newRow("bart namn") << QStringLiteral(" moln.example.se ") << QStringLiteral("https://moln.example.se/");
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:5232") << QStringLiteral("http://127.0.0.1:5232/");
        QTest::newRow("sökväg") << QStringLiteral("https://a.se/dav/kontakter/")
                                << QStringLiteral("https://a.se/dav/kontakter/");
        QTest::newRow("tomt") << QString() << QString();
    }
    void serverUrlAvSkrivetNamn() {
        QFETCH(QString, skrivet);
        QFETCH(QString, url);
        QCOMPARE(serverUrl(skrivet).toString(), url);
    }

    // Plain http goes only to this machine unless the user agreed.
    void okrypteratBaraLokalt() {
        DavKlient k({QStringLiteral("a"), QStringLiteral("b"), false});
        const HttpSvar svar = k.begär("GET", QUrl(QStringLiteral("http://moln.example.invalid/")));
        QCOMPARE(svar.fel, Nätfel::Okrypterat);
        QCOMPARE(k.antalFörfrågningar(), 0);
        QVERIFY(felFrånSvar(svar, QStringLiteral("x")).text.contains(QStringLiteral("https://")));
        QVERIFY(ärLokal(QUrl(QStringLiteral("http://127.0.0.7/"))));
        QVERIFY(ärLokal(QUrl(QStringLiteral("http://[::1]:80/"))));
        QVERIFY(ärLokal(QUrl(QStringLiteral("http://LOCALHOST/"))));
        QVERIFY(!ärLokal(QUrl(QStringLiteral("http://192.168.1.2/"))));
    }

    void namnuppslagOchVagrad() {
        DavKlient k({QStringLiteral("a"), QStringLiteral("b"), false});
        const HttpSvar okänd = k.begär("GET", QUrl(QStringLiteral("https://finns-inte.invalid/")));
        QCOMPARE(okänd.fel, Nätfel::Namnuppslag);
        QVERIFY(felFrånSvar(okänd, QStringLiteral("x")).text.contains(QStringLiteral("finns-inte.invalid")));

        QTcpServer stängd;
        QVERIFY(stängd.listen(QHostAddress::LocalHost, 0));
        const quint16 port = stängd.serverPort();
        stängd.close();
        k.bindTill(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        const HttpSvar vägrad = k.begär("GET", QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QCOMPARE(vägrad.fel, Nätfel::Nätverk);
    }

    // A server that accepts and never answers, one that answers TLS with plain
    // text, and one that sends more than the limit.
    void tidsgransTlsOchStorlek() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QByteArray svarstext;
        QList<QTcpSocket *> anslutna;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                anslutna.append(s);
                connect(s, &QTcpSocket::readyRead, s, [s, &svarstext] {
                    s->readAll();
                    if (!svarstext.isEmpty())
                        s->write(svarstext);
                });
            }
        });
        const QString http = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        DavKlient k({QStringLiteral("a"), QStringLiteral("b"), false});

        k.sättTidsgräns(300);
        const HttpSvar tyst = k.begär("GET", QUrl(http));
        QCOMPARE(tyst.fel, Nätfel::IngetSvar);
        QVERIFY(felFrånSvar(tyst, QStringLiteral("x")).text.contains(QStringLiteral("i tid")));

        k.sättTidsgräns(5000);
        svarstext = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhallo";
        k.bindTill(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())));
        const HttpSvar tls = k.begär("GET", QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())));
        QCOMPARE(tls.fel, Nätfel::Tls);
        QVERIFY(felFrånSvar(tls, QStringLiteral("x")).text.contains(QStringLiteral("certifikat")));

        k.sättMaxStorlek(1000);
        k.bindTill(QUrl(http));
        svarstext = "HTTP/1.1 207 Multi-Status\r\nContent-Length: 5000\r\n\r\n" + QByteArray(5000, 'x');
        const HttpSvar stort = k.propfind(QUrl(http), 0, {});
        QCOMPARE(stort.fel, Nätfel::FörStort);
        QVERIFY(stort.kropp.isEmpty());
        qDeleteAll(anslutna);
    }

    // What each failing answer tells the user.
    void felmeddelanden_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("403") << 403 << QStringLiteral("nekade åtkomst");
        QTest::newRow("404") << 404 << QStringLiteral("finns inte");
        QTest::newRow("500") << 500 << QStringLiteral("Försök igen senare");
        QTest::newRow("503") << 503 << QStringLiteral("(503)");
        QTest::newRow("507") << 507 << QStringLiteral("inte plats");
        QTest::newRow("418") << 418 << QStringLiteral("oväntat");
    }
    void felmeddelanden() {
        QFETCH(int, status);
        QFETCH(QString, text);
        HttpSvar svar;
        svar.status = status;
        svar.url = QUrl(QStringLiteral("https://moln.example.se/"));
        const SynkFel f = felFrånSvar(svar, QStringLiteral("hämta kontakterna"));
        QVERIFY2(f.text.startsWith(QStringLiteral("Kunde inte hämta kontakterna: ")), qPrintable(f.text));
        QVERIFY2(f.text.contains(text), qPrintable(f.text));
        QCOMPARE(f.status, status);
    }

    void multistatus_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("delar");
        QTest::newRow("vanlig")
            << QByteArray("<d:multistatus xmlns:d='DAV:'><d:response><d:href>/a/1.vcf</d:href><d:propstat><d:prop>"
                          "<d:getetag>\"x\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                          "</d:response><d:sync-token>t1</d:sync-token></d:multistatus>")
            << true << 1;
        QTest::newRow("dtd") << QByteArray("<?xml version='1.0'?><!DOCTYPE x [<!ENTITY e 'y'>]><d:multistatus "
                                           "xmlns:d='DAV:'>&e;</d:multistatus>")
                             << false << 0;
        // Found by fuzzing: the stream reader lets a document type by inside an element's text.
        QTest::newRow("dtd i en egenskap")
            << QByteArray("<d:multistatus xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:carddav'><d:response>"
                          "<d:href>/a/1.vcf</d:href><d:propstat><d:prop><c:address-data>BEGIN:VCARD\n<!DOCTYPE m>"
                          "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                          "<d:sync-token>t1</d:sync-token></d:multistatus>")
            << false << 0;
        QTest::newRow("annan rot") << QByteArray("<html><body/></html>") << false << 0;
        QTest::newRow("trasig") << QByteArray("<d:multistatus xmlns:d='DAV:'><d:response>") << false << 0;
        QTest::newRow("tom") << QByteArray() << false << 0;
        QTest::newRow("fel namnrymd") << QByteArray("<multistatus><response/></multistatus>") << false << 0;
    }
    void multistatus() {
        QFETCH(QByteArray, xml);
        QFETCH(bool, ok);
        QFETCH(int, delar);
        const Multistatus m = läsMultistatus(xml);
        QCOMPARE(m.ok, ok);
        QCOMPARE(int(m.delar.size()), delar);
        if (ok) {
            QCOMPARE(m.synkToken, QStringLiteral("t1"));
            QCOMPARE(m.delar[0].egenskaper.value(namn(DavNs, u"getetag")).text, QStringLiteral("\"x\""));
        }
    }

    // A property in a 404 propstat is not there; a removal has its status on the response.
    void propstatStatus() {
        const Multistatus m = läsMultistatus(
            "<multistatus xmlns='DAV:'><response><href>/a/</href><propstat><prop><displayname>A</displayname></prop>"
            "<status>HTTP/1.1 200 OK</status></propstat><propstat><prop><getctag/></prop><status>HTTP/1.1 404 Not "
            "Found</status></propstat></response><response><href>/a/2.vcf</href><status>HTTP/1.1 404 Not "
            "Found</status></response></multistatus>");
        QVERIFY(m.ok);
        QCOMPARE(int(m.delar.size()), 2);
        QVERIFY(m.delar[0].egenskaper.contains(namn(DavNs, u"displayname")));
        QVERIFY(!m.delar[0].egenskaper.contains(namn(DavNs, u"getctag")));
        QCOMPARE(m.delar[1].status, 404);
        QCOMPARE(m.delar[1].href, QStringLiteral("/a/2.vcf"));
    }
};

QTEST_GUILESS_MAIN(TestUpptackt)
#include "test_upptackt.moc"
