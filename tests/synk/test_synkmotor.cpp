// The two-way sync against a real Radicale: every kind of change on each side,
// the conflicts, a 412 race, a stale state, failures half-way, and the rule that
// a sync without changes writes nothing on either side.
#include "proxy.h"
#include "synkstod.h"

#include "dubbletter/core/sammanslagning.h"
#include "kontakter/core/vcard.h"
#include "synk/kort.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <time.h>

using namespace Synk;

// A server that answers each method with a fixed reply: for the answers a real
// server does not give on demand (a broken body, a full disk).
class Svarsautomat : public QObject {
public:
    std::map<QByteArray, QByteArray> svar; // method -> the whole HTTP answer
    QList<QByteArray> metoder;

    Svarsautomat() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_in[s] += s->readAll();
                    const qsizetype slut = m_in[s].indexOf("\r\n\r\n");
                    if (slut < 0)
                        return;
                    const QByteArray huvud = m_in[s].left(slut);
                    qsizetype längd = 0;
                    for (const QByteArray &rad : huvud.split('\n'))
                        if (rad.toLower().startsWith("content-length:"))
                            längd = rad.mid(15).trimmed().toLongLong();
                    if (m_in[s].size() < slut + 4 + längd)
                        return;
                    const QByteArray metod = huvud.left(huvud.indexOf(' '));
                    m_in[s].remove(0, slut + 4 + längd);
                    metoder << metod;
                    s->write(svar.count(metod) ? svar[metod]
                                               : QByteArray("HTTP/1.1 500 Nej\r\nContent-Length: 0\r\n\r\n"));
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl bok() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/anna/kontakter/").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    std::map<QTcpSocket *, QByteArray> m_in;
};

static QByteArray http(const QByteArray &status, const QByteArray &kropp) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/xml\r\nContent-Length: " + QByteArray::number(kropp.size()) + "\r\n\r\n" +
           kropp;
}

// The sync's time, 14:03 in Stockholm (the test's time zone): a conflict's
// line shows it in local time, to the minute.
static const QDateTime KrockTid(QDate(2026, 12, 25), QTime(13, 3, 59), Qt::UTC);
static const QString KrockRad = QStringLiteral("Serverns version vid krock 2026-12-25 14:03");

class TestSynkmotor : public QObject {
    Q_OBJECT

    Radicale m_server;
    int m_nummer = 0;
    QString m_bok;

    Provregister nyttRegister() {
        Provregister r;
        r.tillstånd.bindning.server = m_server.bas().toString();
        r.tillstånd.bindning.adressbok = m_server.bok(m_bok);
        r.tillstånd.bindning.användare = m_server.användare;
        return r;
    }

    Synkresultat synka(Provregister &r, std::function<void(const Förlopp &)> förlopp = {},
                       const QString &lösenord = {}) {
        Synkindata in = r.indata(lösenord.isEmpty() ? m_server.lösenord : lösenord);
        in.tidsgräns = 10000;
        in.kortPerHämtning = 3; // several multigets even for small books
        in.förlopp = std::move(förlopp);
        in.tidpunkt = KrockTid;
        in.bekräftaBorttagningPåServern = [](int, int) { return true; }; // the user's own deletions
        Synkresultat res = synkronisera(in);
        r.tillämpa(res);
        return res;
    }

    QString href(const QString &fil) const { return m_server.bok(m_bok).path() + fil; }
    std::map<QString, QByteArray> lagrade() const { return m_server.lagrade(m_bok); }
    int antalKort() const { return int(lagrade().size()); }
    // The stored card whose text holds this.
    QByteArray kortMed(const QByteArray &text) const {
        for (const auto &[namn, data] : lagrade())
            if (data.contains(text))
                return data;
        return {};
    }
    int kortMedAntal(const QByteArray &text) const {
        int n = 0;
        for (const auto &[namn, data] : lagrade())
            n += data.contains(text) ? 1 : 0;
        return n;
    }

    // A register and its book in step: two records, both on the server.
    Provregister synkat() {
        Provregister r = nyttRegister();
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111")));
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        const auto res = synka(r);
        if (res.fel)
            qWarning("%s", qPrintable(res.fel->text));
        r.sparaOchÖppna();
        return r;
    }

    // The slot of the record paired with the card in this file, -1 when none.
    int platsFörKort(const Provregister &r, const QString &fil) const {
        for (const Kortpost &k : r.tillstånd.kort)
            if (k.href == href(fil))
                for (int i = 0; i < int(r.ider.size()); ++i)
                    if (k.post != 0 && r.ider[size_t(i)] == k.post && r.platser[size_t(i)].Aktiv != 0)
                        return i;
        return -1;
    }

    // What "Slå ihop poster" does with the values it picks first: the kept
    // record takes the merged fields and keeps its id, the other's slot is
    // freed, and the other's card is marked for the kept record.
    static void slåIhop(Provregister &r, int behållen, int annan) {
        const Sammanslagning::Resultat m =
            Sammanslagning::slåIhop({r.platser[size_t(behållen)], r.platser[size_t(annan)]},
                                    Sammanslagning::förvalFör({r.platser[size_t(behållen)], r.platser[size_t(annan)]}));
        QVERIFY(m.fickInte.isEmpty());
        const PostId annanId = r.id(annan);
        r.platser[size_t(behållen)] = m.post;
        r.taBort(annan);
        Synk::slåIhop(r.tillstånd, r.id(behållen), {annanId}, true);
    }

