// "Hitta dubbletter..." and "Slå ihop poster" as a user meets them: the
// groups under their headings, a merge that keeps every value, and nothing
// merged without "Ok".
#include "dubbletter/dubbletter.h"
#include "testhjalp.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using Testhjalp::Huvudmiljö;
using Testhjalp::iDialog;

namespace {

Post anna(const QString &epost) {
    Post p = Testhjalp::post(u"Svensson"_s, u"Anna"_s);
    p.Telhem = u"08-12 34 56"_s;
    p.Mobil = u"070-123 45 67"_s;
    p.Email = epost;
    return p;
}

// The register of the end-to-end case: a typed and an imported Anna Svensson
// with one home and one mobile number, her mother of the same name at the
// same home number, and someone else.
void fyll(Variabler &v) {
    Post imported = anna(u"anna.svensson@jobb.se"_s);
    imported.Telhem = u"+46 8 12 34 56"_s;
    imported.Mobil = u"+46 70 123 45 67"_s;
    Post namne = Testhjalp::post(u"Svensson"_s, u"Anna"_s);
    namne.Telhem = u"08-12 34 56"_s;
    namne.Mobil = u"073-999 99 99"_s;
    namne.Personnummer = u"19700101-1234"_s;
    v.PostLista.läsIn({anna(u"anna@hem.se"_s), Testhjalp::post(u"Berg"_s, u"Olle"_s), imported, namne});
}

QStringList träd(const QTreeWidget *t) {
    QStringList ut;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        ut << t->topLevelItem(i)->text(0);
        for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
            ut << u"  "_s + t->topLevelItem(i)->child(j)->text(0);
    }
    return ut;
}

} // namespace

class TestDubbletterfonster : public QObject {
    Q_OBJECT

private slots:
    void fonstretFranMenyn() {
        Huvudmiljö m;
        fyll(m.v);
        QStringList rader;
        QString titel, antal;
        QVERIFY(iDialog<Dubbletter>([&] { Testhjalp::kommando(m.huvud, "MnuDubbletter"); },
                                    [&](Dubbletter &d) {
                                        titel = d.windowTitle();
                                        rader = träd(d.Grupper);
                                        antal = d.Antal->text();
                                    }));
        QCOMPARE(titel, u"Dubbletter"_s);
        QCOMPARE(rader, (QStringList{
                            u"Säkra"_s, u"  Anna Svensson, Anna Svensson: samma namn och telefonnummer"_s, u"Möjliga"_s,
                            u"  Anna Svensson, Anna Svensson, Anna Svensson: samma namn och telefonnummer"_s}));
        QCOMPARE(antal, u"Säkra: 1 grupp, möjliga: 1 grupp"_s);
        QCOMPARE(Testhjalp::åtgärd(m.huvud, "MnuDubbletter")->text(), u"Hitta &dubbletter..."_s);
    }

