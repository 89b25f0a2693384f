// The e-mail and home-page commands on the selected record: what reaches the
// desktop, or what the user is told.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/variabler.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using Svar = Plattform::Svar;

namespace {

// Each test function, and each turn of the loops below, builds its own, so the addresses and
// messages compared at the end come from one command alone. It is empty until ladda is called, and
// some tests depend on that.
struct Miljö : Testhjalp::Huvudmiljö {
    // Two records; the second, with these addresses, is selected.
    void ladda(const QString &email, const QString &hemsida) {
        // The first record is a decoy. Its "fel" addresses differ from those of every test row, so
        // a command that read the wrong record would fail the comparison instead of passing by
        // luck.
        Post a, b;
        a.Efternamn = QStringLiteral("Al");
        a.Förnamn = QStringLiteral("Bo");
        a.Email = QStringLiteral("fel@example.se");
        a.Hemsida = QStringLiteral("https://fel.example.se");
        b.Efternamn = QStringLiteral("Berg");
        b.Förnamn = QStringLiteral("Eva");
        b.Email = email;
        b.Hemsida = hemsida;
        v.PostLista.läsIn({a, b});
        // Places count from 0, so this is b. The phone tests rewrite the same place with
        // sättPost(1, b) and rely on it being the selected one.
        huvud.väljPlats(1);
    }
    void avmarkera() {
        // Events still queued from the loading are delivered first, so that none of them can touch
        // the selection after it has been cleared.
        QCoreApplication::processEvents();
        // Clearing the selection leaves the records, and the view's current index, in place. The
        // case tested is thus "records but none selected", which differs from an empty list.
        Testhjalp::lista(huvud)->selectionModel()->clearSelection();
    }
    QStringList urler() const {
        QStringList ut;
        // The fully encoded form keeps escapes visible. The default form of toString shows %20 as
        // a plain space, and the rows about blanks and reserved characters could then not be told
        // apart.
        for (const QUrl &u : p.öppnadeUrl)
            ut << u.toString(QUrl::FullyEncoded);
        return ut;
    }
};

const QString ingenEmail = QStringLiteral("Ingen e-mailadress angiven\r\nÖppna e-mailprogram iallafall?");
// Only the start of the message: the refused text follows after the line break exactly as it
// stands in the record, so an empty home page gives this text and nothing more.
const QString inteWebb =
    QStringLiteral("Hemsidan öppnas inte, eftersom bara webbadresser (http och https) öppnas:\r\n");

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name plus _data adds, and QFETCH
// finds the values by column name. A renamed column or slot must therefore be changed in both
// places.
class TestAdresskommandon : public QObject {
    Q_OBJECT

private slots:
    void email_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("väntat");
        QTest::newRow("adress") << QStringLiteral("eva@example.se") << QStringLiteral("mailto:eva@example.se");
        // Empty is not the same as "-": the mail program is opened without a recipient and without
        // a question.
        QTest::newRow("tom text") << QString() << QStringLiteral("mailto:");
        // Blanks are kept, not trimmed: the one in front becomes one %20 and the two behind become
        // %20%20.
        QTest::newRow("blanka") << QStringLiteral(" eva@example.se  ")
                                << QStringLiteral("mailto:%20eva@example.se%20%20");
        // The characters ?, =, & and / are escaped, so the whole text stays a recipient. Left
        // bare, the part after ? would be read as mail fields, here a subject and an attachment.
        QTest::newRow("fråga och bilaga") << QStringLiteral("?subject=x&attach=/etc/passwd")
                                          << QStringLiteral("mailto:%3Fsubject%3Dx%26attach%3D%2Fetc%2Fpasswd");
        // Only a lone "-" means that there is no address. Two dashes, or a blank before the dash,
        // are sent on like other text.
        QTest::newRow("två streck") << QStringLiteral("--") << QStringLiteral("mailto:--");
        QTest::newRow("streck med blank") << QStringLiteral(" -") << QStringLiteral("mailto:%20-");
    }

    void email() {
        QFETCH(QString, email);
        QFETCH(QString, väntat);
        Miljö m;
        m.ladda(email, QStringLiteral("-"));
        Testhjalp::kommando(m.huvud, "MnuSkickaEmail");
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(m.urler(), QStringList{väntat});
    }

    void email_utan_adress_fragar_data() {
        QTest::addColumn<int>("fall"); // 0: "-", 1: empty list, 2: items but none selected
        QTest::addColumn<bool>("ja");
        // Three cases times two answers give six rows, each named after its case and answer, such
        // as "fall 2, Nej".
        for (int fall = 0; fall < 3; ++fall)
            for (bool ja : {true, false})
                QTest::addRow("fall %d, %s", fall, ja ? "Ja" : "Nej") << fall << ja;
    }

