// The sync's guards against another client, against a real Radicale: a
// deletion and a new card are sent on condition, so that what someone else
// did between our listing and our request is never overwritten; and a server
// that refuses sync tokens is listed card by card instead, with every kind of
// change arriving on both sides.
#include "synkstod.h"

#include <QMutex>
#include <QSemaphore>

using namespace Synk;

// A proxy in front of Radicale. It runs in a thread of its own and forwards
// with blocking sockets while the sync waits in its event loop. Every request
// is shown to ingrepp first: a whole HTTP answer it gives goes back instead
// of Radicale's, an empty one lets the request through.
class Mellanhand : public QThread {
public:
    struct Begäran {
        QByteArray metod;
        QByteArray sökväg;
        QList<QByteArray> rubriker;
        QByteArray kropp;

        QByteArray rubrik(const QByteArray &namn) const {
            for (const QByteArray &r : rubriker)
                if (r.toLower().startsWith(namn.toLower() + ':'))
                    return r.mid(namn.size() + 1).trimmed();
            return {};
        }
    };

    std::function<QByteArray(const Begäran &)> ingrepp;

    explicit Mellanhand(quint16 radicale) : m_radicale(radicale) {}
    ~Mellanhand() override { stoppa(); }

    bool starta() {
        start();
        m_klar.acquire();
        return m_port != 0;
    }
    void stoppa() {
        m_slut = true;
        wait();
    }
    QUrl bok(const Radicale &server, const QString &namn) const {
        QUrl u = server.bok(namn);
        u.setPort(m_port);
        return u;
    }
    // "METHOD" and, for a REPORT, the name of its body's element, one per request.
    QStringList sett() {
        QMutexLocker lås(&m_mutex);
        return m_sett;
    }
    void glöm() {
        QMutexLocker lås(&m_mutex);
        m_sett.clear();
    }

protected:
    void run() override {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
        m_klar.release();
        while (!m_slut && m_port != 0) {
            if (!server.waitForNewConnection(20))
                continue;
            while (QTcpSocket *s = server.nextPendingConnection()) {
                betjäna(*s);
                delete s;
            }
        }
    }

private:
    void betjäna(QTcpSocket &s) {
        QByteArray in;
        qsizetype slut = -1;
        while ((slut = in.indexOf("\r\n\r\n")) < 0) {
            if (!s.waitForReadyRead(10000))
                return;
            in += s.readAll();
        }
        Begäran b;
        const QList<QByteArray> rader = in.left(slut).split('\n');
        const QList<QByteArray> första = rader.value(0).trimmed().split(' ');
        b.metod = första.value(0);
        b.sökväg = första.value(1);
        for (qsizetype i = 1; i < rader.size(); ++i)
            b.rubriker << rader[i].trimmed();
        const qsizetype längd = b.rubrik("Content-Length").toLongLong();
        while (in.size() < slut + 4 + längd) {
            if (!s.waitForReadyRead(10000))
                return;
            in += s.readAll();
        }
        b.kropp = in.mid(slut + 4, längd);
        {
            QMutexLocker lås(&m_mutex);
            QString vad = QString::fromLatin1(b.metod);
            if (b.metod == "REPORT")
                for (const char *slag : {"sync-collection", "addressbook-multiget"})
                    if (b.kropp.contains(slag))
                        vad += QLatin1Char(' ') + QLatin1String(slag);
            m_sett << vad;
        }
        QByteArray svar = ingrepp ? ingrepp(b) : QByteArray();
        if (svar.isEmpty())
            svar = vidare(b);
        s.write(svar);
        s.waitForBytesWritten(10000);
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(10000);
    }

