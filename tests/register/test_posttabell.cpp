// The record table: slots and their reuse, keys, the list model over the slots
// in use and its Swedish sort order.
#include "register/detaljtext.h"
#include "register/posttabell.h"
#include "testposter.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

using Testhjalp::kolumn;
using Testhjalp::post;

// Record i is called "Ei" and "Fi", so a slot's content tells where in the list it came from.
std::vector<Post> poster(int n) {
    std::vector<Post> v;
    for (int i = 0; i < n; ++i)
        v.push_back(post(QStringLiteral("E%1").arg(i), QStringLiteral("F%1").arg(i)));
    return v;
}

} // namespace

// RecordTable keeps the records in numbered slots and shows those in use as rows; RecordSortProxy
// puts the rows in order and can hide some. The tests change the table and then read it through
// the model, mostly with Qt's model tester attached, which reports a change whose signals do not
// agree with the data.
class TestPosttabell : public QObject {
    Q_OBJECT

private slots:
    void tomt_register() {
        RecordTable t;
        QCOMPARE(t.antalPlatser(), 1);
        QCOMPARE(t.AntalPoster(), 0);
        // An empty table already has one unused slot. LedigPlats finds that one and adds no other,
        // so the number of slots stays at 1.
        QCOMPARE(t.LedigPlats(), 0);
        QCOMPARE(t.antalPlatser(), 1);
        t.läsIn({});
        QCOMPARE(t.antalPlatser(), 1);
        QCOMPARE(t.post(0), Post{});
    }

    void ledig_plats_ateranvands() {
        RecordTable t;
        // Attached before the first change, so that it hears every signal of the steps below.
        QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.läsIn(poster(5));
        // Slots 0 to 4 are taken, so LedigPlats itself has to add slot 5. It changes the table
        // even if nothing is stored afterwards.
        QCOMPARE(t.LedigPlats(), 5);
        QCOMPARE(t.antalPlatser(), 6);
        t.sättPost(5, post(QStringLiteral("Ny"), QStringLiteral("Post")));
        t.taBort(2);
        t.taBort(4);
        QCOMPARE(t.post(2), Post{});
        // Of the free slots 2 and 4 the lower one is given first. The same slot would be given
        // again until it is filled, hence the store between the calls.
        QCOMPARE(t.LedigPlats(), 2);
        t.sättPost(2, post(QStringLiteral("X"), QStringLiteral("Y")));
        QCOMPARE(t.LedigPlats(), 4);
        t.sättPost(4, post(QStringLiteral("Z"), QStringLiteral("W")));
        QCOMPARE(t.LedigPlats(), 6);
        QCOMPARE(t.antalPlatser(), 7);
        // Five records read, one added, two deleted and two put back make six. The seventh slot
        // has only been made ready.
        QCOMPARE(t.AntalPoster(), 6);
    }

    void nycklar() {
        QCOMPARE(Nyckel(0), QStringLiteral("A0"));
        QCOMPARE(Nyckel(1234), QStringLiteral("A1234"));
        QCOMPARE(IndexFranNyckel(QStringLiteral("A0")), qint16(0));
        QCOMPARE(IndexFranNyckel(QStringLiteral("A1234")), qint16(1234));
        // 32767 is the largest number a qint16 holds, and so the last slot that a key can be
        // turned back into.
        QCOMPARE(IndexFranNyckel(QStringLiteral("A32767")), qint16(32767));

        RecordTable t;
        t.läsIn(poster(4));
        t.taBort(3);
        // Slot 3 is free again and is filled anew. Its key must then stand for the new record
        // alone, which is why it is counted among the rows and not just looked for.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Åter"), QStringLiteral("Använd")));
        QStringList nycklar;
        for (int r = 0; r < t.rowCount(); ++r)
            nycklar << t.index(r, 0).data(RecordTable::NyckelRoll).toString();
        QCOMPARE(nycklar.count(QStringLiteral("A3")), 1);
        QCOMPARE(t.post(3).Efternamn, QStringLiteral("Åter"));
    }

