// The pure side of searching: the hit line, which records a word finds, and
// the order of the hit and import lists.
#include "register/cp1252.h"
#include "register/posttabell.h"
#include "register/registerfil.h"
#include "search/core/sokning.h"
#include "search/core/traffmodell.h"
#include "search/core/traffrad.h"
#include "testposter.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

using Testhjalp::post;

// Slots 0 to 6; slot 5 is deleted afterwards.
void fyllSöktabell(RecordTable &t) {
    // The order of push_back decides the slot numbers that sok_data expects, so a new record
    // belongs at the end, or the expected lists must change with it.
    std::vector<Post> v;
    Post p0 = post(QStringLiteral("Andersson"), QStringLiteral("anna"));
    p0.Telhem = QStringLiteral("08-123 4567");
    // Both notes of this record hold "hemligt", so the row "bara i anteckning" fails if the search
    // starts to look in either of them.
    p0.Notering1 = QStringLiteral("hemligt ord");
    p0.Notering2 = QStringLiteral("annat hemligt");
    v.push_back(p0);
    Post p1 = post(QStringLiteral("Berg"), QStringLiteral("Karl"));
    p1.Email = QStringLiteral("karl@berg.se");
    p1.Hemsida = QStringLiteral("www.berg.se");
    p1.Ort = QStringLiteral("Bergsjö");
    v.push_back(p1);
    v.push_back(post(QStringLiteral("Öberg"), QStringLiteral("åsa")));
    Post p3 = post(QStringLiteral("Lind"), QStringLiteral("Anna Lena"));
    p3.Box = QStringLiteral("Box 12");
    v.push_back(p3);
    // Here "Lena" begins the surname, while slot 3 has it after a blank in the first name. The
    // pair tells "lena" (slots 3 and 4) from " lena" (slot 3 only).
    v.push_back(post(QStringLiteral("Lena"), QStringLiteral("Maj")));
    v.push_back(post(QStringLiteral("Borttagen"), QStringLiteral("Zeta")));
    Post p6 = post(QStringLiteral("Ek"), QStringLiteral("Ture"));
    p6.Land = QStringLiteral("SVERIGE");
    v.push_back(p6);
    t.läsIn(v);
    // Deleting leaves a hole and moves nothing: the record after it is still expected at slot 6.
    t.taBort(5);
}

using Platser = QList<int>;

// Gives the vector the same type as Platser, since QCOMPARE wants both sides alike.
QList<int> lista(const std::vector<int> &v) { return QList<int>(v.begin(), v.end()); }

