// vCard and CSV files through the windows: the import dialog lists and
// imports them and says what it changed; Arkiv > Exportera... writes the
// register in the list's order, asks before replacing, and tells a failure.
#include "falskplattform.h"
#include "import/importera.h"
#include "kontakter/core/csv.h"
#include "kontakter/core/vcard.h"
#include "kontakter/exportera.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

namespace {

using Testhjalp::post;
using Testhjalp::rader;

// Each test builds its own, so the windows, the fake platform's recorded messages and the files on
// disk start fresh. The register starts empty, which the record counts in the tests rest on.
struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir mapp;

    // The bytes are written as given and the name is free, so a test can pair any content with any
    // extension.
    QString fil(const QString &namn, const QByteArray &data) {
        const QString sökväg = mapp.filePath(namn);
        Testmiljo::skriv(sökväg, data);
        return sökväg;
    }
};

// Looked up by object name, so renaming the status bar in the window makes this return null and
// the export test fail on it.
QStatusBar *status(const Interface &huvud) { return huvud.findChild<QStatusBar *>(QStringLiteral("StatusBar")); }

// The answer to the file question must be set before the click: mouseClick delivers the event
// directly, so the dialog has asked for the file and read it by the time this returns.
void öppna(Importera &d, FalskPlattform &p, const QString &sökväg) {
    p.väljFil(sökväg);
    QTest::mouseClick(d.Öppna, Qt::LeftButton);
}

const QByteArray TreKort = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Wałęsa;Łukasz;;;\r\nTEL;TYPE=CELL:070-1\r\n"
                           "PHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nEMAIL;PREF:anna@x.se\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\nVERSION:4.0\nFN:Ola Åberg\nNOTE:Hej\nEND:VCARD\n";

} // namespace

// Every slot creates its own window and dialog, so the tests can run alone or in another order.
class TestKontaktfiler : public QObject {
    Q_OBJECT

private slots:
    void importeraVcard() {
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        // The content decides: a vCard named .rgr, or with no extension, is read as vCard.
        for (const char *namn : {"kontakter.vcf", "kontakter.rgr", "kontakter"}) {
            // The same dialog opens all three files, so each open must replace the list. If it
            // added to it, the second round would show six rows.
            öppna(d, m.p, m.fil(QString::fromUtf8(namn), TreKort));
            // The list is sorted by surname, not in file order, and shows the letters already
            // replaced. The surname is padded to 15 columns: "Berg" is followed by 11 spaces,
            // "Walesa" by 9.
            QCOMPARE(rader(d.Lista),
                     (QStringList{QStringLiteral("Berg           Anna"), QStringLiteral("Walesa         Lukasz"),
                                  QStringLiteral("Åberg          Ola")}));
            QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        }
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: kontakter"));
        // Opening alone is silent even though the first card's letters were changed; the message
        // belongs to the import.
        QCOMPARE(m.p.meddelanden.size(), 0);

        // Importing says once how many records had letters replaced, and names
        // those that lost something.
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m.p.meddelanden.size(), 1);
        const QString text = m.p.meddelanden.back().text;
        QVERIFY2(text.startsWith(u"1 importerad post hade tecken som registret inte kan lagra."), qPrintable(text));
        QVERIFY2(text.contains(u"fick inte plats i Not1 och Not2 för: Lukasz Walesa."), qPrintable(text));
        // Place 1 is the first card of the file: the records lie in the list's order here, with
        // Berg before it and Åberg after.
        const Post &w = m.v.PostLista.post(1);
        QCOMPARE(w.Efternamn, QStringLiteral("Walesa"));
        QCOMPARE(w.Mobil, QStringLiteral("070-1"));
        QByteArray bytes;
        // The record must be one that the register's encoding accepts; with the original letters
        // left in, the import would only put off the failure until saving. Only the success is
        // checked, not the bytes.
        QVERIFY(Registerfil::kodaPost(w, bytes));
        QCOMPARE(m.v.PostLista.post(0).Email, QStringLiteral("anna@x.se"));
        QCOMPARE(m.v.PostLista.post(2).Notering1, QStringLiteral("Hej"));

