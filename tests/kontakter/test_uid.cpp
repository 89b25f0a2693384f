// The UIDs of the vCard export: the same record gets the same UID in every
// export and every run while its names stay, a card's own UID from the sync
// or from an import is kept, and no two cards of one file share a UID. A
// card exported and imported back, changed on the way, is known again by
// its UID.
#include "dubbletter/dubbletter.h"
#include "import/importera.h"
#include "kontakter/core/kontaktfil.h"
#include "kontakter/core/vcard.h"
#include "kontakter/exportera.h"
#include "kontakter/uidfil.h"
#include "register/registerfil.h"
#include "synkfonster/synkning.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using Testhjalp::post;

namespace {

QStringList uidRader(const QByteArray &vcf) {
    QStringList ut;
    for (const Vcard::Kort &k : Vcard::läs(vcf).kort)
        ut << k.uid();
    return ut;
}

// The UID of every card, by its full name (the tests give no two records one name).
QMap<QString, QString> uidPerNamn(const QByteArray &vcf) {
    QMap<QString, QString> ut;
    for (const Vcard::Kort &k : Vcard::läs(vcf).kort)
        ut.insert(k.första("FN") ? k.första("FN")->text() : QString(), k.uid());
    return ut;
}

QString härlett(const QString &efternamn, const QString &förnamn) {
    return Kontaktfil::härleddUid(post(efternamn, förnamn), 0);
}

QByteArray kort(const QString &uid, const QString &efternamn, const QString &förnamn, const QString &mobil) {
    QString k = u"BEGIN:VCARD\r\nVERSION:3.0\r\n"_s;
    if (!uid.isEmpty())
        k += u"UID:"_s + uid + u"\r\n"_s;
    k += u"N:%1;%2;;;\r\nFN:%2 %1\r\nTEL;TYPE=CELL:%3\r\nEND:VCARD\r\n"_s.arg(efternamn, förnamn, mobil);
    return k.toUtf8();
}

// The lines of the duplicates window: headings, and each group indented.
QStringList träd(const QTreeWidget *t) {
    QStringList ut;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        ut << t->topLevelItem(i)->text(0);
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
            ut << u"  "_s + t->topLevelItem(i)->child(j)->text(0);
    }
    return ut;
}

// A main window in a folder of its own, driven through its commands.
struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir &mapp;
    int exporter = 0;

    explicit Miljö(QTemporaryDir &m) : mapp(m) {}

    QByteArray exportera() {
        const QString fil = mapp.filePath(u"export-%1-%2.vcf"_s.arg(quintptr(this)).arg(++exporter));
        p.väljFil(fil, 0);
        Testhjalp::kommando(huvud, "MnuExportera");
        return Testmiljo::läs(fil);
    }
    void spara(const QString &fil) {
        v.AktuellFil = fil;
        Testhjalp::kommando(huvud, "MnuSpara");
        QVERIFY(!v.PostLista.ändrad());
    }
    bool öppna(const QString &fil) {
        v.AktuellFil = fil;
        return huvud.OppnaRegister();
    }
    void importeraAlla(const QString &fil) {
        Importera d(p, v, &huvud);
        p.väljFil(fil);
        QTest::mouseClick(d.Öppna, Qt::LeftButton);
        QTest::mouseClick(d.ImportAlla, Qt::LeftButton);
    }
    int plats(const QString &efternamn) const {
        for (int i = 0; i < v.PostLista.antalPlatser(); ++i)
            if (v.PostLista.iBruk(i) && v.PostLista.fält(i, &Post::Efternamn) == efternamn)
                return i;
        return -1;
    }
};

} // namespace

