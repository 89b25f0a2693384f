// The export dialog and the progress window: the checks and their order, the
// folder kept in HTMLMapp, the colour and folder dialogs, the page written
// from the list in its order, write failures, and hostile field text read
// back through a real HTML5 parser.
#include "falskplattform.h"
#include "html/core/htmlsida.h"
#include "html/core/htmltexter.h"
#include "html/htmlmatare.h"
#include "html/skapahtml.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace {

// Decodes a UTF-8 literal, so the Swedish texts of the dialog can be written and compared as they
// are shown.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

using Testhjalp::post;

// The fake desktop, with a look at the program at the moment it asks for a
// system colour (the export has started) and shows a message.
class Spion : public FalskPlattform {
public:
    // Both hooks are empty until a test sets them. Calling an empty std::function throws, hence
    // the test before each call.
    std::function<void()> vidFärg, vidMeddelande;
    // The hook runs before the answer is given, so a test sees the program as it was when it
    // asked. The dialog can ask for colours outside an export too, so a hook must cope with there
    // being no progress window.
    QColor systemfärg(Systemfärg vilken) override {
        if (vidFärg)
            vidFärg();
        return FalskPlattform::systemfärg(vilken);
    }
    // The hook runs while the program waits for the message to return. That is the moment to look
    // at windows that are gone once Skapa_Click() has come back.
    Svar meddelande(QWidget *ägare, const QString &text, const QString &titel, Ikon ikon, Knappar knappar) override {
        if (vidMeddelande)
            vidMeddelande();
        return FalskPlattform::meddelande(ägare, text, titel, ikon, knappar);
    }
};

// The order of the members matters: the main window is given the variables and the platform, so
// both must be built before it and, as members are destroyed in reverse, outlive it. The temporary
// folder comes first and is removed last.
struct Miljö {
    QTemporaryDir tmp;
    Spion p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};

    // The records are loaded in the constructor's body, when the main window already exists,
    // because members are initialised before the body runs.
    explicit Miljö(std::vector<Post> poster = {}) { v.PostLista.läsIn(std::move(poster)); }
    QByteArray sida(const QString &namn = s("sida")) const { return Testmiljo::läs(tmp.filePath(namn + s(".html"))); }
};

