/*
 * Checks the layout rules of the print jobs as plain arithmetic and text: which records a job
 * offers, how an address becomes lines, how columns, rows, labels and envelope zones get their
 * measures, and how a letter's lines are put together. Several tests come in pairs, where the
 * _data method fills a table of inputs and expected results and the method of the same name runs
 * once for each row. Lengths go in as numbers and come back as numbers or rectangles. The class
 * has no fields, so the tests depend on no order among themselves.
 */
#include "letters/core/brevtext.h"
#include "testposter.h"
#include "utskrift/core/utskriftslayout.h"

#include <QTest>

using namespace Utskriftslayout;

// Gives Post a metatype, which addColumn<Post> and QFETCH(Post, post) need to carry a whole record
// through the data table of the address test.
Q_DECLARE_METATYPE(Post)

class TestUtskriftslayout : public QObject {
    Q_OBJECT

    static Post adress(const QString &gata, const QString &box, const QString &postnr, const QString &ort,
                       const QString &land) {
        // The helper takes the surname first, yet the address block reads "Anna Svensson" and the
        // list's cell "Svensson, Anna". Swapping the two arguments would break both expectations
        // at once.
        Post p = Testhjalp::post(QStringLiteral("Svensson"), QStringLiteral("Anna"));
        p.PostAdress = gata;
        p.Box = box;
        p.Postnummer = postnr;
        p.Ort = ort;
        p.Land = land;
        return p;
    }

private slots:
    // The choices run from the narrowest to the widest, with all records last. One selected record
    // does not count as a selection: the rows with 1 marked offer no "Markerade poster", the row
    // with 3 does. The number in brackets comes from the argument given, not from counting
    // records.
    void theChoiceNamesWhatIsShownAndSelected_data() {
        QTest::addColumn<bool>("filtrerad");
        QTest::addColumn<int>("visade");
        QTest::addColumn<int>("markerade");
        QTest::addColumn<QStringList>("texter");
        QTest::newRow("nothing narrower") << false << 0 << 1 << QStringList{QStringLiteral("Alla poster")};
        QTest::newRow("none selected") << false << 0 << 0 << QStringList{QStringLiteral("Alla poster")};
        QTest::newRow("filtered") << true << 12 << 1
                                  << QStringList{QStringLiteral("Visade poster (12)"), QStringLiteral("Alla poster")};
        // A filter that matches nothing still gets its choice, with a zero, so what decides is
        // whether a filter is on and not how many records it shows.
        QTest::newRow("filtered to none")
            << true << 0 << 0 << QStringList{QStringLiteral("Visade poster (0)"), QStringLiteral("Alla poster")};
        QTest::newRow("several selected, filtered")
            << true << 12 << 3
            << QStringList{QStringLiteral("Markerade poster (3)"), QStringLiteral("Visade poster (12)"),
                           QStringLiteral("Alla poster")};
    }
    void theChoiceNamesWhatIsShownAndSelected() {
        QFETCH(bool, filtrerad);
        QFETCH(int, visade);
        QFETCH(int, markerade);
        QFETCH(QStringList, texter);
        QStringList ut;
        for (const Urvalsalternativ &a : urvalsalternativ(filtrerad, visade, markerade))
            ut << a.text;
        QCOMPARE(ut, texter);
    }

