// Undo and redo of the register's changes, driven through the main window's
// commands as a user runs them: each kind of change undone and done again,
// the saved state, the history's life, and steps of many records.
#include "falskplattform.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include "angra/angring.h"
#include "editing/laggtill.h"
#include "import/importera.h"
#include "register/registerfil.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace Testhjalp;

namespace {

// Everything a step may change: per slot in use its id and record, and the
// list's lines in order.
struct Bild {
    std::vector<std::tuple<int, PostId, Post>> platser;
    QStringList lista;
    bool operator==(const Bild &) const = default;
};

Bild bild(const Interface &huvud, const RecordTable &t) {
    Bild b;
    for (int i = 0; i < t.antalPlatser(); ++i)
        if (t.iBruk(i))
            b.platser.emplace_back(i, t.id(i), t.post(i));
    b.lista = rader(lista(huvud));
    return b;
}

QByteArray filAv(const std::vector<Post> &poster) {
    QByteArray ut;
    for (const Post &p : poster)
        Registerfil::kodaPost(p, ut);
    return ut;
}

struct Miljö : Huvudmiljö {
    QTemporaryDir mapp;
    Miljö() {
        v.PostLista.läsIn({post(QStringLiteral("Berg"), QStringLiteral("Cia")),
                           post(QStringLiteral("Ahl"), QStringLiteral("Öjvind")),
                           post(QStringLiteral("Östlund"), QStringLiteral("Ada")),
                           post(QStringLiteral("Dahl"), QStringLiteral("Bo"))});
    }
    QAction *ångra() { return åtgärd(huvud, "MnuÅngra"); }
    QAction *görOm() { return åtgärd(huvud, "MnuGörOm"); }
    void väljRad(int rad) {
        QTreeView *l = lista(huvud);
        l->selectionModel()->setCurrentIndex(l->model()->index(rad, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    int valdRad() { return lista(huvud)->selectionModel()->selectedRows().value(0).row(); }
    // The add or edit dialog, a surname typed and Ok.
    void iDialogen(const char *kommando, const QString &efternamn) {
        QVERIFY(iDialog<Läggtill>([&] { Testhjalp::kommando(huvud, kommando); },
                                  [&](Läggtill &d) {
                                      d.Info[0]->setText(efternamn);
                                      QTest::mouseClick(d.KnappOk, Qt::LeftButton);
                                  }));
    }
    void importera(bool alla) {
        const QString fil = mapp.filePath(QStringLiteral("in.rgr"));
        Testmiljo::skriv(fil, filAv({post(QStringLiteral("Ceder"), QStringLiteral("Cilla")),
                                     post(QStringLiteral("Alm"), QStringLiteral("Axel"))}));
        Importera d(p, v, &huvud);
        p.väljFil(fil);
        QTest::mouseClick(d.Öppna, Qt::LeftButton);
        d.Lista->setCurrentIndex(d.Lista->model()->index(0, 0));
        QTest::mouseClick(alla ? d.ImportAlla : d.ImportEn, Qt::LeftButton);
    }
};

} // namespace

class TestAngring : public QObject {
    Q_OBJECT

private slots:
    // Every kind of change is one step: undone, the slots, ids, records and
    // the list are as before it; done again, as after it, with the same ids.
    void steg_angras_och_gors_om_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("namn");
        QTest::newRow("ny post") << "ny" << QStringLiteral("tillägg av Nord");
        QTest::newRow("ändring") << "ändra" << QStringLiteral("ändring av Berg Aalto");
        QTest::newRow("borttagning") << "ta bort" << QStringLiteral("borttagning av Berg Cia");
        QTest::newRow("importera post") << "importera en" << QStringLiteral("import av Alm Axel");
        QTest::newRow("importera alla") << "importera alla" << QStringLiteral("import av 2 poster");
    }
    void steg_angras_och_gors_om() {
        QFETCH(QString, fall);
        QFETCH(QString, namn);
        Miljö m;
        QVERIFY(!m.ångra()->isEnabled());
        QCOMPARE(m.ångra()->text(), QStringLiteral("&Ångra"));
        QCOMPARE(m.görOm()->text(), QStringLiteral("&Gör om"));
        const Bild före = bild(m.huvud, m.v.PostLista);
        m.väljRad(1); // Berg Cia
        if (fall == u"ny")
            m.iDialogen("MnuAdd", QStringLiteral("Nord"));
        else if (fall == u"ändra")
            m.iDialogen("MnuÄndra", QStringLiteral("Aalto"));
        else if (fall == u"ta bort") {
            m.p.svara(Plattform::Svar::Ja);
            kommando(m.huvud, "MnuTabort");
        } else
            m.importera(fall == u"importera alla");
        const Bild efter = bild(m.huvud, m.v.PostLista);
        QVERIFY(efter != före);
        QCOMPARE(m.ångra()->text(), QStringLiteral("&Ångra ") + namn);
        QVERIFY(m.ångra()->isEnabled());
        QVERIFY(!m.görOm()->isEnabled());

        m.ångra()->trigger();
        QCOMPARE(bild(m.huvud, m.v.PostLista), före);
        QCOMPARE(m.görOm()->text(), QStringLiteral("&Gör om ") + namn);
        QVERIFY(m.görOm()->isEnabled());
        QCOMPARE(m.ångra()->text(), QStringLiteral("&Ångra"));
        QVERIFY(!m.ångra()->isEnabled());
        // The record put back is the selected one, in its place, and the pane
        // shows it as it is now; a record the undo took away is not shown.
        const QString ruta = detaljer(m.huvud)->toPlainText();
        if (fall == u"ta bort" || fall == u"ändra") {
            QCOMPARE(m.valdRad(), 1);
            QVERIFY(ruta.startsWith(QStringLiteral("Efternamn: Berg\nFörnamn:   Cia\n")));
        } else {
            QCOMPARE(ruta, QString());
        }
        QCOMPARE(m.huvud.statusBar()->currentMessage(), QStringLiteral("Ångrade ") + namn);

        m.görOm()->trigger();
        QCOMPARE(bild(m.huvud, m.v.PostLista), efter);
        QCOMPARE(m.ångra()->text(), QStringLiteral("&Ångra ") + namn);
        QCOMPARE(m.huvud.statusBar()->currentMessage(), QStringLiteral("Gjorde om ") + namn);
        if (fall == u"ändra")
            QVERIFY(detaljer(m.huvud)->toPlainText().contains(QStringLiteral("Förnamn:   Aalto\n")));
        QCOMPARE(m.p.oväntade, 0);
    }

    // An edit that changed nothing, and a cancelled dialog, are no steps.
    void ingen_andring_inget_steg() {
        Miljö m;
        m.väljRad(0);
        QVERIFY(iDialog<Läggtill>([&] { kommando(m.huvud, "MnuÄndra"); },
                                  [&](Läggtill &d) { QTest::mouseClick(d.KnappOk, Qt::LeftButton); }));
        m.p.svara(Plattform::Svar::Nej);
        kommando(m.huvud, "MnuTabort");
        QVERIFY(!m.ångra()->isEnabled());
        QCOMPARE(Angring::historik(m.v.PostLista).count(), 0);
    }

    // A save leaves the history; undoing past it makes the register changed
    // again, and coming back to the saved step makes it the file's again.
    // Opening a register or making a new one forgets the history.
    void sparning_och_historikens_liv() {
        Miljö m;
        const QString fil = m.mapp.filePath(QStringLiteral("r.rgr"));
        m.v.AktuellFil = fil;
        m.väljRad(0);
        m.p.svara(Plattform::Svar::Ja);
        kommando(m.huvud, "MnuTabort");
        QVERIFY(m.v.PostLista.ändrad());
        kommando(m.huvud, "MnuSpara");
        QVERIFY(!m.v.PostLista.ändrad());
        QVERIFY(m.ångra()->isEnabled());
        m.ångra()->trigger();
        QVERIFY(m.v.PostLista.ändrad());
        m.görOm()->trigger();
        QVERIFY(!m.v.PostLista.ändrad());
        // Undone and another change made: the saved step cannot come back.
        m.ångra()->trigger();
        m.iDialogen("MnuAdd", QStringLiteral("Nord"));
        QVERIFY(m.v.PostLista.ändrad());
        QVERIFY(!m.görOm()->isEnabled());

        // Open: asked to save first (No), the file opened, the history gone.
        m.p.svara(Plattform::Svar::Nej);
        m.p.väljFil(fil);
        kommando(m.huvud, "MnuÖppna");
        QCOMPARE(m.v.AntalPoster(), 3);
        QVERIFY(!m.ångra()->isEnabled());
        QVERIFY(!m.görOm()->isEnabled());
        m.väljRad(0);
        m.p.svara(Plattform::Svar::Ja);
        kommando(m.huvud, "MnuTabort");
        QVERIFY(m.ångra()->isEnabled());
        m.p.svara(Plattform::Svar::Nej);
        kommando(m.huvud, "MnuNytt");
        QVERIFY(!m.ångra()->isEnabled());
        QCOMPARE(m.p.oväntade, 0);
    }

    // Steps of many records, with rows here and there in the list: the table
    // and the sorted list come back exactly, a moved id with them.
    void manga_platser_i_ett_steg() {
        Miljö m;
        RecordTable &t = m.v.PostLista;
        t.läggTillAlla({post(QStringLiteral("Eld"), QStringLiteral("Eva")),
                        post(QStringLiteral("Fors"), QStringLiteral("Fia")),
                        post(QStringLiteral("Gran"), QStringLiteral("Gun"))});
        Angring::glöm(t);
        const Bild före = bild(m.huvud, t);
        // Slots 0, 2, 4 and 6 deleted in one step (not one block of rows),
        // and the record of slot 5 moved into slot 2 with its id.
        Angring::Läge l = Angring::läge(t, {0, 2, 4, 5, 6});
        const PostId flyttad = t.id(5);
        const Post fors = t.post(5);
        t.taBortAlla({0, 2, 4, 6});
        t.sättAlla({{2, flyttad}}, [&](size_t, Post &ut) { ut = fors; });
        QCOMPARE(t.platsFörId(flyttad), 2);
        QVERIFY(!t.iBruk(5));
        QCOMPARE(rader(lista(m.huvud)),
                 (QStringList{QStringLiteral("Ahl"), QStringLiteral("Dahl"), QStringLiteral("Fors")}));
        Angring::ändra(t, QStringLiteral("sammanslagning"), std::move(l));
        QCOMPARE(m.ångra()->text(), QStringLiteral("&Ångra sammanslagning"));
        const Bild efter = bild(m.huvud, t);
        for (int varv = 0; varv < 2; ++varv) {
            m.ångra()->trigger();
            QCOMPARE(bild(m.huvud, t), före);
            QCOMPARE(t.platsFörId(flyttad), 5);
            m.görOm()->trigger();
            QCOMPARE(bild(m.huvud, t), efter);
        }
    }
};

QTEST_MAIN(TestAngring)
#include "test_angring.moc"
