// Our vCard and CSV against other programs' own readers and writers: Debian's
// abook and python3-vobject read what we export with the same names, e-mails
// and telephone numbers, and what they write is imported into the right
// fields; Python's csv module reads our CSV export.
#include "kontakter/core/csv.h"
#include "kontakter/core/kontaktfil.h"
#include "testmiljo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every field listed in FilOrdning starts as Tomt(), so a test sets only the fields it is about.
// The CSV test later picks out the untouched ones with ärTomt().
Post tom() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

// Two records that put separators where a format could trip: ";" and quotes in a note, a comma in
// an address, ";" in a surname, and letters outside ASCII. The trailing underscore is there
// because register is a C++ keyword.
std::vector<Post> register_() {
    Post a = tom();
    a.Efternamn = QStringLiteral("Öberg");
    a.Förnamn = QStringLiteral("Åsa");
    a.Smeknamn = QStringLiteral("Sassa");
    a.Telhem = QStringLiteral("08-123 45");
    a.Telarbete = QStringLiteral("090-77");
    a.Mobil = QStringLiteral("070-111 22 33");
    a.Fax = QStringLiteral("08-99");
    a.Email = QStringLiteral("asa@example.se");
    a.Hemsida = QStringLiteral("https://example.se/asa");
    a.PostAdress = QStringLiteral("Storgatan 1, lgh 2");
    a.Postnummer = QStringLiteral("903 25");
    a.Ort = QStringLiteral("Umeå");
    a.Land = QStringLiteral("Sverige");
    a.Notering1 = QStringLiteral("Ring efter 18; portkod \"1234\"");
    Post b = tom();
    b.Efternamn = QStringLiteral("Berg; d.y.");
    b.Förnamn = QStringLiteral("Per-Olof");
    b.Mobil = QStringLiteral("+46 70 1");
    b.Email = QStringLiteral("per@example.se");
    // 300 letters of two bytes each make 600 bytes in UTF-8, far past the 75 octets at which vCard
    // lines are folded. A reader must get them back as one unbroken note.
    b.Notering2 = QString(300, u'ö');
    return {a, b};
}

// Runs a program to its end and returns what it wrote to standard output. A failed run only logs a
// warning and returns an empty array, so the caller's next checks are what fail the test. A run
// that succeeds without printing returns the same empty array.
QByteArray kör(const QString &program, const QStringList &argument) {
    QProcess p;
    p.start(program, argument);
    // The order matters: the exit status means something only once the process has finished, and
    // the exit code only after a normal exit. A program that can't be started, or that runs for
    // more than 60 seconds, stops at the first condition.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << argument << p.readAllStandardError();
        return {};
    }
    return p.readAllStandardOutput();
}

// Debian's own Python, where python3-vobject is installed.
const QString Python = QStringLiteral("/usr/bin/python3");

} // namespace

// Each private slot is a test of its own, run by QtTest. They share nothing but the temporary
// directory.
class TestInterop : public QObject {
    Q_OBJECT

