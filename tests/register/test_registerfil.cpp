// The register file format: what is read from which bytes, what is written,
// and that a well-formed register reads and writes back to the same bytes.
#include "grund/atomiskfil.h"
#include "register/cp1252.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "testmiljo.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only the first two fields are given; postrader supplies the lines for the rest, so the result
// counts as one complete record.
QByteArray enPost(const QByteArray &efternamn, const QByteArray &förnamn) {
    return Testmiljo::postrader({efternamn, förnamn});
}

// A device that accepts only the first n bytes.
class FelandeEnhet : public QIODevice {
public:
    explicit FelandeEnhet(qint64 gräns) : m_gräns(gräns) {}
    QByteArray skrivet;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Takes what still fits and then fails. With a limit of 10 and 100 bytes offered, the first
    // call stores 10 and returns 10, a short write; any later call returns -1.
    qint64 writeData(const char *data, qint64 len) override {
        const qint64 plats = m_gräns - skrivet.size();
        if (plats <= 0)
            return -1;
        const qint64 n = std::min(plats, len);
        skrivet.append(data, n);
        return n;
    }

private:
    qint64 m_gräns;
};

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name without that ending, whose QFETCH names must match the columns.
class TestRegisterfil : public QObject {
    Q_OBJECT

private slots:
    void lasning_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("poster");