    // The request to Radicale on a connection of its own, closed after the answer.
    QByteArray vidare(const Begäran &b) const {
        QTcpSocket r;
        r.connectToHost(QHostAddress::LocalHost, m_radicale);
        if (!r.waitForConnected(10000))
            return "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        QByteArray ut = b.metod + ' ' + b.sökväg + " HTTP/1.1\r\n";
        for (const QByteArray &rad : b.rubriker)
            if (!rad.isEmpty() && !rad.toLower().startsWith("connection:"))
                ut += rad + "\r\n";
        ut += "Connection: close\r\n\r\n" + b.kropp;
        r.write(ut);
        QByteArray svar;
        while (r.waitForReadyRead(10000))
            svar += r.readAll();
        svar += r.readAll();
        // Our client is told that this connection ends with the answer.
        const qsizetype slut = svar.indexOf("\r\n\r\n");
        if (slut < 0)
            return "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        QByteArray huvud;
        for (const QByteArray &rad : svar.left(slut).split('\n'))
            if (!rad.trimmed().toLower().startsWith("connection:"))
                huvud += rad.trimmed() + "\r\n";
        return huvud + "Connection: close\r\n\r\n" + svar.mid(slut + 4);
    }

    quint16 m_radicale;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_slut{false};
    QSemaphore m_klar;
    QMutex m_mutex;
    QStringList m_sett;
};

static QByteArray avslag(int status, const QByteArray &text) {
    const QByteArray kropp = "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:error xmlns:d=\"DAV:\">"
                             "<d:supported-report/></d:error>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + text +
           "\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(kropp.size()) +
           "\r\nConnection: close\r\n\r\n" + kropp;
}

class TestVillkor : public QObject {
    Q_OBJECT

    Radicale m_server;
    int m_nummer = 0;
    QString m_bok;

    Provregister nyttRegister(const QUrl &bok) {
        Provregister r;
        r.tillstånd.bindning.server = bok.adjusted(QUrl::RemovePath).toString();
        r.tillstånd.bindning.adressbok = bok;
        r.tillstånd.bindning.användare = m_server.användare;
        return r;
    }

    Synkresultat synka(Provregister &r, std::function<void(const Förlopp &)> förlopp = {}) {
        Synkindata in = r.indata(m_server.lösenord);
        in.tidsgräns = 10000;
        in.kortPerHämtning = 3;
        in.förlopp = std::move(förlopp);
        Synkresultat res = synkronisera(in);
        r.tillämpa(res);
        return res;
    }

    std::map<QString, QByteArray> lagrade() const { return m_server.lagrade(m_bok); }
    // The file name of the one stored card that holds this text; empty when none or several.
    QString filMed(const QByteArray &text) const {
        QStringList namn;
        for (const auto &[fil, data] : lagrade())
            if (data.contains(text))
                namn << fil;
        return namn.size() == 1 ? namn[0] : QString();
    }
    int kortMed(const QByteArray &text) const {
        int n = 0;
        for (const auto &[fil, data] : lagrade())
            n += data.contains(text) ? 1 : 0;
        return n;
    }
    QString href(const QString &fil) const { return m_server.bok(m_bok).path() + fil; }
    QString mobil(const Provregister &r, const QString &efternamn) const {
        const int p = r.plats(efternamn);
        return p < 0 ? QString() : r.platser[size_t(p)].Mobil;
    }

    // Andersson Anna and Berg Bo, in the register and on the server.
    Provregister synkat(const QUrl &bok) {
        Provregister r = nyttRegister(bok);
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111")));
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo"), QStringLiteral("070-222")));
        const auto res = synka(r);
        if (res.fel)
            qWarning("%s", qPrintable(res.fel->text));
        r.sparaOchÖppna();
        return r;
    }

private slots:
    void initTestCase() {
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
    }

    void init() {
        m_bok = QStringLiteral("villkor%1").arg(++m_nummer);
        QVERIFY(m_server.skapaAdressbok(m_bok));
    }

