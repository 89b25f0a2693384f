// The record store: records kept in the bytes of the register file, read back
// exactly as the file reader reads them, and written back byte for byte.
#include "register/cp1252.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "testposter.h"

#include <QtTest>

namespace {

using Testhjalp::post;

// Seventeen lines, each ending as given, the values v0 … v16 with a prefix.
QByteArray poststrang(const QByteArray &prefix, const QByteArray &slut = "\r\n") {
    // The field number is part of each value, so that two fields changing places would show: the
    // prefix "a" gives "a0", "a1" and so on to "a16".
    QByteArray b;
    for (int f = 0; f < AntalFält; ++f)
        b += prefix + QByteArray::number(f) + slut;
    return b;
}

// What the store reads, compared field by field with the file reader.
void jämförMedLäsaren(const QByteArray &data, int maxPoster) {
    // Both read the same bytes under the same limit, and must also agree on refusing them. The
    // rows in fran_fil_data therefore need no expected result of their own.
    const Registerfil::Läsning läst = Registerfil::läs(data, maxPoster);
    const std::optional<Postlager> lager = Postlager::frånFil(data, maxPoster);
    QCOMPARE(lager.has_value(), läst.ok);
    if (!lager)
        return;
    QCOMPARE(lager->antal(), int(läst.poster.size()));
    // One and the same record is filled over and over, so anything left from the one before would
    // show in the comparison.
    Post återanvänd;
    for (int i = 0; i < lager->antal(); ++i) {
        Post väntad = läst.poster[size_t(i)];
        // The store reports a slot in use with Aktiv -1, so the expected record is given that
        // value before the two are compared.
        väntad.Aktiv = -1;
        QVERIFY(lager->iBruk(i));
        QCOMPARE(lager->post(i), väntad);
        lager->läsTill(i, återanvänd);
        QCOMPARE(återanvänd, väntad);
        for (int f = 0; f < AntalFält; ++f) {
            // FilOrdning turns the field number into a member of Post. The length is compared with
            // the number of UTF-16 units in the text.
            QCOMPARE(lager->fält(i, f), väntad.*FilOrdning[size_t(f)]);
            QCOMPARE(lager->längd(i, f), (väntad.*FilOrdning[size_t(f)]).size());
        }
    }
    // Written back, the bytes are what the file writer makes of the records.
    QByteArray skrivet, väntat;
    // koda and kodaPost both append, so the two buffers grow to the whole file and are compared
    // once at the end.
    for (int i = 0; i < lager->antal(); ++i) {
        QVERIFY(lager->koda(i, skrivet));
        QVERIFY(Registerfil::kodaPost(läst.poster[size_t(i)], väntat));
    }
    QCOMPARE(skrivet, väntat);
}

} // namespace

