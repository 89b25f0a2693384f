// The guards that keep the sync from wiping or doubling another device's
// contacts: the question before many deletions on either side (and where it
// starts), a token that covers the sync's own writes on a server that keeps
// no tombstones (Xandikos), a 412 that nobody caused, a listing that names
// only part of the book, and a record freed and refilled in one sync.
#include "proxy.h"
#include "synkstod.h"
#include "xandikos.h"

#include "kontakter/core/vcard.h"
#include "synk/kort.h"

#include <QRegularExpression>
#include <QSet>

using namespace Synk;

class TestSynkvakter : public QObject {
    Q_OBJECT

    Radicale m_radicale;
    Xandikos m_xandikos;
    int m_nummer = 0;

    Provregister register_(const QUrl &bok, const QString &användare) {
        Provregister r;
        r.tillstånd.bindning.server = bok.toString();
        r.tillstånd.bindning.adressbok = bok;
        r.tillstånd.bindning.namn = QStringLiteral("Kontakter");
        r.tillstånd.bindning.användare = användare;
        return r;
    }

    struct Frågor {
        QList<std::pair<int, int>> här, där;
        bool svarHär = true, svarDär = true;
    };

    static Synkresultat synka(Provregister &r, const QString &lösenord, Frågor *frågor = nullptr) {
        Synkindata in = r.indata(lösenord);
        in.tidsgräns = 10000;
        in.kortPerHämtning = 7;
        in.bekräftaBorttagning = [frågor](int antal, int totalt) {
            if (!frågor)
                return true;
            frågor->här.append({antal, totalt});
            return frågor->svarHär;
        };
        in.bekräftaBorttagningPåServern = [frågor](int antal, int totalt) {
            if (!frågor)
                return true;
            frågor->där.append({antal, totalt});
            return frågor->svarDär;
        };
        Synkresultat res = synkronisera(in);
        r.tillämpa(res);
        return res;
    }

    static QStringList efternamn(const Provregister &r) {
        QStringList ut;
        for (const Post &p : r.platser)
            if (p.Aktiv != 0)
                ut << p.Efternamn;
        ut.sort();
        return ut;
    }

private slots:
    void initTestCase() {
        if (!Radicale::finns() || !Xandikos::finns())
            QSKIP("radicale or xandikos is not installed");
        QVERIFY2(m_radicale.starta(), qPrintable(m_radicale.logg()));
        QVERIFY2(m_xandikos.starta(), qPrintable(m_xandikos.logg()));
    }

    // Where the question starts: every contact, more than half when that is
    // at least 4, or more than 50; one below each edge is not asked.
    void granserna_data() {
        QTest::addColumn<int>("antal");
        QTest::addColumn<int>("totalt");
        QTest::addColumn<bool>("fråga");
        QTest::newRow("ingen") << 0 << 0 << false;
        QTest::newRow("den enda") << 1 << 1 << true;
        QTest::newRow("alla tre") << 3 << 3 << true;
        QTest::newRow("3 av 5: hälften men färre än 4") << 3 << 5 << false;
        QTest::newRow("4 av 7") << 4 << 7 << true;
        QTest::newRow("4 av 8: inte mer än hälften") << 4 << 8 << false;
        QTest::newRow("50 av 1000") << 50 << 1000 << false;
        QTest::newRow("51 av 1000") << 51 << 1000 << true;
        QTest::newRow("499 av 1000") << 499 << 1000 << true;
        QTest::newRow("1 av 2") << 1 << 2 << false;
    }
    void granserna() {
        QFETCH(int, antal);
        QFETCH(int, totalt);
        QFETCH(bool, fråga);
        QCOMPARE(mångaBorttagna(antal, totalt), fråga);
    }

