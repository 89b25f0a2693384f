// "Skicka e-mail till markerade...": one mail link with every selected
// address as a blind copy, the clipboard instead when the link is too long,
// and the records without an address named.
#include "dela/delatexter.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "testhjalp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

namespace {

using Testhjalp::post;

// Each test fills a main window with records, selects them all and runs the menu command by its
// name. The fake platform records the messages shown and the addresses opened, and the tests read
// them back from it. An answer to a question must be given with svara before the command is run,
// because the question is put while the command is running.
struct Miljö : Testhjalp::Huvudmiljö {
    explicit Miljö(int medAdress, int utanAdress = 0) {
        std::vector<Post> poster;
        for (int i = 0; i < medAdress; ++i) {
            Post p = post(QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("F"));
            // The padded number keeps the addresses apart, so none is merged as a duplicate: p000,
            // p001 and so on.
            p.Email = QStringLiteral("p%1@example.se").arg(i, 3, 10, QLatin1Char('0'));
            poster.push_back(p);
        }
        for (int i = 0; i < utanAdress; ++i)
            poster.push_back(post(QStringLiteral("Utan%1").arg(i), QStringLiteral("Ulla")));
        v.PostLista.läggTillAlla(poster);
        // Must come after the records are added, since it selects only the rows already in the
        // list.
        Testhjalp::lista(huvud)->selectAll();
    }
};

} // namespace

class TestMassutskick : public QObject {
    Q_OBJECT

private slots:
    void bcc_och_utan_adress() {
        Miljö m(2, 1);
        m.p.svara(Plattform::Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmailMarkerade");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.front().text,
                 QStringLiteral("En post saknar e-mailadress och är inte med: Ulla Utan0.\n\n"
                                "Ett nytt e-mail öppnas med de 2 adresserna som hemlig kopia (Bcc), så att "
                                "mottagarna inte ser varandras adresser.\n\nVill du öppna e-mailprogrammet?"));
        QCOMPARE(m.p.meddelanden.front().ikon, Plattform::Ikon::Fråga);
        QCOMPARE(m.p.öppnadeUrl.size(), 1);
        // The record without an address is named in the question but leaves no trace in the link.
        QCOMPARE(m.p.öppnadeUrl.front().toEncoded(), QByteArray("mailto:?bcc=p000@example.se,p001@example.se"));
        QCOMPARE(m.p.oväntade, 0);
    }

    void nej_oppnar_inget() {
        Miljö m(1);
        m.p.svara(Plattform::Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmailMarkerade");
        // With a single address and none missing, the text is in the singular and has no first
        // paragraph.
        QCOMPARE(m.p.meddelanden.front().text,
                 QStringLiteral("Ett nytt e-mail öppnas med adressen som hemlig kopia (Bcc).\n\n"
                                "Vill du öppna e-mailprogrammet?"));
        QVERIFY(m.p.öppnadeUrl.isEmpty());
    }

    // More than 50 addresses: offered to the clipboard instead, comma-separated.
    void for_manga() {
        // One more than the limit of 50, so a yes now means copying.
        Miljö m(51);
        m.p.svara(Plattform::Svar::Ja);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmailMarkerade");
        QCOMPARE(m.p.meddelanden.front().text, Delatexter::FörMångaAdresser(51));
        QVERIFY(m.p.meddelanden.front().text.contains(QStringLiteral("högst 50 adresser och 2\u00a0000 tecken")));
        QVERIFY(m.p.öppnadeUrl.isEmpty());
        // The clipboard has a blank after each comma, unlike the link.
        const QStringList adresser = QGuiApplication::clipboard()->text().split(QStringLiteral(", "));
        QCOMPARE(adresser.size(), 51);
        QCOMPARE(adresser.front(), QStringLiteral("p000@example.se"));
        QCOMPARE(m.huvud.findChild<QStatusBar *>()->currentMessage(),
                 QStringLiteral("51 e-mailadresser har kopierats."));
    }

    void ingen_adress() {
        // Both records lack an address, so there is one message and nothing to open.
        Miljö m(0, 2);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmailMarkerade");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.front().text, Delatexter::IngenEmailAlls);
        QVERIFY(m.p.öppnadeUrl.isEmpty());
    }
};

// The window and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestMassutskick)
#include "test_massutskick.moc"