        // One record without changes says nothing.
        d.Lista->setCurrentIndex(d.Lista->model()->index(0, 0));
        // Row 0 is Berg, which is already in the register from the import above. Importing a
        // single record still adds it, so the count goes from 3 to 4 without a message.
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 4);
        QCOMPARE(m.p.meddelanden.size(), 1);
    }

    void importeraCsvOchFel() {
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        // The first name comes before the surname here, so the columns have to be matched by their
        // headings and not by position.
        öppna(d, m.p,
              m.fil(QStringLiteral("lista.csv"), "First Name;Last Name;Mobile Phone\r\nAnna;Berg;070\r\nBo;Ek;\r\n"));
        QCOMPARE(rader(d.Lista),
                 (QStringList{QStringLiteral("Berg           Anna"), QStringLiteral("Ek             Bo")}));
        QCOMPARE(d.ImportPoster[0].Mobil, QStringLiteral("070"));

        // A vCard with a line past the limit lists the cards before it and says why.
        QByteArray stor = TreKort + "BEGIN:VCARD\r\nNOTE:" + QByteArray(9 << 20, 'x') + "\r\nEND:VCARD\r\n";
        öppna(d, m.p, m.fil(QStringLiteral("stor.vcf"), stor));
        QCOMPARE(d.Lista->model()->rowCount(), 3);
        QCOMPARE(m.p.meddelanden.size(), 1);
        QVERIFY(m.p.meddelanden.back().text.startsWith(
            u"Filen stor.vcf kunde inte läsas helt.\nRaden 18 är längre än 8 MB."));

        // A vCard file that cannot be read says so and why; a register file stays silent.
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("saknas.vcf")));
        QCOMPARE(m.p.meddelanden.size(), 2);
        QVERIFY(m.p.meddelanden.back().text.startsWith(
            u"Filen saknas.vcf kunde inte läsas. Filen finns inte.\nKontrollera att den finns"));
        // Neither file exists, so there is no content to judge by and only the extension differs.
        // The count staying at 2 shows that the .rgr name gave no message.
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("saknas.rgr")));
        QCOMPARE(m.p.meddelanden.size(), 2);
    }

    void innehalletAvgor() {
        // A register saved under a contact file's name is read as a register;
        // a CSV file of exactly 17 lines stays a CSV file, by its header.
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        QByteArray registret;
        // kodaPost appends to the array, so the loop builds a register of two records,
        // deliberately not in surname order.
        for (const Post &p : {post(QStringLiteral("Öberg"), QStringLiteral("Åsa")),
                              post(QStringLiteral("Berg"), QStringLiteral("Anna"))})
            QVERIFY(Registerfil::kodaPost(p, registret));
        for (const char *namn : {"register.vcf", "register.csv", "register.vcard"}) {
            öppna(d, m.p, m.fil(QString::fromUtf8(namn), registret));
            QCOMPARE(rader(d.Lista),
                     (QStringList{QStringLiteral("Berg           Anna"), QStringLiteral("Öberg          Åsa")}));
            // ImportPoster keeps the file's order while the list shows its rows sorted, so index 0
            // here is the list's second row. Code that goes from a row to a record must not treat
            // the two indexes as the same.
            QCOMPARE(d.ImportPoster[0], post(QStringLiteral("Öberg"), QStringLiteral("Åsa")));
        }
        QByteArray csv = "Last Name;First Name\r\n";
        for (int i = 0; i < 16; ++i)
            csv += "Ek;Bo" + QByteArray::number(i) + "\r\n";
        // Guards the test's own premise: one header and 16 records make 17 lines. Change the loop
        // count and the case under test is gone.
        QCOMPARE(csv.count("\r\n"), 17);
        öppna(d, m.p, m.fil(QStringLiteral("sjutton.csv"), csv));
        QCOMPARE(d.ImportPoster.size(), size_t(16));
        QCOMPARE(d.ImportPoster[15].Förnamn, QStringLiteral("Bo15"));
        QCOMPARE(m.p.meddelanden.size(), 0);
    }

    void enMiljonKort() {
        // A million cards: the window keeps running its events while the file
        // is read, with the busy pointer and a progress window; the list holds
        // every card, and "Importera alla" fills the register and says how
        // many were left out.
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        QByteArray data;
        // A card takes 47 to 52 bytes depending on its number, about 52 MB in all; reserving
        // spares the repeated regrowth during the first 40 MiB.
        data.reserve(40 << 20);
        for (int i = 0; i < 1000000; ++i)
            data += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ek" + QByteArray::number(i) + ";Bo\r\nEND:VCARD\r\n";
        const QString sökväg = m.fil(QStringLiteral("miljon.vcf"), data);
        // The file is on disk now, so the test's copy is let go before the dialog reads it.
        data.clear();
        bool iGång = false, upptagen = false;
        QString förloppstext;
        QTimer klocka;
        klocka.setInterval(5);
        // The click in öppna does not return until the file is read, so a timeout that arrives
        // while iGång is true proves that the reading lets events through. The timer is declared
        // after the variables captured by reference and is therefore destroyed before them.
        connect(&klocka, &QTimer::timeout, &d, [&] {
            if (!iGång)
                return;
            const QCursor *markör = QGuiApplication::overrideCursor();
            // Once seen, the busy pointer stays noted, since it is restored before the checks run.
            // overrideCursor gives null when none is set, hence the test of markör first.
            upptagen = upptagen || (markör && markör->shape() == Qt::WaitCursor);
            // The progress window is found by its object name, and its text is copied while it
            // exists because it may be gone when the reading ends.
            if (auto *f = d.findChild<QProgressDialog *>(QStringLiteral("Läser")))
                förloppstext = f->labelText();
        });
        klocka.start();
        iGång = true;
        öppna(d, m.p, sökväg);
        iGång = false;
        QVERIFY(upptagen);
        QCOMPARE(förloppstext, QStringLiteral("Läser miljon.vcf..."));
        // Every override cursor must be taken back; one left on the stack would keep the whole
        // program showing as busy.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(d.Lista->model()->rowCount(), 1000000);
        QCOMPARE(d.Panel2->text(), PosterText(1000000));
        QCOMPARE(m.p.meddelanden.size(), 0);

        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        // The register was empty, so the import stops exactly at the limit: 1000000 - 967232 =
        // 32768 records go in, and the rest are counted in the single message.
        QCOMPARE(m.v.AntalPoster(), Registerfil::MaxPoster);
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{Texter::RegistretFullt + QStringLiteral(" 967232 av de 1000000 posterna i listan fick "
                                                                     "inte plats och importerades inte.")});
    }

    void utf16OchIngaKontakter() {
        // A UTF-16 vCard without byte order mark is listed; a file that gives
        // no contact at all says so.
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        QByteArray utf16;
        // Low byte first, so this is little-endian: "B" becomes 42 00 and "Å" becomes C5 00. With
        // no byte order mark, the encoding has to be found from the bytes themselves.
        for (QChar c : QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ärlig;Åsa\r\nEND:VCARD\r\n")) {
            utf16 += char(c.unicode() & 0xFF);
            utf16 += char(c.unicode() >> 8);
        }
        öppna(d, m.p, m.fil(QStringLiteral("telefon.vcf"), utf16));
        QCOMPARE(rader(d.Lista), QStringList{QStringLiteral("Ärlig          Åsa")});
        QCOMPARE(m.p.meddelanden.size(), 0);

        öppna(d, m.p, m.fil(QStringLiteral("tom.vcf"), "inget kort här\r\n"));
        // The row from the file before is gone too: a file without contacts empties the list and
        // does not leave the old one standing.
        QCOMPARE(d.Lista->model()->rowCount(), 0);
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{QStringLiteral("Filen innehåller inga kontakter som kunde läsas.\n"
                                            "1 rad utanför BEGIN:VCARD och END:VCARD lästes förbi.")});
        öppna(d, m.p, m.fil(QStringLiteral("tom.csv"), "Last Name;First Name\r\n"));
        QCOMPARE(m.p.meddelandetexter().back(), QStringLiteral("Filen innehåller inga kontakter som kunde läsas."));
        // Without headings the columns are not guessed by position; nothing is listed, and the
        // message gives the missing header as the reason. The file above had a header but no
        // records, so its message has no reason added.
        öppna(d, m.p, m.fil(QStringLiteral("utan.csv"), "Anna;Berg;070-1\r\nBo;Ek;070-2\r\n"));
        QCOMPARE(d.Lista->model()->rowCount(), 0);
        QVERIFY2(m.p.meddelandetexter().back().startsWith(
                     u"Filen innehåller inga kontakter som kunde läsas.\nFilen saknar rubrikrad: "),
                 qPrintable(m.p.meddelandetexter().back()));
    }

    void kortuppgifterRaknas() {
        // What describes the card itself is counted in the import's one message.
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        // Both cards have CLASS but only the first has SOURCE. The message counts records (2) and
        // names each property once, and CLASS:PUBLIC counts just as PRIVATE does.
        öppna(d, m.p,
              m.fil(QStringLiteral("kort.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna\r\nCLASS:PRIVATE\r\n"
                                                "SOURCE:https://x.test/a.vcf\r\nEND:VCARD\r\nBEGIN:VCARD\r\n"
                                                "VERSION:3.0\r\nN:Ek;Bo\r\nCLASS:PUBLIC\r\nEND:VCARD\r\n"));
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 2);
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{QStringLiteral("2 poster hade uppgifter om själva kortet (CLASS, SOURCE), som inte "
                                            "importerades.")});
    }

    void formlerRundtur() {
        // Exported as CSV, a value a spreadsheet would run is guarded, and
        // importing our own file gives every record back exactly.
        Miljö m;
        Post a = post(QStringLiteral("=HYPERLINK(\"http://x.test\")"), QStringLiteral("@cmd|' /C calc'!A0"));
        a.Mobil = QStringLiteral("+46 70 123 45 67");
        // The semicolon is the file's own separator, and the apostrophe before "=" stands inside
        // the value, so neither may be lost or taken for a guard on the way back.
        a.Notering1 = QStringLiteral("-rabatt; '=x");
        // This value begins with an apostrophe of its own. The import must tell it from one the
        // export added, or the record would come back as "+46".
        Post b = post(QStringLiteral("'+46"), QStringLiteral("Bo"));
        m.v.PostLista.läggTillAlla({a, b});
        m.p.väljFil(m.mapp.filePath(QStringLiteral("formler.csv")), 1);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        const QByteArray csv = Testmiljo::läs(m.mapp.filePath(QStringLiteral("formler.csv")));
        // The guard is an apostrophe put first in the value, inside the quotes when the field
        // needs them, and inner quotes are doubled. The phone number keeps its leading plus
        // without a guard.
        QVERIFY(csv.contains("\r\n\"'=HYPERLINK(\"\"http://x.test\"\")\";'@cmd|' /C calc'!A0;;;;+46 70 123 45 67;"));
        Importera d(m.p, m.v, &m.huvud);
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("formler.csv")));
        QCOMPARE(d.ImportPoster.size(), size_t(2));
        // b comes first because the export writes the list's order, not the order in which the
        // records were added.
        QCOMPARE(d.ImportPoster[0], b);
        QCOMPARE(d.ImportPoster[1], a);
    }

    void lasanmarkningar() {
        // What the reading passed over is named in the one message the file gives.
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        const QByteArray data = "skräp\r\nBEGIN:VCARD\r\nN:Agent;Anna\r\nAGENT:BEGIN:VCARD\r\nN:Inne;Ida\r\n"
                                "END:VCARD\r\nEND:VCARD\r\nmer skräp\r\nBEGIN:VCARD\r\nN:Öppen;Olle\r\n";
        öppna(d, m.p, m.fil(QStringLiteral("anm.vcf"), data));
        QCOMPARE(rader(d.Lista),
                 (QStringList{QStringLiteral("Agent          Anna"), QStringLiteral("Öppen          Olle")}));
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.back().text,
                 QStringLiteral("Filen anm.vcf lästes, men inte allt i den var som det skulle:\n"
                                "Kortet på rad 2 har ett kort inuti sig (rad 4); det inre kortet lästes förbi.\n"
                                "Kortet på rad 9 avslutades inte med END:VCARD; det lästes ändå.\n"
                                "2 rader utanför BEGIN:VCARD och END:VCARD lästes förbi."));

        // A CSV file with a quote it never closes lists the records before it.
        öppna(d, m.p, m.fil(QStringLiteral("citat.csv"), "First Name;Last Name\r\nAnna;Berg\r\nBo;\"Ek\r\nCe;Ros\r\n"));
        QCOMPARE(rader(d.Lista), QStringList{QStringLiteral("Berg           Anna")});
        QCOMPARE(m.p.meddelanden.size(), 2);
        QCOMPARE(m.p.meddelanden.back().text,
                 QStringLiteral("Filen citat.csv kunde inte läsas helt.\nFilen tar slut inne i ett fält inom "
                                "citattecken, som börjar på rad 3: citattecknet som avslutar fältet saknas. "
                                "Posterna före den posten lästes."));
    }

    void exportera() {
        Miljö m;
        m.v.PostLista.läggTillAlla({post(QStringLiteral("Öberg"), QStringLiteral("Åsa")),
                                    post(QStringLiteral("Berg"), QStringLiteral("Anna")),
                                    post(QStringLiteral("Ek"), QStringLiteral("Bo"))});
        QCOMPARE(Testhjalp::åtgärd(m.huvud, "MnuExportera")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));

        // A name without extension gets the chosen filter's; the list's order is kept.
        m.p.väljFil(m.mapp.filePath(QStringLiteral("alla")), 0);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.filfrågor.back().titel, QStringLiteral("Exportera"));
        QCOMPARE(m.p.filfrågor.back().filter, QStringLiteral("vCard (*.vcf)|*.vcf|Kommaseparerad text (*.csv)|*.csv"));
        QCOMPARE(m.p.filfrågor.back().typ, Plattform::Filtyp::Spara);
        const QString vcf = m.mapp.filePath(QStringLiteral("alla.vcf"));
        // Read back with the program's own reader, so the check is on the cards and their order
        // and not on the exact text.
        const Vcard::Läsning l = Vcard::läs(Testmiljo::läs(vcf));
        QCOMPARE(int(l.kort.size()), 3);
        QStringList namn;
        for (const Vcard::Kort &k : l.kort)
            namn << Vcard::tillPost(k, Vcard::Läge::Import).post.Efternamn;
        QCOMPARE(namn, (QStringList{QStringLiteral("Berg"), QStringLiteral("Ek"), QStringLiteral("Öberg")}));
        QCOMPARE(m.p.meddelanden.size(), 0);
        QCOMPARE(status(m.huvud)->currentMessage(), QStringLiteral("3 poster exporterades till alla.vcf"));

        // The same bare name with filter 1 becomes alla.csv. That file does not exist yet, so no
        // question about replacing is due.
        m.p.väljFil(m.mapp.filePath(QStringLiteral("alla")), 1);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        const QByteArray csv = Testmiljo::läs(m.mapp.filePath(QStringLiteral("alla.csv")));
        // The literal is split on purpose: a hex escape takes in every hex digit that follows, so
        // "\xBF" directly before "Ef" would be read as one overlong escape.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                               "Efternamn;"));
        QCOMPARE(Csv::läs(csv).poster.size(), size_t(3));

        // A typed .vcf decides, whatever the filter; a name with another extension follows the filter.
        QCOMPARE(Export::målFör(QStringLiteral("a.VCF"), 1).format, Export::Format::Vcard);
        QCOMPARE(Export::målFör(QStringLiteral("a.csv"), 0).format, Export::Format::Csv);
        // An extension that is neither .vcf nor .csv is kept as typed; nothing is appended, and
        // only the format comes from the filter.
        QCOMPARE(Export::målFör(QStringLiteral("a.txt"), 1).sökväg, QStringLiteral("a.txt"));
        QCOMPARE(Export::målFör(QStringLiteral("a.txt"), 1).format, Export::Format::Csv);

        // Replacing asks first; No leaves the file as it was.
        const QByteArray före = Testmiljo::läs(vcf);
        m.p.väljFil(vcf, 1);
        // The answer has to be queued before the command runs, since the question is asked and
        // answered within it.
        m.p.svar.push_back(Plattform::Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.back().text,
                 QStringLiteral("Filen %1 finns redan.\nVill du ersätta den?").arg(QDir::toNativeSeparators(vcf)));
        QCOMPARE(m.p.meddelanden.back().knappar, Plattform::Knappar::JaNej);
        QCOMPARE(Testmiljo::läs(vcf), före);
        status(m.huvud)->clearMessage();
        // With one record fewer, the replaced file must hold 2 cards and not 3, which tells a real
        // write from the old file left in place. The status text was cleared for the same reason.
        m.v.PostLista.taBort(0);
        m.p.väljFil(vcf, 1);
        m.p.svar.push_back(Plattform::Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        // The filter was 1, the CSV one, yet the file still reads as vCard: the typed .vcf decides
        // in a full export as well.
        QCOMPARE(int(Vcard::läs(Testmiljo::läs(vcf)).kort.size()), 2);
        QCOMPARE(status(m.huvud)->currentMessage(), QStringLiteral("2 poster exporterades till alla.vcf"));

        // A failed write names the path and leaves what was there whole.
        status(m.huvud)->clearMessage();
        const QString mappen = m.mapp.filePath(QStringLiteral("en mapp.vcf"));
        // A folder with the target's name makes the write fail whatever rights the test runs with.
        // It also counts as something that exists, so a Yes is queued for the question about
        // replacing.
        QVERIFY(QDir().mkdir(mappen));
        m.p.väljFil(mappen, 0);
        m.p.svar.push_back(Plattform::Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QVERIFY(QFileInfo(mappen).isDir());
        const QString kontrollera =
            QStringLiteral(".\nKontrollera att mappen finns och att du får skriva i den, och försök igen.\n\n");
        QCOMPARE(m.p.meddelanden.back().text, QStringLiteral("Det gick inte att skriva filen ") +
                                                  QDir::toNativeSeparators(mappen) + kontrollera +
                                                  QStringLiteral("Det finns en mapp med samma namn."));
        const QString utanMapp = m.mapp.filePath(QStringLiteral("saknas/x.csv"));
        // Nothing exists at this path, so no answer is queued; the export goes straight to the
        // write and fails on the missing folder, without creating it.
        m.p.väljFil(utanMapp, 1);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.back().text, QStringLiteral("Det gick inte att skriva filen ") +
                                                  QDir::toNativeSeparators(utanMapp) + kontrollera +
                                                  QStringLiteral("Mappen finns inte."));
        QVERIFY(!QFileInfo::exists(utanMapp));
        // A failed export must not leave a line in the status bar that claims success.
        QCOMPARE(status(m.huvud)->currentMessage(), QString());

        // Cancel does nothing.
        const qsizetype antal = m.p.meddelanden.size();
        // Cancelling is told apart from failing by silence: the number of messages is compared
        // with the one taken just before.
        m.p.avbrytFil();
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.size(), antal);
    }
};

QTEST_MAIN(TestKontaktfiler)
#include "test_kontaktfiler.moc"