    void redigering_behaller_raden() {
        RecordTable t;
        t.läsIn(poster(3));
        // An edit writes to a slot already in use, so the number of records and the row stay as
        // they were.
        t.sättPost(1, post(QStringLiteral("Nytt"), QStringLiteral("Namn")));
        QCOMPARE(t.AntalPoster(), 3);
        QCOMPARE(t.radFörPlats(1), 1);
        QCOMPARE(t.index(1, 0).data().toString(), QStringLiteral("Nytt"));
        QCOMPARE(t.index(1, 1).data().toString(), QStringLiteral("Namn"));
    }

    void svensk_sortering() {
        RecordTable t;
        RecordSortProxy s(t);
        QAbstractItemModelTester tester(&s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Sorting is asked for while the table is empty, so the reading that follows must itself
        // put the rows in order.
        s.sort(0);
        std::vector<Post> v;
        const QStringList efter = {QStringLiteral("Öberg"),    QStringLiteral("zetterberg"), QStringLiteral("Åberg"),
                                   QStringLiteral("ängström"), QStringLiteral("Andersson"),  QStringLiteral("berg"),
                                   QStringLiteral("Berg"),     QStringLiteral("Bergman")};
        const QStringList för = {QStringLiteral("Bertil"),  QStringLiteral("Anna"), QStringLiteral("Örjan"),
                                 QStringLiteral("Cecilia"), QStringLiteral("Åsa"),  QStringLiteral("David"),
                                 QStringLiteral("anders"),  QStringLiteral("Ärla")};
        for (int i = 0; i < efter.size(); ++i)
            v.push_back(post(efter[i], för[i]));
        t.läsIn(v);
        // "Berg anders" before "berg David": equal surnames by first name.
        const QStringList väntad = {QStringLiteral("Andersson"), QStringLiteral("Berg"),       QStringLiteral("berg"),
                                    QStringLiteral("Bergman"),   QStringLiteral("zetterberg"), QStringLiteral("Åberg"),
                                    QStringLiteral("ängström"),  QStringLiteral("Öberg")};
        QCOMPARE(kolumn(s, 0), väntad);

        s.sort(1);
        QCOMPARE(kolumn(s, 1), (QStringList{QStringLiteral("anders"), QStringLiteral("Anna"), QStringLiteral("Bertil"),
                                            QStringLiteral("Cecilia"), QStringLiteral("David"), QStringLiteral("Åsa"),
                                            QStringLiteral("Ärla"), QStringLiteral("Örjan")}));
        // Added later, a record takes its sorted place.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Ö"), QStringLiteral("Bo")));
        // "Bo" comes after "anders", "Anna" and "Bertil" and before "Cecilia", which makes it row
        // 3.
        QCOMPARE(kolumn(s, 1).indexOf(QStringLiteral("Bo")), 3);
        s.sort(0);
        // The new surname "Ö" is the beginning of "Öberg" and sorts before it, so the last row is
        // still the same.
        QCOMPARE(kolumn(s, 0).constLast(), QStringLiteral("Öberg"));
    }

    // The list's order is that of the collator's keys, equal names by the
    // other column's keys and then by slot, in both columns, through adding,
    // editing and deleting: names repeated, names that differ only in case,
    // and names new to the table.
    void ordningen_ar_kollatorns() {
        const QStringList namn = {QStringLiteral("berg"),  QStringLiteral("Berg"),    QStringLiteral("BERG"),
                                  QStringLiteral("Åberg"), QStringLiteral("aberg"),   QStringLiteral("Ängel"),
                                  QStringLiteral("-"),     QStringLiteral(""),        QStringLiteral("Zorn"),
                                  QStringLiteral("Öst"),   QStringLiteral("Bergman"), QStringLiteral("van Berg")};
        // A fixed seed: the names come in the same order at every run, and a failure can be
        // repeated.
        quint32 slump = 12345;
        auto välj = [&] {
            // The arithmetic is unsigned and may wrap. The upper bits pick the name, because the
            // lowest bits of such a generator repeat after a few steps.
            slump = slump * 1103515245u + 12345u;
            return namn[int((slump >> 16) % quint32(namn.size()))];
        };
        RecordTable t;
        RecordSortProxy s(t);
        QAbstractItemModelTester tester(&s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QCollator k = SvenskKollator();
        // Works out the expected order on its own, from the slots and the collator, and compares
        // it with the slots behind the proxy's rows. kol is the column sorted by and 1 - kol the
        // other one.
        auto stämmer = [&](int kol) {
            std::vector<int> väntad;
            for (int p = 0; p < t.antalPlatser(); ++p)
                if (t.post(p).Aktiv == -1)
                    väntad.push_back(p);
            auto text = [&](int p, int c) { return c == 0 ? t.post(p).Efternamn : t.post(p).Förnamn; };
            // The slots are gathered in rising order and the sort is stable, so records alike in
            // both names stay in slot order, as the list must have them.
            std::stable_sort(väntad.begin(), väntad.end(), [&](int a, int b) {
                const int första = k.compare(text(a, kol), text(b, kol));
                return första != 0 ? första < 0 : k.compare(text(a, 1 - kol), text(b, 1 - kol)) < 0;
            });
            std::vector<int> lista;
            for (int r = 0; r < s.rowCount(); ++r)
                lista.push_back(s.index(r, 0).data(RecordTable::PlatsRoll).toInt());
            return lista == väntad;
        };
        std::vector<Post> v;
        // Twelve names give 144 pairs, so among 200 records some are bound to be alike in both
        // names and only the slot can decide between them.
        for (int i = 0; i < 200; ++i)
            v.push_back(post(välj(), välj()));
        t.läsIn(v);
        // Sorting by the first column again at the end shows that nothing is left over from the
        // other order.
        for (int kol : {0, 1, 0}) {
            s.sort(kol);
            QVERIFY(stämmer(kol));
        }
        // All 200 slots are taken, so this record gets slot 200.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Ny"), QStringLiteral("ny")));
        t.sättPost(17, post(QStringLiteral("Annat"), QStringLiteral("Berg")));
        t.taBort(3);
        // Slot 3 has just been freed and is taken again, so the record added last stands early in
        // slot order.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Aa"), QStringLiteral("Öst")));
        QVERIFY(stämmer(0));
        std::vector<Post> fler;
        // With an "s" at the end the surnames are ones the table has not held before, and all 40
        // are added in one call.
        for (int i = 0; i < 40; ++i)
            fler.push_back(post(välj() + QStringLiteral("s"), välj()));
        t.läggTillAlla(fler);
        QVERIFY(stämmer(0));
        s.sort(1);
        QVERIFY(stämmer(1));
    }

    // Records with the same surname stand in first-name order and the other
    // way round, capitals and Swedish letters counted as in the column itself;
    // an edit or a new record with an equal name takes its place among them.
    void lika_namn_ordnas_efter_det_andra() {
        RecordTable t;
        RecordSortProxy s(t);
        QAbstractItemModelTester tester(&s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.läsIn({post(QStringLiteral("Bergström"), QStringLiteral("Erik")),
                 post(QStringLiteral("Bergström"), QStringLiteral("Lars")),
                 post(QStringLiteral("bergström"), QStringLiteral("Karl")),
                 post(QStringLiteral("Bergström"), QStringLiteral("Örjan")),
                 post(QStringLiteral("Andersson"), QStringLiteral("Erik")),
                 post(QStringLiteral("Bergström"), QStringLiteral("anders")),
                 post(QStringLiteral("Bergströms"), QStringLiteral("Adam")),
                 post(QStringLiteral("Bergström"), QStringLiteral("Zäta"))});
        // "Andersson" stands first and "Bergströms" last. The six between them, one written with a
        // small b, count as the same surname and follow their first names, from "anders" to
        // "Örjan".
        s.sort(0);
        QCOMPARE(kolumn(s, 1), (QStringList{QStringLiteral("Erik"), QStringLiteral("anders"), QStringLiteral("Erik"),
                                            QStringLiteral("Karl"), QStringLiteral("Lars"), QStringLiteral("Zäta"),
                                            QStringLiteral("Örjan"), QStringLiteral("Adam")}));
        s.sort(1);
        // By first name "Adam" and "anders" take rows 0 and 1. The two called Erik follow in rows
        // 2 and 3, and there the surname decides.
        QCOMPARE(kolumn(s, 0).mid(2, 2), (QStringList{QStringLiteral("Andersson"), QStringLiteral("Bergström")}));
        s.sort(0);
        // "BERGSTRÖM" counts as equal to the others, so "Bo" lands between "anders" and "Erik".
        // Then "Lars" in slot 1 becomes "Ärla" and moves to just before "Örjan", and "Karl" in
        // slot 2 goes away.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("BERGSTRÖM"), QStringLiteral("Bo")));
        t.sättPost(1, post(QStringLiteral("Bergström"), QStringLiteral("Ärla")));
        t.taBort(2);
        QCOMPARE(kolumn(s, 1), (QStringList{QStringLiteral("Erik"), QStringLiteral("anders"), QStringLiteral("Bo"),
                                            QStringLiteral("Erik"), QStringLiteral("Zäta"), QStringLiteral("Ärla"),
                                            QStringLiteral("Örjan"), QStringLiteral("Adam")}));
    }

    // A filter hides records but keeps the order: the rows shown are the
    // sorted list less the hidden ones through adding one and many, editing
    // into and out of the filter, deleting shown and hidden records, a
    // re-sort, a new register and asking only the shown records again.
    void filtret_doljer_men_behaller_ordningen() {
        RecordTable t;
        RecordSortProxy s(t);
        QAbstractItemModelTester tester(&s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts the calls of the filter, to show further down how many records it was asked
        // about.
        int frågade = 0;
        auto medB = [&](int plats) {
            ++frågade;
            return t.namn(plats, 0).startsWith(u'B');
        };
        // The expected rows are the proxy's full sorted list with the filter's condition applied
        // directly. medB is not used here, as that would disturb the count in frågade.
        auto stämmer = [&] {
            std::vector<int> väntad;
            for (int plats : s.allaPlatser())
                if (t.namn(plats, 0).startsWith(u'B'))
                    väntad.push_back(plats);
            std::vector<int> lista;
            for (int r = 0; r < s.rowCount(); ++r)
                lista.push_back(s.index(r, 0).data(RecordTable::PlatsRoll).toInt());
            // A hidden record maps to an invalid index. A shown one must map back to the same row
            // in the table. The full list has to hold every record as well, hidden or not.
            for (int r = 0; r < t.rowCount(); ++r) {
                const QModelIndex i = s.mapFromSource(t.index(r, 0));
                if (i.isValid() && s.mapToSource(i).row() != r)
                    return false;
            }
            return lista == väntad && int(s.allaPlatser().size()) == t.AntalPoster();
        };
        t.läsIn({post(QStringLiteral("Berg"), QStringLiteral("Bo")), post(QStringLiteral("Ek"), QStringLiteral("Al")),
                 post(QStringLiteral("Bark"), QStringLiteral("Ada")),
                 post(QStringLiteral("Alm"), QStringLiteral("Bo"))});
        // No sort has been asked for in this test, yet "Bark" from slot 2 stands before "Berg"
        // from slot 0: the rows are in surname order from the start.
        s.filtrera(medB);
        QVERIFY(s.filtrerad());
        QCOMPARE(kolumn(s, 0), (QStringList{QStringLiteral("Bark"), QStringLiteral("Berg")}));
        QVERIFY(stämmer());
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Björk"), QStringLiteral("A")));
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Asp"), QStringLiteral("A")));
        QVERIFY(stämmer());
        // With the filter on, an edit can make a row appear, disappear or move, and the three
        // edits here do one each.
        t.sättPost(1, post(QStringLiteral("Bok"), QStringLiteral("Al")));    // joins
        t.sättPost(0, post(QStringLiteral("Örn"), QStringLiteral("Bo")));    // leaves
        t.sättPost(2, post(QStringLiteral("Brant"), QStringLiteral("Ada"))); // moves
        QVERIFY(stämmer());
        t.taBort(4); // shown
        t.taBort(3); // hidden
        QVERIFY(stämmer());
        std::vector<Post> många;
        // Every other name begins with B and the rest with C, so one call adds both shown and
        // hidden records. Their numbers fall from 29 to 0.
        for (int i = 0; i < 30; ++i)
            många.push_back(post(QStringLiteral("%1%2").arg(i % 2 ? u'B' : u'C').arg(29 - i), QStringLiteral("x")));
        t.läggTillAlla(många);
        QVERIFY(stämmer());
        s.sort(1);
        QVERIFY(stämmer());
        // Only the records shown are asked again.
        frågade = 0;
        // With true, records already hidden are not asked about. The filter is the same as before,
        // so no row goes away, and the number of questions equals the number of rows afterwards.
        s.filtrera(medB, true);
        QCOMPARE(frågade, s.rowCount());
        QVERIFY(stämmer());
        // The filter stays in force when a new register is read: of the two records only "By" is
        // shown.
        t.läsIn({post(QStringLiteral("Ask"), QStringLiteral("A")), post(QStringLiteral("By"), QStringLiteral("B"))});
        QCOMPARE(kolumn(s, 0), QStringList{QStringLiteral("By")});
        // An empty function takes the filter away, and both records are shown again.
        s.filtrera({});
        QVERIFY(!s.filtrerad());
        QCOMPARE(s.rowCount(), 2);
    }

    void lagg_till_alla_fyller_lediga_platser_och_stannar_vid_fullt() {
        RecordTable t;
        RecordSortProxy s(t);
        QAbstractItemModelTester tester(&s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.läsIn(poster(4));
        t.taBort(1);
        // The free slot 1 is used first, and then slots 4 and 5 are added at the end. The return
        // value is the number of records that found room.
        QCOMPARE(t.läggTillAlla(poster(3)), 3);
        QCOMPARE(t.post(1).Efternamn, QStringLiteral("E0"));
        QCOMPARE(t.post(4).Efternamn, QStringLiteral("E1"));
        QCOMPARE(t.post(5).Efternamn, QStringLiteral("E2"));
        QCOMPARE(t.AntalPoster(), 6);

        RecordTable full;
        // Two short of the limit. Of the five records offered the first two are taken and the
        // others are left out, which gives 32768 records in slots 0 to 32767.
        full.läsIn(poster(32766));
        QVERIFY(!full.ärFull());
        QCOMPARE(full.läggTillAlla(poster(5)), 2);
        QCOMPARE(full.AntalPoster(), 32768);
        QVERIFY(full.ärFull());
        // A full table has no slot to give and answers -1 without growing. As soon as a record is
        // deleted, its slot is on offer again.
        QCOMPARE(full.LedigPlats(), -1);
        QCOMPARE(full.antalPlatser(), 32768);
        full.taBort(100);
        QCOMPARE(full.LedigPlats(), 100);
    }

    void andrad_foljer_andringar() {
        RecordTable t;
        t.läsIn(poster(2));
        QVERIFY(!t.ändrad());
        t.taBort(0);
        QVERIFY(t.ändrad());
        // Marked as saved first, so that the next check tells of the new record and not of the
        // deletion before it.
        t.markeraSparad();
        t.sättPost(t.LedigPlats(), post(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(t.ändrad());
        t.återställ();
        QVERIFY(!t.ändrad());
    }

    // A record keeps its id while it exists, an edit included; a slot freed
    // and filled again holds a new record with a new id; no id comes back,
    // not even after another register is read. The file's places follow the
    // last save.
    void identitet() {
        RecordTable t;
        t.läsIn({post(QStringLiteral("Ek"), QStringLiteral("Eva")), post(QStringLiteral("Berg"), QStringLiteral("Bo")),
                 post(QStringLiteral("Lind"), QStringLiteral("Lo"))});
        // 0 is the id of no record, so each of these must differ from 0 as well as from the
        // others.
        const PostId eva = t.id(0), bo = t.id(1), lo = t.id(2);
        QVERIFY(eva != 0 && bo != 0 && lo != 0 && eva != bo && bo != lo && eva != lo);
        QCOMPARE(t.platsFörId(bo), 1);
        QCOMPARE(t.idFörPosition(2), lo);
        QCOMPARE(t.data(t.index(1, 0), RecordTable::IdRoll).value<PostId>(), bo);

        t.sättPost(1, post(QStringLiteral("Berg"), QStringLiteral("Bosse")));
        QCOMPARE(t.id(1), bo);

        t.taBort(0);
        QCOMPARE(t.id(0), PostId(0));
        QCOMPARE(t.platsFörId(eva), -1);
        // Positions refer to the file as it was last read or saved. The first place is kept for
        // the deleted record and does not pass to the next one.
        QCOMPARE(t.idFörPosition(0), PostId(0)); // the file's first record is deleted
        t.sättPost(t.LedigPlats(), post(QStringLiteral("Dahl"), QStringLiteral("Dan")));
        const PostId dan = t.id(0);
        // The slot is the same as Eva's, but the id is new, so an id kept from before the deletion
        // cannot hit the wrong record.
        QVERIFY(dan != 0 && dan != eva && dan != bo && dan != lo);
        QCOMPARE(t.positionFörId(dan), -1); // not in the file yet
        QCOMPARE(t.positionFörId(lo), 2);

        // After a save the records in use, in slot order, are the file's.
        t.markeraSparad();
        // Slots 0, 1 and 2 are in use and become positions 0, 1 and 2, so the new record now has
        // the place that was Eva's.
        QCOMPARE(t.positionFörId(dan), 0);
        QCOMPARE(t.positionFörId(bo), 1);
        QCOMPARE(t.positionFörId(eva), -1);
        QCOMPARE(t.idFörPosition(2), lo);

        // A record that comes back with its id takes it again; an id never handed out is refused.
        t.taBort(2);
        // The third argument puts the record back under its earlier id, where the calls without it
        // hand out a new one to an empty slot.
        t.sättPost(2, post(QStringLiteral("Lind"), QStringLiteral("Lo")), lo);
        QCOMPARE(t.id(2), lo);
        QCOMPARE(t.platsFörId(lo), 2);
        const int antal = t.AntalPoster();
        // Nothing is stored, and the count is unchanged, but LedigPlats has already added slot 3,
        // which is left empty.
        t.sättPost(t.LedigPlats(), post(QStringLiteral("X"), QStringLiteral("Y")), t.nästaId() + 5);
        QCOMPARE(t.AntalPoster(), antal);

        // Importing all, and reading another register: every id new.
        const PostId före = t.nästaId();
        QCOMPARE(t.läggTillAlla({post(QStringLiteral("Ny"), QStringLiteral("En")),
                                 post(QStringLiteral("Ny"), QStringLiteral("Två"))}),
                 2);
        // The import fills the empty slot 3 from the refused call and then slot 4, with ids rising
        // in the order of the list.
        QVERIFY(t.id(3) >= före && t.id(4) > t.id(3));
        t.läsIn({post(QStringLiteral("Ek"), QStringLiteral("Eva"))});
        // The import has used up two ids, and reading another register does not start the
        // numbering over.
        QVERIFY(t.id(0) >= före + 2);
    }

    void namnen_kan_inte_redigeras_i_listan() {
        RecordTable t;
        t.läsIn(poster(1));
        // Editing goes through sättPost and not through the view, so the cells must not offer it.
        QVERIFY(!(t.flags(t.index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(t.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Efternamn"));
        QCOMPARE(t.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Förnamn"));
    }

    void detaljtext() {
        Post p = post(QStringLiteral("Öberg"), QStringLiteral("Åsa"));
        p.Personnummer = QStringLiteral("19700101-1234");
        p.Box = QStringLiteral("12");
        p.Ort = QStringLiteral("Umeå");
        p.Notering2 = QStringLiteral("sist");
        // Each label is filled out to eleven characters so that the values line up, and a field
        // that has not been set shows a hyphen.
        const QString väntad =
            QStringLiteral("Efternamn: Öberg\r\nFörnamn:   Åsa\r\nSmeknamn:  -\r\nPers. nr:  19700101-1234\r\n"
                           "Tel hem:   -\r\nTel arb:   -\r\nMobil:     -\r\nFax:       -\r\nE-mail:    -\r\n"
                           "Hemsida:   -\r\nPostadr:   -\r\nPostnr:    -\r\nBox:       12\r\nOrt:       Umeå\r\n"
                           "Land:      -\r\nNot1:      -\r\nNot2:      sist");
        QCOMPARE(Detaljtext(p), väntad);
        // Seventeen lines have sixteen line breaks between them: there is none after the last
        // line, not even for an empty record.
        QCOMPARE(Detaljtext(Post{}).count(QStringLiteral("\r\n")), 16);
    }
};

QTEST_GUILESS_MAIN(TestPosttabell)
#include "test_posttabell.moc"