class TestUid : public QObject {
    Q_OBJECT

private slots:
    // The derived UID is a name-based UUID of the names and the namesake's
    // number, so it is the same in every run (the value computed elsewhere).
    void harleddUidArStabil() {
        QCOMPARE(Kontaktfil::härleddUid(post(u"Svensson"_s, u"Anna"_s), 0), u"1245026f-dce5-5357-a5e1-d31a581cc44d"_s);
        QCOMPARE(Kontaktfil::härleddUid(post(u"Svensson"_s, u"Anna"_s), 1), u"e430cbd7-bfaa-579f-80e5-f88d7ae66987"_s);
    }

    // Namesakes get different UIDs; another field changed keeps a record's
    // UID, new names give a new one; a known UID is used, but never twice.
    void uidFor() {
        Post a = post(u"Svensson"_s, u"Anna"_s), b = a, c = post(u"Berg"_s, u"Olle"_s);
        b.Mobil = u"070-1"_s;
        const std::vector<QString> före = Kontaktfil::uidFör({a, b, c});
        QCOMPARE(QSet<QString>(före.begin(), före.end()).size(), 3);
        a.Email = u"anna@exempel.se"_s;
        QCOMPARE(Kontaktfil::uidFör({a, b, c}), före);
        c.Förnamn = u"Olof"_s;
        const std::vector<QString> omdöpt = Kontaktfil::uidFör({a, b, c});
        QCOMPARE(omdöpt[0], före[0]);
        QCOMPARE(omdöpt[1], före[1]);
        QVERIFY(omdöpt[2] != före[2]);

        const std::vector<QString> kända = Kontaktfil::uidFör({a, b, c}, {u"kort-1"_s, u"kort-1"_s, före[0]});
        QCOMPARE(kända[0], u"kort-1"_s);
        QCOMPARE(QSet<QString>(kända.begin(), kända.end()).size(), 3);
        QCOMPARE(kända[2], före[0]);
        QVERIFY(kända[1] != före[0] && kända[1] != u"kort-1"_s);
    }

    // Through Arkiv > Exportera...: two exports of one register give the same
    // UIDs, whatever the list's order; a record paired with a sync card gets
    // that card's UID.
    void tvaExporterSammaUid() {
        Testhjalp::Huvudmiljö m;
        QTemporaryDir mapp;
        m.v.PostLista.läsIn({post(u"Svensson"_s, u"Anna"_s), post(u"Berg"_s, u"Olle"_s), post(u"Svensson"_s, u"Anna"_s),
                             post(u"Ek"_s, u"Bo"_s)});
        const auto exportera = [&](const QString &namn) {
            m.p.väljFil(mapp.filePath(namn), 0);
            Testhjalp::kommando(m.huvud, "MnuExportera");
            return Testmiljo::läs(mapp.filePath(namn));
        };
        const QByteArray första = exportera(u"a.vcf"_s);
        Testhjalp::sortera(m.huvud, 1);
        const QByteArray andra = exportera(u"b.vcf"_s);
        QStringList a = uidRader(första), b = uidRader(andra);
        QCOMPARE(a.size(), 4);
        QCOMPARE(QSet<QString>(a.begin(), a.end()).size(), 4);
        a.sort();
        b.sort();
        QCOMPARE(a, b);

        Synk::Synktillstånd t;
        t.kort.push_back({m.v.PostLista.id(3), u"/kort/ek.vcf"_s, "\"1\"", u"ek-fran-servern"_s, {}, {}, false});
        Synkning::läge().tillstånd = t;
        const QStringList medKort = uidRader(exportera(u"c.vcf"_s));
        Synkning::läge().tillstånd.reset();
        QVERIFY(medKort.contains(u"ek-fran-servern"_s));
        QCOMPARE(QSet<QString>(medKort.begin(), medKort.end()).size(), 4);
        QCOMPARE(m.p.oväntade, 0);
    }

