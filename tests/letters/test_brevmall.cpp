// The letter dialog and its command: filling, saving, starting the letter
// program, and the question when it cannot start.
#include "falskplattform.h"
#include "letters/brevmall.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using Svar = Plattform::Svar;

namespace {

// The names and the town contain Å, Ö and ö, so the tests that compare the saved bytes also cover
// letters outside ASCII.
Post mottagare() {
    Post p;
    p.Efternamn = QStringLiteral("Öberg");
    p.Förnamn = QStringLiteral("Åsa");
    p.PostAdress = QStringLiteral("Storgatan 1");
    p.Postnummer = QStringLiteral("211 22");
    p.Ort = QStringLiteral("Malmö");
    p.Email = QStringLiteral("asa@example.se");
    p.Aktiv = -1;
    return p;
}

// The dialog is tested here without a main window. It is built from p and v, so those must be
// declared before it: members are made in the order of declaration and destroyed in the reverse
// order. A test may set v.Brevprogram after the dialog is made, and it still takes effect on the
// next save.
struct Miljö {
    QTemporaryDir tmp;
    FalskPlattform p;
    Variabler v;
    Brevmall mall{p, v};

    Miljö() { mall.fyllMottagare(mottagare()); }
    QString fil(const QString &namn) const { return tmp.filePath(namn); }
    // The bytes are built from what the boxes hold at the time of the call, with the date of the
    // fake platform, so the boxes must not change between saving and comparing. The result is
    // dereferenced without a check, so call this only when the text can be encoded.
    QByteArray väntadeBytes() const { return *Brevmallbytes(mall.fält(), p.datum); }
};

} // namespace

using namespace Qt::StringLiterals;

// Most tests queue answers for the save dialog and the question first, then run Skapamall_Click,
// and last compare the file on disk with what the platform recorded. The final two go through the
// main window's command.
class TestBrevmall : public QObject {
    Q_OBJECT

private slots:
    void fylls_fran_posten() {
        Miljö m;
        QCOMPARE(m.mall.windowTitle(), QStringLiteral("Skriv brev till: Åsa Öberg"));
        QCOMPARE(m.mall.FörnamnMot->text(), QStringLiteral("Åsa"));
        QCOMPARE(m.mall.EfternamnMot->text(), QStringLiteral("Öberg"));
        QCOMPARE(m.mall.AdressMot->text(), QStringLiteral("Storgatan 1"));
        QCOMPARE(m.mall.OrtMot->text(), QStringLiteral("Malmö"));
        QCOMPARE(m.mall.PostnrMot->text(), QStringLiteral("211 22"));
        // Filling in the recipient leaves the five sender boxes empty, for the user to write in.
        for (QLineEdit *r : {m.mall.FörnamnAv, m.mall.EfternamnAv, m.mall.AdressAv, m.mall.OrtAv, m.mall.PostnrAv})
            QVERIFY(r->text().isEmpty());

        // A second filling replaces the first one. The dashes are shown as they are and not turned
        // into empty boxes, so the title becomes "- -", first name and then surname.
        Post streck;
        streck.Förnamn = streck.Efternamn = streck.Ort = QStringLiteral("-");
        m.mall.fyllMottagare(streck);
        QCOMPARE(m.mall.windowTitle(), QStringLiteral("Skriv brev till: - -"));
        QCOMPARE(m.mall.OrtMot->text(), QStringLiteral("-"));
    }

