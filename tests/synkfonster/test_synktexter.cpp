// What the sync's messages and its dialog say: an error that sends the user to
// the settings names the menu item as the menu bar writes it, and the
// dialog's error text is what a screen reader reads.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/variabler.h"
#include "synk/fel.h"
#include "synkfonster/synkdialog.h"
#include "testhjalp.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestSynktexter : public QObject {
    Q_OBJECT

private slots:
    void installningarna_namnges_som_i_menyn_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fel");
        QTest::addColumn<QByteArray>("plats");
        QTest::newRow("401") << 401 << int(Synk::Nätfel::Inget) << QByteArray();
        QTest::newRow("404") << 404 << int(Synk::Nätfel::Inget) << QByteArray();
        QTest::newRow("flyttad på servern") << 301 << int(Synk::Nätfel::Inget) << QByteArray("/ny/bok/");
        QTest::newRow("annan server") << 301 << int(Synk::Nätfel::Inget) << QByteArray("https://annan.example.se/");
        QTest::newRow("okrypterad") << 0 << int(Synk::Nätfel::Okrypterat) << QByteArray();
    }
    void installningarna_namnges_som_i_menyn() {
        QFETCH(int, status);
        QFETCH(int, fel);
        QFETCH(QByteArray, plats);
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        const QString arkiv = Testhjalp::meny(huvud, "MnuArkiv")->title().remove(QLatin1Char('&'));
        const QString punkt = Testhjalp::åtgärd(huvud, "MnuSynkInstallning")->text().remove(QLatin1Char('&'));

        Synk::HttpSvar svar;
        svar.status = status;
        svar.fel = Synk::Nätfel(fel);
        svar.url = QUrl(QStringLiteral("https://moln.example.se/dav/bok/"));
        svar.platsHuvud = plats;
        const QString text = Synk::felFrånSvar(svar, QStringLiteral("hämta kontakterna")).text;
        QVERIFY2(text.contains(QStringLiteral("\"%1 > %2\"").arg(arkiv, punkt)), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("i Synkronisering")), qPrintable(text));
    }

    // The status line has no name of its own that would hide its text.
    void felet_lases_upp() {
        FalskPlattform p;
        Synkdialog d(p, Synk::Bindning{}, QString(), nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Serveradress->setText(QStringLiteral("https://[fel"));
        d.Användarnamn->setText(QStringLiteral("anna"));
        QTest::mouseClick(d.Hämta, Qt::LeftButton);
        QVERIFY(d.Status->text().startsWith(QStringLiteral("Serveradressen går inte att läsa.")));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(d.Status);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), d.Status->text());
    }
};

QTEST_MAIN(TestSynktexter)
#include "test_synktexter.moc"
