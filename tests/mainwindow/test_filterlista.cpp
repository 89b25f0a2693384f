// The main list's filter box and its several selected records, driven by keys
// and clicks: what the list and the status bar show, where the focus goes,
// that the commands on the register still cover every record, and deleting
// and exporting the selected records.
#include "editing/laggtill.h"
#include "falskplattform.h"
#include "kontakter/core/vcard.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using Svar = Plattform::Svar;
using Testhjalp::post;

namespace {

struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir tmp;
    QTreeView *lista = Testhjalp::lista(huvud);
    QLineEdit *filter = Testhjalp::del<QLineEdit>(huvud, "Filter");

    Miljö() {
        std::vector<Post> v;
        auto lägg = [&](const char *e, const char *f, const char *ort, const char *tel) {
            Post p = post(QString::fromUtf8(e), QString::fromUtf8(f));
            p.Ort = QString::fromUtf8(ort);
            p.Telhem = QString::fromUtf8(tel);
            v.push_back(p);
        };
        lägg("Bergström", "Erik", "Sthlm", "070-111 22 33");
        lägg("Berg", "Anna", "Göteborg", "+46 70 999 88 77");
        lägg("Åberg", "Örjan", "STHLM", "-");
        lägg("Lind", "Åsa", "Sthlm", "08-12 34 56");
        lägg("Öst", "Per", "Malmö", "-");
        this->v.PostLista.läsIn(v);
        huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&huvud));
        huvud.activateWindow();
        QTRY_VERIFY(lista->hasFocus());
    }
    QString antal() const { return huvud.findChild<QLabel *>(QStringLiteral("Antal"))->text(); }
    QStringList namn() const { return Testhjalp::rader(lista); }
    void klickaMed(int rad, Qt::KeyboardModifiers m) {
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, m,
                          lista->visualRect(lista->model()->index(rad, 0)).center());
    }
};

} // namespace