    // Two cards of one person, each with what the register has no field for.
    void tvåKortAvEva(const QByteArray &fotoEtt, const QByteArray &fotoTvå, bool sammaFält) {
        QCOMPARE(m_server.put(QStringLiteral("ett.vcf"),
                              kort(QStringLiteral("ett"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                   "TEL;TYPE=CELL:070-111\r\nitem1.URL:https://eva.example.se/\r\n"
                                   "X-ETT:från ett\r\nCATEGORIES:vänner\r\n" +
                                       fotoEtt),
                              m_bok),
                 201);
        QCOMPARE(
            m_server.put(QStringLiteral("tva.vcf"),
                         kort(QStringLiteral("tva"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                              QByteArray(sammaFält ? "TEL;TYPE=CELL:070-111\r\nitem1.URL:https://eva.example.se/\r\n"
                                                   : "EMAIL:eva@example.se\r\n") +
                                  "X-TVA:från två\r\nIMPP:xmpp:eva@example.se\r\nCATEGORIES:vänner\r\n"
                                  "item1.X-SOCIALPROFILE:eva\r\nitem1.X-ABLABEL:Social\r\n" +
                                  fotoTvå),
                         m_bok),
            201);
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Stockholm");
        tzset();
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
    }

    void init() {
        m_bok = QStringLiteral("bok%1").arg(++m_nummer);
        QVERIFY(m_server.skapaAdressbok(m_bok));
    }

    // First sync: the register's records go up, the server's come down, and a
    // record equal to a server card is paired instead of doubled.
    void forsta_synken_bada_hallen() {
        QCOMPARE(m_server.put(QStringLiteral("ett.vcf"),
                              kort(QStringLiteral("ett"), QStringLiteral("Ek"), QStringLiteral("Eva")), m_bok),
                 201);
        QCOMPARE(m_server.put(QStringLiteral("tva.vcf"),
                              kort(QStringLiteral("tva"), QStringLiteral("Berg"), QStringLiteral("Bo")), m_bok),
                 201);
        Provregister r = nyttRegister();
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111")));
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        r.läggTill(post(QStringLiteral("Citron"), QStringLiteral("Cilla")));

        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(r.antal(), 4);
        QCOMPARE(r.antalMed(QStringLiteral("Berg")), 1);
        QVERIFY(r.plats(QStringLiteral("Ek"), QStringLiteral("Eva")) >= 0);
        QCOMPARE(antalKort(), 4);
        QCOMPARE(kortMedAntal("Berg;Bo"), 1);
        QVERIFY(!kortMed("Andersson;Anna").isEmpty());
        QCOMPARE(res.hämtade, 1);
        QCOMPARE(res.skickade, 2);
        QCOMPARE(res.borttagna, 0);
        QCOMPARE(int(res.tillstånd.kort.size()), 4);
        QVERIFY(!res.tillstånd.synkToken.isEmpty());
        QCOMPARE(sammanfattning(res), QStringLiteral("Synkroniserad: 1 hämtad, 2 skickade, 0 borttagna"));
    }

    // Twice without a change: not one writing request, not one byte changed on
    // either side, not one card fetched.
    void utan_andring_skrivs_ingenting() {
        QCOMPARE(m_server.put(QStringLiteral("ett.vcf"),
                              kort(QStringLiteral("ett"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                   "ORG:Eks AB\r\nX-EGEN:behåll\r\n"),
                              m_bok),
                 201);
        Provregister r = synkat();
        const auto serverFöre = lagrade();
        const auto registerFöre = r.platser;
        for (int varv = 0; varv < 2; ++varv) {
            const auto res = synka(r);
            QVERIFY(!res.fel);
            QCOMPARE(res.skrivande, 0);
            QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
            QVERIFY(res.ändradePlatser.empty());
            QVERIFY(lagrade() == serverFöre);
            QVERIFY(r.platser == registerFöre);
            r.sparaOchÖppna();
        }
        // The last round asked only for the changes since its token: one request.
        QCOMPARE(synka(r).förfrågningar, 1);
    }

    void andring_pa_ena_sidan_data() {
        QTest::addColumn<QString>("vad");
        QTest::newRow("ny på servern") << QStringLiteral("ny server");
        QTest::newRow("ändrad på servern") << QStringLiteral("ändrad server");
        QTest::newRow("borttagen på servern") << QStringLiteral("borttagen server");
        QTest::newRow("ny i registret") << QStringLiteral("ny register");
        QTest::newRow("ändrad i registret") << QStringLiteral("ändrad register");
        QTest::newRow("borttagen i registret") << QStringLiteral("borttagen register");
    }
    void andring_pa_ena_sidan() {
        QFETCH(QString, vad);
        Provregister r = synkat();
        const QString annaHref = r.tillstånd.kort[0].post == r.id(r.plats(QStringLiteral("Andersson")))
                                     ? r.tillstånd.kort[0].href
                                     : r.tillstånd.kort[1].href;
        const QByteArray annaKort = m_server.hämta(annaHref);
        if (vad == QStringLiteral("ny server"))
            QCOMPARE(m_server.put(QStringLiteral("ny.vcf"),
                                  kort(QStringLiteral("ny"), QStringLiteral("Dahl"), QStringLiteral("Dan")), m_bok),
                     201);
        if (vad == QStringLiteral("ändrad server")) {
            QByteArray ändrat = annaKort;
            ändrat.replace("070-111", "070-999");
            QVERIFY(ändrat != annaKort);
            QVERIFY(m_server.put(annaHref.section(QLatin1Char('/'), -1), ändrat, m_bok) < 300);
        }
        if (vad == QStringLiteral("borttagen server"))
            QCOMPARE(m_server.taBort(annaHref), 200);
        if (vad == QStringLiteral("ny register"))
            r.läggTill(post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        if (vad == QStringLiteral("ändrad register"))
            r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil = QStringLiteral("070-999");
        if (vad == QStringLiteral("borttagen register"))
            r.taBort(r.plats(QStringLiteral("Andersson")));
        r.sparaOchÖppna();

        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        const bool ny = vad.startsWith(QStringLiteral("ny"));
        const bool borta = vad.startsWith(QStringLiteral("borttagen"));
        QCOMPARE(r.antal(), ny ? 3 : borta ? 1 : 2);
        QCOMPARE(antalKort(), r.antal());
        QCOMPARE(res.borttagna, borta ? 1 : 0);
        QCOMPARE(res.hämtade, vad.endsWith(QLatin1String("server")) && !borta ? 1 : 0);
        QCOMPARE(res.skickade, vad.endsWith(QLatin1String("register")) && !borta ? 1 : 0);
        if (ny)
            QCOMPARE(r.antalMed(QStringLiteral("Dahl")), 1);
        if (vad.startsWith(QStringLiteral("ändrad"))) {
            QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil, QStringLiteral("070-999"));
            QVERIFY(m_server.hämta(annaHref).contains("070-999"));
        }
        if (borta) {
            QCOMPARE(r.plats(QStringLiteral("Andersson")), -1);
            QVERIFY(kortMed("Andersson").isEmpty());
        }
        // And the next sync finds nothing to do.
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(igen.hämtade, 0);
    }

    // A photo, a second e-mail, an organisation and an unknown property stay on
    // the server's card when the record is edited in the register.
    void okanda_egenskaper_finns_kvar() {
        const QByteArray foto =
            "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQF\r\n";
        QCOMPARE(m_server.put(QStringLiteral("eva.vcf"),
                              kort(QStringLiteral("eva"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                   "EMAIL;TYPE=HOME:eva@example.se\r\nEMAIL;TYPE=WORK:eva@arbete.example.se\r\n" +
                                       foto + "ORG:Eks AB\r\nBDAY:1980-02-03\r\nX-EGEN:behåll mig\r\n"),
                              m_bok),
                 201);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        QCOMPARE(r.antal(), 1);
        Post &eva = r.platser[size_t(r.plats(QStringLiteral("Ek")))];
        QCOMPARE(eva.Email, QStringLiteral("eva@example.se"));
        // Nothing folded into the notes by a sync.
        QCOMPARE(eva.Notering2, Tomt());
        eva.Mobil = QStringLiteral("073-555");
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.skickade, 1);
        const QByteArray nu = m_server.hämta(href(QStringLiteral("eva.vcf")));
        QVERIFY(nu.contains("073-555"));
        QVERIFY(nu.contains("eva@arbete.example.se"));
        QVERIFY(nu.contains("/9j/4AAQSkZJRgABAQEASABIAAD"));
        QVERIFY(nu.contains("ORG:Eks AB"));
        QVERIFY(nu.contains("BDAY:1980-02-03"));
        QVERIFY(nu.contains("X-EGEN:behåll mig"));
        QCOMPARE(nu.count("EMAIL"), 2);
    }

    // Two records with a card each merged into one: the kept card takes the
    // merged fields and what the other card holds beyond the fields (its
    // photo only when the kept card has none), and the other card goes.
    void sammanslagna_poster_behaller_ett_kort_data() {
        QTest::addColumn<QByteArray>("fotoEtt");
        QTest::addColumn<QByteArray>("fotoTva");
        QTest::addColumn<bool>("sammaFalt");
        const QByteArray ett = "PHOTO;ENCODING=b;TYPE=JPEG:RVRULWZvdG8=\r\n";
        const QByteArray två = "PHOTO;ENCODING=b;TYPE=JPEG:VFbFLWZvdG8=\r\n";
        QTest::newRow("foto bara på det andra") << QByteArray() << två << false;
        QTest::newRow("foto på båda") << ett << två << false;
        QTest::newRow("lika fält, foto på det andra") << QByteArray() << två << true;
    }
    void sammanslagna_poster_behaller_ett_kort() {
        QFETCH(QByteArray, fotoEtt);
        QFETCH(QByteArray, fotoTva);
        QFETCH(bool, sammaFalt);
        tvåKortAvEva(fotoEtt, fotoTva, sammaFalt);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        QCOMPARE(r.antal(), 2);
        r.sparaOchÖppna();
        slåIhop(r, platsFörKort(r, QStringLiteral("ett.vcf")), platsFörKort(r, QStringLiteral("tva.vcf")));
        // The register is saved before it syncs: the mark goes through the state file.
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.skickade, 1);
        QCOMPARE(res.borttagna, 1);
        QCOMPARE(r.antal(), 1);
        QCOMPARE(antalKort(), 1);
        const QByteArray nu = m_server.hämta(href(QStringLiteral("ett.vcf")));
        QVERIFY2(nu.contains("X-ETT:från ett") && nu.contains("X-TVA:från två") &&
                     nu.contains("IMPP:xmpp:eva@example.se") && nu.contains("070-111"),
                 nu.constData());
        QCOMPARE(nu.count("EMAIL"), sammaFalt ? 0 : 1);
        QCOMPARE(nu.contains("EMAIL;TYPE=INTERNET:eva@example.se"), !sammaFalt);
        // The other card's group is renamed, since the kept one uses its name.
        QVERIFY2(nu.contains("item2.X-SOCIALPROFILE:eva") && nu.contains("item2.X-ABLABEL:Social"), nu.constData());
        QVERIFY(nu.contains("item1.URL:https://eva.example.se/"));
        QCOMPARE(nu.count("CATEGORIES"), 1);
        QCOMPARE(nu.count("PHOTO"), 1);
        QVERIFY(nu.contains(fotoEtt.isEmpty() ? "VFbFLWZvdG8=" : "RVRULWZvdG8="));
        QCOMPARE(nu.count("UID:"), 1);
        QVERIFY(nu.contains("UID:ett"));
        QCOMPARE(nu.count("\nFN:"), 1);
        QCOMPARE(nu.count("\nN:"), 1);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY(!igen.fel);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(m_server.hämta(href(QStringLiteral("ett.vcf"))), nu);
    }

    // A kept record without a card of its own takes the other's card, with
    // the merged fields: no new card, nothing of the old one lost.
    void sammanslagen_post_utan_kort_tar_det_andras() {
        QCOMPARE(m_server.put(QStringLiteral("tva.vcf"),
                              kort(QStringLiteral("tva"), QStringLiteral("Ek"), QStringLiteral("Eva"),
                                   "X-TVA:från två\r\nPHOTO;ENCODING=b;TYPE=JPEG:VFbFLWZvdG8=\r\n"),
                              m_bok),
                 201);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        r.läggTill(post(QStringLiteral("Ek"), QStringLiteral("Eva"), QStringLiteral("070-222")));
        r.sparaOchÖppna();
        const int annan = platsFörKort(r, QStringLiteral("tva.vcf"));
        int ny = -1;
        for (int i = 0; i < int(r.platser.size()); ++i)
            if (i != annan && r.platser[size_t(i)].Efternamn == u"Ek")
                ny = i;
        QVERIFY(annan >= 0 && ny >= 0);
        slåIhop(r, ny, annan);
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.skickade, 1);
        QCOMPARE(res.borttagna, 0);
        QCOMPARE(antalKort(), 1);
        const QByteArray nu = m_server.hämta(href(QStringLiteral("tva.vcf")));
        QVERIFY2(nu.contains("070-222") && nu.contains("X-TVA:från två") && nu.contains("VFbFLWZvdG8="),
                 nu.constData());
        QCOMPARE(r.antal(), 1);
        r.sparaOchÖppna();
        QCOMPARE(synka(r).skrivande, 0);
    }

    // Merged on before a sync: the second card's record is merged into a
    // record (with a card of its own or without), and that record into the
    // first card's. The first card takes what both others hold beyond the
    // fields, whether the sync runs on the state in memory (the program keeps
    // it across a save) or on the state read back from its file.
    void kedjad_sammanslagning_data() {
        QTest::addColumn<bool>("mellanHarKort");
        QTest::addColumn<bool>("genomFilen");
        QTest::newRow("med kort, i minnet") << true << false;
        QTest::newRow("med kort, genom filen") << true << true;
        QTest::newRow("utan kort, i minnet") << false << false;
        QTest::newRow("utan kort, genom filen") << false << true;
    }
    void kedjad_sammanslagning() {
        QFETCH(bool, mellanHarKort);
        QFETCH(bool, genomFilen);
        tvåKortAvEva({}, {}, false);
        if (mellanHarKort)
            QCOMPARE(m_server.put(
                         QStringLiteral("tre.vcf"),
                         kort(QStringLiteral("tre"), QStringLiteral("Ek"), QStringLiteral("Eva"), "X-TRE:från tre\r\n"),
                         m_bok),
                     201);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        if (!mellanHarKort)
            r.läggTill(post(QStringLiteral("Ek"), QStringLiteral("Eva"), QStringLiteral("070-333")));
        r.sparaOchÖppna();
        const int första = platsFörKort(r, QStringLiteral("ett.vcf"));
        const int andra = platsFörKort(r, QStringLiteral("tva.vcf"));
        int mellan = mellanHarKort ? platsFörKort(r, QStringLiteral("tre.vcf")) : -1;
        for (int i = 0; !mellanHarKort && i < int(r.platser.size()); ++i)
            if (i != första && i != andra && r.platser[size_t(i)].Aktiv != 0)
                mellan = i;
        QVERIFY(första >= 0 && andra >= 0 && mellan >= 0);
        slåIhop(r, mellan, andra);
        slåIhop(r, första, mellan);
        if (genomFilen)
            r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(r.antal(), 1);
        QCOMPARE(antalKort(), 1);
        const QByteArray nu = m_server.hämta(href(QStringLiteral("ett.vcf")));
        QVERIFY2(nu.contains("X-ETT:från ett") && nu.contains("X-TVA:från två") &&
                     nu.contains("IMPP:xmpp:eva@example.se"),
                 nu.constData());
        QCOMPARE(nu.contains("X-TRE:från tre"), mellanHarKort);
        QCOMPARE(nu.contains("070-333"), !mellanHarKort);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY(!igen.fel);
        QCOMPARE(igen.skrivande, 0);
    }

    // An undone merge (both records back with their ids) changes nothing on
    // the server, and the mark left behind does nothing later: the other
    // record deleted by hand takes its card with it, the kept card as it was.
    void angrad_sammanslagning_andrar_ingenting() {
        tvåKortAvEva({}, {}, false);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        r.sparaOchÖppna();
        const auto förut = lagrade();
        const std::vector<Post> platser = r.platser;
        const std::vector<PostId> ider = r.ider;
        slåIhop(r, platsFörKort(r, QStringLiteral("ett.vcf")), platsFörKort(r, QStringLiteral("tva.vcf")));
        r.platser = platser;
        r.ider = ider;
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.skrivande, 0);
        QCOMPARE(lagrade(), förut);
        QCOMPARE(r.antal(), 2);
        r.sparaOchÖppna();
        r.taBort(platsFörKort(r, QStringLiteral("tva.vcf")));
        r.sparaOchÖppna();
        const auto borta = synka(r);
        QVERIFY(!borta.fel);
        QCOMPARE(borta.borttagna, 1);
        QCOMPARE(borta.skickade, 0);
        QCOMPARE(antalKort(), 1);
        QCOMPARE(m_server.hämta(href(QStringLiteral("ett.vcf"))), förut.at(QStringLiteral("ett.vcf")));
    }