// Drops the record indexes, so that the order and text of the lines can be compared apart from
// which record each line points to.
QStringList rader(const std::vector<Träff> &v) {
    QStringList ut;
    for (const Träff &t : v)
        ut << t.rad;
    return ut;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data fills
// the table for the slot of the same name, which then runs once per row. A renamed test must take
// its _data slot with it.
class TestSokning : public QObject {
    Q_OBJECT

private slots:
    void traffrad_data() {
        QTest::addColumn<QString>("efternamn");
        QTest::addColumn<QString>("förnamn");
        QTest::addColumn<QString>("rad");
        QTest::newRow("kort") << "Berg"
                              << "Anna"
                              << "Berg           Anna";
        // The longest surname shown whole: 14 characters and one blank fill the 15 columns before
        // the first name.
        QTest::newRow("14 tecken, helt och ett blanksteg") << "Abcdefghijklmn"
                                                           << "Eva"
                                                           << "Abcdefghijklmn Eva";
        // One character more and the surname is cut to its first 11, followed by three dots and a
        // blank: 11 + 3 + 1 = 15, so the first name stays in its column.
        QTest::newRow("15 tecken kortas") << "Abcdefghijklmno"
                                          << "Eva"
                                          << "Abcdefghijk... Eva";
        // Å and Ö count as one character each: "Åkesson-Öst" is 11 characters, although it takes
        // more bytes in UTF-8.
        QTest::newRow("20 tecken kortas") << "Åkesson-Östergren"
                                          << "Ör"
                                          << "Åkesson-Öst... Ör";
        // An empty surname still takes up its column, as 15 blanks.
        QTest::newRow("tomt efternamn") << ""
                                        << "Bo"
                                        << "               Bo";
        QTest::newRow("markörer") << "-"
                                  << "-"
                                  << "-              -";
        // Only the surname is shortened; the first name may run on to any length shown here.
        QTest::newRow("förnamnet helt") << "Ek"
                                        << "Anna-Karin Maria Louise"
                                        << "Ek             Anna-Karin Maria Louise";
        // Nothing is trimmed: " Ek " is padded from 4 characters to 15, and the first name then
        // brings its own leading blank.
        QTest::newRow("blanksteg behålls") << " Ek "
                                           << " Bo"
                                           << " Ek             Bo";
    }
    void traffrad() {
        QFETCH(QString, efternamn);
        QFETCH(QString, förnamn);
        QFETCH(QString, rad);
        // The line made from two names and the line made from a whole record must be the same.
        QCOMPARE(Träffrad(efternamn, förnamn), rad);
        QCOMPARE(Träffrad(post(efternamn, förnamn)), rad);
        // The first name always starts in column 16.
        QCOMPARE(rad.mid(Traffrad::Kolumnbredd), förnamn);
    }

    // "görs" tells a search that was refused (no value at all) from one that was made and found
    // nothing (an empty list). Rows with görs false leave the places empty, as they are not
    // compared.
    void sok_data() {
        QTest::addColumn<QString>("ord");
        QTest::addColumn<bool>("görs");
        QTest::addColumn<Platser>("platser");
        QTest::newRow("tomt ord") << "" << false << Platser{};
        QTest::newRow("bara blanksteg") << "   " << false << Platser{};
        QTest::newRow("versaler mot gemener") << "ANNA" << true << Platser{0, 3};
        QTest::newRow("inledande blanksteg trimmas inte") << " lena" << true << Platser{3};
        QTest::newRow("utan blanksteg") << "lena" << true << Platser{3, 4};
        // The blank at the end counts: "Anna Lena" in slot 3 has one after the name, while the
        // first name "anna" in slot 0 ends there.
        QTest::newRow("avslutande blanksteg") << "Anna " << true << Platser{3};
        QTest::newRow("del av telefonnummer") << "123 45" << true << Platser{0};
        QTest::newRow("bara i anteckning") << "hemligt" << true << Platser{};
        // Slot 1 has "berg" in its surname, e-mail, home page and town but is listed once; slot 2
        // matches inside "Öberg".
        QTest::newRow("flera fält, en gång") << "berg" << true << Platser{1, 2};
        QTest::newRow("å ä ö med versaler") << "ÅSA" << true << Platser{2};
        QTest::newRow("Ö mot ö") << "öBERG" << true << Platser{2};
        // The search compares letters as they are: o is not ö, as the filter box may fold it.
        QTest::newRow("o finner inte ö") << "oberg" << true << Platser{};
        QTest::newRow("sista sökta fältet") << "box 1" << true << Platser{3};
        QTest::newRow("land i versaler") << "sverige" << true << Platser{6};
        QTest::newRow("borttagen post") << "Zeta" << true << Platser{};
        // Most of these records are given no hyphen above, so they match through the marker in
        // fields that post() fills by itself. Slot 5 is missing because it was deleted.
        QTest::newRow("markören, alla poster i bruk") << "-" << true << Platser{0, 1, 2, 3, 4, 6};
        QTest::newRow("inga träffar") << "xyzzy" << true << Platser{};
        // The word begins like the surname in slot 0 but is longer, so a comparison must stop at
        // the end of the field.
        QTest::newRow("längre än fälten") << "Anderssonsson" << true << Platser{};
    }
    void sok() {
        QFETCH(QString, ord);
        QFETCH(bool, görs);
        QFETCH(Platser, platser);
        RecordTable t;
        fyllSöktabell(t);
        const auto svar = Sokning::sök(t, ord);
        QCOMPARE(svar.has_value(), görs);
        // The places are read only when there is a value; for a refused search the line above has
        // already checked everything.
        if (svar)
            QCOMPARE(lista(*svar), platser);
    }

    void sokord_vikning_data() {
        QTest::addColumn<QString>("ord");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("finns");
        QTest::newRow("ascii") << "ab"
                               << "xAB" << true;
        QTest::newRow("sist i texten") << "Z"
                                       << "abcz" << true;
        // The "c" matches the last character, and then the text is at an end with "z" still to
        // find: that is no match, and nothing beyond the text may be read.
        QTest::newRow("ej sist") << "cz"
                                 << "abc" << false;
        QTest::newRow("ä mot Ä") << "ä"
                                 << "BÄCK" << true;
        QTest::newRow("é mot É") << "ÉL"
                                 << "Élise" << true;
        // U+212A, the Kelvin sign, folds to an ordinary k, so a character outside the code page
        // can still match a plain letter.
        QTest::newRow("Kelvin-tecken mot k") << "kal"
                                             << "\u212Aalle" << true;
        // Folding evens out upper and lower case only; the ring and the dots remain part of the
        // letter.
        QTest::newRow("a är inte å") << "a"
                                     << "ÅÄÖ" << false;
        // From position 0 the match fails at the third character (a against b). The hit begins at
        // position 1, inside the part already compared, so the search may not skip past it.
        QTest::newRow("upprepat prefix") << "aab"
                                         << "aaab" << true;
        QTest::newRow("tomt mot tomt") << "x"
                                       << "" << false;
    }
    void sokord_vikning() {
        QFETCH(QString, ord);
        QFETCH(QString, text);
        QFETCH(bool, finns);
        QCOMPARE(Sokning::Sökord(ord).finnsI(text), finns);
    }

    void sokord_i_bytes_som_i_texten() {
        // Records are searched in their Windows-1252 bytes: every byte must
        // match exactly where its decoded character does, in every case.
        QStringList ord = {QStringLiteral("å"), QStringLiteral("ÖS"), QStringLiteral("\u212Aa"), QStringLiteral("ss"),
                           QStringLiteral("€"), QStringLiteral("Ÿ"),  QStringLiteral("ł")};
        // Adds every decoded byte as a word of its own: 7 + 256 words, each tried against 256
        // bytes in three surroundings. The cast keeps bytes from 128 up from becoming negative.
        for (int b = 0; b < 256; ++b)
            ord << QString(QChar(Cp1252::tecken((unsigned char)b)));
        for (const QString &o : ord) {
            const Sokning::Sökord sökord(o);
            for (int b = 0; b < 256; ++b) {
                // Puts the byte last, first and in the middle, so that words of two characters can
                // match across it: "ss" is found in "%sS" when the byte is an s.
                for (const QByteArray &omkring : {QByteArray("a%s"), QByteArray("%sS"), QByteArray("K%sa")}) {
                    QByteArray bytes = omkring;
                    // The length is given as 1 so that byte 0 is put in as a real byte and not
                    // taken for the end of a string.
                    bytes.replace("%s", QByteArray(1, char(b)));
                    QVERIFY2(sökord.finnsI(QByteArrayView(bytes)) == sökord.finnsI(Cp1252::avkoda(bytes)),
                             qPrintable(QStringLiteral("%1 i byte %2").arg(o).arg(b)));
                }
            }
        }
    }

    void poster_utanfor_teckentabellen_soks_ocksa() {
        // A record the code page cannot hold is kept as texts and searched as such.
        RecordTable t;
        // Slots 0 and 2 hold characters outside Windows-1252 and slot 1 does not, so one table
        // holds both kinds of record and a search must cover both.
        t.läsIn({post(QStringLiteral("Łukasz"), QStringLiteral("Ewa")),
                 post(QStringLiteral("Åberg"), QStringLiteral("Anna")),
                 post(QStringLiteral("Kowalska"), QStringLiteral("Łucja 😀"))});
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("łu"))), (Platser{0, 2}));
        // The emoji is two UTF-16 units, a surrogate pair, and must be found as a word all the
        // same.
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("😀"))), (Platser{2}));
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("ÅB"))), (Platser{1}));
    }

    void ord_med_radbrytning_korsar_inga_falt() {
        // The records as read from a file, with CR LF between the lines: a
        // word with a line break matches only inside one field.
        Post a = post(QStringLiteral("Ek"), QStringLiteral("Bo"));
        Post b = post(QStringLiteral("Al"), QStringLiteral("Ia"));
        // The only line break inside a field: it is what "\nbo" should find in slot 1.
        b.Smeknamn = QStringLiteral("rad\nBo");
        QByteArray data;
        QVERIFY(Registerfil::kodaPost(a, data));
        QVERIFY(Registerfil::kodaPost(b, data));
        RecordTable t;
        t.läsInLager(*Postlager::frånFil(data, Registerfil::MaxPoster));
        // Slot 0 has "Bo" right after a line end in the file data, but that break separates two
        // fields and so gives no hit.
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("\nbo"))), (Platser{1}));
        // In the file data "Ek" and "Bo" stand as "Ek\r\nBo", so a search over the raw bytes
        // without regard to fields would find this word.
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("k\r\nB"))), Platser{});
        QCOMPARE(lista(*Sokning::sök(t, QStringLiteral("bo"))), (Platser{0, 1}));
    }

    void tomt_register_soks_inte() {
        RecordTable t;
        // The word is a good one, so here it is the empty table that makes the search give no
        // value.
        QVERIFY(!Sokning::sök(t, QStringLiteral("a")).has_value());
        // A register whose slot 0 was deleted still has records to search.
        t.läsIn({post(QStringLiteral("Ett"), QStringLiteral("A")), post(QStringLiteral("Två"), QStringLiteral("B"))});
        t.taBort(0);
        const auto svar = Sokning::sök(t, QStringLiteral("två"));
        QVERIFY(svar.has_value());
        QCOMPARE(lista(*svar), Platser{1});
    }

    void ordning() {
        // A surname that is a prefix of another sorts first, whatever the
        // first names; Å, Ä, Ö after Z; capitals do not count.
        const std::vector<Post> poster = {
            post(QStringLiteral("Bergman"), QStringLiteral("Anna")),
            post(QStringLiteral("Berg"), QStringLiteral("Zoe")),
            post(QStringLiteral("berg"), QStringLiteral("Adam")),
            post(QStringLiteral("Öberg"), QStringLiteral("Ia")),
            post(QStringLiteral("Zander"), QStringLiteral("Bo")),
            post(QStringLiteral("Åberg"), QStringLiteral("Ola")),
            post(QStringLiteral("Ängel"), QStringLiteral("Rut")),
            post(QStringLiteral("Berg"), QStringLiteral("Zoe")),
            post(QStringLiteral("Abcdefghijklmnopq"), QStringLiteral("Lång")),
            post(QStringLiteral("Abcdefghijk"), QStringLiteral("Kort")),
            post(QStringLiteral("Abcdefghijkz"), QStringLiteral("Mellan")),
        };
        // Where surnames are equal but for capitals, the first name decides: "berg Adam" comes
        // before "Berg Zoe". The shortened surname falls between "Abcdefghijk" and "Abcdefghijkz".
        const QStringList väntat = {
            QStringLiteral("Abcdefghijk    Kort"),   QStringLiteral("Abcdefghijk... Lång"),
            QStringLiteral("Abcdefghijkz   Mellan"), QStringLiteral("berg           Adam"),
            QStringLiteral("Berg           Zoe"),    QStringLiteral("Berg           Zoe"),
            QStringLiteral("Bergman        Anna"),   QStringLiteral("Zander         Bo"),
            QStringLiteral("Åberg          Ola"),    QStringLiteral("Ängel          Rut"),
            QStringLiteral("Öberg          Ia"),
        };
        const std::vector<Träff> frånPoster = Träfflista(poster);
        // Index 1 and 7 are the two identical "Berg Zoe" records, which land on rows 4 and 5.
        QCOMPARE(rader(frånPoster), väntat);
        // Equal lines keep file order; every line carries its record.
        QCOMPARE(frånPoster[4].index, 1);
        QCOMPARE(frånPoster[5].index, 7);
        for (const Träff &tr : frånPoster)
            QCOMPARE(Träffrad(poster[size_t(tr.index)]), tr.rad);

        // The same order from the table's own keys, by slot.
        RecordTable t;
        t.läsIn(poster);
        std::vector<int> alla;
        for (int i = 0; i < int(poster.size()); ++i)
            alla.push_back(i);
        const std::vector<Träff> frånTabell = Träfflista(t, alla);
        QVERIFY(frånTabell == frånPoster);

        // Without a surname too long for its column the table orders by its
        // ranks: the same lines, the same records, equal lines in slot order.
        std::vector<Post> korta = poster;
        // Takes out "Abcdefghijklmnopq", the only surname here over 14 characters. The records
        // after it move down one place, so the expected list is made anew from korta instead of
        // reusing väntat.
        korta.erase(korta.begin() + 8);
        RecordTable tk;
        tk.läsIn(korta);
        std::vector<int> allaKorta(korta.size());
        for (int i = 0; i < int(korta.size()); ++i)
            allaKorta[size_t(i)] = i;
        QVERIFY(Träfflista(tk, allaKorta) == Träfflista(korta));

        // Only the slots asked for.
        const std::vector<Träff> några = Träfflista(t, {6, 3});
        QCOMPARE(rader(några),
                 (QStringList{QStringLiteral("Ängel          Rut"), QStringLiteral("Öberg          Ia")}));
        // The index is the slot in the table, not the place among the slots asked for.
        QCOMPARE(några[0].index, 6);
    }

    void modell() {
        HitListModel m;
        // The tester listens to the model's signals and reports a broken model rule as a test
        // failure. It is made before setLines and clear so that it follows both changes.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.rowCount(), 0);
        m.setLines({{QStringLiteral("Berg           Anna"), 7}, {QStringLiteral("Ek             Bo"), 2}});
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0).data().toString(), QStringLiteral("Berg           Anna"));
        // The role gives the record's index, kept apart from the row: rows 0 and 1 carry 7 and 2.
        QCOMPARE(m.index(0).data(HitListModel::IndexRoll).toInt(), 7);
        QCOMPARE(m.index(1).data(HitListModel::IndexRoll).toInt(), 2);
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }
};

// Runs on a QCoreApplication, so the tests need no display; a test that uses widgets would need
// another main macro.
QTEST_GUILESS_MAIN(TestSokning)
#include "test_sokning.moc"