    // The register saved and opened again (a new run, new ids): the same UIDs.
    void sammaUidEfterOmoppning() {
        QTemporaryDir mapp;
        const QString fil = mapp.filePath(u"reg.rgr"_s);
        QStringList före;
        {
            Miljö m(mapp);
            m.v.PostLista.läsIn(
                {post(u"Svensson"_s, u"Anna"_s), post(u"Berg"_s, u"Olle"_s), post(u"Svensson"_s, u"Anna"_s)});
            m.spara(fil);
            före = uidRader(m.exportera());
        }
        Miljö n(mapp);
        QVERIFY(n.öppna(fil));
        QCOMPARE(uidRader(n.exportera()), före);
        QCOMPARE(före.size(), 3);
    }

    // Cards imported with UIDs ("Importera alla" or "Importera post") keep
    // them through a save and an open: the export gives them back. A record
    // changed since keeps its card's UID; a deleted one's entry goes. The
    // file beside the register is the user's alone.
    void importeradUidFoljerMed() {
        QTemporaryDir mapp;
        const QString vcf = mapp.filePath(u"kort.vcf"_s), fil = mapp.filePath(u"reg.rgr"_s);
        Testmiljo::skriv(
            vcf, kort(u"kort-anna"_s, u"Svensson"_s, u"Anna"_s, u"070-1111111"_s) +
                     kort(u"urn:uuid:4a1c2f3e-0b6d-4e7a-9c58-1d2e3f4a5b6c"_s, u"Berg"_s, u"Olle"_s, u"070-3333333"_s) +
                     kort({}, u"Ek"_s, u"Bo"_s, u"070-5555555"_s) +
                     kort(u"kort-per"_s, u"Lund"_s, u"Per"_s, u"070-7777777"_s));
        {
            Miljö m(mapp);
            m.importeraAlla(vcf);
            QCOMPARE(m.v.AntalPoster(), 4);
            {
                const QString en = mapp.filePath(u"en.vcf"_s);
                Testmiljo::skriv(en, kort(u"kort-eva"_s, u"Holm"_s, u"Eva"_s, u"070-9999999"_s) +
                                         kort(u"kort-ulf"_s, u"Alm"_s, u"Ulf"_s, u"070-8888888"_s));
                Importera d(m.p, m.v, &m.huvud);
                m.p.väljFil(en);
                QTest::mouseClick(d.Öppna, Qt::LeftButton);
                QCOMPARE(Testhjalp::rader(d.Lista).value(1), u"Holm           Eva"_s);
                d.Lista->setCurrentIndex(d.Lista->model()->index(1, 0));
                QTest::mouseClick(d.ImportEn, Qt::LeftButton);
            }
            QCOMPARE(m.v.AntalPoster(), 5);
            Post berg = m.v.PostLista.post(m.plats(u"Berg"_s));
            berg.Mobil = u"070-4444444"_s;
            m.v.PostLista.sättPost(m.plats(u"Berg"_s), berg);
            m.v.PostLista.taBort(m.plats(u"Lund"_s));
            m.spara(fil);
        }
        const QString uidfil = Uidfil::sökvägFör(fil);
        const QFileDevice::Permissions andra = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFileInfo::exists(uidfil));
        QCOMPARE(QFile::permissions(uidfil) & andra, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(Uidfil::mapp()) & andra, QFileDevice::Permissions());
        QVERIFY(!Testmiljo::läs(uidfil).contains("kort-per"));