    void etiketter_och_storlek() {
        Miljö m;
        QCOMPARE(m.mall.size(), QSize(356, 306));
        QCOMPARE(m.mall.Frame1->title(), QStringLiteral("Mottagare"));
        QCOMPARE(m.mall.Frame2->title(), QStringLiteral("Avsändare"));
        QCOMPARE(m.mall.Skapamall->text(), QStringLiteral("&Skapa mall"));
        QCOMPARE(m.mall.Avbryt->text(), QStringLiteral("&Avbryt"));
        // Each label is listed with the box it belongs to. The letter after & is the one that,
        // pressed with Alt, moves the focus to that box.
        const QList<QPair<QString, QLineEdit *>> väntat = {{QStringLiteral("&Förnamn"), m.mall.FörnamnMot},
                                                           {QStringLiteral("&Efternamn"), m.mall.EfternamnMot},
                                                           {QStringLiteral("&Postadress"), m.mall.AdressMot},
                                                           {QStringLiteral("&Ort"), m.mall.OrtMot},
                                                           {QStringLiteral("&Postnummer"), m.mall.PostnrMot},
                                                           {QStringLiteral("Fö&rnamn"), m.mall.FörnamnAv},
                                                           {QStringLiteral("Efterna&mn"), m.mall.EfternamnAv},
                                                           {QStringLiteral("Posta&dress"), m.mall.AdressAv},
                                                           {QStringLiteral("O&rt"), m.mall.OrtAv},
                                                           {QStringLiteral("Pos&tnummer"), m.mall.PostnrAv}};
        const auto etiketter = m.mall.findChildren<QLabel *>();
        // Equal counts make sure that there is no label beyond the listed ones, which the loop
        // below would not notice.
        QCOMPARE(etiketter.size(), väntat.size());
        for (const auto &[text, ruta] : väntat) {
            // The label is found through its buddy, the link that makes the Alt key reach the box.
            // A label with the right text but the wrong buddy is caught this way.
            const auto it =
                std::find_if(etiketter.begin(), etiketter.end(), [&](QLabel *l) { return l->buddy() == ruta; });
            QVERIFY2(it != etiketter.end(), qPrintable(text));
            QCOMPARE((*it)->text(), text);
            QCOMPARE((*it)->y(), ruta->y());
        }
        QCOMPARE(m.mall.PostnrMot->width(), 65);
        QCOMPARE(m.mall.FörnamnMot->width(), 145);
    }

    void avbryt_i_sparadialogen_skriver_inget() {
        Miljö m;
        // A letter program is set so that a start after the cancelled dialog would be recorded and
        // fail the test.
        m.v.Brevprogram = QStringLiteral("/usr/bin/skriv");
        m.p.avbrytFil();
        m.mall.Skapamall_Click();
        QCOMPARE(m.p.filfrågor.size(), 1);
        const auto &f = m.p.filfrågor[0];
        QCOMPARE(f.typ, Plattform::Filtyp::Spara);
        QCOMPARE(f.filter, QStringLiteral("Textfil (*.txt)|*.txt"));
        QCOMPARE(f.titel, QStringLiteral("Spara brevmall som..."));
        QVERIFY(f.startnamn.isEmpty());
        QVERIFY(f.frågaFöreErsätt);
        QVERIFY(QDir(m.tmp.path()).isEmpty());
        QVERIFY(m.p.startadeProgram.isEmpty());
        QVERIFY(m.p.öppnadeUrl.isEmpty());
        QVERIFY(m.p.meddelanden.isEmpty());
    }

    void tomt_brevprogram_skriver_och_startar_inget() {
        Miljö m;
        // The sender's town is filled in because it stands on the same line as the date in the
        // letter.
        m.mall.OrtAv->setText(QStringLiteral("Lund"));
        // The name has no ending, and the letter is read back from exactly this path, so the test
        // fails if .txt is added to it.
        const QString fil = m.fil(QStringLiteral("brev"));
        m.p.väljFil(fil);
        m.mall.Skapamall_Click();
        // The expected bytes come from Brevmallbytes itself, so this only shows that the file
        // holds its whole result. The literal line checked next ties down the content and the CRLF
        // line ending on its own.
        QCOMPARE(Testmiljo::läs(fil), m.väntadeBytes());
        QVERIFY(Testmiljo::läs(fil).contains("               Lund 2026-12-22\r\n"));
        QVERIFY(m.p.startadeProgram.isEmpty());
        QVERIFY(m.p.öppnadeUrl.isEmpty());
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(m.p.oväntade, 0);
    }