    // Deleted here, changed there after our listing: the DELETE is refused,
    // the card stays and its change comes into the register.
    void borttagning_efter_andring_pa_servern() {
        Provregister r = synkat(m_server.bok(m_bok));
        const QString anna = filMed("Andersson;Anna");
        QVERIFY(!anna.isEmpty());
        r.taBort(r.plats(QStringLiteral("Andersson")));
        r.sparaOchÖppna();
        bool ändrat = false;
        const auto res = synka(r, [&](const Förlopp &f) {
            if (!ändrat && f.steg.startsWith(QStringLiteral("Skickar"))) {
                ändrat = true;
                QByteArray kortet = m_server.hämta(href(anna));
                kortet.replace("070-111", "070-666");
                QVERIFY(m_server.put(anna, kortet, m_bok) < 300);
            }
        });
        QVERIFY(ändrat);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QVERIFY(lagrade().count(anna));
        QVERIFY(lagrade().at(anna).contains("070-666"));
        QCOMPARE(lagrade().size(), size_t(2));
        QCOMPARE(r.antalMed(QStringLiteral("Andersson")), 1);
        QCOMPARE(mobil(r, QStringLiteral("Andersson")), QStringLiteral("070-666"));
        QCOMPARE(res.borttagna, 0);
        QCOMPARE(res.hämtade, 1);
        // Paired again: the next sync has nothing to do.
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY(!igen.fel);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(igen.hämtade + igen.skickade + igen.borttagna, 0);
        QCOMPARE(r.antal(), 2);
    }

    // Another client creates a card under the very name our new card was to
    // get, between our choice of the name and our PUT: its card is kept as it
    // is, ours goes up under another name, and the next sync brings theirs in.
    void nytt_kort_dar_ett_annat_just_skapats() {
        Mellanhand mellanhand(quint16(m_server.bas().port()));
        // Written in the proxy's thread, read here once the sync is over.
        QMutex mutex;
        bool väntar = false;
        QString upptaget;
        QByteArray deras;
        mellanhand.ingrepp = [&](const Mellanhand::Begäran &b) {
            QMutexLocker lås(&mutex);
            const QString fil = QString::fromUtf8(QByteArray::fromPercentEncoding(b.sökväg)).section(u'/', -1);
            if (väntar && b.metod == "PUT" && !lagrade().count(fil)) {
                väntar = false;
                upptaget = fil;
                m_server.put(upptaget, kort(QStringLiteral("deras"), QStringLiteral("Dahl"), QStringLiteral("Dan")),
                             m_bok);
                deras = lagrade()[upptaget];
            }
            return QByteArray();
        };
        QVERIFY(mellanhand.starta());
        Provregister r = synkat(mellanhand.bok(m_server, m_bok));
        QCOMPARE(lagrade().size(), size_t(2));
        r.läggTill(post(QStringLiteral("Citron"), QStringLiteral("Cilla")));
        r.sparaOchÖppna();

        mutex.lock();
        väntar = true;
        mutex.unlock();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        mutex.lock();
        const QString namn = upptaget;
        const QByteArray derasKort = deras;
        mutex.unlock();
        QVERIFY(!namn.isEmpty());
        QVERIFY(derasKort.contains("Dahl;Dan"));
        QVERIFY(lagrade().count(namn));
        QCOMPARE(lagrade().at(namn), derasKort);
        QCOMPARE(kortMed("Citron;Cilla"), 1);
        QCOMPARE(res.skickade, 1);
        QCOMPARE(lagrade().size(), size_t(4));

        // Theirs comes in at the next sync, once; nothing is doubled either way.
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY2(!igen.fel, igen.fel ? qPrintable(igen.fel->text) : "");
        QCOMPARE(igen.hämtade, 1);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(r.antal(), 4);
        QCOMPARE(r.antalMed(QStringLiteral("Dahl")), 1);
        QCOMPARE(r.antalMed(QStringLiteral("Citron")), 1);
        QCOMPARE(lagrade().size(), size_t(4));
    }