    void email_utan_adress_fragar() {
        QFETCH(int, fall);
        QFETCH(bool, ja);
        Miljö m;
        // Case 1 has no branch: nothing is loaded, so the list stays empty.
        if (fall == 0)
            m.ladda(QStringLiteral("-"), QStringLiteral("-"));
        if (fall == 2) {
            m.ladda(QStringLiteral("eva@example.se"), QStringLiteral("-"));
            m.avmarkera();
        }
        // The answer is laid ready before the command, because the question is asked while the
        // command runs and the test regains control only afterwards.
        m.p.svara(ja ? Svar::Ja : Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmail");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, ingenEmail);
        QCOMPARE(m.p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Fråga);
        QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::JaNej);
        // "Ja" opens the mail program with the fixed word Adress as recipient, the same in all
        // three cases; "Nej" opens nothing.
        QCOMPARE(m.urler(), ja ? QStringList{QStringLiteral("mailto:Adress")} : QStringList{});
        QCOMPARE(m.p.oväntade, 0);
    }

    void hemsida_data() {
        QTest::addColumn<QString>("hemsida");
        // Each row fills exactly one of these two columns: either the page is opened in silence,
        // or it is not opened and the user is told.
        QTest::addColumn<QString>("url");        // what reaches the desktop, or empty
        QTest::addColumn<QString>("meddelande"); // what the user is told, or empty
        QTest::newRow("streck") << QStringLiteral("-") << QString() << QStringLiteral("Ingen hemsida angiven");
        QTest::newRow("https") << QStringLiteral("https://example.se/a b") << QStringLiteral("https://example.se/a%20b")
                               << QString();
        // Scheme and host are compared in lower case, as QUrl normalises them; the capitals do not
        // hinder the recognition of http.
        QTest::newRow("versaler") << QStringLiteral("HTTP://EXAMPLE.SE") << QStringLiteral("http://example.se")
                                  << QString();
        QTest::newRow("utan schema") << QStringLiteral("www.example.se") << QStringLiteral("https://www.example.se")
                                     << QString();
        // Unlike the e-mail address, a home page loses its outer blanks before it is opened.
        QTest::newRow("blanka") << QStringLiteral(" www.example.se ") << QStringLiteral("https://www.example.se")
                                << QString();
        QTest::newRow("tom text") << QString() << QString() << inteWebb;
        // Nothing is left to open once the blanks are trimmed, but the message quotes the
        // untrimmed text, so both blanks are expected at its end.
        QTest::newRow("bara blanka") << QStringLiteral("  ") << QString() << inteWebb + QStringLiteral("  ");
        for (const char *s : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "/usr/bin/xterm",
                              "?subject=x&attach=/etc/passwd"})
            QTest::newRow(s) << QString::fromUtf8(s) << QString() << inteWebb + QString::fromUtf8(s);
    }

    void hemsida() {
        QFETCH(QString, hemsida);
        QFETCH(QString, url);
        QFETCH(QString, meddelande);
        Miljö m;
        m.ladda(QStringLiteral("-"), hemsida);
        Testhjalp::kommando(m.huvud, "MnuVisaHemsida");
        // An empty column must become an empty list: QStringList{url} would then hold one empty
        // string and never equal a list without entries.
        QCOMPARE(m.urler(), url.isEmpty() ? QStringList{} : QStringList{url});
        QCOMPARE(m.p.meddelandetexter(), meddelande.isEmpty() ? QStringList{} : QStringList{meddelande});
        for (const auto &md : m.p.meddelanden) {
            QCOMPARE(md.ikon, Plattform::Ikon::Information);
            QCOMPARE(md.knappar, Plattform::Knappar::Ok);
            QCOMPARE(md.titel, QStringLiteral("Vikanto7"));
        }
    }

    void hemsida_befintlig_lokal_fil_oppnas_inte() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(QStringLiteral("program"));
        // The file really exists, so the refusal cannot come from a failed lookup. The directory
        // is removed when tmp goes out of scope.
        QVERIFY(Testmiljo::skriv(fil, {}));
        Miljö m;
        m.ladda(QStringLiteral("-"), fil);
        Testhjalp::kommando(m.huvud, "MnuVisaHemsida");
        QVERIFY(m.p.öppnadeUrl.isEmpty());
        QCOMPARE(m.p.meddelandetexter(), QStringList{inteWebb + fil});
    }

    void hemsida_utan_post() {
        Miljö m;
        Testhjalp::kommando(m.huvud, "MnuVisaHemsida");
        QCOMPARE(m.p.meddelandetexter(), QStringList{QStringLiteral("Du måste markera en post först")});

        // A second environment, so that the message from the empty list is not counted here. With
        // records but none selected the answer is another one: that no home page is given.
        Miljö n;
        n.ladda(QStringLiteral("-"), QStringLiteral("https://example.se"));
        n.avmarkera();
        Testhjalp::kommando(n.huvud, "MnuVisaHemsida");
        QCOMPARE(n.p.meddelandetexter(), QStringList{QStringLiteral("Ingen hemsida angiven")});
        QVERIFY(n.p.öppnadeUrl.isEmpty());
    }

    // "Ring upp" hands the number to the desktop as tel: in E.164, a Swedish
    // number without country code taken as +46; what cannot be dialled is said.
    void ringUpp_data() {
        QTest::addColumn<QString>("hem");
        QTest::addColumn<QString>("mobil");
        QTest::addColumn<QStringList>("urler");
        QTest::addColumn<QString>("meddelande");
        // Dash and blanks are dropped and the leading 0 gives way to +46: 070-123 45 67 becomes
        // 0701234567 and then +46701234567.
        QTest::newRow("mobil") << QStringLiteral("-") << QStringLiteral("070-123 45 67")
                               << QStringList{QStringLiteral("tel:+46701234567")} << QString();
        QTest::newRow("landsnummer") << QStringLiteral("+47 22 22 22 22") << QStringLiteral("-")
                                     << QStringList{QStringLiteral("tel:+4722222222")} << QString();
        // The leading 00 is read as +, giving +46812345678. The empty mobile number counts as no
        // number, just like "-".
        QTest::newRow("00 före landsnumret") << QStringLiteral("0046 8 123 456 78") << QString()
                                             << QStringList{QStringLiteral("tel:+46812345678")} << QString();
        QTest::newRow("inget nummer") << QStringLiteral("-") << QStringLiteral("-") << QStringList()
                                      << QStringLiteral("Posten har inget telefonnummer att ringa upp.");
        QTest::newRow("oläsligt") << QStringLiteral("-") << QStringLiteral("ring Eva") << QStringList()
                                  << QStringLiteral("Telefonnumret \"ring Eva\" kan inte ringas upp: det går inte att "
                                                    "läsa som ett telefonnummer.\r\nSkriv det med riktnummer, till "
                                                    "exempel 070-123 45 67 eller +46 70 123 45 67.");
        // The unreadable "12" is passed over without a message, since the record has another
        // number that can be dialled. With one left, it is called directly and no menu is needed.
        QTest::newRow("oläsligt och ett läsbart") << QStringLiteral("12") << QStringLiteral("070-123 45 67")
                                                  << QStringList{QStringLiteral("tel:+46701234567")} << QString();
    }

    void ringUpp() {
        QFETCH(QString, hem);
        QFETCH(QString, mobil);
        QFETCH(QStringList, urler);
        QFETCH(QString, meddelande);
        Miljö m;
        m.ladda(QStringLiteral("-"), QStringLiteral("-"));
        // ladda sets no phone numbers, so they are filled in on a copy of the selected record,
        // which has effect only once sättPost has put it back.
        Post b = m.v.PostLista.post(1);
        b.Telhem = hem;
        b.Telarbete = QStringLiteral("-");
        b.Mobil = mobil;
        b.Fax = QStringLiteral("08-99 99 99"); // a fax is never called
        m.v.PostLista.sättPost(1, b);
        if (!meddelande.isEmpty())
            m.p.svara(Svar::Ok);
        Testhjalp::kommando(m.huvud, "MnuRingUpp");
        QCOMPARE(m.urler(), urler);
        QCOMPARE(m.p.meddelanden.size(), meddelande.isEmpty() ? 0 : 1);
        if (!meddelande.isEmpty())
            QCOMPARE(m.p.meddelanden[0].text, meddelande);
        QCOMPARE(m.p.oväntade, 0);
    }

    // No program takes tel: addresses, or the desktop could not hand one on:
    // said, with the number to dial by hand, and nothing else happens.
    void ringUppUtanProgram() {
        // The first turn has no program registered for tel, the second has one but the opening
        // fails. Both must end in the same message.
        for (const bool frågaSvarar : {true, false}) {
            Miljö m;
            m.ladda(QStringLiteral("-"), QStringLiteral("-"));
            Post b = m.v.PostLista.post(1);
            b.Telhem = QStringLiteral("-");
            b.Telarbete = QStringLiteral("-");
            b.Mobil = QStringLiteral("070-123 45 67");
            m.v.PostLista.sättPost(1, b);
            if (frågaSvarar)
                m.p.utanProgram << QStringLiteral("tel");
            else
                m.p.öppnaLyckas = false;
            m.p.svara(Svar::Ok);
            Testhjalp::kommando(m.huvud, "MnuRingUpp");
            // In the first turn nothing is even tried. In the second the address is recorded
            // although the opening failed, which shows that the attempt was made.
            QCOMPARE(m.urler(), frågaSvarar ? QStringList() : QStringList{QStringLiteral("tel:+46701234567")});
            QCOMPARE(m.p.meddelanden.size(), 1);
            // The number is quoted with its label and as written in the record, not in the +46
            // form, since the user is to dial it by hand.
            QCOMPARE(
                m.p.meddelanden[0].text,
                QStringLiteral("Det finns inget program som kan ringa upp. Ring själv: Mobil: 070-123 45 67\r\n\r\n"
                               "Vill du ringa härifrån, installera ett program som ringer upp (till exempel "
                               "Linphone eller KDE Connect) och välj det för telefonlänkar (tel:) bland "
                               "skrivbordets standardprogram."));
            QCOMPARE(m.p.oväntade, 0);
        }
    }

    // With several numbers a small menu names them; the chosen one is called,
    // and closing the menu calls none.
    void ringUppFleraNummer() {
        for (const bool välj : {true, false}) {
            Miljö m;
            m.ladda(QStringLiteral("-"), QStringLiteral("-"));
            Post b = m.v.PostLista.post(1);
            b.Telhem = QStringLiteral("08-123 456 78");
            b.Telarbete = QStringLiteral("-");
            b.Mobil = QStringLiteral("070-123 45 67");
            m.v.PostLista.sättPost(1, b);
            m.huvud.show();
            QStringList texter;
            // The command does not return while the menu is open, so the test can reach the menu
            // only from a timer that fires inside the menu's own event loop.
            QTimer vakt;
            vakt.setInterval(5);
            QObject::connect(&vakt, &QTimer::timeout, [&] {
                // Until the right menu is up, each tick just returns and the next one, 5 ms later,
                // looks again.
                auto *meny = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!meny || meny->objectName() != u"RingUppMeny")
                    return;
                // Stopped before any key is sent, so that no further tick can handle the menu a
                // second time while it closes.
                vakt.stop();
                for (QAction *a : meny->actions())
                    texter << a->text();
                // As a user does: the line made current, then Enter; or Esc.
                if (välj) {
                    // The last line is chosen, not the first, so a command that simply called the
                    // first number would be caught.
                    meny->setActiveAction(meny->actions().last());
                    QTest::keyClick(meny, Qt::Key_Return);
                } else {
                    QTest::keyClick(meny, Qt::Key_Escape);
                }
            });
            // The timer must be running before the command starts, since the next line blocks
            // until the menu has closed.
            vakt.start();
            Testhjalp::kommando(m.huvud, "MnuRingUpp");
            // The work number "-" gets no line. The texts were gathered while the menu was open;
            // had it never appeared, this list would be empty and the test would fail.
            QCOMPARE(texter,
                     (QStringList{QStringLiteral("Hem: 08-123 456 78"), QStringLiteral("Mobil: 070-123 45 67")}));
            QCOMPARE(m.urler(), välj ? QStringList{QStringLiteral("tel:+46701234567")} : QStringList());
        }
    }

    // The command is in the list's right-click menu too, and needs a record.
    void ringUppUtanPost() {
        Miljö m;
        // The actions are compared as pointers, so the right-click menu must hold the very same
        // action, not another with the same text.
        QVERIFY(Testhjalp::meny(m.huvud, "MnuRegister")->actions().contains(Testhjalp::åtgärd(m.huvud, "MnuRingUpp")));
        m.p.svara(Svar::Ok);
        Testhjalp::kommando(m.huvud, "MnuRingUpp");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("Du måste markera en post först"));
        QVERIFY(m.urler().isEmpty());
    }
};

// Supplies main with the application object that the widgets need. The moc file included after it
// has to follow the class, because a class with Q_OBJECT in a .cpp file gets its meta-object code
// there.
QTEST_MAIN(TestAdresskommandon)
#include "test_adresskommandon.moc"