    // An existing file is replaced only after the save dialog asked: a
    // dialog that replaced it in silence would lose that file.
    void befintlig_fil_ersatts_efter_fragan() {
        Miljö m;
        const QString fil = m.fil(QStringLiteral("brev.txt"));
        // The old file is long, so any x left over from a file that was not emptied first would
        // break the comparison with the new letter.
        QVERIFY(Testmiljo::skriv(fil, QByteArray(5000, 'x')));
        m.p.väljFil(fil);
        m.mall.Skapamall_Click();
        QCOMPARE(m.p.filfrågor.size(), 1);
        QVERIFY(m.p.filfrågor[0].frågaFöreErsätt);
        QCOMPARE(Testmiljo::läs(fil), m.väntadeBytes());
    }

    // The setting is split into the program and its options; the letter's
    // path, blanks and all, is one more argument. A setting that names an
    // existing file as it stands is that program alone.
    void brevprogrammet_och_dess_argument_data() {
        QTest::addColumn<QString>("installning");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("flaggor");
        // The temporary folder does not exist yet when the rows are made, so %BEF% holds the place
        // of a path that the test itself fills in.
        const QString bef = QStringLiteral("%BEF%");
        QTest::newRow("program") << u"/usr/bin/skriv"_s << u"/usr/bin/skriv"_s << QStringList();
        QTest::newRow("med flaggor") << u"brevprog -x --ny"_s << u"brevprog"_s << QStringList{u"-x"_s, u"--ny"_s};
        // The quotes keep the blank inside the program path and are then dropped: the program is
        // /opt/mitt program/skriv and the only option is -n.
        QTest::newRow("citerad sökväg och flagga")
            << u"\"/opt/mitt program/skriv\" -n"_s << u"/opt/mitt program/skriv"_s << QStringList{u"-n"_s};
        // This path has blanks but no quotes. Splitting it would cut it after "mitt", but as the
        // whole setting names an existing file, it is the program and there are no options.
        QTest::newRow("befintlig fil med blanka") << bef << bef << QStringList();
    }

    void brevprogrammet_och_dess_argument() {
        QFETCH(QString, installning);
        QFETCH(QString, program);
        QFETCH(QStringList, flaggor);
        Miljö m;
        QVERIFY(QDir(m.tmp.path()).mkpath(QStringLiteral("mitt program")));
        const QString befintlig = m.fil(QStringLiteral("mitt program/skriv brev"));
        QVERIFY(Testmiljo::skriv(befintlig, "#!/bin/sh\n"));
        // Rows without %BEF% pass through the two replacements unchanged.
        installning.replace(u"%BEF%"_s, befintlig);
        program.replace(u"%BEF%"_s, befintlig);
        m.v.Brevprogram = installning;
        // The folder and the name of the letter both have blanks, so a path that was split or
        // joined into a command line would not match the last argument below.
        QVERIFY(QDir(m.tmp.path()).mkdir(QStringLiteral("mina brev")));
        const QString fil = m.fil(QStringLiteral("mina brev/brev till Åsa.txt"));
        m.p.väljFil(fil);
        m.mall.Skapamall_Click();
        QCOMPARE(Testmiljo::läs(fil), m.väntadeBytes());
        QCOMPARE(m.p.startadeProgram.size(), 1);
        QCOMPARE(m.p.startadeProgram[0].first, program);
        // The path of the letter comes last, as one argument. For "brevprog -x --ny" the list is
        // -x, --ny and the path.
        QCOMPARE(m.p.startadeProgram[0].second, flaggor + QStringList{fil});
        QVERIFY(m.p.meddelanden.isEmpty());
        QVERIFY(m.p.öppnadeUrl.isEmpty());
    }