    // The kept card does not go up: the server stops, and the other card
    // stays on the server and in the state until the next sync carries it
    // over; or someone changed it meanwhile (412) in what the register has no
    // field for, and the merged text goes onto the card as it is now, keeping
    // that change, in the same sync.
    void sammanslagning_vantar_pa_servern_data() {
        QTest::addColumn<bool>("stoppa");
        QTest::newRow("servern stannar") << true;
        QTest::newRow("ändrat under tiden") << false;
    }
    void sammanslagning_vantar_pa_servern() {
        QFETCH(bool, stoppa);
        // With equal fields the 412's card is the register's record still.
        tvåKortAvEva({}, "PHOTO;ENCODING=b;TYPE=JPEG:VFbFLWZvdG8=\r\n", !stoppa);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        r.sparaOchÖppna();
        slåIhop(r, platsFörKort(r, QStringLiteral("ett.vcf")), platsFörKort(r, QStringLiteral("tva.vcf")));
        r.sparaOchÖppna();
        bool gjort = false;
        const auto res = synka(r, [&](const Förlopp &f) {
            if (gjort || !f.steg.startsWith(QStringLiteral("Skickar")))
                return;
            gjort = true;
            if (stoppa) {
                m_server.stoppa();
                return;
            }
            QByteArray serverns = m_server.hämta(href(QStringLiteral("ett.vcf")));
            serverns.replace("END:VCARD", "X-ANNAN:ändrat under tiden\r\nEND:VCARD");
            m_server.put(QStringLiteral("ett.vcf"), serverns, m_bok);
        });
        QVERIFY(gjort);
        QCOMPARE(bool(res.fel), stoppa);
        if (stoppa)
            QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        // Changed there meanwhile: the merged text goes onto the server's card
        // as it is now, and the other card goes in the same sync.
        QCOMPARE(antalKort(), stoppa ? 2 : 1);
        QCOMPARE(r.antal(), 1);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY2(!igen.fel, igen.fel ? qPrintable(igen.fel->text) : "");
        QCOMPARE(igen.borttagna, stoppa ? 1 : 0);
        QCOMPARE(antalKort(), 1);
        QCOMPARE(r.antal(), 1);
        const QByteArray nu = m_server.hämta(href(QStringLiteral("ett.vcf")));
        QVERIFY2(nu.contains("X-TVA:från två") && nu.contains("VFbFLWZvdG8=") && nu.contains("X-ETT:från ett"),
                 nu.constData());
        QCOMPARE(nu.contains("X-ANNAN:ändrat under tiden"), !stoppa);
        QCOMPARE(nu.contains("EMAIL;TYPE=INTERNET:eva@example.se"), stoppa);
    }