    // Deletions here that would take many cards on the server are asked
    // about, naming the number and the book; No deletes nothing there and
    // brings the cards back into the register in the same sync. Just under
    // the edge nothing is asked and the deletions go.
    void borttagning_pa_servern_fragas_data() {
        QTest::addColumn<int>("kort");
        QTest::addColumn<int>("bort");
        QTest::addColumn<bool>("svar");
        QTest::addColumn<int>("frågor");
        QTest::newRow("alla 30, Nej") << 30 << 30 << false << 1;
        QTest::newRow("alla 30, Ja") << 30 << 30 << true << 1;
        QTest::newRow("4 av 7, Nej") << 7 << 4 << false << 1;
        QTest::newRow("3 av 7, utan fråga") << 7 << 3 << false << 0;
    }
    void borttagning_pa_servern_fragas() {
        QFETCH(int, kort);
        QFETCH(int, bort);
        QFETCH(bool, svar);
        QFETCH(int, frågor);
        const QString bok = QStringLiteral("fraga%1").arg(++m_nummer);
        QVERIFY(m_radicale.skapaAdressbok(bok));
        for (int i = 0; i < kort; ++i)
            QCOMPARE(
                m_radicale.put(QStringLiteral("k%1.vcf").arg(i),
                               ::kort(QStringLiteral("k%1").arg(i),
                                      QStringLiteral("Namn%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Eva")),
                               bok),
                201);
        Provregister r = register_(m_radicale.bok(bok), m_radicale.användare);
        QVERIFY(!synka(r, m_radicale.lösenord).fel);
        QCOMPARE(r.antal(), kort);
        r.sparaOchÖppna();
        for (int i = 0; i < bort; ++i)
            r.taBort(r.plats(QStringLiteral("Namn%1").arg(i, 2, 10, QLatin1Char('0'))));
        Frågor f;
        f.svarDär = svar;
        const auto res = synka(r, m_radicale.lösenord, &f);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(f.där.size(), frågor);
        QVERIFY(f.här.isEmpty());
        if (frågor)
            QCOMPARE(f.där.front(), std::make_pair(bort, kort));
        const bool borta = svar || frågor == 0;
        QCOMPARE(int(m_radicale.lagrade(bok).size()), borta ? kort - bort : kort);
        QCOMPARE(r.antal(), borta ? kort - bort : kort);
        QCOMPARE(res.borttagna, borta ? bort : 0);
        QCOMPARE(res.hämtade, borta ? 0 : bort);
        // Both sides agree: the next sync has nothing to do.
        r.sparaOchÖppna();
        const auto igen = synka(r, m_radicale.lösenord);
        QCOMPARE(igen.hämtade + igen.skickade + igen.borttagna, 0);
        QCOMPARE(serverborttagningsfråga(30, 30, QStringLiteral("Kontakter")),
                 QStringLiteral("Synkroniseringen tar bort alla 30 kontakter i Kontakter på servern. Vill du det?"));
        QCOMPARE(serverborttagningsfråga(19, 20, QStringLiteral("Jobb")),
                 QStringLiteral("Synkroniseringen tar bort 19 av 20 kontakter i Jobb på servern. Vill du det?"));
    }

    // On a server that answers a token with the difference of two states: a
    // card made here and deleted there before the next sync goes here too,
    // and a book emptied right after an upload is asked about. The token
    // check costs one REPORT on a sync that wrote, none on one that did not.
    void xandikos_utan_gravstenar() {
        const QString bok = QStringLiteral("xg%1").arg(++m_nummer);
        QVERIFY(m_xandikos.skapaAdressbok(bok));
        Provregister r = register_(m_xandikos.bok(bok), m_xandikos.användare);
        r.läggTill(post(QStringLiteral("Andersson"), QStringLiteral("Anna")));
        auto res = synka(r, m_xandikos.lösenord);
        QVERIFY(!res.fel);
        QCOMPARE(res.skickade, 1);
        r.sparaOchÖppna();
        res = synka(r, m_xandikos.lösenord);
        QCOMPARE(res.förfrågningar, 1); // nothing changed: one REPORT
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        res = synka(r, m_xandikos.lösenord);
        QCOMPARE(res.skickade, 1);
        QCOMPARE(res.förfrågningar, 3); // the listing, the PUT and the token check
        r.sparaOchÖppna();
        // Another client deletes the card made here.
        QString bergHref;
        for (const Kortpost &k : r.tillstånd.kort)
            if (r.platser[size_t(r.plats(QStringLiteral("Berg")))].Aktiv != 0 &&
                k.post == r.id(r.plats(QStringLiteral("Berg"))))
                bergHref = k.href;
        QVERIFY(!bergHref.isEmpty());
        QCOMPARE(m_xandikos.taBort(bergHref), 204);
        res = synka(r, m_xandikos.lösenord);
        QVERIFY(!res.fel);
        QCOMPARE(res.borttagna, 1);
        QCOMPARE(efternamn(r), QStringList{QStringLiteral("Andersson")});

        // An upload of 6, then another client empties the book: the next sync asks.
        for (int i = 0; i < 6; ++i)
            r.läggTill(post(QStringLiteral("Ny%1").arg(i), QStringLiteral("Nils")));
        r.sparaOchÖppna();
        QVERIFY(!synka(r, m_xandikos.lösenord).fel);
        r.sparaOchÖppna();
        for (const Kortpost &k : r.tillstånd.kort)
            QCOMPARE(m_xandikos.taBort(k.href), 204);
        Frågor f;
        f.svarHär = false;
        res = synka(r, m_xandikos.lösenord, &f);
        QVERIFY(!res.fel);
        QCOMPARE(f.här, (QList<std::pair<int, int>>{{7, 7}}));
        QCOMPARE(r.antal(), 7);
        QCOMPARE(res.skickade, 7); // kept here, so sent back
    }