    // Enter on the sure group opens the merge: the record as it will be
    // saved beside the two, following each choice, the values one record
    // only holds marked; a number written two ways is one value. The kept
    // record keeps its id.
    void slaIhopVisarResultatet() {
        Huvudmiljö m;
        fyll(m.v);
        const PostId id = m.v.PostLista.id(0);
        const Post förra0 = m.v.PostLista.post(0), förra2 = m.v.PostLista.post(2);
        Dubbletter d(m.p, m.v, &m.huvud);
        d.show();
        bool öppnad = iDialog<SlåIhopPoster>(
            [&] { QTest::keyClick(d.Grupper, Qt::Key_Return); },
            [&](SlåIhopPoster &s) {
                QCOMPARE(s.windowTitle(), u"Slå ihop poster"_s);
                QVERIFY(s.findChild<QLabel *>(u"Ledtext"_s)
                            ->text()
                            .startsWith(u"Posterna slås ihop i post 1, Anna Svensson;"_s));
                const auto sparas = [&s](Fält f) { return s.Resultat[size_t(fältnummer(f))]->text(); };
                QButtonGroup *epost = s.Val[size_t(fältnummer(&Post::Email))];
                QVERIFY(epost);
                QCOMPARE(epost->checkedButton()->text(), u"anna.svensson@jobb.se"_s);
                QCOMPARE(sparas(&Post::Email), u"anna.svensson@jobb.se\n(bara i post 2)"_s);
                QCOMPARE(sparas(&Post::Notering2), u"E-mail från post 1: anna@hem.se\n(bara i post 1)"_s);
                // Both ways of writing each number are one number: nothing to choose.
                QVERIFY(!s.Val[size_t(fältnummer(&Post::Mobil))]);
                QVERIFY(!s.Val[size_t(fältnummer(&Post::Telhem))]);
                QCOMPARE(sparas(&Post::Mobil), u"070-123 45 67"_s);
                QVERIFY(!s.Val[size_t(fältnummer(&Post::Efternamn))]);
                QCOMPARE(s.Resultat[size_t(fältnummer(&Post::Email))]->accessibleName(), u"E-mail som sparas"_s);
                // The other address picked: the saved record follows.
                for (QAbstractButton *b : epost->buttons())
                    if (b->text() == u"anna@hem.se"_s)
                        b->click();
                QCOMPARE(sparas(&Post::Email), u"anna@hem.se\n(bara i post 1)"_s);
                QCOMPARE(sparas(&Post::Notering2), u"E-mail från post 2: anna.svensson@jobb.se\n(bara i post 2)"_s);
                QVERIFY(!s.FårInte->isVisibleTo(&s));
                s.Ok->click();
            });
        QVERIFY(öppnad);
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m.v.PostLista.id(0), id);
        const Post p = m.v.PostLista.post(0);
        QCOMPARE(p.Email, u"anna@hem.se"_s);
        QCOMPARE(p.Mobil, u"070-123 45 67"_s);
        QCOMPARE(p.Telhem, u"08-12 34 56"_s);
        QCOMPARE(p.Notering2, u"E-mail från post 2: anna.svensson@jobb.se"_s);
        QVERIFY(!m.v.PostLista.iBruk(2));
        // The window lists what is left: the mother, at the same home number.
        QCOMPARE(träd(d.Grupper),
                 (QStringList{u"Möjliga"_s, u"  Anna Svensson, Anna Svensson: samma namn och telefonnummer"_s}));
        // One step to undo brings both records back as they were, with their ids.
        QCOMPARE(Testhjalp::åtgärd(m.huvud, "MnuÅngra")->text(), u"&Ångra sammanslagning"_s);
        Testhjalp::kommando(m.huvud, "MnuÅngra");
        QCOMPARE(m.v.AntalPoster(), 4);
        QCOMPARE(m.v.PostLista.id(0), id);
        QCOMPARE(m.v.PostLista.post(0), förra0);
        QCOMPARE(m.v.PostLista.post(2), förra2);
        QCOMPARE(m.p.oväntade, 0);
    }

    // The kept record, known by no card, takes the UID of the card the other
    // was imported from; an undo gives it back, a redo takes it again.
    void slaIhopTarDenImporteradesUid() {
        Huvudmiljö m;
        fyll(m.v);
        const PostId behållen = m.v.PostLista.id(0), importerad = m.v.PostLista.id(2);
        m.v.ImporteradUid.insert(importerad, u"kort-anna"_s);
        Dubbletter d(m.p, m.v, &m.huvud);
        QVERIFY(iDialog<SlåIhopPoster>([&] { d.SlåIhop_Click(); }, [&](SlåIhopPoster &s) { s.Ok->click(); }));
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m.v.kändaUid().value(behållen), u"kort-anna"_s);
        Testhjalp::kommando(m.huvud, "MnuÅngra");
        QCOMPARE(m.v.AntalPoster(), 4);
        QVERIFY(!m.v.kändaUid().contains(behållen));
        QCOMPARE(m.v.kändaUid().value(importerad), u"kort-anna"_s);
        Testhjalp::kommando(m.huvud, "MnuGörOm");
        QCOMPARE(m.v.AntalPoster(), 3);
        QCOMPARE(m.v.kändaUid().value(behållen), u"kort-anna"_s);
    }

    // "Avbryt" merges nothing, and a merge whose lines would not fit in the
    // notes is refused with a message, the register as it was.
    void ingetSlasIhopUtanOk() {
        Huvudmiljö m;
        fyll(m.v);
        Post full = m.v.PostLista.post(0);
        full.Notering1 = QString(1000, u'x');
        full.Notering2 = QString(1000, u'y');
        m.v.PostLista.sättPost(0, full);
        Dubbletter d(m.p, m.v, &m.huvud);
        QVERIFY(iDialog<SlåIhopPoster>([&] { d.SlåIhop_Click(); }, [&](SlåIhopPoster &s) { s.Avbryt->click(); }));
        QCOMPARE(m.v.AntalPoster(), 4);
        QVERIFY(iDialog<SlåIhopPoster>([&] { d.SlåIhop_Click(); },
                                       [&](SlåIhopPoster &s) {
                                           // The window says so before Ok too.
                                           QVERIFY(s.FårInte->isVisibleTo(&s));
                                           QVERIFY(s.FårInte->text().contains(u"E-mail från post 1: anna@hem.se"_s));
                                           s.Ok->click();
                                           QVERIFY(s.isVisible());
                                       }));
        QCOMPARE(m.v.AntalPoster(), 4);
        QCOMPARE(m.v.PostLista.post(0), full);
        QCOMPARE(m.p.meddelanden.size(), 1);
        QVERIFY(m.p.meddelanden.front().text.startsWith(u"Allt får inte plats i anteckningarna"_s));
        QVERIFY(m.p.meddelanden.front().text.contains(u"E-mail från post 1: anna@hem.se"_s));
    }

    void ingaDubbletter() {
        Huvudmiljö m;
        m.v.PostLista.läsIn({Testhjalp::post(u"Berg"_s, u"Olle"_s), Testhjalp::post(u"Svensson"_s, u"Anna"_s)});
        Dubbletter d(m.p, m.v, &m.huvud);
        QCOMPARE(d.Grupper->topLevelItemCount(), 0);
        QCOMPARE(d.Antal->text(), u"Inga dubbletter hittades."_s);
        QVERIFY(!d.KnappSlåIhop->isEnabled());
    }
};

QTEST_MAIN(TestDubbletterfonster)
#include "test_dubbletterfonster.moc"