    // A card whose name needs percent-encoding is updated and deleted in place.
    void kortnamn_med_blanksteg() {
        QCOMPARE(m_server.put(QStringLiteral("min%20kontakt%C3%A5.vcf"),
                              kort(QStringLiteral("mk"), QStringLiteral("Ek"), QStringLiteral("Eva")), m_bok),
                 201);
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil = QStringLiteral("070-321");
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.skickade, 1);
        QCOMPARE(antalKort(), 1);
        QVERIFY(lagrade().count(QStringLiteral("min kontaktå.vcf")));
        QVERIFY(lagrade()[QStringLiteral("min kontaktå.vcf")].contains("070-321"));
        r.taBort(r.plats(QStringLiteral("Ek")));
        r.sparaOchÖppna();
        QVERIFY(!synka(r).fel);
        QCOMPARE(antalKort(), 0);
    }

    // Letters the register cannot hold are shown by their nearest ones; the
    // server's card keeps the original text while the record is not edited.
    void bokstaver_utanfor_registret() {
        const QByteArray original =
            kort(QStringLiteral("lw"), QStringLiteral("Wałęsa"), QStringLiteral("Łukasz"), "TEL;TYPE=CELL:070-123\r\n");
        QCOMPARE(m_server.put(QStringLiteral("lw.vcf"), original, m_bok), 201);
        const QByteArray lagrat = m_server.hämta(href(QStringLiteral("lw.vcf")));
        Provregister r = nyttRegister();
        QVERIFY(!synka(r).fel);
        QVERIFY(r.plats(QStringLiteral("Walesa"), QStringLiteral("Lukasz")) >= 0);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(m_server.hämta(href(QStringLiteral("lw.vcf"))), lagrat);
        QVERIFY(lagrat.contains("Wałęsa"));
    }

    // Changed on both sides: the register keeps its version, the server's comes
    // beside it, both sides end with both, and the user learns which record.
    // Changed on both sides: both versions are kept, in the register and on
    // the server, and the server's carries a line in its notes that tells it
    // from the user's, appended after what the notes hold; notes too full for
    // the line stay as they are and the message says so.
    void andrad_pa_bada_sidor_data() {
        QTest::addColumn<QString>("notering1");
        QTest::addColumn<QString>("notering2");
        QTest::addColumn<QString>("väntad1");
        QTest::addColumn<QString>("väntad2");
        QTest::addColumn<bool>("märkt");
        const QString full1(999, QLatin1Char('a')), full2(990, QLatin1Char('b'));
        QTest::newRow("tomma anteckningar")
            << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << KrockRad << true;
        QTest::newRow("med anteckning") << QStringLiteral("-") << QStringLiteral("Ringer helst på kvällen")
                                        << QStringLiteral("-") << QStringLiteral("Ringer helst på kvällen; ") + KrockRad
                                        << true;
        QTest::newRow("andra anteckningen full")
            << QStringLiteral("Kund") << full2 << QStringLiteral("Kund; ") + KrockRad << full2 << true;
        QTest::newRow("båda fulla") << full1 << full2 << full1 << full2 << false;
    }
    void andrad_pa_bada_sidor() {
        QFETCH(QString, notering1);
        QFETCH(QString, notering2);
        QFETCH(QString, väntad1);
        QFETCH(QString, väntad2);
        QFETCH(bool, märkt);
        Provregister r = nyttRegister();
        Post anna = post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111"));
        anna.Notering1 = notering1;
        anna.Notering2 = notering2;
        r.läggTill(anna);
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        QVERIFY(!synka(r).fel);
        r.sparaOchÖppna();
        const int plats = r.plats(QStringLiteral("Andersson"));
        QCOMPARE(r.platser[size_t(plats)].Notering1, notering1);
        QCOMPARE(r.platser[size_t(plats)].Notering2, notering2);
        const QString annaHref = std::find_if(r.tillstånd.kort.begin(), r.tillstånd.kort.end(), [&](const Kortpost &k) {
                                     return k.post == r.id(plats);
                                 })->href;
        QByteArray serverns = m_server.hämta(annaHref);
        serverns.replace("070-111", "070-222");
        QVERIFY(m_server.put(annaHref.section(QLatin1Char('/'), -1), serverns, m_bok) < 300);
        r.platser[size_t(plats)].Mobil = QStringLiteral("070-333");
        r.sparaOchÖppna();

        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.krockrad, KrockRad);
        const QString namn = märkt ? QStringLiteral("Andersson Anna")
                                   : QStringLiteral("Andersson Anna (anteckningarna var fulla, så serverns version "
                                                    "fick ingen sådan rad)");
        QCOMPARE(res.konflikter, QStringList{namn});
        QCOMPARE(konfliktText(res),
                 QStringLiteral("Den här kontakten hade ändrats både här och på servern sedan förra synkroniseringen. "
                                "Den finns nu två gånger, i registret och på servern: den ena är din version, den "
                                "andra (med \"Serverns version vid krock 2026-12-25 14:03\" i anteckningarna) är "
                                "serverns. Ta bort den du inte vill ha.\n\n") +
                     namn);
        QCOMPARE(r.antalMed(QStringLiteral("Andersson")), 2);
        std::map<QString, std::pair<QString, QString>> noteringar; // by mobile
        for (const Post &p : r.platser)
            if (p.Aktiv && p.Efternamn == QLatin1String("Andersson"))
                noteringar[p.Mobil] = {p.Notering1, p.Notering2};
        QCOMPARE(noteringar.size(), size_t(2));
        QCOMPARE(noteringar[QStringLiteral("070-333")], std::make_pair(notering1, notering2));
        QCOMPARE(noteringar[QStringLiteral("070-222")], std::make_pair(väntad1, väntad2));
        // On the server too: the server's card has the line, the user's has not.
        QCOMPARE(kortMedAntal("070-222"), 1);
        QCOMPARE(kortMedAntal("070-333"), 1);
        for (const auto &[mobil, väntade] : noteringar) {
            const auto påServern = Kort::tillPost(kortMed(mobil.toUtf8()));
            QVERIFY(påServern);
            QCOMPARE(std::make_pair(påServern->Notering1, påServern->Notering2), väntade);
        }
        QCOMPARE(antalKort(), 3);
        // Sent in the same sync: the next one finds both sides equal.
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QCOMPARE(igen.skrivande, 0);
        QCOMPARE(igen.hämtade, 0);
        QVERIFY(igen.konflikter.isEmpty());
        QVERIFY(konfliktText(igen).isEmpty());
    }

    // Deleted on one side, changed on the other: the change wins on both sides.
    void andring_vinner_over_borttagning_data() {
        QTest::addColumn<bool>("borttagenPåServern");
        QTest::newRow("borttagen på servern, ändrad i registret") << true;
        QTest::newRow("borttagen i registret, ändrad på servern") << false;
    }
    void andring_vinner_over_borttagning() {
        QFETCH(bool, borttagenPåServern);
        Provregister r = synkat();
        const int anna = r.plats(QStringLiteral("Andersson"));
        const QString annaHref = std::find_if(r.tillstånd.kort.begin(), r.tillstånd.kort.end(), [&](const Kortpost &k) {
                                     return k.post == r.id(anna);
                                 })->href;
        if (borttagenPåServern) {
            QCOMPARE(m_server.taBort(annaHref), 200);
            r.platser[size_t(anna)].Mobil = QStringLiteral("070-444");
        } else {
            QByteArray serverns = m_server.hämta(annaHref);
            serverns.replace("070-111", "070-444");
            QVERIFY(m_server.put(annaHref.section(QLatin1Char('/'), -1), serverns, m_bok) < 300);
            r.taBort(anna);
        }
        r.sparaOchÖppna();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(r.antalMed(QStringLiteral("Andersson")), 1);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil, QStringLiteral("070-444"));
        QCOMPARE(kortMedAntal("Andersson;Anna"), 1);
        QCOMPARE(kortMedAntal("070-444"), 1);
        QCOMPARE(antalKort(), 2);
        QCOMPARE(res.borttagna, 0);
    }

    // Someone changes the card between our listing and our update: the 412 is
    // never overwritten; the card is fetched and kept beside the register's version.
    void kapplopning_412() {
        Provregister r = synkat();
        const int anna = r.plats(QStringLiteral("Andersson"));
        const QString annaHref = std::find_if(r.tillstånd.kort.begin(), r.tillstånd.kort.end(), [&](const Kortpost &k) {
                                     return k.post == r.id(anna);
                                 })->href;
        r.platser[size_t(anna)].Mobil = QStringLiteral("070-555");
        r.sparaOchÖppna();
        bool ändrat = false;
        const auto res = synka(r, [&](const Förlopp &f) {
            if (!ändrat && f.steg.startsWith(QStringLiteral("Skickar"))) {
                ändrat = true;
                QByteArray serverns = m_server.hämta(annaHref);
                serverns.replace("070-111", "070-666");
                m_server.put(annaHref.section(QLatin1Char('/'), -1), serverns, m_bok);
            }
        });
        QVERIFY(ändrat);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.konflikter, QStringList{QStringLiteral("Andersson Anna")});
        QCOMPARE(kortMedAntal("070-666"), 1);
        QCOMPARE(kortMedAntal("070-555"), 1);
        QCOMPARE(r.antalMed(QStringLiteral("Andersson")), 2);
        QCOMPARE(antalKort(), 3);
        // The server's copy carries the line, here and on its card; the user's does not.
        for (const Post &p : r.platser)
            if (p.Aktiv && p.Efternamn == QLatin1String("Andersson"))
                QCOMPARE(p.Notering2, p.Mobil == QLatin1String("070-666") ? KrockRad : QStringLiteral("-"));
        QVERIFY(kortMed("070-666").contains(KrockRad.toUtf8()));
        QVERIFY(!kortMed("070-555").contains("Serverns version"));
        r.sparaOchÖppna();
        QCOMPARE(synka(r).skrivande, 0);
    }

    // A state that does not match the register file (edited elsewhere, a backup):
    // a merge that deletes nothing and doubles nothing.
    void tillstandet_passar_inte_filen() {
        Provregister r = synkat();
        r.taBort(r.plats(QStringLiteral("Berg"))); // would be a deletion with a matching state
        r.läggTill(post(QStringLiteral("Citron"), QStringLiteral("Cilla")));
        r.sparaOchÖppna(false);
        QVERIFY(!r.tillstånd.parad);
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.borttagna, 0);
        QCOMPARE(r.antal(), 3);
        QCOMPARE(r.antalMed(QStringLiteral("Andersson")), 1);
        QCOMPARE(r.antalMed(QStringLiteral("Berg")), 1);
        QCOMPARE(antalKort(), 3);
        QCOMPARE(kortMedAntal("Andersson;Anna"), 1);
        QVERIFY(res.tillstånd.parad);
    }

    // A token the server no longer knows: everything is compared by ETag
    // instead, and nothing is fetched or written.
    void okand_synktoken() {
        Provregister r = synkat();
        r.tillstånd.synkToken = QStringLiteral("http://radicale.org/ns/sync/finns-inte");
        const auto serverFöre = lagrade();
        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.skrivande, 0);
        QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
        QVERIFY(lagrade() == serverFöre);
        QVERIFY(res.tillstånd.synkToken != QStringLiteral("http://radicale.org/ns/sync/finns-inte"));
    }

    // The bound address book is gone: said so, and nothing changes.
    void adressboken_finns_inte() {
        Provregister r = synkat();
        r.tillstånd.bindning.adressbok = m_server.bok(QStringLiteral("borta"));
        r.läggTill(post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        const auto före = r.platser;
        const auto res = synka(r);
        QVERIFY(res.fel);
        QCOMPARE(res.fel->status, 404);
        QVERIFY2(res.fel->text.contains(QStringLiteral("finns inte")), qPrintable(res.fel->text));
        QVERIFY(r.platser == före);
        QCOMPARE(res.skrivande, 0);
    }

    void fel_losenord() {
        Provregister r = synkat();
        r.läggTill(post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        const auto före = r;
        const auto res = synka(r, {}, QStringLiteral("fel"));
        QVERIFY(res.fel);
        QCOMPARE(res.fel->status, 401);
        QVERIFY2(res.fel->text.contains(QStringLiteral("lösenordet")), qPrintable(res.fel->text));
        QVERIFY(r.platser == före.platser);
        QCOMPARE(r.tillstånd.synkToken, före.tillstånd.synkToken);
        QCOMPARE(antalKort(), 2);
    }

    // The server stops after two cards went up: what was done stands, the next
    // sync (server back) finishes without a duplicate and loses nothing.
    void servern_stannar_halvvags() {
        Provregister r = synkat();
        for (int i = 0; i < 6; ++i)
            r.läggTill(post(QStringLiteral("Ny%1").arg(i), QStringLiteral("Nils")));
        QCOMPARE(m_server.put(QStringLiteral("fran.vcf"),
                              kort(QStringLiteral("fran"), QStringLiteral("Från"), QStringLiteral("Servern")), m_bok),
                 201);
        r.sparaOchÖppna();
        int skickat = 0;
        const auto res = synka(r, [&](const Förlopp &f) {
            if (f.steg.startsWith(QStringLiteral("Skickar")) && f.klart == 2 && skickat++ == 0)
                m_server.stoppa();
        });
        QVERIFY(res.fel);
        QVERIFY2(res.fel->text.contains(QStringLiteral("servern")), qPrintable(res.fel->text));
        QCOMPARE(r.antal(), 9); // the card from the server came in; every record is still there
        QVERIFY(r.plats(QStringLiteral("Från")) >= 0);
        r.sparaOchÖppna();
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        const auto igen = synka(r);
        QVERIFY2(!igen.fel, igen.fel ? qPrintable(igen.fel->text) : "");
        QCOMPARE(r.antal(), 9);
        QCOMPARE(antalKort(), 9);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(kortMedAntal("Ny" + QByteArray::number(i) + ";Nils"), 1);
            QCOMPARE(r.antalMed(QStringLiteral("Ny%1").arg(i)), 1);
        }
        r.sparaOchÖppna();
        QCOMPARE(synka(r).skrivande, 0);
    }

    // vdirsyncer syncs the same book to a folder where the test edits .vcf
    // files: its changes reach the register, and the register's reach its folder.
    void vdirsyncer_som_andra_klient() {
        if (QStandardPaths::findExecutable(QStringLiteral("vdirsyncer")).isEmpty())
            QSKIP("vdirsyncer is not installed");
        Provregister r = synkat();
        QTemporaryDir mapp;
        QDir(mapp.path()).mkpath(QStringLiteral("vcf"));
        QDir(mapp.path()).mkpath(QStringLiteral("status"));
        const QString konfig = mapp.filePath(QStringLiteral("config"));
        QFile f(konfig);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[general]\nstatus_path = \"%1/status/\"\n[pair bok]\na = \"lokal\"\nb = \"server\"\n"
                               "collections = null\n[storage lokal]\ntype = \"filesystem\"\npath = \"%1/vcf/\"\n"
                               "fileext = \".vcf\"\n[storage server]\ntype = \"carddav\"\nurl = \"%2\"\n"
                               "username = \"%3\"\npassword = \"%4\"\n")
                    .arg(mapp.path(), m_server.bok(m_bok).toString(), m_server.användare, m_server.lösenord)
                    .toUtf8());
        f.close();
        auto vdirsyncer = [&](const QStringList &argument) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("vdirsyncer"), QStringList{QStringLiteral("-c"), konfig} + argument);
            const bool klar = p.waitForFinished(60000);
            const QByteArray ut = p.readAll();
            if (!klar || p.exitCode() != 0)
                qWarning("vdirsyncer: %s", ut.constData());
            return klar && p.exitCode() == 0;
        };
        QVERIFY(vdirsyncer({QStringLiteral("discover"), QStringLiteral("bok")}));
        QVERIFY(vdirsyncer({QStringLiteral("sync")}));
        const QDir vcf(mapp.filePath(QStringLiteral("vcf")));
        auto filMed = [&](const QByteArray &text) {
            for (const QString &namn : vcf.entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
                QFile k(vcf.filePath(namn));
                if (k.open(QIODevice::ReadOnly) && k.readAll().contains(text))
                    return vcf.filePath(namn);
            }
            return QString();
        };
        const QString anna = filMed("Andersson");
        QVERIFY(!anna.isEmpty());
        QCOMPARE(vcf.entryList({QStringLiteral("*.vcf")}, QDir::Files).size(), 2);

        // Edited and added in the folder, synced by vdirsyncer.
        QFile a(anna);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QByteArray text = a.readAll();
        a.close();
        text.replace("070-111", "070-777");
        QVERIFY(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(text);
        a.close();
        QFile ny(vcf.filePath(QStringLiteral("ny.vcf")));
        QVERIFY(ny.open(QIODevice::WriteOnly));
        ny.write(kort(QStringLiteral("vdir-ny"), QStringLiteral("Vik"), QStringLiteral("Vera")));
        ny.close();
        QVERIFY(vdirsyncer({QStringLiteral("sync")}));

        const auto res = synka(r);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(res.hämtade, 2);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil, QStringLiteral("070-777"));
        QVERIFY(r.plats(QStringLiteral("Vik"), QStringLiteral("Vera")) >= 0);

        // The register's change comes back to the folder.
        r.sparaOchÖppna();
        r.platser[size_t(r.plats(QStringLiteral("Berg")))].Mobil = QStringLiteral("070-888");
        r.sparaOchÖppna();
        QVERIFY(!synka(r).fel);
        QVERIFY(vdirsyncer({QStringLiteral("sync")}));
        QVERIFY(!filMed("070-888").isEmpty());
        QCOMPARE(vcf.entryList({QStringLiteral("*.vcf")}, QDir::Files).size(), 3);
    }

    // Cancelled half-way: what was sent stands, the next sync sends the rest once.
    void avbruten_halvvags() {
        Provregister r = synkat();
        for (int i = 0; i < 5; ++i)
            r.läggTill(post(QStringLiteral("Av%1").arg(i), QStringLiteral("Bruten")));
        r.sparaOchÖppna();
        std::atomic<bool> avbrott{false};
        Synkindata in = r.indata(m_server.lösenord);
        in.avbrott = &avbrott;
        in.förlopp = [&](const Förlopp &f) {
            if (f.steg.startsWith(QStringLiteral("Skickar")) && f.klart == 2)
                avbrott = true;
        };
        const auto res = synkronisera(in);
        QVERIFY(res.fel);
        QCOMPARE(res.fel->nätfel, Nätfel::Avbruten);
        QVERIFY2(res.fel->text.contains(QStringLiteral("avbröts")), qPrintable(res.fel->text));
        QCOMPARE(res.skickade, 2);
        QCOMPARE(antalKort(), 4);
        r.tillämpa(res);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QVERIFY(!igen.fel);
        QCOMPARE(igen.skickade, 3);
        QCOMPARE(antalKort(), 7);
        QCOMPARE(r.antal(), 7);
    }

    // An answer that is not XML, and a server that is full: said so in
    // Swedish; the register stays as it was.
    void trasigt_svar_och_full_server_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("put");
        QTest::addColumn<QString>("text");
        QTest::newRow("trasigt") << http("207 Multi-Status", "<multistatus xmlns='DAV:'><response><hr") << QByteArray()
                                 << QStringLiteral("gick inte att läsa");
        QTest::newRow("507") << http("207 Multi-Status",
                                     "<multistatus xmlns='DAV:'><sync-token>t1</sync-token></multistatus>")
                             << http("507 Insufficient Storage", "") << QStringLiteral("inte plats");
    }
    void trasigt_svar_och_full_server() {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, put);
        QFETCH(QString, text);
        Svarsautomat automat;
        automat.svar["REPORT"] = report;
        if (!put.isEmpty())
            automat.svar["PUT"] = put;
        Provregister r;
        r.tillstånd.bindning.adressbok = automat.bok();
        r.tillstånd.bindning.användare = QStringLiteral("anna");
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna")));
        const auto före = r.platser;
        const auto res = synka(r);
        QVERIFY(res.fel);
        QVERIFY2(res.fel->text.contains(text), qPrintable(res.fel->text));
        QVERIFY(r.platser == före);
        QVERIFY(res.ändradePlatser.empty());
        // A card that did not go up is sent again next time: the record is
        // paired with no card the server confirmed, only with the one the
        // sync announced it would make.
        QVERIFY(std::none_of(r.tillstånd.kort.begin(), r.tillstånd.kort.end(),
                             [](const Kortpost &k) { return k.post != 0 && !k.etag.isEmpty(); }));
        QCOMPARE(automat.metoder.contains("PUT"), !put.isEmpty());
    }

    // A reply lost after the server did the work (the connection dropped
    // after a PUT, a DELETE or a multiget was forwarded): the request that is
    // repeated finds its own effect, so after the next sync each contact is on
    // the server and in the register exactly once, and no sync that did not
    // finish says it did.
    void tappat_svar_data() {
        QTest::addColumn<QByteArray>("metod");
        QTest::newRow("nytt kort") << QByteArray("PUT");
        QTest::newRow("borttaget kort") << QByteArray("DELETE");
        QTest::newRow("multiget") << QByteArray("REPORT");
    }
    void tappat_svar() {
        QFETCH(QByteArray, metod);
        Provregister r = synkat(); // Andersson and Berg on both sides
        QVERIFY(m_server.put(QStringLiteral("ny.vcf"),
                             kort(QStringLiteral("ny-uid"), QStringLiteral("Nyström"), QStringLiteral("Nina")),
                             m_bok) == 201);
        r.läggTill(post(QStringLiteral("Ceder"), QStringLiteral("Cilla")));
        r.taBort(r.plats(QStringLiteral("Berg")));
        Tappande proxy(m_server.bas());
        proxy.tappa = [&](const QByteArray &m, const QByteArray &begäran) {
            if (m != metod || proxy.tappade > 0)
                return false;
            return m != "REPORT" || begäran.contains("addressbook-multiget");
        };
        r.tillstånd.bindning.adressbok = proxy.genom(r.tillstånd.bindning.adressbok);
        const auto första = synka(r);
        QCOMPARE(proxy.tappade, 1);
        r.sparaOchÖppna();
        const auto andra = synka(r);
        QVERIFY2(!andra.fel, andra.fel ? qPrintable(andra.fel->text) : "");
        if (!första.fel) {
            // What the first sync said it did, it did: the second finds nothing left.
            QCOMPARE(andra.hämtade + andra.skickade + andra.borttagna, 0);
        }
        const QStringList väntade{QStringLiteral("Andersson"), QStringLiteral("Ceder"), QStringLiteral("Nyström")};
        QCOMPARE(r.antal(), 3);
        QCOMPARE(antalKort(), 3);
        for (const QString &namn : väntade) {
            QCOMPARE(r.antalMed(namn), 1);
            QCOMPARE(kortMedAntal((QStringLiteral("N:") + namn + QLatin1Char(';')).toUtf8()), 1);
        }
        QCOMPARE(kortMedAntal("N:Berg;"), 0);
    }

    // The server's deletions that would empty the register, or take most of a
    // large one, are asked about first; No keeps the records and sends them
    // back; a single deletion of two is not asked about.
    void manga_borttagna_fragas_forst_data() {
        QTest::addColumn<int>("bortaPåServern");
        QTest::addColumn<bool>("svar");
        QTest::addColumn<int>("frågor");
        QTest::addColumn<int>("kvar");
        QTest::newRow("alla, Nej") << 2 << false << 1 << 2;
        QTest::newRow("alla, Ja") << 2 << true << 1 << 0;
        QTest::newRow("en av två") << 1 << false << 0 << 1;
    }
    void manga_borttagna_fragas_forst() {
        QFETCH(int, bortaPåServern);
        QFETCH(bool, svar);
        QFETCH(int, frågor);
        QFETCH(int, kvar);
        Provregister r = synkat();
        int i = 0;
        for (const auto &[namn, data] : lagrade())
            if (i++ < bortaPåServern)
                QCOMPARE(m_server.taBort(href(namn)), 200);
        Synkindata in = r.indata(m_server.lösenord);
        QList<std::pair<int, int>> ställda;
        in.bekräftaBorttagning = [&](int antal, int totalt) {
            ställda.append({antal, totalt});
            return svar;
        };
        const auto res = synkronisera(in);
        QVERIFY(!res.fel);
        r.tillämpa(res);
        QCOMPARE(ställda.size(), frågor);
        if (frågor)
            QCOMPARE(ställda.front(), std::make_pair(2, 2));
        QCOMPARE(r.antal(), kvar);
        // What the register keeps is on the server again, each card once.
        QCOMPARE(antalKort(), kvar);
        r.sparaOchÖppna();
        const auto igen = synka(r);
        QCOMPARE(igen.hämtade + igen.skickade + igen.borttagna, 0);
        QCOMPARE(borttagningsfråga(5, 5), QStringLiteral("Servern har tagit bort alla 5 kontakter sedan förra "
                                                         "synkroniseringen. Vill du ta bort dem här också?"));
        QCOMPARE(borttagningsfråga(25, 40), QStringLiteral("Servern har tagit bort 25 av 40 kontakter sedan förra "
                                                           "synkroniseringen. Vill du ta bort dem här också?"));
    }

    // Answers a real server does not give on demand: an empty listing, a
    // listing whose ETags stand in a 404 propstat, members outside the book.
    // None of them deletes, fetches or writes anything it should not.
    void trasiga_listningar_data() {
        QTest::addColumn<QByteArray>("listning");
        QTest::addColumn<int>("frågor");
        QTest::addColumn<QList<QByteArray>>("metoder");
        // Without a token the listing is the whole book: empty, it would delete
        // everything. The card put back is found there, perhaps from a PUT
        // whose reply was lost, so the new token is checked once more.
        QTest::newRow("tom 207") << QByteArray("<multistatus xmlns='DAV:'><sync-token>t1</sync-token></multistatus>")
                                 << 1 << QList<QByteArray>{"REPORT", "PUT", "GET", "REPORT"};
        QTest::newRow("etag i 404-propstat")
            << QByteArray("<multistatus xmlns='DAV:'><response><href>/anna/kontakter/a.vcf</href><propstat><prop>"
                          "<getetag/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
                          "<sync-token>t1</sync-token></multistatus>")
            << 0 << QList<QByteArray>{"REPORT"};
        QTest::newRow("utanför boken")
            << QByteArray("<multistatus xmlns='DAV:'><response><href>/anna/kontakter/a.vcf</href><propstat><prop>"
                          "<getetag>\"e1\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                          "<response><href>../privat/hemlig.vcf</href><propstat><prop><getetag>\"x\"</getetag>"
                          "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                          "<response><href>/../../../etc/x.vcf</href><propstat><prop><getetag>\"y\"</getetag>"
                          "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                          "<response><href>/anna/kontakter/%2e%2e/privat/b.vcf</href><propstat><prop><getetag>"
                          "\"z\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                          "<response><href>http://annan.example/anna/kontakter/c.vcf</href><propstat><prop>"
                          "<getetag>\"w\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                          "<sync-token>t1</sync-token></multistatus>")
            << 0 << QList<QByteArray>{"REPORT"};
    }
    void trasiga_listningar() {
        QFETCH(QByteArray, listning);
        QFETCH(int, frågor);
        QFETCH(QList<QByteArray>, metoder);
        Svarsautomat automat;
        const QByteArray kortet = kort(QStringLiteral("a-uid"), QStringLiteral("Andersson"), QStringLiteral("Anna"));
        automat.svar["REPORT"] = http("207 Multi-Status", listning);
        // A card put back is found where it was, with its own UID: the listing was wrong.
        automat.svar["PUT"] = http("412 Precondition Failed", "");
        automat.svar["GET"] = "HTTP/1.1 200 OK\r\nETag: \"e1\"\r\nContent-Type: text/vcard\r\nContent-Length: " +
                              QByteArray::number(kortet.size()) + "\r\n\r\n" + kortet;
        Provregister r;
        r.tillstånd.bindning.adressbok = automat.bok();
        r.tillstånd.bindning.användare = QStringLiteral("anna");
        r.läggTill(*Kort::tillPost(kortet));
        r.tillstånd.parad = true;
        r.tillstånd.kort.push_back({r.id(0), QStringLiteral("/anna/kontakter/a.vcf"), "\"e1\"", QStringLiteral("a-uid"),
                                    Vcard::posthash(r.platser[0]), kortet});
        Synkindata in = r.indata(QStringLiteral("lösen"));
        int ställda = 0;
        in.bekräftaBorttagning = [&](int, int) {
            ++ställda;
            return false;
        };
        const auto res = synkronisera(in);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(ställda, frågor);
        QCOMPARE(automat.metoder, metoder);
        QCOMPARE(res.borttagna, 0);
        r.tillämpa(res);
        QCOMPARE(r.antal(), 1);
        QCOMPARE(r.tillstånd.kort.size(), size_t(1));
        QCOMPARE(r.tillstånd.kort[0].post, r.id(0));
    }

    // A card the register cannot show (a line over 8 MB, or an answer too
    // large even alone) is named once, kept in the state, never deleted and
    // not fetched again while it stays the same; a multiget too large is split.
    void olasliga_kort() {
        const QByteArray foto = "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(9 << 20, 'A') + "\r\n";
        QCOMPARE(m_server.put(QStringLiteral("fia.vcf"),
                              kort(QStringLiteral("fia"), QStringLiteral("Foto"), QStringLiteral("Fia"), foto), m_bok),
                 201);
        const QByteArray mellan = "NOTE:" + QByteArray(150 << 10, 'm') + "\r\n";
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_server.put(QStringLiteral("m%1.vcf").arg(i),
                                  kort(QStringLiteral("m%1").arg(i), QStringLiteral("Mellan%1").arg(i),
                                       QStringLiteral("M"), mellan),
                                  m_bok),
                     201);
        Provregister r = nyttRegister();
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna")));
        Synkindata in = r.indata(m_server.lösenord);
        in.kortPerHämtning = 5;
        in.maxSvar = qint64(2) << 20; // below the photo card, above two of the others
        auto res = synkronisera(in);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        r.tillämpa(res);
        QCOMPARE(res.oläsliga, QStringList{QStringLiteral("fia.vcf (kortet är större än 2 MB)")});
        QCOMPARE(oläsligaText(res), QStringLiteral("1 kontakt på servern kunde inte läsas och visas inte här: "
                                                   "fia.vcf (kortet är större än 2 MB)."));
        QCOMPARE(r.antal(), 5); // Anna and the four that fit
        // With room for the card, the reader refuses its line, and the card is named by its FN.
        r.sparaOchÖppna();
        in = r.indata(m_server.lösenord);
        in.tillstånd.kort.erase(std::remove_if(in.tillstånd.kort.begin(), in.tillstånd.kort.end(),
                                               [](const Kortpost &k) { return k.oläslig; }),
                                in.tillstånd.kort.end());
        in.tillstånd.synkToken.clear(); // the whole listing, so that the card is looked at again
        res = synkronisera(in);
        QVERIFY(!res.fel);
        QCOMPARE(res.oläsliga, QStringList{QStringLiteral("Fia Foto (raden är längre än 8 MB)")});
        QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
        r.tillämpa(res);
        r.sparaOchÖppna();
        // Next time it is neither fetched nor named again, and it stays on the server.
        res = synka(r);
        QVERIFY(!res.fel);
        QVERIFY(res.oläsliga.isEmpty());
        QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
        QCOMPARE(antalKort(), 6);
        QVERIFY(lagrade().count(QStringLiteral("fia.vcf")));
    }

    // The identity number goes to the server only when the user says so; with
    // the box off no card holds it, and a card without it never empties it here.
    void personnummer_bara_med_lov() {
        Provregister r = nyttRegister();
        Post anna = post(QStringLiteral("Andersson"), QStringLiteral("Anna"), QStringLiteral("070-111"));
        anna.Personnummer = QStringLiteral("811218-9876");
        r.läggTill(anna);
        QVERIFY(!r.tillstånd.bindning.skickaPersonnummer); // a new binding
        QVERIFY(!synka(r).fel);
        QCOMPARE(antalKort(), 1);
        QCOMPARE(kortMedAntal("811218"), 0);
        // An edit of another field goes up, still without the number, which stays here.
        r.sparaOchÖppna();
        r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Mobil = QStringLiteral("070-222");
        auto res = synka(r);
        QCOMPARE(res.skickade, 1);
        QCOMPARE(kortMedAntal("070-222"), 1);
        QCOMPARE(kortMedAntal("811218"), 0);
        // Changed on the server by another client: fetched, the number kept here.
        r.sparaOchÖppna();
        const auto [fil, text] = *lagrade().begin();
        QByteArray ändrad = text;
        ändrad.replace("070-222", "070-333");
        QVERIFY(m_server.put(fil, ändrad, m_bok) < 300);
        res = synka(r);
        QCOMPARE(res.hämtade, 1);
        const Post &här = r.platser[size_t(r.plats(QStringLiteral("Andersson")))];
        QCOMPARE(här.Mobil, QStringLiteral("070-333"));
        QCOMPARE(här.Personnummer, QStringLiteral("811218-9876"));
        r.sparaOchÖppna();
        res = synka(r);
        QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
        // With the box ticked the number goes up with the next sync.
        r.tillstånd.bindning.skickaPersonnummer = true;
        res = synka(r);
        QCOMPARE(res.skickade, 1);
        QCOMPARE(kortMedAntal("811218-9876"), 1);
        // Cleared again: the number is taken off the server's card.
        r.sparaOchÖppna();
        r.tillstånd.bindning.skickaPersonnummer = false;
        res = synka(r);
        QCOMPARE(res.skickade, 1);
        QCOMPARE(kortMedAntal("811218"), 0);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Andersson")))].Personnummer, QStringLiteral("811218-9876"));
    }

    // A contact group is no contact: left out of the register, never touched,
    // counted once; a vCard 4.0 number written as a tel: URI and edited here
    // goes back as a valid tel: URI in E.164 with the text typed beside it,
    // which the register keeps, until another program changes the number.
    void grupper_och_telefon_uri() {
        const QByteArray grupp = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:g1\r\nKIND:group\r\nFN:Familjen\r\n"
                                 "N:Familjen;;;;\r\nMEMBER:urn:uuid:e1\r\nEND:VCARD\r\n";
        const QByteArray apple =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:g2\r\nN:Jobbet;;;;\r\nFN:Jobbet\r\n"
            "X-ADDRESSBOOKSERVER-KIND:group\r\nX-ADDRESSBOOKSERVER-MEMBER:urn:uuid:e1\r\nEND:VCARD\r\n";
        const QByteArray eva = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:e1\r\nN:Ek;Eva;;;\r\nFN:Eva Ek\r\n"
                               "TEL;VALUE=uri;TYPE=cell:tel:+46-70-111-11-11\r\nEND:VCARD\r\n";
        QCOMPARE(m_server.put(QStringLiteral("grupp.vcf"), grupp, m_bok), 201);
        QCOMPARE(m_server.put(QStringLiteral("apple.vcf"), apple, m_bok), 201);
        QCOMPARE(m_server.put(QStringLiteral("eva.vcf"), eva, m_bok), 201);
        const auto förr = lagrade(); // as the server keeps them
        Provregister r = nyttRegister();
        auto res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.grupper, 2);
        QCOMPARE(grupperText(res),
                 QStringLiteral("Adressboken har 2 grupper som registret inte visar. De lämnas orörda."));
        QCOMPARE(r.antal(), 1);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil, QStringLiteral("+46-70-111-11-11"));

        r.sparaOchÖppna();
        r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil = QStringLiteral("070-888 88 88");
        res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.grupper, 0); // named once
        QCOMPARE(res.skickade, 1);
        const QByteArray skickat = kortMed("UID:e1");
        QVERIFY2(!skickat.contains("tel:070"), skickat.constData());
        QCOMPARE(lagrade().at(QStringLiteral("grupp.vcf")), förr.at(QStringLiteral("grupp.vcf")));
        QCOMPARE(lagrade().at(QStringLiteral("apple.vcf")), förr.at(QStringLiteral("apple.vcf")));
        // As another reader of vCard reads the server's card: a tel: URI, and our text.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, vobject