    // Each row gives a record, the lines its address must become, and whether it can be posted at
    // all. The last two are separate answers, since a record may have lines to print and still
    // lack a usable address.
    void theAddressBlock_data() {
        QTest::addColumn<Post>("post");
        QTest::addColumn<QStringList>("rader");
        QTest::addColumn<bool>("postadress");
        // An empty field holds this marker and not an empty string, so code that tests isEmpty()
        // alone would print the marker as an address line.
        const QString streck = Tomt();
        QTest::newRow("Swedish postcode spaced")
            << adress(QStringLiteral("Storgatan 1"), streck, QStringLiteral("12345"), QStringLiteral("Göteborg"),
                      QStringLiteral("Sverige"))
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Storgatan 1"),
                           QStringLiteral("123 45 Göteborg")}
            << true;
        // Two rules meet here: the blanks around the postcode go before its digits are looked at,
        // and a country field with the marker is treated as Sweden. Without the first, " 12345 "
        // would not be seen as five digits and would miss its space.
        QTest::newRow("no country counts as Sweden")
            << adress(QStringLiteral("Storgatan 1"), streck, QStringLiteral(" 12345 "), QStringLiteral("Ås"), streck)
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Storgatan 1"), QStringLiteral("123 45 Ås")}
            << true;
        // The country is compared without regard to case, a bare box number gets "Box " in front,
        // and a postcode that already has its space comes out with that one space.
        QTest::newRow("already spaced, box")
            << adress(streck, QStringLiteral("123"), QStringLiteral("123 45"), QStringLiteral("Lund"),
                      QStringLiteral("sverige"))
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Box 123"), QStringLiteral("123 45 Lund")}
            << true;
        // Street and box may both be filled, and then the street comes first. A box field that
        // already says so in any case keeps its own spelling, so "BOX 9" does not turn into "Box
        // BOX 9".
        QTest::newRow("box written out") << adress(QStringLiteral("Gatan 2"), QStringLiteral("BOX 9"),
                                                   QStringLiteral("11122"), QStringLiteral("Sthlm"), streck)
                                         << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Gatan 2"),
                                                        QStringLiteral("BOX 9"), QStringLiteral("111 22 Sthlm")}
                                         << true;
        // 10115 has five digits like a Swedish postcode, so here the country alone keeps it from
        // becoming "101 15". The country also adds a last line, which the Swedish rows do not
        // have.
        QTest::newRow("abroad: country in capitals, postcode as it stands")
            << adress(QStringLiteral("Hauptstraße 5"), streck, QStringLiteral("10115"), QStringLiteral("Berlin"),
                      QStringLiteral("Tyskland"))
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Hauptstraße 5"),
                           QStringLiteral("10115 Berlin"), QStringLiteral("TYSKLAND")}
            << true;
        QTest::newRow("four or six digits are no Swedish postcode")
            << adress(QStringLiteral("G 1"), streck, QStringLiteral("1234"), QStringLiteral("Ort"), streck)
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("G 1"), QStringLiteral("1234 Ort")} << true;
        // The name and town still give two lines, but with neither street nor box the answer to
        // harPostadress is false.
        QTest::newRow("no street, no box")
            << adress(streck, streck, QStringLiteral("12345"), QStringLiteral("Ort"), streck)
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("123 45 Ort")} << false;
        // A town of blanks counts as empty just like the marker. With the postcode empty too, the
        // whole last line is left out, and a street alone does not make a postal address.
        QTest::newRow("street without town or postcode")
            << adress(QStringLiteral("Gatan 1"), streck, streck, QStringLiteral("  "), streck)
            << QStringList{QStringLiteral("Anna Svensson"), QStringLiteral("Gatan 1")} << false;
    }
    void theAddressBlock() {
        QFETCH(Post, post);
        QFETCH(QStringList, rader);
        QFETCH(bool, postadress);
        QCOMPARE(adressrader(post), rader);
        QCOMPARE(harPostadress(post), postadress);
    }

    // A cell is one line of text, so the address parts are joined with commas where adressrader
    // gives separate lines. The postcode gets the same space in both.
    void theListsCells() {
        Post p =
            adress(QStringLiteral("Storgatan 1"), Tomt(), QStringLiteral("12345"), QStringLiteral("Göteborg"), Tomt());
        p.Telhem = QStringLiteral("031-11");
        QCOMPARE(cell(p, Kolumn::Namn), QStringLiteral("Svensson, Anna"));
        QCOMPARE(cell(p, Kolumn::Telhem), QStringLiteral("031-11"));
        QCOMPARE(cell(p, Kolumn::Mobil), QString()); // the marker prints as nothing
        QCOMPARE(cell(p, Kolumn::Adress), QStringLiteral("Storgatan 1, 123 45 Göteborg"));
        // With the first name empty the comma must go as well, otherwise the cell would read
        // "Svensson, ".
        p.Förnamn = Tomt();
        QCOMPARE(cell(p, Kolumn::Namn), QStringLiteral("Svensson"));

        QStringList förvalda;
        for (const Kolumninfo &k : kolumner())
            if (k.förvald)
                förvalda << k.rubrik;
        // The extra parentheses keep the commas inside the braces from splitting the arguments of
        // the QCOMPARE macro. The order compared is that of kolumner(), which is also the order of
        // the columns.
        QCOMPARE(förvalda, (QStringList{QStringLiteral("Namn"), QStringLiteral("Tel hem"), QStringLiteral("Mobil")}));
    }

    // Each column has a narrowest width and the width that holds its content on one line. If the
    // latter fit together, the surplus is shared in proportion: 30 and 20 leave 50 of 100, which
    // adds 30 and 20 and gives 60 and 40. Otherwise the wide columns are cut to a common level:
    // after a column of 20, two long ones share 80 and get 40 each.
    void columnsGetTheWidthTheirContentNeeds_data() {
        QTest::addColumn<QList<double>>("minst");
        QTest::addColumn<QList<double>>("störst");
        QTest::addColumn<QList<double>>("bredder");
        // Widths of 100 mm in all.
        QTest::newRow("all on one line: the rest shared by the widths")
            << QList<double>{10, 20} << QList<double>{30, 20} << QList<double>{60, 40};
        QTest::newRow("a long address wraps, the numbers keep their width")
            << QList<double>{30, 25, 25} << QList<double>{30, 25, 145} << QList<double>{30, 25, 45};
        QTest::newRow("of two that wrap, the shorter stays whole")
            << QList<double>{20, 10, 30} << QList<double>{20, 30, 80} << QList<double>{20, 30, 50};
        QTest::newRow("two long ones wrap to one width")
            << QList<double>{20, 10, 30} << QList<double>{20, 70, 150} << QList<double>{20, 40, 40};
        // The common level would be (100 - 10) / 2 = 45, but the last column cannot go below 60.
        // It keeps its 60, and the other long one gets the 30 that remain.
        QTest::newRow("a narrowest above the level keeps it")
            << QList<double>{10, 10, 60} << QList<double>{10, 70, 90} << QList<double>{10, 30, 60};
        QTest::newRow("exactly the narrowest")
            << QList<double>{40, 60} << QList<double>{40, 90} << QList<double>{40, 60};
        QTest::newRow("not even the narrowest fit: only the widest is held back")
            << QList<double>{150, 20} << QList<double>{150, 20} << QList<double>{80, 20};
        // The narrowest widths add up to 150, so even they must give way. The 20 is below the
        // level and stays, and the two others share 80.
        QTest::newRow("the two widest held to one width")
            << QList<double>{60, 70, 20} << QList<double>{60, 90, 20} << QList<double>{40, 40, 20};
    }
    void columnsGetTheWidthTheirContentNeeds() {
        QFETCH(QList<double>, minst);
        QFETCH(QList<double>, störst);
        QFETCH(QList<double>, bredder);
        std::vector<Kolumnbehov> behov;
        for (qsizetype i = 0; i < minst.size(); ++i)
            behov.push_back({minst[i], störst[i]});
        const std::vector<double> ut = kolumnbredder(behov, 100);
        QCOMPARE(QList<double>(ut.begin(), ut.end()), bredder);
        // No columns is a valid input and gives no widths; there is then no sum of widths to share
        // the room by.
        QVERIFY(kolumnbredder({}, 100).empty());
    }

    // The page is 10 high. Rows fill it until the next one does not fit, and a page left with a
    // single row then borrows the last row of the page before, provided that page keeps at least
    // two and both rows fit together.
    void rowsAreNeverSplitAcrossPages_data() {
        QTest::addColumn<QList<double>>("höjder");
        QTest::addColumn<QList<int>>("antalPerSida");
        QTest::newRow("no rows: one empty page") << QList<double>{} << QList<int>{0};
        QTest::newRow("exactly full") << QList<double>{5, 5} << QList<int>{2};
        QTest::newRow("the row that does not fit starts the next page") << QList<double>{4, 4, 4} << QList<int>{2, 1};
        QTest::newRow("a row taller than a page stands alone") << QList<double>{2, 30, 2, 2} << QList<int>{1, 1, 2};
        QTest::newRow("a lone last row takes one from the page before")
            << QList<double>{3, 3, 3, 3} << QList<int>{2, 2};
        QTest::newRow("a page of two keeps both rather than be left with one")
            << QList<double>{5, 5, 5} << QList<int>{2, 1};
        // Borrowing would put 2 and 9 on one page, 11 in all, so the last row stays alone.
        QTest::newRow("the lone row and the one before do not fit together")
            << QList<double>{1, 1, 1, 2, 9} << QList<int>{4, 1};
        // The first filling gives 2 + 2 + 2 + 3, then 6, then 9. The 6 borrows the 3 and makes 9,
        // so the rule holds for pages in the middle too; the 9 cannot borrow the 6.
        QTest::newRow("a lone row in the middle, before a tall one")
            << QList<double>{2, 2, 2, 3, 6, 9} << QList<int>{3, 2, 1};
        QTest::newRow("one row in all stays one") << QList<double>{4} << QList<int>{1};
    }
    void rowsAreNeverSplitAcrossPages() {
        QFETCH(QList<double>, höjder);
        QFETCH(QList<int>, antalPerSida);
        const auto sidor = delaISidor(std::vector<double>(höjder.begin(), höjder.end()), 10);
        QList<int> antal;
        int nästa = 0;
        for (const Sida &s : sidor) {
            // Each page must begin where the one before ended. Counts alone would not show a row
            // that was skipped or printed twice.
            QCOMPARE(s.första, nästa);
            nästa += s.antal;
            antal << s.antal;
        }
        QCOMPARE(antal, antalPerSida);
        QCOMPARE(sidfot(1, 3), QStringLiteral("Sida 1 av 3"));
    }

    void theCommonSheetsFitA4() {
        QStringList namn;
        for (const Etikettark &a : standardark()) {
            namn << a.namn;
            // felIArk answers with the reason a sheet cannot be used, and an empty string means
            // that it can.
            QCOMPARE(felIArk(a), QString());
            QVERIFY(a.vänster >= 0 && a.topp >= 0);
        }
        QCOMPARE(namn, (QStringList{QStringLiteral("3 × 7 (70 × 42,3 mm)"), QStringLiteral("3 × 8 (70 × 37 mm)"),
                                    QStringLiteral("2 × 7 (99,1 × 38,1 mm)"), QStringLiteral("3 × 5 (70 × 50,8 mm)")}));
        // Six rows of 50.8 mm are taller than A4 and are refused with the reason.
        Etikettark för = standardark()[3];
        för.rader = 6;
        // With the top margin at zero the height in the message is that of the rows alone: 6 ×
        // 50.8 = 304.8 mm, against 297 for the page. The width is 3 × 70 = 210, which just fits.
        för.topp = 0;
        QCOMPARE(felIArk(för),
                 QStringLiteral("Etiketterna ryms inte på sidan (210 × 304,8 mm behövs, sidan är 210 × 297 mm)."));
        Etikettark tom = för;
        tom.kolumner = 0;
        QVERIFY(!felIArk(tom).isEmpty());
    }

    // Label numbers start at 1 and run along a row before going down; sheets are counted from 0.
    // The result holds one place for each label asked for, so the skipped labels at the start have
    // no entry.
    void labelsRunAlongTheRowsFromTheStartLabel() {
        const Etikettark a = standardark()[2]; // 2 × 7, 99.1 × 38.1 mm, 2.5 mm apart
        const auto platser = placeraEtiketter(a, 4, 13);
        QCOMPARE(platser.size(), size_t(13));
        // Label 4 is the second column of the second row.
        QCOMPARE(platser[0].sida, 0);
        QCOMPARE(platser[0].ruta, QRectF(a.vänster + 99.1 + 2.5, a.topp + 38.1, 99.1, 38.1));
        QCOMPARE(platser[10].sida, 0); // label 14, the last of the sheet
        // Labels 4 to 14 take the first eleven places, so the twelfth is the first label of the
        // next sheet.
        QCOMPARE(platser[11].sida, 1);
        QCOMPARE(platser[11].ruta.topLeft(), QPointF(a.vänster, a.topp));
        // A start beyond the sheet is held to its last label.
        QCOMPARE(placeraEtiketter(a, 99, 1)[0].ruta.topLeft(), QPointF(a.vänster + 101.6, a.topp + 6 * 38.1));
    }

    // The size starts at 11 and the text has 62 × 30 to stand in. A widest line of 124 is twice
    // the room and halves the size to 5.5; six lines of 6 need 36 and give 11 × 30 / 36, about
    // 9.17.
    void textShrinksOnlyAsFarAsItMust_data() {
        QTest::addColumn<QList<double>>("bredder");
        QTest::addColumn<double>("radhöjd");
        QTest::addColumn<double>("storlek");
        QTest::newRow("fits") << QList<double>{40, 50} << 5.0 << 11.0;
        QTest::newRow("too wide by half") << QList<double>{40, 124} << 5.0 << 11.0 * 62 / 124;
        QTest::newRow("too many lines") << QList<double>{10, 10, 10, 10, 10, 10} << 6.0 << 11.0 * 30 / 36;
    }
    void textShrinksOnlyAsFarAsItMust() {
        QFETCH(QList<double>, bredder);
        QFETCH(double, radhöjd);
        QFETCH(double, storlek);
        const double ny = anpassadStorlek(11, std::vector<double>(bredder.begin(), bredder.end()), radhöjd, 62, 30);
        // The size may fall a little below the exact ratio, by less than 0.11, but must not exceed
        // it, since the text would then run out of its room.
        QVERIFY2(ny <= storlek && ny > storlek - 0.11, qPrintable(QString::number(ny)));
    }

    // PostNord's zones: the stamp's in the upper right, the sorting code's along
    // the lower right; the address between them on every size.
    void theAddressKeepsClearOfTheStampAndTheCode() {
        for (const Kuvertformat &k : kuvertformat()) {
            const QRectF f = adressfält(k);
            const QRectF frankering = frankeringszon(k), kod = kodzon(k);
            QCOMPARE(frankering, QRectF(k.bredd - 74, 0, 74, 40));
            // The strip is 150 mm long measured from the right edge, but a narrower envelope has
            // it along its whole width; without the min the rectangle would start left of the
            // paper.
            QCOMPARE(kod, QRectF(k.bredd - std::min(150.0, k.bredd), k.höjd - 30, std::min(150.0, k.bredd), 30));
            QVERIFY2(f.right() <= k.bredd - 15 + 1e-9 && f.left() >= k.bredd / 2 - 10 - 1e-9, qPrintable(k.namn));
            // Rectangles that merely share an edge do not intersect in Qt, so the field may begin
            // exactly where the stamp's zone ends.
            QVERIFY(!f.intersects(frankering) && !f.intersects(kod));
            QVERIFY2(f.width() > 60 && f.height() >= 40, qPrintable(k.namn));
            QVERIFY(!avsändarfält(k).intersects(f) && !avsändarfält(k).intersects(frankering));
            // A block of five lines stands in the middle of the field.
            const QPointF plats = adressplats(k, 25);
            QCOMPARE(plats.x(), f.left());
            // The room above the block equals the room below it, whatever the format.
            QCOMPARE(plats.y() - f.top(), f.bottom() - (plats.y() + 25));
        }
        // A DL is 110 mm high, so the field fills all of the height between the stamp's 40 mm and
        // the code's strip, which begins at 80.
        QCOMPARE(adressfält(kuvertformat().back()), QRectF(105, 40, 100, 40)); // DL
        // On a C4 the address is well below the stamp: 107 mm from the top.
        QCOMPARE(adressplats(kuvertformat().front(), 25), QPointF(209, 107));
        // A block taller than the field starts at its top.
        QCOMPARE(adressplats(kuvertformat().back(), 60).y(), 40.0);
    }

    void leftOutRecordsAreNamed() {
        // The noun follows the count, "3 poster" but "1 post", and the names keep the order they
        // were given in.
        QCOMPARE(saknarAdress({QStringLiteral("A B"), QStringLiteral("C"), QStringLiteral("D E")}),
                 QStringLiteral("3 poster saknar adress och togs inte med: A B, C, D E"));
        QCOMPARE(saknarAdress({QStringLiteral("A B")}), QStringLiteral("1 post saknar adress och togs inte med: A B"));
    }

    // A printed letter is the template filled for the record, the letter's own
    // text between the greeting and the closing.
    void aLetterIsTheTemplateWithItsText() {
        Post p = adress(QStringLiteral("Storgatan 1"), Tomt(), QStringLiteral("12345"), QStringLiteral("Ort"), Tomt());
        Brevfält av;
        av.FörnamnAv = QStringLiteral("Bo");
        av.OrtAv = QStringLiteral("Lund");
        // The sender's fields are carried over from av and the recipient's are filled from the
        // record, so one sender can serve a whole series of letters.
        const Brevfält f = Mottagarfält(p, av);
        QCOMPARE(f.PostnrMot, QStringLiteral("12345")); // as the template has it, unchanged
        QCOMPARE(f.FörnamnAv, QStringLiteral("Bo"));

        QStringList mall = Brevmalltext(f, QStringLiteral("2026-12-22")).split(QStringLiteral("\r\n"));
        // Splitting at the line breaks leaves a piece after the last one. It is dropped so that
        // the comparison covers the lines alone: with no text of its own, a letter is the bare
        // template.
        mall.removeLast();
        QCOMPARE(Brevrader(f, QStringLiteral("2026-12-22"), QString()), mall);

        const QStringList med = Brevrader(f, QStringLiteral("2026-12-22"), QStringLiteral("Rad ett\r\nRad två"));
        QCOMPARE(med.size(), 22);
        QCOMPARE(med[7], QStringLiteral("Hej Anna!"));
        QCOMPARE(med[8], QString()); // a blank line after the greeting
        QCOMPARE(med[9], QStringLiteral("Rad ett"));
        QCOMPARE(med[10], QStringLiteral("Rad två"));
        QCOMPARE(med[11], QString());
        QCOMPARE(med[16], QStringLiteral("Med vänlig hälsning"));
        QStringList lång;
        for (int i = 0; i < 12; ++i)
            lång << QString::number(i);
        // Twelve lines take indexes 9 to 20. The closing moves from 16 to 21 and the whole letter
        // grows by the same five lines, from 22 to 27, so the text first uses up the room the
        // template leaves. Here the lines are parted by a plain "\n", above by "\r\n", and both
        // must split.
        const QStringList långt = Brevrader(f, QString(), lång.join(QLatin1Char('\n')));
        QCOMPARE(långt.size(), 27);
        QCOMPARE(långt[8], QString());
        QCOMPARE(långt[9], QStringLiteral("0"));
        QCOMPARE(långt[21], QStringLiteral("Med vänlig hälsning"));
    }
};

// Runs without an application object, so code tested here must manage without widgets and fonts.
QTEST_APPLESS_MAIN(TestUtskriftslayout)
#include "test_utskriftslayout.moc"