    // A 412 that no other client caused (a proxy answers it without passing
    // the request on): the card fetched after it is the one the state holds,
    // so the change or the deletion is sent once more; never a conflict copy,
    // never a deletion undone. A 412 every time stops the sync with a message
    // that names the contact.
    void falsk_412_data() {
        QTest::addColumn<bool>("ändra");
        QTest::addColumn<int>("falska");
        // falska: the cards whose first conditional request gets one; -1: every request.
        QTest::newRow("ändring") << true << 1;
        QTest::newRow("två borttagningar") << false << 2;
        QTest::newRow("ändring, varje gång") << true << -1;
        QTest::newRow("borttagning, varje gång") << false << -1;
    }
    void falsk_412() {
        QFETCH(bool, ändra);
        QFETCH(int, falska);
        const QString bok = QStringLiteral("f412%1").arg(++m_nummer);
        QVERIFY(m_xandikos.skapaAdressbok(bok));
        Tappande proxy(m_xandikos.bok(bok));
        Provregister r = register_(proxy.genom(m_xandikos.bok(bok)), m_xandikos.användare);
        for (const char *n : {"Ek", "Lind", "Alm"})
            r.läggTill(post(QString::fromUtf8(n), QStringLiteral("Eva")));
        QVERIFY(!synka(r, m_xandikos.lösenord).fel);
        r.sparaOchÖppna();
        if (ändra) {
            r.platser[size_t(r.plats(QStringLiteral("Ek")))].Mobil = QStringLiteral("070-999");
        } else {
            r.taBort(r.plats(QStringLiteral("Ek")));
            r.taBort(r.plats(QStringLiteral("Lind")));
        }
        QSet<QByteArray> givna;
        proxy.svara = [&](const QByteArray &, const QByteArray &begäran) -> std::optional<QByteArray> {
            const QByteArray väg = begäran.split(' ').value(1);
            if (!begäran.contains("\r\nIf-Match:") || (falska >= 0 && (givna.contains(väg) || givna.size() >= falska)))
                return std::nullopt;
            givna.insert(väg);
            return QByteArray("HTTP/1.1 412 Precondition Failed\r\nContent-Length: 0\r\n\r\n");
        };
        Frågor f;
        const auto res = synka(r, m_xandikos.lösenord, &f);
        if (falska < 0) {
            QVERIFY(res.fel);
            QVERIFY2(res.fel->text.contains(QStringLiteral("Servern vägrade")) &&
                         res.fel->text.contains(QStringLiteral("Eva")),
                     qPrintable(res.fel->text));
            QVERIFY(res.konflikter.isEmpty());
            proxy.svara = {};
            r.sparaOchÖppna();
            QVERIFY(!synka(r, m_xandikos.lösenord).fel);
        } else {
            QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
            QVERIFY(res.konflikter.isEmpty());
            QCOMPARE(res.hämtade, 0);
            QCOMPARE(ändra ? res.skickade : res.borttagna, ändra ? 1 : 2);
        }
        const QStringList väntade =
            ändra ? QStringList{QStringLiteral("Alm"), QStringLiteral("Ek"), QStringLiteral("Lind")}
                  : QStringList{QStringLiteral("Alm")};
        QCOMPARE(efternamn(r), väntade);
        r.sparaOchÖppna();
        const auto igen = synka(r, m_xandikos.lösenord);
        QCOMPARE(igen.hämtade + igen.skickade + igen.borttagna, 0);
        QCOMPARE(int(r.tillstånd.kort.size()), väntade.size());
        if (ändra) {
            int med = 0;
            for (const Kortpost &k : r.tillstånd.kort)
                med += k.kort.contains("070-999") ? 1 : 0;
            QCOMPARE(med, 1);
        }
    }