class TestFilterlista : public QObject {
    Q_OBJECT

private slots:
    void filtrera_med_tangenterna() {
        Miljö m;
        QCOMPARE(m.filter->accessibleName(), QStringLiteral("Filtrera"));
        QCOMPARE(m.filter->placeholderText(), QStringLiteral("Filtrera (Ctrl+L)"));
        QCOMPARE(m.antal(), QStringLiteral("Poster: 5"));

        QTest::keyClick(m.lista, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(m.filter->hasFocus());
        QTest::keyClicks(m.filter, QStringLiteral("berg sthlm"));
        QTRY_COMPARE(m.namn(), (QStringList{QStringLiteral("Bergström"), QStringLiteral("Åberg")}));
        QCOMPARE(m.antal(), QStringLiteral("Poster: 2 av 5"));
        QVERIFY(m.huvud.filtrerad());
        QCOMPARE(m.huvud.synligaPlatser(), (std::vector<int>{0, 2}));
        QCOMPARE(m.huvud.platserIListordning(), (std::vector<int>{1, 0, 3, 2, 4}));
        // While the list holds items, one of them is selected.
        QCOMPARE(m.huvud.markeradePlatser(), std::vector<int>{0});

        QTest::keyClick(m.filter, Qt::Key_Escape);
        QCOMPARE(m.filter->text(), QString());
        QVERIFY(m.lista->hasFocus());
        QCOMPARE(m.namn().size(), 5);
        QCOMPARE(m.antal(), QStringLiteral("Poster: 5"));
        QVERIFY(!m.huvud.filtrerad());

        // "/" in the list goes to the box; Down goes back into the list.
        QTest::keyClick(m.lista, Qt::Key_Slash);
        QTRY_VERIFY(m.filter->hasFocus());
        QTest::keyClicks(m.filter, QStringLiteral("0701112233"));
        QTRY_COMPARE(m.namn(), QStringList{QStringLiteral("Bergström")});
        QCOMPARE(m.antal(), QStringLiteral("Poster: 1 av 5"));
        QTest::keyClick(m.filter, Qt::Key_Down);
        QVERIFY(m.lista->hasFocus());
        QCOMPARE(*m.huvud.valdNyckel(), QStringLiteral("A0"));
        // Typing on narrows; a word nobody has empties the list and leaves nothing selected.
        m.filter->setText(QStringLiteral("0701112233 x"));
        QTRY_COMPARE(m.namn(), QStringList{});
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0 av 5"));
        QVERIFY(!m.huvud.valdNyckel());
        // The empty list says why; a name typed without its ö finds it, and the words go.
        auto *inga = m.huvud.findChild<QLabel *>(QStringLiteral("IngaTraffar"));
        QVERIFY(inga->isVisible());
        QCOMPARE(inga->text(), QStringLiteral("Inga poster matchar \u201D0701112233 x\u201D."));
        m.filter->setText(QStringLiteral("bergstrom"));
        QTRY_COMPARE(m.namn(), QStringList{QStringLiteral("Bergström")});
        QVERIFY(!inga->isVisible());
        m.filter->setText(QStringLiteral("ström"));
        QTRY_COMPARE(m.namn(), QStringList{QStringLiteral("Bergström")});

        // Ctrl+A in the box is still "Ny post", not select-all.
        QVERIFY(Testhjalp::iDialog<Läggtill>([&] { QTest::keyClick(m.filter, Qt::Key_A, Qt::ControlModifier); },
                                             [](Läggtill &) {}));
        QCOMPARE(m.p.oväntade, 0);
    }

    // The selection and the detail pane follow the visible list: a selected
    // record still shown stays selected, a hidden one gives way to the first
    // shown, and the pane keeps what it showed.
    void valet_foljer_filtret() {
        Miljö m;
        m.klickaMed(2, {}); // Lind
        const QString ruta = Testhjalp::detaljer(m.huvud)->toPlainText();
        QVERIFY(ruta.startsWith(QStringLiteral("Efternamn: Lind")));
        m.filter->setText(QStringLiteral("sthlm"));
        QTRY_COMPARE(m.namn().size(), 3);
        QCOMPARE(*m.huvud.valdNyckel(), QStringLiteral("A3"));
        m.filter->setText(QStringLiteral("göteborg"));
        QTRY_COMPARE(m.namn(), QStringList{QStringLiteral("Berg")});
        QCOMPARE(*m.huvud.valdNyckel(), QStringLiteral("A1"));
        QCOMPARE(Testhjalp::detaljer(m.huvud)->toPlainText(), ruta);

        // An edit that no longer matches leaves the list; one that matches joins it.
        Post p = m.v.PostLista.post(1);
        p.Ort = QStringLiteral("Lund");
        m.v.PostLista.sättPost(1, p);
        QCOMPARE(m.namn(), QStringList{});
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0 av 5"));
        p = m.v.PostLista.post(4);
        p.Ort = QStringLiteral("Göteborg");
        m.v.PostLista.sättPost(4, p);
        QCOMPARE(m.namn(), QStringList{QStringLiteral("Öst")});
        QCOMPARE(m.antal(), QStringLiteral("Poster: 1 av 5"));
    }

    // Save and export write every record while the filter hides some.
    void registret_ar_alla_poster() {
        Miljö m;
        m.filter->setText(QStringLiteral("berg sthlm"));
        QTRY_COMPARE(m.namn().size(), 2);
        const QString vcf = m.tmp.filePath(QStringLiteral("alla.vcf"));
        m.p.väljFil(vcf, 0);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(int(Vcard::läs(Testmiljo::läs(vcf)).kort.size()), 5);
        m.v.AktuellFil = m.tmp.filePath(QStringLiteral("a.rgr"));
        QCOMPARE(m.huvud.spara(), Interface::Sparning::Sparad);
        QCOMPARE(Registerfil::läs(Testmiljo::läs(m.v.AktuellFil)).poster.size(), size_t(5));
        // A new register starts with every record shown.
        m.p.svara(Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuNytt");
        QCOMPARE(m.filter->text(), QString());
        QVERIFY(!m.huvud.filtrerad());
        QCOMPARE(m.antal(), QStringLiteral("Poster: 0"));
        QCOMPARE(m.p.oväntade, 0);
    }

    void flera_markerade() {
        Miljö m;
        // Shift and Ctrl with a click select several; the current one is what
        // the commands on one record act on.
        m.klickaMed(0, {});
        m.klickaMed(2, Qt::ShiftModifier);
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{1, 0, 3}));
        m.klickaMed(4, Qt::ControlModifier);
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{1, 0, 3, 4}));
        QCOMPARE(*m.huvud.valdNyckel(), QStringLiteral("A4"));
        m.klickaMed(4, {});
        QTest::keyClick(m.lista, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{2, 4}));

        // Ctrl+A in the list is "Ny post"; "Markera alla" in the list's menu
        // selects every record shown, and only the list's menu offers it.
        QVERIFY(Testhjalp::iDialog<Läggtill>([&] { QTest::keyClick(m.lista, Qt::Key_A, Qt::ControlModifier); },
                                             [](Läggtill &) {}));
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{2, 4}));
        QStringList punkter;
        QTimer stängare;
        stängare.setInterval(5);
        connect(&stängare, &QTimer::timeout, [&] {
            if (auto *meny = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : meny->actions())
                    punkter << a->objectName();
                meny->close();
            }
        });
        stängare.start();
        emit m.lista->customContextMenuRequested(QPoint(5, 5));
        stängare.stop();
        QCOMPARE(punkter.last(), QStringLiteral("MnuMarkeraAlla"));
        // Only the pop-up over the list has it; the menu bar's "Register" is as it was.
        const QList<QAction *> registerMeny = Testhjalp::meny(m.huvud, "MnuRegister")->actions();
        QVERIFY(std::none_of(registerMeny.begin(), registerMeny.end(),
                             [](QAction *a) { return a->objectName() == QStringLiteral("MnuMarkeraAlla"); }));
        m.filter->setText(QStringLiteral("berg"));
        QTRY_COMPARE(m.namn().size(), 3);
        Testhjalp::kommando(m.huvud, "MnuMarkeraAlla");
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{1, 0, 2}));

        // Export with several selected asks first: Avbryt does nothing, Ja
        // writes the selected, Nej every record.
        const int frågor = int(m.p.filfrågor.size());
        m.p.svara(Svar::Avbryt);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(m.p.meddelanden.back().text, QStringLiteral("Vill du exportera bara de 3 markerade posterna?"));
        QCOMPARE(m.p.meddelanden.back().knappar, Plattform::Knappar::JaNejAvbryt);
        QCOMPARE(int(m.p.filfrågor.size()), frågor);
        const QString markerade = m.tmp.filePath(QStringLiteral("markerade.vcf"));
        m.p.svara(Svar::Ja);
        m.p.väljFil(markerade, 0);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(int(Vcard::läs(Testmiljo::läs(markerade)).kort.size()), 3);
        const QString alla = m.tmp.filePath(QStringLiteral("alla.vcf"));
        m.p.svara(Svar::Nej);
        m.p.väljFil(alla, 0);
        Testhjalp::kommando(m.huvud, "MnuExportera");
        QCOMPARE(int(Vcard::läs(Testmiljo::läs(alla)).kort.size()), 5);

        // Deleting three asks once and deletes the three; the record that
        // comes to stand where the first of them stood is selected.
        QTest::keyClick(m.filter, Qt::Key_Escape);
        QCOMPARE(m.namn().size(), 5);
        m.klickaMed(1, {});
        m.klickaMed(3, Qt::ShiftModifier);
        const qsizetype före = m.p.meddelanden.size();
        m.p.svara(Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuTabort");
        QCOMPARE(m.v.PostLista.AntalPoster(), 5);
        m.p.svara(Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuTabort");
        QCOMPARE(m.p.meddelanden.size(), före + 2);
        QCOMPARE(m.p.meddelanden.back().text,
                 QStringLiteral("Vill du ta bort Bergström Erik, Lind Åsa och Åberg Örjan?"));
        QCOMPARE(m.p.meddelanden.back().titel, QStringLiteral("Ta bort poster?"));
        QCOMPARE(m.v.PostLista.AntalPoster(), 2);
        QCOMPARE(m.namn(), (QStringList{QStringLiteral("Berg"), QStringLiteral("Öst")}));
        QCOMPARE(m.antal(), QStringLiteral("Poster: 2"));
        QCOMPARE(m.huvud.markeradePlatser(), std::vector<int>{4});
        // One step to undo: all three come back with their ids, and go again with one redo.
        std::vector<PostId> ider;
        for (int i = 0; i < m.v.PostLista.antalPlatser(); ++i)
            ider.push_back(m.v.PostLista.id(i));
        QCOMPARE(Testhjalp::åtgärd(m.huvud, "MnuÅngra")->text(), QStringLiteral("&Ångra borttagning av 3 poster"));
        Testhjalp::kommando(m.huvud, "MnuÅngra");
        QCOMPARE(m.v.PostLista.AntalPoster(), 5);
        QCOMPARE(m.namn().size(), 5);
        // The three are selected again, the first of them shown, and the status bar says what was done.
        QCOMPARE(m.huvud.markeradePlatser(), (std::vector<int>{0, 3, 2}));
        QCOMPARE(*m.huvud.valdNyckel(), QStringLiteral("A0"));
        QVERIFY(Testhjalp::detaljer(m.huvud)->toPlainText().startsWith(QStringLiteral("Efternamn: Bergström")));
        QCOMPARE(m.huvud.statusBar()->currentMessage(), QStringLiteral("Ångrade borttagning av 3 poster"));
        Testhjalp::kommando(m.huvud, "MnuGörOm");
        QCOMPARE(m.v.PostLista.AntalPoster(), 2);
        QCOMPARE(m.huvud.statusBar()->currentMessage(), QStringLiteral("Gjorde om borttagning av 3 poster"));
        // The records it took away are not shown.
        QCOMPARE(Testhjalp::detaljer(m.huvud)->toPlainText(), QString());
        for (int i = 0; i < m.v.PostLista.antalPlatser(); ++i)
            QCOMPARE(m.v.PostLista.id(i), ider[size_t(i)]);
        QCOMPARE(m.p.oväntade, 0);
    }
};

QTEST_MAIN(TestFilterlista)
#include "test_filterlista.moc"
