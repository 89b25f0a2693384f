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
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

namespace {

using Testhjalp::post;
using Testhjalp::rader;

struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir mapp;

    QString fil(const QString &namn, const QByteArray &data) {
        const QString sökväg = mapp.filePath(namn);
        Testmiljo::skriv(sökväg, data);
        return sökväg;
    }
};

QStatusBar *status(const Interface &huvud) { return huvud.findChild<QStatusBar *>(QStringLiteral("StatusBar")); }

void öppna(Importera &d, FalskPlattform &p, const QString &sökväg) {
    p.väljFil(sökväg);
    QTest::mouseClick(d.Öppna, Qt::LeftButton);
}

const QByteArray TreKort = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Wałęsa;Łukasz;;;\r\nTEL;TYPE=CELL:070-1\r\n"
                           "PHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nEMAIL;PREF:anna@x.se\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\nVERSION:4.0\nFN:Ola Åberg\nNOTE:Hej\nEND:VCARD\n";

} // namespace

class TestKontaktfiler : public QObject {
    Q_OBJECT

private slots:
    void importeraVcard() {
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
        // The content decides: a vCard named .rgr, or with no extension, is read as vCard.
        for (const char *namn : {"kontakter.vcf", "kontakter.rgr", "kontakter"}) {
            öppna(d, m.p, m.fil(QString::fromUtf8(namn), TreKort));
            QCOMPARE(rader(d.Lista),
                     (QStringList{QStringLiteral("Berg           Anna"), QStringLiteral("Walesa         Lukasz"),
                                  QStringLiteral("Åberg          Ola")}));
            QCOMPARE(d.Panel2->text(), QStringLiteral("Poster: 3"));
        }
        QCOMPARE(d.Panel1->text(), QStringLiteral("Filnamn: kontakter"));
        QCOMPARE(m.p.meddelanden.size(), 0);

        // Importing says once how many records had letters replaced, and names
        // those that lost something.
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m.p.meddelanden.size(), 1);
        const QString text = m.p.meddelanden.back().text;
        QVERIFY2(text.startsWith(u"1 importerad post hade tecken som registret inte kan lagra."), qPrintable(text));
        QVERIFY2(text.contains(u"fick inte plats i Not1 och Not2 för: Lukasz Walesa."), qPrintable(text));
        const Post &w = m.v.PostLista.post(1);
        QCOMPARE(w.Efternamn, QStringLiteral("Walesa"));
        QCOMPARE(w.Mobil, QStringLiteral("070-1"));
        QByteArray bytes;
        QVERIFY(Registerfil::kodaPost(w, bytes));
        QCOMPARE(m.v.PostLista.post(0).Email, QStringLiteral("anna@x.se"));
        QCOMPARE(m.v.PostLista.post(2).Notering1, QStringLiteral("Hej"));

        // One record without changes says nothing.
        d.Lista->setCurrentIndex(d.Lista->model()->index(0, 0));
        QTest::mouseClick(d.ImportEn, Qt::LeftButton);
        QCOMPARE(m.v.AntalPoster(), 4);
        QCOMPARE(m.p.meddelanden.size(), 1);
    }

    void importeraCsvOchFel() {
        Miljö m;
        Importera d(m.p, m.v, &m.huvud);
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

        // A vCard file that cannot be read says so; a register file stays silent.
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("saknas.vcf")));
        QCOMPARE(m.p.meddelanden.size(), 2);
        QVERIFY(
            m.p.meddelanden.back().text.startsWith(u"Filen saknas.vcf kunde inte läsas.\nKontrollera att den finns"));
        öppna(d, m.p, m.mapp.filePath(QStringLiteral("saknas.rgr")));
        QCOMPARE(m.p.meddelanden.size(), 2);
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
        const Vcard::Läsning l = Vcard::läs(Testmiljo::läs(vcf));
        QCOMPARE(int(l.kort.size()), 3);
        QStringList namn;
        for (const Vcard::Kort &k : l.kort)
            namn << Vcard::tillPost(k, Vcard::Läge::Import).post.Efternamn;
        QCOMPARE(namn, (QStringList{QStringLiteral("Berg"), QStringLiteral("Ek"), QStringLiteral("Öberg")}));
        QCOMPARE(m.p.meddelanden.size(), 0);
        QCOMPARE(status(m.huvud)->currentMessage(), QStringLiteral("3 poster exporterades till alla.vcf"));

        m.p.väljFil(m.mapp.filePath(QStringLiteral("alla")), 1);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        const QByteArray csv = Testmiljo::läs(m.mapp.filePath(QStringLiteral("alla.csv")));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                               "Efternamn;"));
        QCOMPARE(Csv::läs(csv).poster.size(), size_t(3));

        // A typed .vcf decides, whatever the filter; a name with another extension follows the filter.
        QCOMPARE(Export::målFör(QStringLiteral("a.VCF"), 1).format, Export::Format::Vcard);
        QCOMPARE(Export::målFör(QStringLiteral("a.csv"), 0).format, Export::Format::Csv);
        QCOMPARE(Export::målFör(QStringLiteral("a.txt"), 1).sökväg, QStringLiteral("a.txt"));
        QCOMPARE(Export::målFör(QStringLiteral("a.txt"), 1).format, Export::Format::Csv);

        // Replacing asks first; No leaves the file as it was.
        const QByteArray före = Testmiljo::läs(vcf);
        m.p.väljFil(vcf, 1);
        m.p.svar.push_back(Plattform::Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.back().text,
                 QStringLiteral("Filen %1 finns redan.\nVill du ersätta den?").arg(QDir::toNativeSeparators(vcf)));
        QCOMPARE(m.p.meddelanden.back().knappar, Plattform::Knappar::JaNej);
        QCOMPARE(Testmiljo::läs(vcf), före);
        status(m.huvud)->clearMessage();
        m.v.PostLista.taBort(0);
        m.p.väljFil(vcf, 1);
        m.p.svar.push_back(Plattform::Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(int(Vcard::läs(Testmiljo::läs(vcf)).kort.size()), 2);
        QCOMPARE(status(m.huvud)->currentMessage(), QStringLiteral("2 poster exporterades till alla.vcf"));

        // A failed write names the path and leaves what was there whole.
        status(m.huvud)->clearMessage();
        const QString mappen = m.mapp.filePath(QStringLiteral("en mapp.vcf"));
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
        m.p.väljFil(utanMapp, 1);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.back().text, QStringLiteral("Det gick inte att skriva filen ") +
                                                  QDir::toNativeSeparators(utanMapp) + kontrollera +
                                                  QStringLiteral("Mappen finns inte."));
        QVERIFY(!QFileInfo::exists(utanMapp));
        QCOMPARE(status(m.huvud)->currentMessage(), QString());

        // Cancel does nothing.
        const qsizetype antal = m.p.meddelanden.size();
        m.p.avbrytFil();
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.size(), antal);
    }
};

QTEST_MAIN(TestKontaktfiler)
#include "test_kontaktfiler.moc"
