// The UIDs of the vCard export: the same record gets the same UID in every
// export and every run while its names stay, a card's own UID from the sync
// is kept, and no two cards of one file share a UID.
#include "kontakter/core/kontaktfil.h"
#include "kontakter/core/vcard.h"
#include "kontakter/exportera.h"
#include "synkfonster/synkning.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QSet>
#include <QTemporaryDir>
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
};

QTEST_MAIN(TestUid)
#include "test_uid.moc"