    // A setting that cannot be split is a program that cannot start.
    void oppet_citat_ger_fragan() {
        Miljö m;
        // The opening quote has no closing one, so it cannot be told where the program ends and -n
        // begins.
        m.v.Brevprogram = QStringLiteral("\"/opt/mitt program/skriv -n");
        m.p.väljFil(m.fil(QStringLiteral("brev.txt")));
        m.p.svara(Svar::Nej);
        m.mall.Skapamall_Click();
        // No start is even tried here, unlike with a program that can be named but does not start,
        // where one attempt is recorded. The user gets the same question in both cases.
        QVERIFY(m.p.startadeProgram.isEmpty());
        QCOMPARE(m.p.meddelanden.size(), 1);
        // The part before the first \r is the first line of the question.
        QCOMPARE(m.p.meddelanden[0].text.section(u'\r', 0, 0),
                 QStringLiteral("Det gick inte att öppna brevmallen med det angivna programmet"));
        QCOMPARE(m.p.oväntade, 0);
    }

    void program_som_inte_startar_ger_fragan_data() {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Ja öppnar filen") << true;
        QTest::newRow("Nej gör inget mer") << false;
    }

    void program_som_inte_startar_ger_fragan() {
        QFETCH(bool, ja);
        Miljö m;
        m.v.Brevprogram = QStringLiteral("/finns/inte");
        // The fake platform reports the start as failed but still records the attempt, which is
        // why one started program is expected below.
        m.p.startaLyckas = false;
        const QString fil = m.fil(QStringLiteral("brev 2.txt"));
        m.p.väljFil(fil);
        m.p.svara(ja ? Svar::Ja : Svar::Nej);
        m.mall.Skapamall_Click();
        QCOMPARE(m.p.startadeProgram.size(), 1);
        QCOMPARE(m.p.meddelanden.size(), 1);
        const auto &fråga = m.p.meddelanden[0];
        QCOMPARE(fråga.text, QStringLiteral("Det gick inte att öppna brevmallen med det angivna programmet\r\n"
                                            "Vill du öppna brevmallen med systemförvald textredigerare?"));
        QCOMPARE(fråga.titel, QStringLiteral("Vikanto7"));
        QCOMPARE(fråga.ikon, Plattform::Ikon::Fråga);
        QCOMPARE(fråga.knappar, Plattform::Knappar::JaNej);
        if (ja) {
            // The blank in "brev 2.txt" makes sure that the path is turned into a proper file URL
            // and not pasted together as text.
            QCOMPARE(m.p.öppnadeUrl, QList<QUrl>{QUrl::fromLocalFile(fil)});
        } else {
            QVERIFY(m.p.öppnadeUrl.isEmpty());
        }
        // The letter is written before the program is started, so it is on disk and complete
        // whichever answer is given.
        QCOMPARE(Testmiljo::läs(fil), m.väntadeBytes());
        QCOMPARE(m.p.oväntade, 0);
    }

    void andra_sparningen_erbjuder_forsta_namnet() {
        Miljö m;
        const QString första = m.fil(QStringLiteral("första.txt"));
        // The three answers are used in order by the three clicks: choose a file, cancel, choose
        // another file.
        m.p.väljFil(första);
        m.p.avbrytFil();
        m.p.väljFil(m.fil(QStringLiteral("andra.txt")));
        m.mall.Skapamall_Click();
        m.mall.Skapamall_Click(); // cancelled: the name stays
        m.mall.Skapamall_Click();
        QCOMPARE(m.p.filfrågor.size(), 3);
        QVERIFY(m.p.filfrågor[0].startnamn.isEmpty());
        QCOMPARE(m.p.filfrågor[1].startnamn, första);
        // The third question still offers the first name, so cancelling neither clears nor
        // replaces the remembered one.
        QCOMPARE(m.p.filfrågor[2].startnamn, första);
        QVERIFY(QFile::exists(m.fil(QStringLiteral("andra.txt"))));

        // A new opening starts without a name.
        Brevmall ny(m.p, m.v);
        // The new dialog shares m.p and m.v with the old one, so an empty name here shows that the
        // name is remembered by the dialog itself. The shared platform goes on counting, which
        // makes this the fourth question, index 3.
        m.p.avbrytFil();
        ny.Skapamall_Click();
        QVERIFY(m.p.filfrågor[3].startnamn.isEmpty());
    }