        const QByteArray två = enPost("Andersson", "Anna") + enPost("Berg", "Bertil");
        QTest::newRow("tom fil") << QByteArray() << true << 0;
        QTest::newRow("en post") << enPost("Andersson", "Anna") << true << 1;
        QTest::newRow("två poster") << två << true << 2;
        // The extra line end starts a third record that never gets its other lines, so reading
        // fails but still hands back the two complete records.
        QTest::newRow("en tom rad efter två poster") << två + "\r\n" << false << 2;
        // A record is 17 lines, so two records are 34, and the six added lines make 40. That is no
        // multiple of 17: the last six lines form no record.
        QTest::newRow("40 rader") << två + QByteArray("x\r\n").repeated(6) << false << 2;
        QTest::newRow("sista raden utan radslut") << två.chopped(2) << true << 2;
        QByteArray lfBara = två;
        // LF alone ends no line. Without any CR the whole input is one line, too few for even one
        // record.
        lfBara.replace("\r\n", "\n");
        QTest::newRow("bara LF") << lfBara << false << 0;
        // Two values ended by a bare CR plus 15 ended by CRLF give the 17 lines of one record.
        QTest::newRow("ensam CR avslutar en rad")
            << QByteArray("a\rb\r") + QByteArray("-\r\n").repeated(15) << true << 1;
    }
    void lasning() {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QFETCH(int, poster);
        const auto l = Registerfil::läs(data);
        QCOMPARE(l.ok, ok);
        QCOMPARE(int(l.poster.size()), poster);
    }

    void varden_lases_som_de_star() {
        // The values land in field order, Efternamn to Mobil. Spaces, a dash and a bare LF are
        // data and must come through untrimmed and unconverted.
        QByteArray data = Testmiljo::postrader({"   ", "-", "", "a\nb", "\xe5\xe4\xf6\xc5\xc4\xd6", "\x80\x81\x9f"});
        const auto l = Registerfil::läs(data);
        QVERIFY(l.ok);
        QCOMPARE(int(l.poster.size()), 1);
        const Post &p = l.poster[0];
        QCOMPARE(p.Efternamn, QStringLiteral("   "));
        QCOMPARE(p.Förnamn, QStringLiteral("-"));
        QCOMPARE(p.Smeknamn, QString());
        QCOMPARE(p.Telhem, QStringLiteral("a\nb"));
        QCOMPARE(p.Telarbete, QStringLiteral("åäöÅÄÖ"));
        // Windows-1252 maps 0x80 to the euro sign and 0x9F to U+0178. 0x81 has no character there
        // and is kept as U+0081, which lets it be written back as the same byte.
        QCOMPARE(p.Mobil, QString(QChar(0x20AC)) + QChar(0x81) + QChar(0x178));
        QCOMPARE(p.Aktiv, qint16(0));
    }

    void sista_raden_utan_radslut_laser_hela_vardet() {
        QByteArray data = Testmiljo::postrader({"A", "B"});
        // Removes the final CRLF; the next chop takes the one-character value itself, so the new
        // text becomes the whole last line, with no line end after it.
        data.chop(2);
        data.chop(1); // the last value was "-"
        data += "Slutet";
        const auto l = Registerfil::läs(data);
        QVERIFY(l.ok);
        QCOMPARE(l.poster[0].Notering2, QStringLiteral("Slutet"));
    }

    void for_manga_poster() {
        const QByteArray en = enPost("A", "B");
        QVERIFY(Registerfil::läs(en.repeated(5), 5).ok);
        // One record above the limit makes the read fail, yet the five that fit are still
        // returned. Callers must look at ok and not only at the number of records.
        const auto l = Registerfil::läs(en.repeated(6), 5);
        QVERIFY(!l.ok);
        QCOMPARE(int(l.poster.size()), 5);
    }

    void gransen_ar_32768_poster() {
        QByteArray data;
        for (int i = 0; i < 32768; ++i)
            data += enPost("E" + QByteArray::number(i), "F");
        const auto l = Registerfil::läs(data);
        QVERIFY(l.ok);
        QCOMPARE(int(l.poster.size()), 32768);
        QCOMPARE(l.poster.back().Efternamn, QStringLiteral("E32767"));
        // The store built straight from the bytes must accept and refuse the same sizes as the
        // record reader: 32768 is in, 32769 is out.
        const auto lager = Postlager::frånFil(data, Registerfil::MaxPoster);
        QVERIFY(lager);
        QCOMPARE(lager->antal(), 32768);

        data += enPost("En", "till");
        QVERIFY(!Registerfil::läs(data).ok);
        QVERIFY(!Postlager::frånFil(data, Registerfil::MaxPoster));
    }

    void ater_och_fram_ger_samma_bytes_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tom") << QByteArray();
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the b and e of berg would be read as part of the number.
        QTest::newRow("nationella tecken") << Testmiljo::postrader({"\xd6"
                                                                    "berg",
                                                                    "\xc5"
                                                                    "sa",
                                                                    "", "   ", "\x80", "\x81"});
        QTest::newRow("LF i ett värde") << Testmiljo::postrader({"a\nb", "c\n"});
        // CR is left out because even a lone one ends a line and would split the value. The other
        // 255 bytes, including NUL and LF, must survive.
        QTest::newRow("alla bytes utom CR") << [] {
            QByteArray b;
            for (int i = 0; i < 256; ++i)
                if (i != '\r')
                    b += char(i);
            return Testmiljo::postrader({b, b, b});
        }();
        // Values that repeat, values that never do, values that repeat only
        // after many distinct ones, long ones, and ones that differ in their
        // last byte only: every record reads back as its own bytes.
        QTest::newRow("upprepade och unika värden") << [] {
            QByteArray data;
            const QByteArray lång(64, 'x');
            for (int i = 0; i < 5000; ++i) {
                const QByteArray n = QByteArray::number(i);
                // Up to i = 1999 each Ort is new, then only "Ort 0" to "Ort 4" recur. The two long
                // values are 65 and 64 bytes, and differ between records only in the last byte.
                data += Testmiljo::postrader({
                    "Berg" + QByteArray::number(i % 7),
                    QByteArray(i % 2 ? "\xc5"
                                       "sa"
                                     : "\xe5"
                                       "sa"),
                    i % 3 ? "-" : "",
                    "namn" + n + "@example.se",
                    i < 2000 ? "Ort " + n : "Ort " + QByteArray::number(i % 5),
                    lång + char('a' + i % 2),
                    lång.left(63) + char('a' + i % 3),
                    "Gatan " + QByteArray::number(i % 300),
                });
            }
            return data;
        }();
    }
    void ater_och_fram_ger_samma_bytes() {
        QFETCH(QByteArray, data);
        const auto l = Registerfil::läs(data);
        QVERIFY(l.ok);
        // kodaPost appends, so one buffer collects all records in order and can be compared with
        // the whole input.
        QByteArray ut;
        for (const Post &p : l.poster)
            QVERIFY(Registerfil::kodaPost(p, ut));
        QCOMPARE(ut, data);
    }

    void tecken_utan_byte_kan_inte_skrivas() {
        Post p;
        p.Efternamn = QStringLiteral("Łukasz");
        QByteArray ut("före");
        QVERIFY(!Registerfil::kodaPost(p, ut));
        // A record that cannot be encoded must leave the buffer as it was. A partly appended
        // record would shift the lines of everything written after it.
        QCOMPARE(ut, QByteArray("före"));
        QVERIFY(!Cp1252::koda(QStringLiteral("日本")).has_value());
        QCOMPARE(*Cp1252::koda(QStringLiteral("€åÿ")), QByteArray("\x80\xe5\xff"));
    }

    void skrivfel_pa_enhet() {
        FelandeEnhet enhet(10);
        // QIODevice refuses writes until it is opened; without this the call would fail before
        // reaching writeData, and skrivet would stay empty.
        enhet.open(QIODevice::WriteOnly);
        QString fel;
        QVERIFY(!Registerfil::skrivTill(enhet, QByteArray(100, 'x'), &fel));
        // Shows that the failure came from the device running full after 10 bytes, not from an
        // earlier refusal.
        QCOMPARE(enhet.skrivet.size(), 10);
    }

    void misslyckad_sparning_behaller_gamla_filen() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(QStringLiteral("reg.rgr"));
        QVERIFY(Testmiljo::skriv(fil, "gammalt"));
        // A folder that cannot be written to: the temporary file cannot be made.
        QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Root can write in spite of the permissions, so the save would succeed and the test would
        // prove nothing.
        if (QFileInfo(tmp.path()).isWritable()) {
            // Write permission has to come back before the skip leaves the function, or
            // QTemporaryDir could not remove the file inside.
            QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running with rights that ignore folder permissions (root)");
        }
        QString fel;
        QVERIFY(!sparaAtomiskt(fil, "nytt", &fel));
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(Testmiljo::läs(fil), QByteArray("gammalt"));
    }

    void sparning_till_saknad_mapp_misslyckas() {
        QTemporaryDir tmp;
        // Saving does not create missing folders, and an empty path is a plain failure too.
        QVERIFY(!sparaAtomiskt(tmp.filePath(QStringLiteral("finns/inte.rgr")), "x"));
        QVERIFY(!sparaAtomiskt(QString(), "x"));
    }

    void las_fil_som_saknas() {
        QVERIFY(!Registerfil::läsFil(QStringLiteral("/finns/inte/alls.rgr")).ok);
        QTemporaryDir tmp;
        QVERIFY(!Registerfil::läsFil(tmp.path()).ok); // a folder is no register
    }

    void fuzzkorpusen_laser_och_skriver_tillbaka() {
        // The fuzzer's seed corpus, replayed: whatever is read writes out and reads back the same.
        QDir korpus(QStringLiteral(VIKANTO_TESTDATA "/../fuzz/corpus/registerfil"));
        const QStringList filer = korpus.entryList(QDir::Files);
        // With an empty or misplaced corpus folder the loop would run zero times and the test
        // would pass without checking anything.
        QVERIFY(!filer.isEmpty());
        for (const QString &namn : filer) {
            const QByteArray data = Testmiljo::läs(korpus.filePath(namn));
            // ok is not checked here, since a seed may be malformed. The records that were read
            // must still be writable.
            const auto l = Registerfil::läs(data, 64);
            QByteArray ut;
            for (const Post &p : l.poster)
                QVERIFY2(Registerfil::kodaPost(p, ut), qPrintable(namn));
            const auto igen = Registerfil::läs(ut, 64);
            QVERIFY2(igen.ok, qPrintable(namn));
            // Records are compared instead of bytes, because a seed with leftover lines or no
            // final line end does not come back byte for byte.
            QVERIFY2(igen.poster == l.poster, qPrintable(namn));
        }
    }
};

QTEST_GUILESS_MAIN(TestRegisterfil)
#include "test_registerfil.moc"
