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

class TestSynkdialog : public QObject {
    Q_OBJECT

    Radicale m_server;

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