    QTemporaryDir m_mapp;
    // All tests write to the same directory, so each uses file names of its own. A reused name
    // could let a test read what an earlier one left behind.
    QString fil(const QString &namn) { return m_mapp.filePath(namn); }

private slots:
    void vobjectLaserVarExport() {
        const std::vector<Post> poster = register_();
        QVERIFY(Testmiljo::skriv(fil(QStringLiteral("ut.vcf")), Kontaktfil::somVcard(poster)));
        // The script gets the file as sys.argv[1] and prints JSON, which json.dumps keeps in pure
        // ASCII, so the locale can't distort the letters on the way back. Telephone numbers are
        // keyed by their types in upper case, sorted and joined: "work" and "voice" in either
        // order become "VOICE,WORK".
        const QByteArray svar = kör(Python, {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, vobject
kort = []
for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    tel = {}
    for t in c.contents.get('tel', []):
        typer = sorted(x.upper() for x in t.params.get('TYPE', []))
        tel[','.join(typer)] = t.value
    kort.append({'family': c.n.value.family, 'given': c.n.value.given, 'fn': c.fn.value,
                 'email': [e.value for e in c.contents.get('email', [])], 'tel': tel,
                 'uid': c.uid.value, 'note': [n.value for n in c.contents.get('note', [])]})
print(json.dumps(kort))
)"),
                                             fil(QStringLiteral("ut.vcf"))});
        const QJsonArray kort = QJsonDocument::fromJson(svar).array();
        // Empty or broken output parses to an empty array and stops here, since QCOMPARE returns
        // from the test when it fails. The indexing below relies on that.
        QCOMPARE(kort.size(), 2);
        const QJsonObject a = kort[0].toObject(), b = kort[1].toObject();
        QCOMPARE(a[u"family"].toString(), QStringLiteral("Öberg"));
        QCOMPARE(a[u"given"].toString(), QStringLiteral("Åsa"));
        QCOMPARE(a[u"fn"].toString(), QStringLiteral("Åsa Öberg"));
        QCOMPARE(a[u"email"].toArray(), QJsonArray{QStringLiteral("asa@example.se")});
        const QJsonObject tel = a[u"tel"].toObject();
        QCOMPARE(tel[u"HOME,VOICE"].toString(), QStringLiteral("08-123 45"));
        QCOMPARE(tel[u"VOICE,WORK"].toString(), QStringLiteral("090-77"));
        QCOMPARE(tel[u"CELL,VOICE"].toString(), QStringLiteral("070-111 22 33"));
        QCOMPARE(tel[u"FAX"].toString(), QStringLiteral("08-99"));
        QCOMPARE(a[u"note"].toArray(), QJsonArray{QStringLiteral("Ring efter 18; portkod \"1234\"")});
        // ";" also separates the parts of a vCard name. Written without an escape, this surname
        // would be read as family "Berg" and given name " d.y.".
        QCOMPARE(b[u"family"].toString(), QStringLiteral("Berg; d.y."));
        QCOMPARE(b[u"tel"].toObject()[u"CELL,VOICE"].toString(), QStringLiteral("+46 70 1"));
        QCOMPARE(b[u"note"].toArray(), QJsonArray{QString(300, u'ö')});
        QVERIFY(!a[u"uid"].toString().isEmpty());
        QVERIFY(a[u"uid"] != b[u"uid"]);
    }

    void abookLaserVarExport() {
        QVERIFY(Testmiljo::skriv(fil(QStringLiteral("ab.vcf")), Kontaktfil::somVcard(register_())));
        const QString ut = fil(QStringLiteral("ab.data"));
        // The return value isn't needed, because abook writes its result to the --outfile. A
        // failed run shows as missing text in the checks below.
        kör(QStringLiteral("abook"),
            {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("vcard"),
             QStringLiteral("--infile"), fil(QStringLiteral("ab.vcf")), QStringLiteral("--outformat"),
             QStringLiteral("abook"), QStringLiteral("--outfile"), ut});
        const QString data = QString::fromUtf8(Testmiljo::läs(ut));
        // The section header and the name are matched together, which ties the name to the first
        // record and so checks the order of the records too.
        QVERIFY2(data.contains(u"\n[0]\nname=Åsa Öberg\n"), qPrintable(data));
        // The lines may come in any order. The closing line break pins the end of each value, and
        // the differing numbers tell "phone=" from "workphone=", which contains it.
        for (const char *rad : {"email=asa@example.se\n", "phone=08-123 45\n", "workphone=090-77\n",
                                "mobile=070-111 22 33\n", "fax=08-99\n", "nick=Sassa\n", "city=Umeå\n", "zip=903 25\n",
                                "country=Sverige\n", "url=https://example.se/asa\n",
                                // abook keeps the escape of a ";" in a name as written ("Berg\; d.y.").
                                "\n[1]\nname=Per-Olof Berg", "email=per@example.se\n", "mobile=+46 70 1\n"})
            QVERIFY2(data.contains(QString::fromUtf8(rad)), rad);
    }

    void abooksVcardImporteras() {
        const QString in = fil(QStringLiteral("abook.data"));
        // An abook database written by hand, with a value for each field checked below and two
        // addresses in the one email line.
        QVERIFY(Testmiljo::skriv(in, "[format]\nprogram=abook\nversion=0.6.1\n\n[0]\nname=Anna Berg\n"
                                     "email=anna@example.se,anna2@example.se\nphone=08-1\nworkphone=090-2\n"
                                     "mobile=070-3\nfax=08-4\naddress=Storg 1\ncity=Umeå\nzip=90325\n"
                                     "country=Sverige\nnick=Ann\nurl=http://example.se\nnotes=Hej du\n"));
        const QString vcf = fil(QStringLiteral("abook.vcf"));
        kör(QStringLiteral("abook"),
            {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("abook"),
             QStringLiteral("--infile"), in, QStringLiteral("--outformat"), QStringLiteral("vcard"),
             QStringLiteral("--outfile"), vcf});
        const Kontaktfil::Import l = Kontaktfil::läsFil(vcf);
        QCOMPARE(l.format, Kontaktfil::Format::Vcard);
        QCOMPARE(l.poster.size(), size_t(1));
        const Post &p = l.poster[0];
        // The database holds the name as the single text "Anna Berg"; after the import it must be
        // divided into surname and first name.
        QCOMPARE(p.Efternamn, QStringLiteral("Berg"));
        QCOMPARE(p.Förnamn, QStringLiteral("Anna"));
        QCOMPARE(p.Smeknamn, QStringLiteral("Ann"));
        QCOMPARE(p.Email, QStringLiteral("anna@example.se"));
        QCOMPARE(p.Telhem, QStringLiteral("08-1"));
        QCOMPARE(p.Telarbete, QStringLiteral("090-2"));
        QCOMPARE(p.Mobil, QStringLiteral("070-3"));
        QCOMPARE(p.Fax, QStringLiteral("08-4"));
        QCOMPARE(p.PostAdress, QStringLiteral("Storg 1"));
        QCOMPARE(p.Ort, QStringLiteral("Umeå"));
        QCOMPARE(p.Postnummer, QStringLiteral("90325"));
        QCOMPARE(p.Land, QStringLiteral("Sverige"));
        QCOMPARE(p.Hemsida, QStringLiteral("http://example.se"));
        QCOMPARE(p.Notering1, QStringLiteral("Hej du"));
        // Email took the first address. The second is kept as labelled text in Notering2, as
        // Notering1 already holds the card's own note.
        QCOMPARE(p.Notering2, QStringLiteral("E-mail 2: anna2@example.se"));
    }

    void vobjectsVcardImporteras() {
        const QString vcf = fil(QStringLiteral("vobject.vcf"));
        // Here the script is the writer: it builds two cards that differ only in name and e-mail
        // address and saves them to sys.argv[1]. With newline='' the line ends stay as vobject's
        // serialize() made them.
        kör(Python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, vobject
ut = []
for fam, giv in (('Wałęsa', 'Łukasz'), ('Dvořák', 'Antonín')):
    c = vobject.vCard()
    c.add('n').value = vobject.vcard.Name(family=fam, given=giv)
    c.add('fn').value = giv + ' ' + fam
    e = c.add('email'); e.value = giv.lower() + '@example.pl'; e.type_param = 'INTERNET'
    t = c.add('tel'); t.value = '+48 600 1'; t.type_param = 'CELL'
    t = c.add('tel'); t.value = '+48 22 2'; t.type_param = 'WORK'
    a = c.add('adr'); a.value = vobject.vcard.Address(street='ul. Długa 5', city='Gdańsk', code='80-001', country='Polska'); a.type_param = 'HOME'
    c.add('org').value = ['Stocznia', 'Dział']
    c.add('note').value = 'Rad 1\nRad 2, med komma'
    ut.append(c.serialize())
open(sys.argv[1], 'w', encoding='utf-8', newline='').write(''.join(ut))
)"),
                     vcf});
        const Kontaktfil::Import l = Kontaktfil::läsFil(vcf);
        QCOMPARE(l.poster.size(), size_t(2));
        const Post &p = l.poster[0];
        // Letters outside Latin-1 are exchanged for their base letters, one by one: "Wałęsa"
        // becomes "Walesa". Those within it stay, so in "Dvořák" below only the ř changes and the
        // á is kept.
        QCOMPARE(p.Efternamn, QStringLiteral("Walesa"));
        QCOMPARE(p.Förnamn, QStringLiteral("Lukasz"));
        QCOMPARE(p.Email, QStringLiteral("lukasz@example.pl"));
        QCOMPARE(p.Mobil, QStringLiteral("+48 600 1"));
        QCOMPARE(p.Telarbete, QStringLiteral("+48 22 2"));
        QCOMPARE(p.PostAdress, QStringLiteral("ul. Dluga 5"));
        QCOMPARE(p.Ort, QStringLiteral("Gdansk"));
        QCOMPARE(p.Postnummer, QStringLiteral("80-001"));
        QCOMPARE(p.Land, QStringLiteral("Polska"));
        // The line break inside the note becomes " / ", while the comma comes through as it was.
        QCOMPARE(p.Notering1, QStringLiteral("Rad 1 / Rad 2, med komma"));
        QCOMPARE(p.Notering2, QStringLiteral("Organisation: Stocznia, Dzial"));
        // ersatt is indexed like poster and is set for this record, whose letters were exchanged.
        QVERIFY(l.ersatt[0]);
        QCOMPARE(l.poster[1].Efternamn, QStringLiteral("Dvorák"));
        QCOMPARE(l.poster[1].Förnamn, QStringLiteral("Antonín"));
    }

    // The corpus' cards imported and exported: python3-vobject finds the
    // same BDAY, ORG, TITLE, ROLE and NICKNAME in the export as in the cards
    // (ORG's parts as one text: the notes keep them joined by ", "), and
    // importing the export gives the same records.
    void vobjectFinnerEgenskapernaIgen() {
        const QString korpus = QStringLiteral(VIKANTO_TESTDATA "/../fuzz/corpus/vcard/");
        // The order of the files matters: the records are collected in it and Python reads the
        // cards in it, so position i is the same card before and after.
        const QStringList filer = {korpus + QStringLiteral("rundtur.vcf"), korpus + QStringLiteral("v30.vcf")};
        std::vector<Post> poster;
        for (const QString &f : filer) {
            const Kontaktfil::Import l = Kontaktfil::läsFil(f);
            QVERIFY2(l.fel.isEmpty() && !l.poster.empty(), qPrintable(f));
            poster.insert(poster.end(), l.poster.begin(), l.poster.end());
        }
        QVERIFY(Testmiljo::skriv(fil(QStringLiteral("rundtur.vcf")), Kontaktfil::somVcard(poster)));
        // The same script reads both the corpus and the export, so both sides are normalised
        // alike. The encoding utf-8-sig drops a byte order mark if a file has one.
        const QString läsare = QStringLiteral(R"(
import json, sys, vobject
kort = []
for f in sys.argv[1:]:
    for c in vobject.readComponents(open(f, encoding='utf-8-sig').read()):
        d = {}
        for namn in ('bday', 'org', 'title', 'role', 'nickname', 'note'):
            d[namn] = [', '.join(e.value) if namn == 'org' else e.value for e in c.contents.get(namn, [])]
        kort.append(d)
print(json.dumps(kort))
)");
        QJsonArray före =
            QJsonDocument::fromJson(kör(Python, QStringList{QStringLiteral("-c"), läsare} + filer)).array();
        const QJsonArray efter =
            QJsonDocument::fromJson(kör(Python, {QStringLiteral("-c"), läsare, fil(QStringLiteral("rundtur.vcf"))}))
                .array();
        QCOMPARE(före.size(), 3);
        QCOMPARE(efter.size(), 3);
        for (qsizetype i = 0; i < före.size(); ++i) {
            QJsonObject a = före[i].toObject(), b = efter[i].toObject();
            // Each card must have an ORG, or the comparison below could succeed with the property
            // absent on both sides.
            QVERIFY(!a[u"org"].toArray().isEmpty());
            // What went back as properties is no longer in the notes.
            for (const QJsonValue &not_ : b[u"note"].toArray())
                for (const char16_t *etikett :
                     {u"Födelsedag: ", u"Organisation: ", u"Titel: ", u"Roll: ", u"Smeknamn: "})
                    QVERIFY2(!not_.toString().contains(QStringView(etikett)), qPrintable(not_.toString()));
            // The notes may differ between the two sides, so they are left out before the
            // remaining properties are compared as whole objects.
            a.remove(u"note");
            b.remove(u"note");
            QCOMPARE(b, a);
        }
        QCOMPARE(efter[0].toObject()[u"bday"].toArray(), QJsonArray{QStringLiteral("19880214")});
        // Two titles must come back as two values, not one joined text. The extra parentheses keep
        // the macro from taking the comma inside the braces as an argument separator.
        QCOMPARE(efter[1].toObject()[u"title"].toArray(),
                 (QJsonArray{QStringLiteral("Säljare"), QStringLiteral("Ombud")}));
        QCOMPARE(Kontaktfil::läsFil(fil(QStringLiteral("rundtur.vcf"))).poster, poster);
    }

    // LibreOffice Calc, as a Swedish user opens our CSV export (semicolon,
    // UTF-8, Swedish locale): every value that would read as a number with
    // other digits stays a text cell holding its digits.
    void libreofficeLaserTalSomText() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        Post p = tom();
        p.Efternamn = QStringLiteral("Ek");
        // Read as numbers these would lose characters: 0701234567 would turn into 701234567, and
        // +46701234567 would lose its plus sign.
        p.Telhem = QStringLiteral("-08 123");
        p.Telarbete = QStringLiteral("0701234567");
        p.Mobil = QStringLiteral("+46701234567");
        p.Fax = QStringLiteral("08 123 456");
        p.Postnummer = QStringLiteral("012 34");
        QVERIFY(Testmiljo::skriv(fil(QStringLiteral("lo.csv")), Csv::skriv({p})));
        // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
        // already open. The filter forces no column formats, so the program itself decides the
        // type of each cell. The fods format is plain XML in a single file, which can be searched
        // as text.
        kör(soffice, {QStringLiteral("-env:UserInstallation=file://") + fil(QStringLiteral("profil")),
                      QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,1053"),
                      QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                      fil(QStringLiteral("lo")), fil(QStringLiteral("lo.csv"))});
        const QByteArray fods = Testmiljo::läs(fil(QStringLiteral("lo/lo.fods")));
        QVERIFY(!fods.isEmpty());
        // The second row's cells, empty ones repeated as the file counts them: each one's type and text.
        QString dok = QString::fromUtf8(fods);
        // The first row holds the headings, so the search resumes one character past its start to
        // find the record's row. With fewer than two rows the result is -1 and the check below
        // fails.
        const qsizetype rad2 =
            dok.indexOf(QStringLiteral("<table:table-row"), dok.indexOf(QStringLiteral("<table:table-row")) + 1);
        QVERIFY(rad2 > 0);
        dok = dok.mid(rad2, dok.indexOf(QStringLiteral("</table:table-row>"), rad2) - rad2);
        // Group 1 is the cell's attributes and group 3 its content, which is empty for a
        // self-closed cell. The attributes must match lazily: a greedy match would swallow the "/"
        // of "/>" and run on into the next cell.
        static const QRegularExpression cell(QStringLiteral("<table:table-cell([^>]*?)(/>|>(.*?)</table:table-cell>)"),
                                             QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression typ(QStringLiteral("office:value-type=\"(\\w+)\""));
        static const QRegularExpression upprepad(QStringLiteral("table:number-columns-repeated=\"(\\d+)\""));
        static const QRegularExpression tagg(QStringLiteral("<[^>]*>"));
        QStringList typer, texter;
        for (auto it = cell.globalMatch(dok); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QRegularExpressionMatch gånger = upprepad.match(m.captured(1));
            // A cell marked as repeated 3 times is added 3 times, so that list index and column
            // number agree. The limit AntalFält matters because the empty cells after the last
            // column may be repeated to the edge of the sheet.
            for (int i = 0; i < (gånger.hasMatch() ? gånger.captured(1).toInt() : 1) && typer.size() < AntalFält; ++i) {
                typer << typ.match(m.captured(1)).captured(1);
                texter << QString(m.captured(3)).remove(tagg).trimmed();
            }
        }
        QCOMPARE(texter.value(0), QStringLiteral("Ek"));
        for (int f : {3, 4, 5, 6, 11}) {
            QCOMPARE(typer.value(f), QStringLiteral("string"));
            // The same index picks the column and the field in FilOrdning. Only the end of the
            // text is compared, which leaves room for a mark in front of the value. A missing
            // column gives an empty type and fails on the line above.
            QVERIFY2(texter.value(f).endsWith(p.*FilOrdning[size_t(f)]), qPrintable(texter.value(f)));
        }
    }

    void pythonCsvLaserVarExport() {
        const std::vector<Post> poster = register_();
        QVERIFY(Testmiljo::skriv(fil(QStringLiteral("ut.csv")), Csv::skriv(poster)));
        // Python's csv module wants newline='' so that line breaks inside quoted fields survive,
        // and utf-8-sig keeps a byte order mark out of the first heading.
        const QByteArray svar = kör(Python, {QStringLiteral("-c"), QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    print(json.dumps(list(csv.reader(f, delimiter=';'))))
)"),
                                             fil(QStringLiteral("ut.csv"))});
        const QJsonArray rader = QJsonDocument::fromJson(svar).array();
        QCOMPARE(rader.size(), 3);
        QStringList rubrik;
        for (const QJsonValue &v : rader[0].toArray())
            rubrik << v.toString();
        QCOMPARE(rubrik, Csv::rubriker());
        for (int r = 0; r < 2; ++r) {
            const QJsonArray rad = rader[r + 1].toArray();
            // The full number of columns shows that no value was split at its own ";", as in
            // "Berg; d.y.", and that empty fields are written too.
            QCOMPARE(rad.size(), AntalFält);
            for (int i = 0; i < AntalFält; ++i) {
                const QString &v = poster[size_t(r)].*FilOrdning[size_t(i)];
                // A field holding the empty marker must be read as an empty text, not as the
                // marker itself.
                QCOMPARE(rad[i].toString(), ärTomt(v) ? QString() : v);
            }
        }
    }
};

// The guiless main sets up no graphical application, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestInterop)
#include "test_interop.moc"