        Miljö n(mapp);
        QVERIFY(n.öppna(fil));
        const QMap<QString, QString> väntat = {{u"Anna Svensson"_s, u"kort-anna"_s},
                                               {u"Olle Berg"_s, u"urn:uuid:4a1c2f3e-0b6d-4e7a-9c58-1d2e3f4a5b6c"_s},
                                               {u"Bo Ek"_s, härlett(u"Ek"_s, u"Bo"_s)},
                                               {u"Eva Holm"_s, u"kort-eva"_s}};
        QCOMPARE(uidPerNamn(n.exportera()), väntat);
        QCOMPARE(n.p.oväntade, 0);
    }

    // Imported into a register that has no file yet, the cards keep their
    // UIDs through "Spara" (and so "Spara som"), and an open after it.
    void importeradUidINamnlostRegister() {
        QTemporaryDir mapp;
        const QString vcf = mapp.filePath(u"kort.vcf"_s), fil = mapp.filePath(u"ny.rgr"_s);
        Testmiljo::skriv(vcf, kort(u"kort-anna"_s, u"Svensson"_s, u"Anna"_s, u"070-1111111"_s) +
                                  kort(u"kort-olle"_s, u"Berg"_s, u"Olle"_s, u"070-3333333"_s));
        {
            Miljö m(mapp);
            QVERIFY(m.v.AktuellFil.isEmpty());
            m.importeraAlla(vcf);
            QCOMPARE(m.v.AntalPoster(), 2);
            m.p.väljFil(fil);
            Testhjalp::kommando(m.huvud, "MnuSpara");
            QCOMPARE(m.v.AktuellFil, fil);
            QVERIFY(!m.v.PostLista.ändrad());
            QCOMPARE(m.p.oväntade, 0);
        }
        Miljö n(mapp);
        QVERIFY(n.öppna(fil));
        const QMap<QString, QString> väntat = {{u"Anna Svensson"_s, u"kort-anna"_s}, {u"Olle Berg"_s, u"kort-olle"_s}};
        QCOMPARE(uidPerNamn(n.exportera()), väntat);
    }

    // Exported, changed elsewhere (another number, the name in other case)
    // and imported back: a sure duplicate by its UID, whether that UID was
    // derived, the sync's card's or one imported before. Without the UID the
    // same card is only a possible one.
    void tillbakaSomSakerDubblett_data() {
        QTest::addColumn<QString>("känd"); // "synk", "import" or empty
        QTest::addColumn<bool>("medUid");
        QTest::newRow("härlett UID") << QString() << true;
        QTest::newRow("synkkortets UID") << u"synk"_s << true;
        QTest::newRow("importerat UID") << u"import"_s << true;
        QTest::newRow("kortet utan UID") << QString() << false;
    }
    void tillbakaSomSakerDubblett() {
        QFETCH(QString, känd);
        QFETCH(bool, medUid);
        // The sync's state is the program's own; no row leaves one for the next.
        const auto utanSynk = qScopeGuard([] { Synkning::läge().tillstånd.reset(); });
        QTemporaryDir mapp;
        Miljö m(mapp);
        m.v.PostLista.läsIn({post(u"Berg"_s, u"Olle"_s)});
        if (känd == u"import") {
            const QString första = mapp.filePath(u"forsta.vcf"_s);
            Testmiljo::skriv(första, kort(u"fran-telefonen"_s, u"Svensson"_s, u"Anna"_s, u"070-1111111"_s));
            m.importeraAlla(första);
        } else {
            Post anna = post(u"Svensson"_s, u"Anna"_s);
            anna.Mobil = u"070-1111111"_s;
            m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), anna);
        }
        const QString väntadUid = känd == u"import" ? u"fran-telefonen"_s
                                  : känd == u"synk" ? u"srv-anna"_s
                                                    : härlett(u"Svensson"_s, u"Anna"_s);
        if (känd == u"synk") {
            Synk::Synktillstånd t;
            t.kort.push_back(
                {m.v.PostLista.id(m.plats(u"Svensson"_s)), u"/kort/anna.vcf"_s, "\"1\"", u"srv-anna"_s, {}, {}, false});
            Synkning::läge().tillstånd = t;
        }
        QString text = QString::fromUtf8(m.exportera());
        QVERIFY(text.contains(u"UID:"_s + väntadUid + u"\r\n"_s));
        QVERIFY(text.contains(u"FN:Anna Svensson\r\n"_s));
        text.replace(u"FN:Anna Svensson\r\n"_s, u"FN:anna svensson\r\n"_s);
        QVERIFY(text.contains(u"070-1111111"_s));
        text.replace(u"070-1111111"_s, u"070-2222222"_s);
        if (!medUid)
            text.remove(QRegularExpression(u"^UID:[^\r]*\r\n"_s, QRegularExpression::MultilineOption));
        const QString tillbaka = mapp.filePath(u"tillbaka.vcf"_s);
        Testmiljo::skriv(tillbaka, text.toUtf8());
        m.p.meddelanden.clear();
        m.importeraAlla(tillbaka);

        QCOMPARE(m.v.AntalPoster(), 3);
        const QString fannsRedan = u"1 post fanns redan och importerades inte."_s;
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{medUid ? fannsRedan + u"\n\n1 importerad post liknar en post som redan fanns. "
                                                   u"Välj Register > Hitta dubbletter... för att slå ihop dem."_s
                                    : fannsRedan});
        Dubbletter d(m.p, m.v, &m.huvud);
        QCOMPARE(träd(d.Grupper),
                 (medUid ? QStringList{u"Säkra"_s, u"  Anna Svensson, Anna Svensson: samma namn och UID"_s}
                         : QStringList{u"Möjliga"_s, u"  Anna Svensson, Anna Svensson: samma namn"_s}));
        QCOMPARE(m.p.oväntade, 0);
    }

    // The register changed outside the program (its hash differs): an entry
    // stays only where the record at its place still has its fields, so no
    // UID moves to another person.
    void andratUtanfor_data() {
        QTest::addColumn<QString>("ändring");
        QTest::addColumn<QStringList>("kvar"); // the names whose card's UID stays
        QTest::newRow("ett nummer ändrat") << u"nummer"_s << QStringList{u"Anna Svensson"_s};
        QTest::newRow("en post först") << u"först"_s << QStringList{};
        QTest::newRow("orört") << QString() << QStringList{u"Anna Svensson"_s, u"Olle Berg"_s};
    }
    void andratUtanfor() {
        QFETCH(QString, ändring);
        QFETCH(QStringList, kvar);
        QTemporaryDir mapp;
        const QString vcf = mapp.filePath(u"kort.vcf"_s), fil = mapp.filePath(u"reg.rgr"_s);
        Testmiljo::skriv(vcf, kort(u"kort-anna"_s, u"Svensson"_s, u"Anna"_s, u"070-1111111"_s) +
                                  kort(u"kort-olle"_s, u"Berg"_s, u"Olle"_s, u"070-3333333"_s));
        {
            Miljö m(mapp);
            m.importeraAlla(vcf);
            m.spara(fil);
        }
        QByteArray data = Testmiljo::läs(fil);
        if (ändring == u"nummer") {
            QVERIFY(data.contains("070-3333333"));
            data.replace("070-3333333", "070-4444444");
        } else if (ändring == u"först") {
            QByteArray ek;
            Registerfil::kodaPost(post(u"Ek"_s, u"Bo"_s), ek);
            data.prepend(ek);
        }
        QVERIFY(Testmiljo::skriv(fil, data));

        Miljö n(mapp);
        QVERIFY(n.öppna(fil));
        QMap<QString, QString> väntat = {{u"Anna Svensson"_s, härlett(u"Svensson"_s, u"Anna"_s)},
                                         {u"Olle Berg"_s, härlett(u"Berg"_s, u"Olle"_s)}};
        if (ändring == u"först")
            väntat.insert(u"Bo Ek"_s, härlett(u"Ek"_s, u"Bo"_s));
        if (kvar.contains(u"Anna Svensson"_s))
            väntat[u"Anna Svensson"_s] = u"kort-anna"_s;
        if (kvar.contains(u"Olle Berg"_s))
            väntat[u"Olle Berg"_s] = u"kort-olle"_s;
        QCOMPARE(uidPerNamn(n.exportera()), väntat);
    }
};

QTEST_MAIN(TestUid)
#include "test_uid.moc"