// A python3 that has html5lib, or the empty text.
QString python() {
    // The interpreter found through PATH is tried first, then the system's own, which may have the
    // module when the first lacks it. A candidate counts only if it starts, ends normally within
    // 30 seconds and returns 0; a failed import gives another exit code.
    for (const QString &kandidat : {s("python3"), s("/usr/bin/python3")}) {
        QProcess p;
        p.start(kandidat, {s("-c"), s("import html5lib")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return kandidat;
    }
    return {};
}

} // namespace

class TestSkapaHtml : public QObject {
    Q_OBJECT

private slots:
    void utseende_och_startvarden() {
        Miljö m({post({s("A")})});
        // The folder must be set before the dialog is made, since the dialog loads it into its box
        // when it is constructed.
        m.v.HTMLMapp = s("/hem/sidor");
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        QCOMPARE(d.windowTitle(), s("Skapa HTMLdokument"));
        QCOMPARE(d.size(), QSize(426, 217));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d.Frame1->title(), s("Dokument"));
        QCOMPARE(d.Frame2->title(), s("Dokumentformatering"));
        QCOMPARE(d.Label1->buddy(), d.Filnamn);
        QCOMPARE(d.Label2->buddy(), d.Mapp);
        QCOMPARE(d.Label3->buddy(), d.Sidtitel);
        QCOMPARE(d.Skapa->text(), s("&Skapa dokument"));
        QCOMPARE(d.Avbryt->text(), s("&Avbryt"));
        QCOMPARE(d.Bläddra->text(), s("&Bläddra..."));
        // A button with autoDefault would be pressed by Enter from a text box in the dialog, so
        // all three have to have it turned off.
        for (QPushButton *k : {d.Skapa, d.Avbryt, d.Bläddra})
            QVERIFY(!k->autoDefault() && !k->isDefault());
        QCOMPARE(d.Filnamn->text(), QString());
        QCOMPARE(d.Sidtitel->text(), QString());
        QCOMPARE(d.Mapp->text(), s("/hem/sidor"));
        QCOMPARE(d.Mapp->toolTip(), s("/hem/sidor")); // the tooltip follows the loaded folder
        QCOMPARE(d.Storlek->minimum(), 1);
        QCOMPARE(d.Storlek->maximum(), 6);
        QCOMPARE(d.Storlek->value(), 1);
        // Background and text start from the platform's button colours, while the link colour
        // starts as plain blue whatever the platform says.
        QCOMPARE(d.bakgrundNu(), m.p.knappyta);
        QCOMPARE(d.textfärgNu(), m.p.knapptext);
        QCOMPARE(d.länkfärgNu(), QColor(0, 0, 255));
        // A sample shows its colour through its palette: the background in the Window role, the
        // text and link samples in WindowText.
        QCOMPARE(d.Bakgrund->palette().color(QPalette::Window), m.p.knappyta);
        QCOMPARE(d.Länkfärg->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(d.Länkfärg->font().underline());
        QCOMPARE(d.Textfärg->cursor().shape(), Qt::UpArrowCursor);
    }

    void mappens_tips_foljer_texten() {
        Miljö m;
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        // With no stored folder the box keeps its help text as tooltip, since nothing has changed
        // the text yet. After the first change the tooltip is the text itself, so clearing the box
        // leaves it empty and does not bring the help text back.
        QCOMPARE(d.Mapp->toolTip(), s("Tips! Här skriver du var du vill spara ditt HTMLdokument"));
        d.Mapp->setText(s("/x/y"));
        QCOMPARE(d.Mapp->toolTip(), s("/x/y"));
        d.Mapp->clear();
        QCOMPARE(d.Mapp->toolTip(), QString());
    }

    void textrutornas_kansla() {
        // Each box selects its text on focus; the title capitalises a first
        // letter, the file name and the folder keep it as typed. The folder's
        // tooltip follows its text.
        Miljö m;
        m.v.HTMLMapp = s("/hem/sidor");
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        // Loading the folder is a change of its box: its tooltip is the folder.
        QCOMPARE(d.Mapp->toolTip(), s("/hem/sidor"));
        d.show();
        // Focus works only in an active window, and the selection on focus depends on it, so the
        // test waits for activation before it moves between the boxes.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Sidtitel->setFocus();
        QTest::keyClicks(d.Sidtitel, s("åsa"));
        QCOMPARE(d.Sidtitel->text(), s("Åsa"));
        d.Filnamn->setFocus();
        QTest::keyClicks(d.Filnamn, s("åsa"));
        QCOMPARE(d.Filnamn->text(), s("åsa"));
        d.Mapp->setFocus(Qt::TabFocusReason);
        QCOMPARE(d.Mapp->selectedText(), s("/hem/sidor"));
        // The whole folder is selected, so one typed letter replaces it and the box holds only
        // "m".
        QTest::keyClicks(d.Mapp, s("m"));
        QCOMPARE(d.Mapp->text(), s("m"));
        QCOMPARE(d.Mapp->toolTip(), s("m"));
    }

    void kontroller_i_ordning_data() {
        QTest::addColumn<bool>("poster");
        QTest::addColumn<QString>("namn");
        QTest::addColumn<QString>("mapp");
        QTest::addColumn<QString>("meddelande");
        // The rows fix the order of the checks: records first, then the name, then the folder.
        // This row fails all three and must give only the message about records; the third row
        // lacks both name and folder and must give only the one about the name.
        QTest::newRow("inga poster, inget annat") << false << QString() << QString() << HTMLTexter::IngaPoster;
        QTest::newRow("inga poster, allt ifyllt") << false << s("a") << s("m") << HTMLTexter::IngaPoster;
        QTest::newRow("varken namn eller mapp") << true << QString() << QString() << HTMLTexter::IngetNamn;
        QTest::newRow("namn saknas") << true << QString() << s("m") << HTMLTexter::IngetNamn;
        QTest::newRow("mapp saknas, första körningen") << true << s("a") << QString() << HTMLTexter::IngenMapp;
    }
    void kontroller_i_ordning() {
        QFETCH(bool, poster);
        QFETCH(QString, namn);
        QFETCH(QString, mapp);
        QFETCH(QString, meddelande);
        Miljö m(poster ? std::vector<Post>{post({s("A")})} : std::vector<Post>{});
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.Filnamn->setText(namn);
        d.Mapp->setText(mapp);
        // Calls the button's handler directly, so the dialog need not be shown. Exactly one
        // message is expected, which shows that the first failed check ends the attempt.
        d.Skapa_Click();
        QCOMPARE(m.p.meddelandetexter(), QStringList{meddelande});
        QCOMPARE(m.p.meddelanden[0].titel, s("Vikanto7"));
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Information);
        // A refused export must leave no progress window among the dialog's children.
        QVERIFY(d.findChildren<HTMLMätare *>().isEmpty());
    }

    void blanksteg_godtas() {
        // Only the empty text is refused: blanks pass the checks and reach
        // the file system as they are.
        Miljö m({post({s("A")})});
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        // The blank becomes the file's name with the ending added, so the page is saved as "
        // .html".
        d.Filnamn->setText(s(" "));
        d.Mapp->setText(m.tmp.path());
        d.Skapa_Click();
        QCOMPARE(m.p.meddelandetexter(), QStringList{HTMLTexter::Skapat});
        QVERIFY(QFile::exists(m.tmp.filePath(s(" .html"))));
    }

    void htmlmapp_vid_stangning_data() {
        QTest::addColumn<QString>("förut");
        QTest::addColumn<QString>("skrivet");
        QTest::addColumn<bool>("esc");
        QTest::newRow("skriven mapp, Avbryt") << QString() << s("/hem/sidor") << false;
        QTest::newRow("skriven mapp, Esc") << s("/gammal") << s("/ny") << true;
        // An emptied box counts as a choice: the old folder is replaced by the empty text and not
        // kept.
        QTest::newRow("rensad mapp") << s("/gammal") << QString() << false;
        QTest::newRow("blanksteg kvar") << QString() << s("  /m  ") << true;
    }
    void htmlmapp_vid_stangning() {
        QFETCH(QString, förut);
        QFETCH(QString, skrivet);
        QFETCH(bool, esc);
        Miljö m;
        m.v.HTMLMapp = förut;
        {
            // The inner block ends the dialog's life before the stored folder is read, so the test
            // sees what remains after closing. Leaving with the button and leaving with Esc must
            // store the text alike.
            SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
            d.show();
            d.Mapp->setText(skrivet);
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.Avbryt, Qt::LeftButton);
            QVERIFY(!d.isVisible());
        }
        QCOMPARE(m.v.HTMLMapp, skrivet);
        // A new dialog on the same variables shows that the stored text comes back unchanged,
        // blanks included.
        SkapaHTML igen(m.p, m.v, m.huvud, &m.huvud);
        QCOMPARE(igen.Mapp->text(), skrivet);
        QCOMPARE(m.p.meddelanden.size(), 0);
    }

    void bladdra() {
        Miljö m;
        m.v.HTMLMapp = s("/förra");
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        // The fake folder dialog gives the prepared answers in turn. An empty one must leave the
        // box alone, for taking it as a choice would wipe the folder already there.
        m.p.mappsvar.push_back(QString()); // Cancel
        d.Bläddra_Click();
        QCOMPARE(d.Mapp->text(), s("/förra"));
        m.p.mappsvar.push_back(s("/valda/mappen"));
        d.Bläddra_Click();
        QCOMPARE(d.Mapp->text(), s("/valda/mappen"));
        // Both questions are counted, so the cancelled one was really asked and not skipped.
        QCOMPARE(m.p.mappfrågor, (QStringList{s("Spara HTMLfil i mapp..."), s("Spara HTMLfil i mapp...")}));
        QCOMPARE(m.p.oväntade, 0);
    }

    void fargprover() {
        Miljö m;
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.show();
        // Cancel leaves each sample as it was, and the dialog starts from the sample's colour.
        m.p.färgsvar.push_back({Plattform::Utfall::Avbrutet, QColor(1, 1, 1)});
        QTest::mouseClick(d.Bakgrund, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(m.p.färgfrågor.last(), m.p.knappyta);
        QCOMPARE(d.bakgrundNu(), m.p.knappyta);
        // A dialog that fails also hands back a colour here, as the cancelled one above does. Only
        // the outcome may decide, so neither 1, 1, 1 may reach a sample.
        m.p.färgsvar.push_back({Plattform::Utfall::Fel, QColor(1, 1, 1)});
        QTest::mouseClick(d.Länkfärg, Qt::LeftButton);
        QCOMPARE(m.p.färgfrågor.last(), QColor(0, 0, 255));
        QCOMPARE(d.länkfärgNu(), QColor(0, 0, 255));

        // A chosen colour goes to its own sample only.
        m.p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(10, 20, 30)});
        QTest::mouseClick(d.Bakgrund, Qt::LeftButton, {}, QPoint(4, 4));
        m.p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(40, 50, 60)});
        QTest::mouseClick(d.Textfärg, Qt::LeftButton);
        m.p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(70, 80, 90)});
        QTest::mouseClick(d.Länkfärg, Qt::LeftButton);
        // Three different colours were chosen, so a click wired to the wrong sample would show as
        // a swapped value here.
        QCOMPARE(d.bakgrundNu(), QColor(10, 20, 30));
        QCOMPARE(d.textfärgNu(), QColor(40, 50, 60));
        QCOMPARE(d.länkfärgNu(), QColor(70, 80, 90));
        QCOMPARE(d.Bakgrund->palette().color(QPalette::Window), QColor(10, 20, 30));
        QCOMPARE(d.Textfärg->palette().color(QPalette::WindowText), QColor(40, 50, 60));
        // The two refused questions and the three answered ones make five; each click asks exactly
        // once.
        QCOMPARE(m.p.färgfrågor.size(), 5);
        QCOMPARE(d.dialog.Flags, 1);
        QCOMPARE(m.p.oväntade, 0);
    }

    void fargproverMedTangentbordet() {
        // Tab reaches the three samples after the title, then the slider; Space,
        // Return or Enter chooses the colour. Each carries a name of its own.
        Miljö m;
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The walk starts in the title box so that the first Tab must land on the background
        // sample. That fixes the tab order as well as the keys.
        d.Sidtitel->setFocus(Qt::TabFocusReason);
        const QList<std::pair<QWidget *, Qt::Key>> prover = {
            {d.Bakgrund, Qt::Key_Space}, {d.Textfärg, Qt::Key_Return}, {d.Länkfärg, Qt::Key_Enter}};
        int n = 0;
        for (const auto &[prov, tangent] : prover) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), prov);
            // The answer is put in place before the key is pressed, since the question comes
            // during the key press. Counting n up gives the samples the red values 10, 20 and 30,
            // so each colour can be traced to its own key press.
            m.p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(10 * ++n, 20, 30)});
            QTest::keyClick(prov, tangent);
            QCOMPARE(m.p.färgfrågor.size(), n);
        }
        QCOMPARE(d.bakgrundNu(), QColor(10, 20, 30));
        QCOMPARE(d.textfärgNu(), QColor(20, 20, 30));
        QCOMPARE(d.länkfärgNu(), QColor(30, 20, 30));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.Storlek);
        QCOMPARE(d.Bakgrund->accessibleName(), s("Bakgrundsfärg"));
        QCOMPARE(d.Textfärg->accessibleName(), s("Textfärg"));
        QCOMPARE(d.Länkfärg->accessibleName(), s("Länkfärg"));
        QCOMPARE(d.Storlek->accessibleName(), s("Textstorlek"));
        // Other keys choose nothing.
        d.Bakgrund->setFocus();
        QTest::keyClick(d.Bakgrund, Qt::Key_A);
        // Space chooses only when pressed alone. No answers are prepared for these two keys, and
        // the number of questions must stay at the 3 from the loop.
        QTest::keyClick(d.Bakgrund, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(m.p.färgfrågor.size(), 3);
        QCOMPARE(m.p.oväntade, 0);
    }

    void export_i_listans_ordning() {
        // Slots out of order, one deleted: the page follows the list and
        // counts its items only.
        Miljö m({post({s("Öberg"), s("Ö")}), post({s("Berg"), s("B")}), post({s("Åberg"), s("Å")}),
                 post({s("Adam"), s("A")})});
        // The other records keep their slot numbers when slot 1 goes. The list is then Adam in
        // slot 3, Åberg in 2 and Öberg in 0, because Å comes before Ö at the end of the Swedish
        // alphabet. Slot order would give another page.
        m.v.PostLista.taBort(1);
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.Filnamn->setText(s("sida"));
        d.Mapp->setText(m.tmp.path());
        d.Sidtitel->setText(s("Titel"));
        d.Storlek->setValue(4);
        // The system colour changes after the dialog opened: the page takes it as it is at the export.
        m.p.knappyta = QColor(0x11, 0x22, 0x33);
        // A chosen colour stays chosen, while the background, never picked, follows the platform.
        // The page must therefore have ABCDEF for links and the new 112233 for its background.
        m.p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(0xAB, 0xCD, 0xEF)});
        d.Länkfärg_Click();

        bool fönstretSyntes = false, väntmarkör = false;
        int stegVidStart = -1;
        // The progress window lives only while Skapa_Click() runs, so its state is taken from
        // inside this hook. It is a child of the dialog and is found that way; a colour asked for
        // without it is ignored.
        m.p.vidFärg = [&] {
            auto *mätare = d.findChild<HTMLMätare *>();
            if (!mätare)
                return;
            fönstretSyntes = mätare->isVisible();
            // The colours are read before any record is counted, so the bar must still stand at 0,
            // with the window visible and the wait cursor on.
            stegVidStart = mätare->Progress->value();
            väntmarkör = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        QString mätartitel;
        int max = -1, värde = -1;
        // By the time the message is shown the bar must be full and the window still there. The
        // values start at -1, so a hook that never found the window would fail the comparisons.
        m.p.vidMeddelande = [&] {
            if (auto *mätare = d.findChild<HTMLMätare *>()) {
                mätartitel = mätare->windowTitle();
                max = mätare->Progress->maximum();
                värde = mätare->Progress->value();
            }
        };
        d.show();
        d.Skapa_Click();

        QCOMPARE(m.p.meddelandetexter(), QStringList{s("Dokumentet har skapats")});
        QVERIFY(fönstretSyntes);
        QVERIFY(väntmarkör);
        QCOMPARE(stegVidStart, 0);
        QCOMPARE(mätartitel, s("Skapar HTMLdokument..."));
        // The maximum is the 3 items in the list and not the 4 slots the store once filled, so the
        // removed record leaves no gap at the end of the bar.
        QCOMPARE(max, 3);
        QCOMPARE(värde, 3);
        // The wait cursor is set for the whole program, so one left behind would stay on after the
        // export.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(d.isVisible()); // the dialog stays for another export
        QVERIFY(d.findChildren<HTMLMätare *>().isEmpty());

        HTMLSida::Format f;
        f.titel = s("Titel");
        f.storlek = 4;
        f.bakgrund = 0x112233;
        f.textfärg = 0x000000;
        f.länkfärg = 0xABCDEF;
        // The expected page is built from slots 3, 2 and 0 by the same page functions the core
        // tests check byte for byte. What is tested here is the choice of records, their order and
        // the format.
        const std::vector<Post> ordning = {m.v.PostLista.post(3), m.v.PostLista.post(2), m.v.PostLista.post(0)};
        QCOMPARE(m.sida(), HTMLSida::filbytes(HTMLSida::sida(ordning, f)));
        // The last item of the list is the selected one afterwards.
        QCOMPARE(m.huvud.valdNyckel(), std::optional<QString>(s("A0")));

        // A second export with the same dialog replaces the file.
        d.Sidtitel->setText(s("Andra"));
        d.Skapa_Click();
        // Only the title differs in the second page; size and colours must be kept by the open
        // dialog. Equal bytes also show that nothing of the first page is left in the file.
        f.titel = s("Andra");
        QCOMPARE(m.sida(), HTMLSida::filbytes(HTMLSida::sida(ordning, f)));
        QCOMPARE(m.p.meddelandetexter().size(), 2);
    }

    void skrivfel_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("orsak");
        QTest::newRow("mappen finns inte") << s("saknas") << s("Mappen finns inte.");
        QTest::newRow("en mapp med sidans namn") << s("mapp") << s("Det finns en mapp med samma namn.");
        QTest::newRow("skrivskyddad fil") << s("skrivskyddad") << s("Filen är skrivskyddad.");
    }
    void skrivfel() {
        QFETCH(QString, fall);
        QFETCH(QString, orsak);
        Miljö m({post({s("A")})});
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.Filnamn->setText(s("sida"));
        QString mapp = m.tmp.path();
        const QString fil = m.tmp.filePath(s("sida.html"));
        // The text in the row picks the obstacle: a folder that is never made, a folder that takes
        // the page's name, or an old page that may only be read.
        if (fall == s("saknas")) {
            mapp = m.tmp.filePath(s("saknas"));
        } else if (fall == s("mapp")) {
            QVERIFY(QDir(m.tmp.path()).mkdir(s("sida.html")));
        } else {
            QVERIFY(Testmiljo::skriv(fil, "förra sidan"));
            QVERIFY(QFile::setPermissions(fil, QFile::ReadOwner | QFile::ReadUser));
            // Permissions do not stop the root user, and then the export would succeed. The check
            // has to come after the permissions are set, and the row is skipped rather than
            // failed.
            if (QFileInfo(fil).isWritable())
                QSKIP("The file system lets this user write a read-only file (running as root)");
        }
        d.Mapp->setText(mapp);
        d.show();
        d.Skapa_Click();
        // The message shows the path with the platform's own separators, so the expected text is
        // converted in the same way. It stands between the lead sentence and the reason, each
        // parted by an empty line.
        const QString sökväg = QDir::toNativeSeparators(mapp + QDir::separator() + s("sida.html"));
        QCOMPARE(m.p.meddelandetexter(), QStringList{s("Dokumentet kunde inte skapas.\n\n") + sökväg + s("\n\n") +
                                                     orsak + s(" Kontrollera mappen och filnamnet och försök igen.")});
        // The way out after a failure must tidy up just as success does: the cursor is restored,
        // the dialog stays open and the typed name is kept for another try.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(d.isVisible());
        QCOMPARE(d.Filnamn->text(), s("sida"));
        if (fall == s("skrivskyddad"))
            QCOMPARE(Testmiljo::läs(fil), QByteArray("förra sidan")); // the old page is left whole
    }

    void fientliga_falt_i_html5_tolk() {
        // A missing parser fails the test and does not skip it, so a machine without html5lib
        // cannot report the page as checked.
        const QString py = python();
        if (py.isEmpty())
            QFAIL("python3 with html5lib is needed (scripts/install-deps.sh installs python3-html5lib)");

        const QString titel = s("</TITLE><script>alert('t')</script> & \"T\"");
        // Each field of the first record tries another way out of its place: closing tags, a
        // quotation mark that ends an attribute, an opened comment, plaintext, which would swallow
        // the rest of the page, a ready-made reference and a CDATA mark. The later records each
        // try a different address.
        std::vector<Post> poster = {
            post({s("<script>alert(1)</script>"), s("\"><img src=x onerror=alert(2)>"), s("' onmouseover='alert(3)"),
                  s("a & b &amp; &lt;"), s("<!-- kommentar"), s("</B></U></CENTER><A HREF=x>y</A>"), s("<plaintext>"),
                  s("x\" onclick=\"alert(4)@e.se"), s("javascript:alert(5)"), s("→ ☃ 😀"), s("<b>fet</b>"),
                  s("<BR><HR>"), s("&#60;"), s("Land<"), s("Box>"), s("rad1\nrad2"), s("]]> <![CDATA[")}),
            post({s("B"), s("b"), s("-"), s("-"), s("-"), s("-"), s("-"), s("<a href=x>@e.se"),
                  s(" JavaScript:alert(6)")}),
            post({s("C"), s("c"), s("-"), s("-"), s("-"), s("-"), s("-"), s("-"), s("java\nscript:alert(7)")}),
            post({s("D"), s("d"), s("-"), s("-"), s("-"), s("-"), s("-"), s("d@e.se"),
                  s("http://ok.example/?a=1&b=\"2\"<x>")}),
            post({s("E"), s("e"), s("-"), s("-"), s("-"), s("-"), s("-"), s("-"), s("www.example.se/'x'")}),
            post({s("F"), s("f"), s("-"), s("-"), s("-"), s("-"), s("-"), s("-"),
                  s("data:text/html,<script>alert(8)</script>")}),
        };
        Miljö m(poster);
        SkapaHTML d(m.p, m.v, m.huvud, &m.huvud);
        d.Filnamn->setText(s("sida"));
        d.Mapp->setText(m.tmp.path());
        d.Sidtitel->setText(titel);
        d.Skapa_Click();
        QCOMPARE(m.p.meddelandetexter(), QStringList{HTMLTexter::Skapat});

        QProcess proc;
        // The helper script parses the page and prints what it found as one JSON object: elements,
        // comments, attributes, link targets, the title and the bold texts. A wrong path or a
        // crash shows in its exit code.
        proc.start(py, {QFINDTESTDATA("granska_sida.py"), m.tmp.filePath(s("sida.html"))});
        QVERIFY(proc.waitForFinished(60000));
        QCOMPARE(proc.exitCode(), 0);
        const QJsonObject ut = QJsonDocument::fromJson(proc.readAllStandardOutput()).object();

        // Only the page's own elements and attributes, and no comment.
        const QSet<QString> element = {s("html"), s("head"), s("title"), s("body"), s("center"), s("basefont"),
                                       s("b"),    s("u"),    s("hr"),    s("br"),   s("a")};
        for (const QJsonValue &e : ut[s("element")].toArray())
            QVERIFY2(element.contains(e.toString()), qPrintable(e.toString()));
        QCOMPARE(ut[s("kommentarer")].toInt(), 0);
        // Attributes are gathered as element.attribute in the order of the page and compared as a
        // whole list. A smuggled onclick or img.src would add an entry, and a lost link would
        // remove one.
        QStringList attribut;
        for (const QJsonValue &a : ut[s("attribut")].toArray()) {
            const QJsonArray t = a.toArray();
            attribut << t[0].toString() + s(".") + t[1].toString();
        }
        QStringList väntadeAttribut = {s("body.bgcolor"), s("body.text"), s("body.link"), s("basefont.size")};
        // The links of each record, by surname: the e-mail links and the two safe home pages.
        const QMap<QString, QStringList> länkarFör = {
            // Mail links are percent-encoded as the e-mail command encodes them.
            {s("<script>alert(1)</script>"), {s("MAILTO:x%22%20onclick%3D%22alert%284%29@e.se")}},
            {s("B"), {s("MAILTO:%3Ca%20href%3Dx%3E@e.se")}},
            {s("C"), {}},
            {s("D"), {s("MAILTO:d@e.se"), s("http://ok.example/?a=1&b=\"2\"<x>")}},
            {s("E"), {s("https://www.example.se/'x'")}},
            {s("F"), {}},
        };
        QStringList länkar;
        for (int plats : m.huvud.platserIListordning())
            länkar << länkarFör.value(m.v.PostLista.post(plats).Efternamn);
        // The records give 1, 1, 0, 2, 1 and 0 links, 5 in all. The sum also catches a surname
        // that does not match its key, since value() would quietly give an empty list.
        QCOMPARE(länkar.size(), 5);
        for (int i = 0; i < länkar.size(); ++i)
            väntadeAttribut << s("a.href");
        QCOMPARE(attribut, väntadeAttribut);
        QStringList hrefs;
        for (const QJsonValue &h : ut[s("lankar")].toArray())
            hrefs << h.toString();
        // The parser has undone the HTML references, so the targets are compared with plain
        // quotation marks and ampersands. The percent-encoding of the mail links is not HTML and
        // remains.
        QCOMPARE(hrefs, länkar);

        // Every field is there as text, in the page's line order.
        QCOMPARE(ut[s("titel")].toString(), titel);
        QStringList fet;
        for (const QJsonValue &b : ut[s("fet")].toArray())
            fet << b.toString();
        // The heading stands in bold before the records, so the title comes first. Then follow 17
        // texts for each of the 6 records, 103 in all, with box before town and country as on the
        // page.
        QStringList väntadFet = {titel};
        const std::vector<int> ordning = m.huvud.platserIListordning();
        for (int plats : ordning) {
            const Post &p = m.v.PostLista.post(plats);
            väntadFet << p.Efternamn << p.Förnamn << p.Smeknamn << p.Telhem << p.Telarbete << p.Mobil << p.Fax
                      << p.Email << p.Hemsida << p.Personnummer << p.PostAdress << p.Postnummer << p.Box << p.Ort
                      << p.Land << p.Notering1 << p.Notering2;
        }
        // Comparing with the stored fields shows that escaping loses nothing: the reference typed
        // as &#60; comes back as those five characters and not as <, and the line break in the
        // note is still there.
        QCOMPARE(fet, väntadFet);
    }
};

// Widgets need a QApplication, which this macro creates; the tests of the page's bytes manage
// without one.
QTEST_MAIN(TestSkapaHtml)
#include "test_skapahtml.moc"
