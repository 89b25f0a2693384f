// The e-mail and home-page commands on the selected record: what reaches the
// desktop, or what the user is told.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/variabler.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using Svar = Plattform::Svar;

namespace {

struct Miljö : Testhjalp::Huvudmiljö {
    // Two records; the second, with these addresses, is selected.
    void ladda(const QString &email, const QString &hemsida) {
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
        huvud.väljPlats(1);
    }
    void avmarkera() {
        QCoreApplication::processEvents();
        Testhjalp::lista(huvud)->selectionModel()->clearSelection();
    }
    QStringList urler() const {
        QStringList ut;
        for (const QUrl &u : p.öppnadeUrl)
            ut << u.toString(QUrl::FullyEncoded);
        return ut;
    }
};

const QString ingenEmail = QStringLiteral("Ingen e-mailadress angiven\r\nÖppna e-mailprogram iallafall?");
const QString inteWebb =
    QStringLiteral("Hemsidan öppnas inte, eftersom bara webbadresser (http och https) öppnas:\r\n");

} // namespace

class TestAdresskommandon : public QObject {
    Q_OBJECT

private slots:
    void email_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("väntat");
        QTest::newRow("adress") << QStringLiteral("eva@example.se") << QStringLiteral("mailto:eva@example.se");
        QTest::newRow("tom text") << QString() << QStringLiteral("mailto:");
        QTest::newRow("blanka") << QStringLiteral(" eva@example.se  ")
                                << QStringLiteral("mailto:%20eva@example.se%20%20");
        QTest::newRow("fråga och bilaga") << QStringLiteral("?subject=x&attach=/etc/passwd")
                                          << QStringLiteral("mailto:%3Fsubject%3Dx%26attach%3D%2Fetc%2Fpasswd");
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
        for (int fall = 0; fall < 3; ++fall)
            for (bool ja : {true, false})
                QTest::addRow("fall %d, %s", fall, ja ? "Ja" : "Nej") << fall << ja;
    }

    void email_utan_adress_fragar() {
        QFETCH(int, fall);
        QFETCH(bool, ja);
        Miljö m;
        if (fall == 0)
            m.ladda(QStringLiteral("-"), QStringLiteral("-"));
        if (fall == 2) {
            m.ladda(QStringLiteral("eva@example.se"), QStringLiteral("-"));
            m.avmarkera();
        }
        m.p.svara(ja ? Svar::Ja : Svar::Nej);
        Testhjalp::kommando(m.huvud, "MnuSkickaEmail");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, ingenEmail);
        QCOMPARE(m.p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Fråga);
        QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::JaNej);
        QCOMPARE(m.urler(), ja ? QStringList{QStringLiteral("mailto:Adress")} : QStringList{});
        QCOMPARE(m.p.oväntade, 0);
    }

    void hemsida_data() {
        QTest::addColumn<QString>("hemsida");
        QTest::addColumn<QString>("url");        // what reaches the desktop, or empty
        QTest::addColumn<QString>("meddelande"); // what the user is told, or empty
        QTest::newRow("streck") << QStringLiteral("-") << QString() << QStringLiteral("Ingen hemsida angiven");
        QTest::newRow("https") << QStringLiteral("https://example.se/a b") << QStringLiteral("https://example.se/a%20b")
                               << QString();
        QTest::newRow("versaler") << QStringLiteral("HTTP://EXAMPLE.SE") << QStringLiteral("http://example.se")
                                  << QString();
        QTest::newRow("utan schema") << QStringLiteral("www.example.se") << QStringLiteral("https://www.example.se")
                                     << QString();
        QTest::newRow("blanka") << QStringLiteral(" www.example.se ") << QStringLiteral("https://www.example.se")
                                << QString();
        QTest::newRow("tom text") << QString() << QString() << inteWebb;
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

        Miljö n;
        n.ladda(QStringLiteral("-"), QStringLiteral("https://example.se"));
        n.avmarkera();
        Testhjalp::kommando(n.huvud, "MnuVisaHemsida");
        QCOMPARE(n.p.meddelandetexter(), QStringList{QStringLiteral("Ingen hemsida angiven")});
        QVERIFY(n.p.öppnadeUrl.isEmpty());
    }
};

QTEST_MAIN(TestAdresskommandon)
#include "test_adresskommandon.moc"
