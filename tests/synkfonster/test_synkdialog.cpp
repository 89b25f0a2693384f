// "Synkronisering" and the account's credentials, against a real Radicale: a
// password typed in the address goes into its field and never stays in the
// address the binding keeps, and a server that sends discovery on to another
// server (a front server of the test's own on 127.0.0.1; Radicale does not
// redirect) is followed only after the user's yes, asked through the desktop
// seam.
#include "../synk/radicale.h"
#include "../synk/skriptserver.h"
#include "falskplattform.h"

#include "synkfonster/synkdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

class TestSynkdialog : public QObject {
    Q_OBJECT

    Radicale m_server;
    Radicale m_två; // an account with two address books

    // The server's address with user information typed into it.
    QString medInloggning(const QString &info) const {
        QString s = m_server.bas().toString();
        return s.insert(s.indexOf(QLatin1String("://")) + 3, info + QLatin1Char('@'));
    }

private slots:
    void initTestCase() {
        if (!Radicale::finns())
            QSKIP("radicale is not installed");
        QVERIFY2(m_server.starta(), qPrintable(m_server.logg()));
        QVERIFY(m_server.skapaAdressbok(QStringLiteral("kontakter"), QStringLiteral("Kontakter")));
        QVERIFY2(m_två.starta(), qPrintable(m_två.logg()));
        QVERIFY(m_två.skapaAdressbok(QStringLiteral("kontakter"), QStringLiteral("Kontakter")));
        QVERIFY(m_två.skapaAdressbok(QStringLiteral("familjen"), QStringLiteral("Familjen")));
    }

