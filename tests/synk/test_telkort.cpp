// A telephone number edited here in a server card's tel: URI: the line the
// sync writes back (a tel: URI in E.164 read by libphonenumber with the text
// as typed beside it, or the text alone), and what the register reads back
// from it and from such lines as other programs leave them.
#include "kontakter/core/vcard.h"
#include "synk/kort.h"
#include "testposter.h"

#include <QtTest>

namespace {

QByteArray kort(const QByteArray &tel) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:e1\r\nN:Ek;Eva;;;\r\nFN:Eva Ek\r\n" + tel +
           "\r\nEMAIL:eva@example.se\r\nEND:VCARD\r\n";
}

} // namespace

class TestTelkort : public QObject {
    Q_OBJECT

private slots:
    void skrivs_tillbaka_data() {
        QTest::addColumn<QByteArray>("tel"); // the server's TEL line
        QTest::addColumn<QString>("typat");
        QTest::addColumn<QByteArray>("väntad");  // the TEL line written back
        QTest::addColumn<QByteArray>("somText"); // the same without a reader of numbers
        const QByteArray uri = "TEL;VALUE=uri;TYPE=cell:tel:+46-70-111-11-11";
        QTest::newRow("svenskt") << uri << QStringLiteral("070-888 88 88")
                                 << QByteArray(
                                        "TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"070-888 88 88\":tel:+46708888888")
                                 << QByteArray("TEL;TYPE=cell:070-888 88 88");
        QTest::newRow("norskt") << uri << QStringLiteral("+47 22 33 44 55")
                                << QByteArray(
                                       "TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"+47 22 33 44 55\":tel:+4722334455")
                                << QByteArray("TEL;TYPE=cell:+47 22 33 44 55");
        QTest::newRow("citat och cirkumflex")
            << uri << QStringLiteral("070-888 88 88 ^\"")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"070-888 88 88 ^^^'\":tel:+46708888888")
            << QByteArray("TEL;TYPE=cell:070-888 88 88 ^\"");
        QTest::newRow("vår gamla text byts")
            << QByteArray("TEL;VALUE=uri;X-VIKANTO-TEXT=\"070-111 11 11\";TYPE=cell:tel:+46701111111")
            << QStringLiteral("08-123 456 78")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"08-123 456 78\":tel:+46812345678")
            << QByteArray("TEL;TYPE=cell:08-123 456 78");
        QTest::newRow("otypat får fältets typ")
            << QByteArray("TEL;VALUE=uri:tel:+46701111111") << QStringLiteral("070-888 88 88")
            << QByteArray("TEL;TYPE=HOME,VOICE;VALUE=uri;X-VIKANTO-TEXT=\"070-888 88 88\":tel:+46708888888")
            << QByteArray("TEL;TYPE=HOME,VOICE:070-888 88 88");
        // What the library reads no number in, or reads as another number
        // than the text's digits, goes back as text, as typed.
        QTest::newRow("anknytning i ord")
            << uri << QStringLiteral("070-888 88 88 ankn 12") << QByteArray("TEL;TYPE=cell:070-888 88 88 ankn 12")
            << QByteArray("TEL;TYPE=cell:070-888 88 88 ankn 12");
        QTest::newRow("bokstäver") << uri << QStringLiteral("ring Eva") << QByteArray("TEL;TYPE=cell:ring Eva")
                                   << QByteArray("TEL;TYPE=cell:ring Eva");
        QTest::newRow("bokstäver som siffror")
            << uri << QStringLiteral("070-CALL-ME") << QByteArray("TEL;TYPE=cell:070-CALL-ME")
            << QByteArray("TEL;TYPE=cell:070-CALL-ME");
        // A possible number the library does not call valid (too short for
        // its area code) is no tel: URI.
        QTest::newRow("ogiltigt nummer") << uri << QStringLiteral("0701-23") << QByteArray("TEL;TYPE=cell:0701-23")
                                         << QByteArray("TEL;TYPE=cell:0701-23");
        QTest::newRow("(0) i England") << uri << QStringLiteral("+44 (0)20 7946 0958")
                                       << QByteArray("TEL;TYPE=cell:+44 (0)20 7946 0958")
                                       << QByteArray("TEL;TYPE=cell:+44 (0)20 7946 0958");
        // A parameter with its quote left open would swallow ours.
        QTest::newRow("öppet citat") << QByteArray("TEL;VALUE=uri;TYPE=cell;X-A=\"x:tel:+46701111111")
                                     << QStringLiteral("070-888 88 88")
                                     << QByteArray("TEL;TYPE=cell;X-A=\"x:070-888 88 88")
                                     << QByteArray("TEL;TYPE=cell;X-A=\"x:070-888 88 88");
        // A number that was text stays text.
        QTest::newRow("text förut") << QByteArray("TEL;TYPE=cell:070-111 11 11") << QStringLiteral("070-888 88 88")
                                    << QByteArray("TEL;TYPE=cell:070-888 88 88")
                                    << QByteArray("TEL;TYPE=cell:070-888 88 88");
    }
    void skrivs_tillbaka() {
        QFETCH(QByteArray, tel);
        QFETCH(QString, typat);
        QFETCH(QByteArray, väntad);
        QFETCH(QByteArray, somText);
        const QByteArray server = kort(tel);
        std::optional<Post> p = Synk::Kort::tillPost(server);
        QVERIFY(p);
        // The field the server's number is shown in gets the typed text.
        Fält fält = nullptr;
        for (Fält f : {&Post::Telhem, &Post::Telarbete, &Post::Mobil, &Post::Fax})
            if (!ärTomt((*p).*f))
                fält = f;
        QVERIFY(fält);
        (*p).*fält = typat;
        const QByteArray ut = Synk::Kort::uppdatera(server, *p);
        QByteArray väntat = server;
        väntat.replace(tel, väntad);
        QCOMPARE(QByteArray(ut).replace("\r\n ", ""), väntat); // a line of over 75 octets is folded
        // The register gets back what was typed, and the card is then left as it is.
        const std::optional<Post> igen = Synk::Kort::tillPost(ut);
        QVERIFY(igen);
        QCOMPARE((*igen).*fält, typat);
        QVERIFY(Vcard::sammaFält(*igen, *p));
        QCOMPARE(Synk::Kort::uppdatera(ut, *p), ut);
        // Without a reader of numbers the core writes the text, as typed.
        QCOMPARE(*Vcard::uppdatera(server, *p), kort(somText));
    }

    // An untyped tel: URI gets the type of its field when another number
    // changes, and stays a URI in E.164, its number shown as before.
    void otypad_uri_far_typ() {
        const QByteArray server = kort("TEL;VALUE=uri:tel:+46-70-111-11-11\r\nTEL;TYPE=work:08-123");
        std::optional<Post> p = Synk::Kort::tillPost(server);
        QVERIFY(p);
        QCOMPARE(p->Telhem, QStringLiteral("+46-70-111-11-11"));
        p->Telarbete = QStringLiteral("08-456");
        const QByteArray ut = Synk::Kort::uppdatera(server, *p);
        QVERIFY2(ut.contains("\r\nTEL;TYPE=work:08-456\r\n"), ut.constData());
        QVERIFY2(
            QByteArray(ut)
                .replace("\r\n ", "")
                .contains("\r\nTEL;TYPE=HOME,VOICE;VALUE=uri;X-VIKANTO-TEXT=\"+46-70-111-11-11\":tel:+46701111111\r\n"),
            ut.constData());
        const std::optional<Post> igen = Synk::Kort::tillPost(ut);
        QVERIFY(igen);
        QVERIFY(Vcard::sammaFält(*igen, *p));
    }

    void lases_data() {
        QTest::addColumn<QByteArray>("tel");
        QTest::addColumn<QString>("mobil");
        QTest::newRow("uri utan text") << QByteArray("TEL;VALUE=uri;TYPE=cell:tel:+46-70-111-11-11")
                                       << QStringLiteral("+46-70-111-11-11");
        QTest::newRow("texten hör till numret")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"070-111 11 11\":tel:+46701111111")
            << QStringLiteral("070-111 11 11");
        QTest::newRow("utan citat, som en server skriver om den")
            << QByteArray("TEL;TYPE=cell;VALUE=uri;X-VIKANTO-TEXT=070-111 11 11:tel:+46701111111")
            << QStringLiteral("070-111 11 11");
        QTest::newRow("citat och radbrytning kodade")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"^'070-111 11 11^' ^^^N\":tel:+46701111111")
            << QStringLiteral("\"070-111 11 11\" ^ / "); // a line break shows as " / " in a field
        // Another program changed the number and left our text: its number counts.
        QTest::newRow("numret ändrat av annan")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"070-111 11 11\":tel:+46709999999")
            << QStringLiteral("+46709999999");
        QTest::newRow("anknytning tillagd av annan")
            << QByteArray("TEL;VALUE=uri;TYPE=cell;X-VIKANTO-TEXT=\"070-111 11 11\":tel:+46701111111;ext=5")
            << QStringLiteral("+46701111111;ext=5");
        QTest::newRow("texten utan uri räknas inte")
            << QByteArray("TEL;TYPE=cell;X-VIKANTO-TEXT=\"070-111 11 11\":+46701111111")
            << QStringLiteral("+46701111111");
    }
    void lases() {
        QFETCH(QByteArray, tel);
        QFETCH(QString, mobil);
        const std::optional<Post> p = Synk::Kort::tillPost(kort(tel));
        QVERIFY(p);
        QCOMPARE(p->Mobil, mobil);
    }
};

QTEST_GUILESS_MAIN(TestTelkort)
#include "test_telkort.moc"