// The store is held against the file reader and writer for records that come from a file, and
// against the records themselves for those stored later. Slots are added, filled, replaced and
// emptied, and reading them back must show nothing of what stood there before.
class TestPostlager : public QObject {
    Q_OBJECT

private slots:
    void fran_fil_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("maxPoster");
        const QByteArray två = poststrang("a") + poststrang("b");
        QTest::newRow("tomt") << QByteArray() << 4;
        QTest::newRow("två poster, CR LF") << två << 4;
        QTest::newRow("bara CR") << poststrang("c", "\r") << 4;
        QTest::newRow("ensamt LF hör till värdet") << poststrang("x\ny") << 4;
        // Takes away the last CR LF, so the seventeenth line of the second record ends with the
        // data.
        QTest::newRow("sista raden utan slut") << två.chopped(2) << 4;
        // With no prefix the values are the bare numbers, and every 1 is then made a hyphen: 1
        // becomes "-", 10 becomes "-0" and 11 becomes "--".
        QTest::newRow("tomma rader och markörer") << poststrang("", "\r\n").replace("1", "-") << 4;
        QTest::newRow("höga byte, odefinierade också") << poststrang("\x80\x81\xE5\xFF") << 4;
        // The last two lines, "b15" and "b16" with their CR LF, are five bytes each, so exactly
        // those two are cut and the second record has 15 of its 17 fields.
        QTest::newRow("slutar inne i en post") << två.left(två.size() - 10) << 4;
        QTest::newRow("tom rad efter sista posten") << två + "\r\n" << 4;
        // Three records with room for two; the next row is the boundary, two records with room for
        // two.
        QTest::newRow("för många poster") << två + poststrang("c") << 2;
        QTest::newRow("precis så många som får plats") << två << 2;
    }
    void fran_fil() {
        QFETCH(QByteArray, data);
        QFETCH(int, maxPoster);
        jämförMedLäsaren(data, maxPoster);
    }

    void fil_i_cr_lf_skrivs_tillbaka_orord() {
        const QByteArray data = poststrang("\xC5sa \x80") + poststrang("-");
        const auto lager = Postlager::frånFil(data, 4);
        QVERIFY(lager);
        QByteArray ut;
        for (int i = 0; i < lager->antal(); ++i)
            QVERIFY(lager->koda(i, ut));
        QCOMPARE(ut, data);
        // The literal is split in two because a hexadecimal escape takes in all the hexadecimal
        // digits that follow: "\x80" and "0" written together would be read as one escape.
        QCOMPARE(*lager->bytes(0, 0), QByteArrayView("\xC5sa \x80"
                                                     "0"));
    }

    void satt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("somBytes");
        QTest::newRow("ascii") << QStringLiteral("Berg") << true;
        QTest::newRow("teckentabellens tecken") << QStringLiteral("Åsa Öst €‰") << true;
        QTest::newRow("tomt") << QString() << true;
        QTest::newRow("LF") << QStringLiteral("rad 1\nrad 2") << true;
        // A CR ends a line in the register file, so such a text cannot be kept as the bytes of a
        // field. An LF alone does not end a line, so the row above stays in bytes.
        QTest::newRow("CR hålls som text") << QStringLiteral("rad 1\rrad 2") << false;
        QTest::newRow("utanför teckentabellen") << QStringLiteral("Łódź 😀") << false;
    }
    void satt() {
        QFETCH(QString, text);
        QFETCH(bool, somBytes);
        auto lager = Postlager::frånFil(poststrang("fil"), 4);
        QVERIFY(lager);
        // The new slot comes after the one from the file. It counts in antal at once, but is not
        // in use and reads as an empty record until something is stored in it.
        lager->läggTill();
        QCOMPARE(lager->antal(), 2);
        QVERIFY(!lager->iBruk(1));
        QCOMPARE(lager->post(1), Post{});

        // The same text is put in two fields, so that a mix-up of where each one starts or ends
        // would show.
        Post p = post(text, QStringLiteral("Anna"));
        p.Notering2 = text;
        lager->sätt(1, p);
        p.Aktiv = -1;
        QVERIFY(lager->iBruk(1));
        QCOMPARE(lager->post(1), p);
        // Filled with 200 characters in each name beforehand, so that läsTill must replace longer
        // texts and leave no tail of them.
        Post återanvänd = post(QString(200, QLatin1Char('x')), QString(200, QLatin1Char('y')));
        lager->läsTill(1, återanvänd);
        QCOMPARE(återanvänd, p);
        QCOMPARE(lager->fält(1, fältnummer(&Post::Efternamn)), text);
        QCOMPARE(lager->längd(1, fältnummer(&Post::Notering2)), text.size());
        QCOMPARE(lager->bytes(1, 0).has_value(), somBytes);

        // Written out, the record is what the file writer makes of it.
        QByteArray ut = "före", väntat = "före";
        // Both buffers already hold "före", which shows that the output is appended. For a text
        // the code page cannot hold both must refuse, and leave the same bytes behind.
        const bool kodbar = Registerfil::kodaPost(p, väntat);
        QCOMPARE(lager->koda(1, ut), kodbar);
        QCOMPARE(ut, väntat);

        // Storing again replaces it; the slot read from the file is untouched.
        lager->sätt(1, post(QStringLiteral("Ek"), QStringLiteral("Bo")));
        QCOMPARE(lager->fält(1, fältnummer(&Post::Efternamn)), QStringLiteral("Ek"));
        QCOMPARE(lager->post(1).Notering2, Tomt());
        QCOMPARE(lager->fält(0, 0), QStringLiteral("fil0"));
        lager->töm(1);
        QVERIFY(!lager->iBruk(1));
        QCOMPARE(lager->post(1), Post{});
        QByteArray inget;
        // An empty slot is no failure: koda succeeds and writes nothing, so a deleted record
        // leaves no lines in the file.
        QVERIFY(lager->koda(1, inget));
        QVERIFY(inget.isEmpty());
    }

    void manga_andringar_behaller_alla_poster() {
        // Records stored again and again: the store drops the bytes no slot
        // uses any more, and every record reads back as it was last stored.
        auto lager = Postlager::frånFil(poststrang("fil"), 4);
        QVERIFY(lager);
        const int platser = 6;
        for (int i = 1; i < platser; ++i)
            lager->läggTill();
        // The mirror of what each slot should hold. A default Post stands for an empty slot, just
        // as the store reads one.
        std::vector<Post> senast(platser);
        for (int varv = 0; varv < 3000; ++varv) {
            // Goes round slots 1 to 5: round 0 takes slot 1, round 4 slot 5 and round 5 slot 1
            // again. Slot 0 is never written.
            const int plats = 1 + varv % (platser - 1);
            Post p =
                post(QStringLiteral("Namn %1 ").arg(varv) + QString(100, QChar(u'å')), QStringLiteral("F%1").arg(varv));
            if (varv % 7 == 0)
                p.Land = QStringLiteral("😀 %1").arg(varv); // kept as texts now and then
            // Every eleventh round empties the slot instead, so unused bytes come from deleting as
            // well as from replacing.
            if (varv % 11 == 0) {
                lager->töm(plats);
                senast[size_t(plats)] = Post{};
                continue;
            }
            lager->sätt(plats, p);
            p.Aktiv = -1;
            senast[size_t(plats)] = p;
        }
        for (int i = 1; i < platser; ++i)
            QCOMPARE(lager->post(i), senast[size_t(i)]);
        // The record from the file has kept its last field although its neighbours were replaced
        // thousands of times.
        QCOMPARE(lager->fält(0, 16), QStringLiteral("fil16"));
    }
};

QTEST_GUILESS_MAIN(TestPostlager)
#include "test_postlager.moc"