c = vobject.readOne(sys.stdin.read())
for t in c.contents['tel']:
    print(t.params.get('VALUE'), t.value, t.params.get('X-VIKANTO-TEXT'))
)")});
        python.write(skickat);
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.readAllStandardError(), QByteArray());
        QCOMPARE(python.readAllStandardOutput(), QByteArray("['uri'] tel:+46708888888 ['070-888 88 88']\n"));
        // The next sync changes nothing: the register keeps what was typed.
        r.sparaOchÖppna();
        res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.hämtade + res.skickade + res.borttagna, 0);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil, QStringLiteral("070-888 88 88"));
        // Another program changes the number and leaves our text: its number wins.
        QByteArray annat = skickat;
        annat.replace("tel:+46708888888", "tel:+46-70-999-99-99");
        QVERIFY(annat != skickat);
        QVERIFY(m_server.put(QStringLiteral("eva.vcf"), annat, m_bok) < 300);
        r.sparaOchÖppna();
        res = synka(r);
        QVERIFY(!res.fel);
        QCOMPARE(res.hämtade, 1);
        QCOMPARE(r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil, QStringLiteral("+46-70-999-99-99"));
        // The register's deletions never reach a group.
        r.sparaOchÖppna();
        r.taBort(r.plats(QStringLiteral("Ek")));
        res = synka(r);
        QCOMPARE(res.borttagna, 1);
        QCOMPARE(antalKort(), 2);
    }

    // More cards than the register can hold: nothing changes on either side.
    void for_manga_kort() {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_server.put(QStringLiteral("k%1.vcf").arg(i),
                                  kort(QStringLiteral("k%1").arg(i), QStringLiteral("K%1").arg(i), QStringLiteral("K")),
                                  m_bok),
                     201);
        Provregister r = nyttRegister();
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna")));
        Synkindata in = r.indata(m_server.lösenord);
        in.maxPlatser = 3;
        const auto res = synkronisera(in);
        QVERIFY(res.fel);
        QVERIFY2(res.fel->text.contains(QStringLiteral("högst 3")), qPrintable(res.fel->text));
        QVERIFY(res.platser == r.platser);
        QVERIFY(res.ändradePlatser.empty());
        QCOMPARE(res.skrivande, 0);
        QCOMPARE(antalKort(), 4);
        // Four fit, but not four plus the register's own record.
        in.maxPlatser = 4;
        const auto fullt = synkronisera(in);
        QVERIFY(fullt.fel);
        QCOMPARE(fullt.skrivande, 0);
        QVERIFY(fullt.platser == r.platser);
    }
};

QTEST_GUILESS_MAIN(TestSynkmotor)
#include "test_synkmotor.moc"