    // A server that will not give sync tokens: every card's ETag instead, and
    // still every change arrives on the other side, deletions too.
    void utan_synktoken_data() {
        QTest::addColumn<QByteArray>("svar");
        QTest::newRow("403") << avslag(403, "Forbidden");
        QTest::newRow("501") << avslag(501, "Not Implemented");
    }
    void utan_synktoken() {
        QFETCH(QByteArray, svar);
        Mellanhand mellanhand(quint16(m_server.bas().port()));
        mellanhand.ingrepp = [&](const Mellanhand::Begäran &b) {
            return b.metod == "REPORT" && b.kropp.contains("sync-collection") ? svar : QByteArray();
        };
        QVERIFY(mellanhand.starta());
        QCOMPARE(m_server.put(QStringLiteral("ek.vcf"),
                              kort(QStringLiteral("ek"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                   "TEL;TYPE=CELL:070-555\r\n"),
                              m_bok),
                 201);
        Provregister r = nyttRegister(mellanhand.bok(m_server, m_bok));
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111")));
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        r.läggTill(post(QStringLiteral("Citron"), QStringLiteral("Cilla")));
        const auto först = synka(r);
        QVERIFY2(!först.fel, först.fel ? qPrintable(först.fel->text) : "");
        QCOMPARE(r.antal(), 4);
        QCOMPARE(mobil(r, QStringLiteral("Ek")), QStringLiteral("070-555"));
        QCOMPARE(lagrade().size(), size_t(4));
        QVERIFY(först.tillstånd.synkToken.isEmpty());
        QVERIFY(mellanhand.sett().contains(QStringLiteral("REPORT sync-collection")));
        QVERIFY(mellanhand.sett().contains(QStringLiteral("PROPFIND")));

        // Each side adds one, changes one and deletes one.
        const QString berg = filMed("Berg;Bo");
        QVERIFY(!berg.isEmpty());
        QCOMPARE(m_server.taBort(href(berg)), 200);
        QVERIFY(m_server.put(QStringLiteral("ek.vcf"),
                             kort(QStringLiteral("ek"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                  "TEL;TYPE=CELL:070-556\r\n"),
                             m_bok) < 300);
        QCOMPARE(m_server.put(QStringLiteral("dahl.vcf"),
                              kort(QStringLiteral("dahl"), QStringLiteral("Dahl"), QStringLiteral("Dan")), m_bok),
                 201);
        r.sparaOchÖppna();
        r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil = QStringLiteral("070-999");
        // Deleted first, so that the new record takes the deleted one's slot: still one deletion and one new card.
        r.taBort(r.plats(QStringLiteral("Citron")));
        r.läggTill(post(QStringLiteral("Fors"), QStringLiteral("Frida")));
        r.sparaOchÖppna();

        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.hämtade, 2);
        QCOMPARE(res.skickade, 2);
        QCOMPARE(res.borttagna, 2);
        QCOMPARE(r.antal(), 4);
        QCOMPARE(mobil(r, QStringLiteral("Ek")), QStringLiteral("070-556"));
        QCOMPARE(mobil(r, QStringLiteral("Andersson")), QStringLiteral("070-999"));
        QCOMPARE(r.antalMed(QStringLiteral("Dahl")), 1);
        QCOMPARE(r.antalMed(QStringLiteral("Fors")), 1);
        QCOMPARE(r.plats(QStringLiteral("Berg")), -1);
        QCOMPARE(r.plats(QStringLiteral("Citron")), -1);
        QCOMPARE(lagrade().size(), size_t(4));
        QCOMPARE(kortMed("070-999"), 1);
        QCOMPARE(kortMed("Fors;Frida"), 1);
        QCOMPARE(kortMed("Citron"), 0);
        QCOMPARE(kortMed("Berg"), 0);

        // Nothing changed: listed again, but not one card fetched or written.
        r.sparaOchÖppna();
        mellanhand.glöm();
        const auto igen = synka(r);
        QVERIFY2(!igen.fel, igen.fel ? qPrintable(igen.fel->text) : "");
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(igen.hämtade + igen.skickade + igen.borttagna, 0);
        QVERIFY(mellanhand.sett().contains(QStringLiteral("PROPFIND")));
        QVERIFY(!mellanhand.sett().contains(QStringLiteral("REPORT addressbook-multiget")));
    }
};

QTEST_GUILESS_MAIN(TestVillkor)
#include "test_villkor.moc"