    void mall_som_inte_kan_skrivas_rapporteras() {
        Miljö m;
        m.v.Brevprogram = QStringLiteral("/usr/bin/skriv");
        // The folder "saknad mapp" is not created, so the letter cannot be written there.
        const QString fil = m.fil(QStringLiteral("saknad mapp/brev.txt"));
        m.p.väljFil(fil);
        m.mall.Skapamall_Click();
        // The message gives the path on its own line, then an empty line and then the reason.
        QCOMPARE(m.p.meddelandetexter(), QStringList{QStringLiteral("Brevmallen kunde inte sparas\r\n") + fil +
                                                     QStringLiteral("\r\n\r\nMappen finns inte.")});
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Information);
        QVERIFY(!QFile::exists(fil));
        // A letter that was not saved must not be handed to the program, even though one is set.
        QVERIFY(m.p.startadeProgram.isEmpty());
    }

    void tecken_utanfor_teckentabellen_rapporteras() {
        Miljö m;
        m.v.Brevprogram = QStringLiteral("/usr/bin/skriv");
        // The Greek Ω has no place in the character table of the letter, while "mega" after it
        // has. The message must name the character that is the obstacle.
        m.mall.EfternamnAv->setText(QStringLiteral("Ωmega"));
        const QString fil = m.fil(QStringLiteral("brev.txt"));
        m.p.väljFil(fil);
        m.mall.Skapamall_Click();
        QCOMPARE(m.p.meddelanden.size(), 1);
        QVERIFY(m.p.meddelanden[0].text.startsWith(QStringLiteral("Brevmallen kunde inte sparas\r\n") + fil +
                                                   QStringLiteral("\r\n")));
        QVERIFY(m.p.meddelanden[0].text.contains(QStringLiteral("\"Ω\"")));
        // No file may be left behind, not even one holding the part of the letter that could be
        // encoded.
        QVERIFY(!QFile::exists(fil));
        QVERIFY(m.p.startadeProgram.isEmpty());
    }

    void skrivet_i_rutorna_hamnar_i_mallen() {
        Miljö m;
        m.mall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.mall));
        m.mall.FörnamnAv->setFocus();
        QTest::keyClicks(m.mall.FörnamnAv, QStringLiteral("Per"));
        QTest::keyClicks(m.mall.PostnrAv, QStringLiteral("222 33"));
        const QString fil = m.fil(QStringLiteral("brev.txt"));
        m.p.väljFil(fil);
        // A real mouse click, where most tests call Skapamall_Click directly, also shows that the
        // button is connected to it.
        QTest::mouseClick(m.mall.Skapamall, Qt::LeftButton);
        const QByteArray bytes = Testmiljo::läs(fil);
        // The sender lines show how empty boxes are written: "Per " is the first name, a blank and
        // an empty surname, the empty line is the address, and "222 33 " is the postcode, a blank
        // and an empty town.
        QVERIFY(bytes.contains("\r\nPer \r\n\r\n222 33 \r\n"));
        QVERIFY(m.mall.isVisible()); // the dialog stays open
    }

    void atkomsttangenter_och_stor_forsta_bokstav() {
        Miljö m;
        m.mall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.mall));
        // Alt keys reach the labels only in the active window, so the dialog has to be made active
        // first.
        QApplication::setActiveWindow(&m.mall);
        // Alt+M belongs to "Efterna&mn", the sender's surname, and moves the focus to the buddy of
        // that label. Alt+D and Alt+T below work the same way for "Posta&dress" and "Pos&tnummer".
        QTest::keyClick(&m.mall, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), m.mall.EfternamnAv);
        QTest::keyClicks(m.mall.EfternamnAv, QStringLiteral("ek"));
        // The box makes the first letter a capital while the user types: "ek" becomes "Ek".
        QCOMPARE(m.mall.EfternamnAv->text(), QStringLiteral("Ek"));
        QTest::keyClick(&m.mall, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), m.mall.AdressAv);
        QTest::keyClick(&m.mall, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), m.mall.PostnrAv);
        // The postcode boxes keep a lower-case letter.
        QTest::keyClicks(m.mall.PostnrAv, QStringLiteral("s"));
        QCOMPARE(m.mall.PostnrAv->text(), QStringLiteral("s"));
        // The box holds Malmö from the recipient. It is emptied so that å becomes the first
        // letter, which also shows that letters outside ASCII are made capital.
        m.mall.OrtMot->clear();
        m.mall.OrtMot->setFocus();
        QTest::keyClicks(m.mall.OrtMot, QStringLiteral("ål"));
        QCOMPARE(m.mall.OrtMot->text(), QStringLiteral("Ål"));
    }

    void brevtill_visar_dialogen_och_esc_stanger() {
        FalskPlattform p;
        Variabler v;
        QString titel, mottagarnamn;
        bool öppenEfterMall = false;
        // BrevTill does not return until the dialog is closed, so the work on the dialog is queued
        // beforehand and runs in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // The cast is unchecked and relies on BrevTill having opened a Brevmall as the active
            // modal window.
            auto *mall = static_cast<Brevmall *>(d);
            titel = d->windowTitle();
            mottagarnamn = mall->FörnamnMot->text();
            // The save dialog is answered with cancel, so the click on the button writes no file
            // and the test needs no temporary folder.
            p.avbrytFil();
            QTest::mouseClick(mall->Skapamall, Qt::LeftButton);
            // This is read between the click and Esc, since after Esc the dialog is closed
            // whatever the button did.
            öppenEfterMall = d->isVisible();
            QTest::keyClick(mall->OrtAv, Qt::Key_Escape);
        });
        // The call comes back only after Esc in the queued function, so the values collected there
        // are ready for the comparisons below.
        BrevTill(p, v, nullptr, mottagare());
        QCOMPARE(titel, QStringLiteral("Skriv brev till: Åsa Öberg"));
        QCOMPARE(mottagarnamn, QStringLiteral("Åsa"));
        QVERIFY(öppenEfterMall);
        QCOMPARE(p.filfrågor.size(), 1);
    }

    void kommandot_utan_markerad_post() {
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        Testhjalp::kommando(huvud, "MnuBrevmall");
        QCOMPARE(p.meddelandetexter(), QStringList{QStringLiteral("Ingen post markerad")});
        QCOMPARE(p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(p.meddelanden[0].ikon, Plattform::Ikon::Information);
        QVERIFY(p.filfrågor.isEmpty());
    }

    void kommandot_tar_den_markerade_posten() {
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        // The first record has another name, so the title tells which record the command took.
        // With the wrong one it would be "Skriv brev till: Bo Al".
        Post annan = mottagare();
        annan.Förnamn = QStringLiteral("Bo");
        annan.Efternamn = QStringLiteral("Al");
        v.PostLista.läsIn({annan, mottagare()});
        huvud.väljPlats(1);
        QString titel;
        // As with BrevTill above, the function must be queued before the command, which waits for
        // the dialog. Without the Esc at the end the command would not return.
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            QVERIFY(d);
            titel = d->windowTitle();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Testhjalp::kommando(huvud, "MnuBrevmall");
        QCOMPARE(titel, QStringLiteral("Skriv brev till: Åsa Öberg"));
        QVERIFY(p.meddelanden.isEmpty());
    }
};

// This gives the letter tests a main function of their own, so they are built as a separate
// program from the address commands.
QTEST_MAIN(TestBrevmall)
#include "test_brevmall.moc"