    // One listing that names 1 of the 20 cards (all 20 still there): the
    // sync asks before deleting 19 here; No keeps them and finds them there.
    void delvis_listning_fragar() {
        const QString bok = QStringLiteral("delvis%1").arg(++m_nummer);
        QVERIFY(m_radicale.skapaAdressbok(bok));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(m_radicale.put(
                         QStringLiteral("d%1.vcf").arg(i),
                         kort(QStringLiteral("d%1").arg(i), QStringLiteral("D%1").arg(i), QStringLiteral("Dan")), bok),
                     201);
        Tappande proxy(m_radicale.bok(bok));
        Provregister r = register_(proxy.genom(m_radicale.bok(bok)), m_radicale.användare);
        QVERIFY(!synka(r, m_radicale.lösenord).fel);
        QCOMPARE(r.antal(), 20);
        r.sparaOchÖppna();
        r.tillstånd.synkToken.clear(); // the next listing is of the whole book
        // The listing loses every response but the first.
        proxy.svara = [&](const QByteArray &metod, const QByteArray &begäran) -> std::optional<QByteArray> {
            if (metod != "REPORT" || !begäran.contains("sync-collection"))
                return std::nullopt;
            auto k = m_radicale.klient();
            const HttpSvar svar = k.report(m_radicale.bok(bok), 0, begäran.mid(begäran.indexOf("\r\n\r\n") + 4));
            QByteArray kropp = svar.kropp;
            const QRegularExpression svarsdel(QStringLiteral("<response>.*?</response>"),
                                              QRegularExpression::DotMatchesEverythingOption);
            QString text = QString::fromUtf8(kropp);
            const auto första = svarsdel.match(text);
            text.remove(svarsdel);
            text.insert(text.indexOf(QLatin1String("<sync-token>")), första.captured());
            kropp = text.toUtf8();
            return "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nContent-Length: " +
                   QByteArray::number(kropp.size()) + "\r\n\r\n" + kropp;
        };
        Frågor f;
        f.svarHär = false;
        const auto res = synka(r, m_radicale.lösenord, &f);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        QCOMPARE(f.här, (QList<std::pair<int, int>>{{19, 20}}));
        QCOMPARE(res.borttagna, 0);
        QCOMPARE(r.antal(), 20);
        QCOMPARE(int(m_radicale.lagrade(bok).size()), 20);
        proxy.svara = {};
        r.sparaOchÖppna();
        const auto igen = synka(r, m_radicale.lösenord);
        QVERIFY(!igen.fel);
        QCOMPARE(igen.hämtade + igen.borttagna, 0);
        QCOMPARE(r.antal(), 20);
        QCOMPARE(int(m_radicale.lagrade(bok).size()), 20);
    }

    // The record a merged record went into is deleted on the server, and a
    // new server card takes its slot in the same sync: the merged record's
    // card must not be rewritten with the new contact.
    void fri_plats_fylls_i_samma_synk() {
        const QString bok = QStringLiteral("plats%1").arg(++m_nummer);
        QVERIFY(m_radicale.skapaAdressbok(bok));
        Provregister r = register_(m_radicale.bok(bok), m_radicale.användare);
        r.läggTill(post(QStringLiteral("Ek"), QStringLiteral("Eva"), QStringLiteral("070-1")));
        r.läggTill(post(QStringLiteral("Ek"), QStringLiteral("Eva"), QStringLiteral("070-2")));
        r.läggTill(post(QStringLiteral("Berg"), QStringLiteral("Bo")));
        r.läggTill(post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        QVERIFY(!synka(r, m_radicale.lösenord).fel);
        r.sparaOchÖppna();
        // The second Eva is merged into the first.
        const int behållen = r.plats(QStringLiteral("Ek"));
        int annan = -1;
        for (int i = 0; i < int(r.platser.size()); ++i)
            if (i != behållen && r.platser[size_t(i)].Aktiv != 0 && r.platser[size_t(i)].Efternamn == u"Ek")
                annan = i;
        const PostId annanId = r.id(annan);
        const PostId behållenId = r.id(behållen);
        r.taBort(annan);
        Synk::slåIhop(r.tillstånd, behållenId, {annanId}, true);
        r.sparaOchÖppna();
        QString kvarHref, sammanslagenHref;
        for (const Kortpost &k : r.tillstånd.kort) {
            if (k.post == r.id(r.plats(QStringLiteral("Ek"))))
                kvarHref = k.href;
            if (k.sammanslagenMed != 0)
                sammanslagenHref = k.href;
        }
        QVERIFY(!kvarHref.isEmpty() && !sammanslagenHref.isEmpty());
        // There: the kept record's card is deleted, and a new contact comes.
        QCOMPARE(m_radicale.taBort(kvarHref), 200);
        QCOMPARE(m_radicale.put(QStringLiteral("ny.vcf"),
                                kort(QStringLiteral("ny"), QStringLiteral("Nyström"), QStringLiteral("Nina")), bok),
                 201);
        const auto res = synka(r, m_radicale.lösenord);
        QVERIFY2(!res.fel, res.fel ? qPrintable(res.fel->text) : "");
        r.sparaOchÖppna();
        const auto igen = synka(r, m_radicale.lösenord);
        QVERIFY(!igen.fel);
        // Nina is on the server once, and no card of Eva's was turned into her.
        int nina = 0;
        for (const auto &[namn, text] : m_radicale.lagrade(bok)) {
            nina += text.contains("N:Nyström;") ? 1 : 0;
            if (text.contains("UID:") && !text.contains("UID:ny\r\n"))
                QVERIFY2(!text.contains("Nyström"), text.constData());
        }
        QCOMPARE(nina, 1);
        QCOMPARE(r.antalMed(QStringLiteral("Nyström")), 1);
    }
};

QTEST_MAIN(TestSynkvakter)
#include "test_synkvakter.moc"