    // Of several address books none is chosen for the user: "Ok" waits until
    // one is picked, the focus in the list (which makes a row current)
    // included. A register already bound finds its own book chosen again.
    void flera_adressbocker_valjs_av_anvandaren() {
        FalskPlattform p;
        Synkdialog d(p, {}, {}, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Serveradress->setText(m_två.bas().toString());
        d.Användarnamn->setText(m_två.användare);
        d.Lösenord->setText(m_två.lösenord);
        d.Hämta->click();
        QCOMPARE(d.Adressböcker->count(), 2);
        QCOMPARE(d.Adressböcker->item(0)->text(), QStringLiteral("Familjen"));
        QCOMPARE(d.Adressböcker->item(1)->text(), QStringLiteral("Kontakter"));
        QCOMPARE(d.Status->text(),
                 QStringLiteral("2 adressböcker hittades. Välj den som registret ska synkroniseras med."));
        QTRY_VERIFY(d.Adressböcker->hasFocus());
        QVERIFY(d.Adressböcker->selectedItems().isEmpty());
        QVERIFY(!d.Ok->isEnabled());
        QVERIFY(!d.bindning().finns());
        QTest::keyClick(d.Adressböcker, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        const QRect rad = d.Adressböcker->visualItemRect(d.Adressböcker->item(1));
        QTest::mouseClick(d.Adressböcker->viewport(), Qt::LeftButton, {}, rad.center());
        QVERIFY(d.Ok->isEnabled());
        QCOMPARE(d.bindning().adressbok, m_två.bok(QStringLiteral("kontakter")));
        QCOMPARE(d.bindning().namn, QStringLiteral("Kontakter"));

        Synkdialog bunden(p, d.bindning(), m_två.lösenord, nullptr);
        bunden.Hämta->click();
        QCOMPARE(bunden.Adressböcker->count(), 2);
        QCOMPARE(bunden.Adressböcker->selectedItems().size(), 1);
        QCOMPARE(bunden.Adressböcker->selectedItems().constFirst()->text(), QStringLiteral("Kontakter"));
        QCOMPARE(bunden.Status->text(), QStringLiteral("2 adressböcker hittades."));
        QVERIFY(bunden.Ok->isEnabled());
        QCOMPARE(bunden.bindning().adressbok, m_två.bok(QStringLiteral("kontakter")));
        QCOMPARE(p.oväntade, 0);
    }

    // Whatever address the user typed (the server, the principal, the book
    // itself, with or without its last "/", with a query, the well-known
    // address), the binding keeps the book's address as the server names it;
    // the address as typed stays only as the server the user gave.
    void bindningen_har_adressbokens_adress_data() {
        QTest::addColumn<QString>("väg");
        for (const char *väg : {"", "/", "/anna", "/anna/", "/anna/kontakter", "/anna/kontakter/",
                                "/anna/kontakter/?vy=lista", "/.well-known/carddav"})
            QTest::newRow(*väg ? väg : "(bara servern)") << QString::fromLatin1(väg);
    }
    void bindningen_har_adressbokens_adress() {
        QFETCH(QString, väg);
        FalskPlattform p;
        Synkdialog d(p, {}, {}, nullptr);
        QString bas = m_server.bas().toString();
        bas.chop(1);
        d.Serveradress->setText(bas + väg);
        d.Användarnamn->setText(m_server.användare);
        d.Lösenord->setText(m_server.lösenord);
        d.Hämta->click();
        QVERIFY2(d.Status->text() == QStringLiteral("1 adressbok hittades."), qPrintable(d.Status->text()));
        QVERIFY(d.Ok->isEnabled());
        QCOMPARE(d.bindning().adressbok, m_server.bok());
        QCOMPARE(d.bindning().server, bas + väg);
    }

    // A server that names nothing at its root and leads through its
    // well-known address (a redirect within the server) to the principal,
    // or that sends an old address of the book on to its new one: the book's
    // address is the one the server named last, resolved against the server.
    void bindningen_efter_omdirigering_data() {
        QTest::addColumn<QString>("väg");
        QTest::newRow("well-known") << QStringLiteral("/");
        QTest::newRow("flyttad adressbok") << QStringLiteral("/gammal-bok");
    }
    void bindningen_efter_omdirigering() {
        QFETCH(QString, väg);
        Skriptserver server;
        const QByteArray bok = "/dav/hem/anna/Kontakter%20hemma/";
        const auto del = [](const QByteArray &href, const QByteArray &prop) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + prop +
                   "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const auto flerstatus = [](const QByteArray &delar) {
            return Skriptserver::svar("207 Multi-Status",
                                      "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                                          delar + "</d:multistatus>",
                                      "Content-Type: application/xml\r\n");
        };
        const QByteArray ärBok = "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
                                 "<d:displayname>Hemma</d:displayname>";
        server.skript = [&](const Skriptserver::Förfrågan &f) {
            if (f.sökväg == "/")
                return flerstatus(del("/", "<d:resourcetype><d:collection/></d:resourcetype>"));
            if (f.sökväg == "/.well-known/carddav")
                return Skriptserver::svar("301 Moved Permanently", {}, "Location: /dav/\r\n");
            if (f.sökväg == "/dav/")
                return flerstatus(del("/dav/", "<d:current-user-principal><d:href>/dav/principals/anna/</d:href>"
                                               "</d:current-user-principal>"));
            if (f.sökväg == "/dav/principals/anna/")
                return flerstatus(del("/dav/principals/anna/", "<c:addressbook-home-set><d:href>/dav/hem/anna/"
                                                               "</d:href></c:addressbook-home-set>"));
            if (f.sökväg == "/dav/hem/anna/")
                return flerstatus(del("/dav/hem/anna/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                                  del(bok, ärBok));
            if (f.sökväg == "/gammal-bok")
                return Skriptserver::svar("308 Permanent Redirect", {}, "Location: " + bok + "\r\n");
            if (f.sökväg == bok)
                return flerstatus(del(bok, ärBok));
            return Skriptserver::svar("404 Not Found");
        };
        FalskPlattform p;
        Synkdialog d(p, {}, {}, nullptr);
        QString bas = server.bas().toString();
        bas.chop(1);
        d.Serveradress->setText(bas + väg);
        d.Användarnamn->setText(QStringLiteral("anna"));
        d.Lösenord->setText(QStringLiteral("lösen"));
        d.Hämta->click();
        QVERIFY2(d.Status->text() == QStringLiteral("1 adressbok hittades."), qPrintable(d.Status->text()));
        QCOMPARE(d.bindning().adressbok, server.bas().resolved(QUrl::fromEncoded(bok)));
        QCOMPARE(d.bindning().namn, QStringLiteral("Hemma"));
        QCOMPARE(d.bindning().server, bas + väg);
        QCOMPARE(p.oväntade, 0);
    }

    // The user name and password of the address fill empty (or equal) fields
    // and the books are fetched; fields that say otherwise are left as they are
    // and nothing is fetched. Either way the address loses them.
    void losenordIAdressen_data() {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("fältAnvändare");
        QTest::addColumn<QString>("fältLösen");
        QTest::addColumn<bool>("hämtas");
        QTest::newRow("tomma fält") << QStringLiteral("anna:hemligt%20ord") << QString() << QString() << true;
        QTest::newRow("samma användare") << QStringLiteral("anna:hemligt%20ord") << QStringLiteral("anna") << QString()
                                         << true;
        QTest::newRow("bara användaren i adressen")
            << QStringLiteral("anna") << QString() << QStringLiteral("hemligt ord") << true;
        QTest::newRow("annan användare") << QStringLiteral("anna:hemligt%20ord") << QStringLiteral("bertil")
                                         << QString() << false;
        QTest::newRow("annat lösenord") << QStringLiteral("anna:hemligt%20ord") << QString()
                                        << QStringLiteral("gammalt") << false;
    }
    void losenordIAdressen() {
        QFETCH(QString, info);
        QFETCH(QString, fältAnvändare);
        QFETCH(QString, fältLösen);
        QFETCH(bool, hämtas);
        FalskPlattform p;
        Synkdialog d(p, {}, {}, nullptr);
        d.Serveradress->setText(medInloggning(info));
        d.Användarnamn->setText(fältAnvändare);
        d.Lösenord->setText(fältLösen);
        QVERIFY(d.Hämta->isEnabled());
        // Leaving the box moves a login that agrees with the fields; one that does not waits for "Hämta".
        emit d.Serveradress->editingFinished();
        QCOMPARE(d.Serveradress->text() == m_server.bas().toString(), hämtas);
        d.Hämta->click();
        QCOMPARE(d.Serveradress->text(), m_server.bas().toString());
        if (!hämtas) {
            QCOMPARE(d.Status->text(), Synktexter::AnnanInloggning);
            QCOMPARE(d.Användarnamn->text(), fältAnvändare);
            QCOMPARE(d.Lösenord->text(), fältLösen);
            QCOMPARE(d.Adressböcker->count(), 0);
            return;
        }
        QCOMPARE(d.Användarnamn->text(), m_server.användare);
        QCOMPARE(d.Lösenord->text(), m_server.lösenord);
        QCOMPARE(d.Adressböcker->count(), 1);
        QVERIFY(d.Ok->isEnabled());
        const Synk::Bindning b = d.bindning();
        QCOMPARE(b.server, m_server.bas().toString());
        QCOMPARE(b.adressbok, m_server.bok());
        QCOMPARE(b.användare, m_server.användare);
        QCOMPARE(d.lösenord(), m_server.lösenord);
        QVERIFY(p.meddelanden.isEmpty());
    }

    // The front server sends the client on to Radicale: asked by name and
    // port, Yes lists the books there, No leaves the list empty and says why.
    // The identity number's box: off for a new binding, as stored for one
    // that exists, and the binding carries what the user chose.
    void personnummerrutan_data() {
        QTest::addColumn<bool>("bunden");
        QTest::addColumn<bool>("skickar");
        QTest::newRow("ny koppling") << false << false;
        QTest::newRow("skickar redan") << true << true;
        QTest::newRow("skickar inte") << true << false;
    }
    void personnummerrutan() {
        QFETCH(bool, bunden);
        QFETCH(bool, skickar);
        FalskPlattform p;
        Synk::Bindning b;
        if (bunden) {
            b.server = QStringLiteral("https://moln.example.se/");
            b.adressbok = QUrl(QStringLiteral("https://moln.example.se/anna/kontakter/"));
            b.användare = QStringLiteral("anna");
            b.skickaPersonnummer = skickar;
        } else {
            b.skickaPersonnummer = true; // never shown for a binding that does not exist
        }
        Synkdialog d(p, b, {}, nullptr);
        QVERIFY(d.SkickaPersonnummer);
        QCOMPARE(d.SkickaPersonnummer->text(), QStringLiteral("Skicka &personnummer till servern"));
        QVERIFY(!d.SkickaPersonnummer->accessibleName().isEmpty());
        QCOMPARE(d.SkickaPersonnummer->isChecked(), skickar);
        QCOMPARE(d.bindning().skickaPersonnummer, skickar);
        d.SkickaPersonnummer->click();
        QCOMPARE(d.bindning().skickaPersonnummer, !skickar);
    }

    void annanServerFragas_data() {
        QTest::addColumn<bool>("ja");
        QTest::newRow("ja") << true;
        QTest::newRow("nej") << false;
    }
    void annanServerFragas() {
        QFETCH(bool, ja);
        Skriptserver framsida;
        framsida.skript = [&](const Skriptserver::Förfrågan &) {
            return Skriptserver::svar("301 Moved Permanently", {}, "Location: " + m_server.bas().toEncoded() + "\r\n");
        };
        FalskPlattform p;
        p.svara(ja ? Plattform::Svar::Ja : Plattform::Svar::Nej);
        Synkdialog d(p, {}, {}, nullptr);
        d.Serveradress->setText(framsida.bas().toString());
        d.Användarnamn->setText(m_server.användare);
        d.Lösenord->setText(m_server.lösenord);
        d.Hämta->click();
        QCOMPARE(p.meddelanden.size(), 1);
        QCOMPARE(p.meddelanden[0].text,
                 QStringLiteral("Servern skickar vidare till 127.0.0.1:%1. Vill du fortsätta och logga in där?")
                     .arg(m_server.bas().port()));
        QCOMPARE(p.meddelanden[0].knappar, Plattform::Knappar::JaNej);
        QCOMPARE(p.meddelanden[0].titel, Synktexter::Titel);
        QCOMPARE(p.oväntade, 0);
        QVERIFY(d.isEnabled());
        if (ja) {
            QCOMPARE(d.Adressböcker->count(), 1);
            QCOMPARE(d.bindning().adressbok, m_server.bok());
        } else {
            QCOMPARE(d.Adressböcker->count(), 0);
            QVERIFY2(d.Status->text().contains(QStringLiteral("dit skickas inte ditt lösenord")),
                     qPrintable(d.Status->text()));
            QVERIFY(!d.Ok->isEnabled());
        }
    }
};

QTEST_MAIN(TestSynkdialog)
#include "test_synkdialog.moc"
