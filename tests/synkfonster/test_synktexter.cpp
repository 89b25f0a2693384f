// What the sync's messages and its dialog say: an error that sends the user to
// the settings names the menu item as the menu bar writes it, the dialog's
// error text is what a screen reader reads, and the status bar tells a
// cancelled sync from a failed one.
#include "../synk/skriptserver.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/variabler.h"
#include "synk/fel.h"
#include "synk/motor.h"
#include "synkfonster/synkdialog.h"
#include "synkfonster/synkfonster.h"
#include "synkfonster/synkning.h"
#include "testhjalp.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Checks the words a user meets when a sync goes wrong, from the engine's texts up to the windows.
// A table of HTTP answers and network errors is turned into messages and held against the menu
// bar's own wording, the dialog's error is read back through the accessibility interface, and a
// whole sync is run against a scripted server and cancelled from a timer. That last test works on
// the shared state behind Synkning::läge(), which it fills before the sync and empties afterwards.
class TestSynktexter : public QObject {
    Q_OBJECT

private slots:
    // The enum is stored as an int in the table and cast back in the test. A redirect gets two
    // rows, one with a relative path and one with another host, since both must lead the user to
    // the settings.
    void installningarna_namnges_som_i_menyn_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fel");
        QTest::addColumn<QByteArray>("plats");
        QTest::newRow("401") << 401 << int(Synk::Nätfel::Inget) << QByteArray();
        QTest::newRow("404") << 404 << int(Synk::Nätfel::Inget) << QByteArray();
        QTest::newRow("flyttad på servern") << 301 << int(Synk::Nätfel::Inget) << QByteArray("/ny/bok/");
        QTest::newRow("annan server") << 301 << int(Synk::Nätfel::Inget) << QByteArray("https://annan.example.se/");
        QTest::newRow("okrypterad") << 0 << int(Synk::Nätfel::Okrypterat) << QByteArray();
        // -1: not an answer, the engine's own message for a register without a binding.
        QTest::newRow("inte kopplat") << -1 << int(Synk::Nätfel::Inget) << QByteArray();
    }
    void installningarna_namnges_som_i_menyn() {
        QFETCH(int, status);
        QFETCH(int, fel);
        QFETCH(QByteArray, plats);
        FalskPlattform p;
        Variabler v;
        Interface huvud(v, p, QStringLiteral("vikanto7"));
        // The ampersand marks the shortcut letter in a Qt menu text and is not shown to the user,
        // so it is taken out before the names are compared with the message.
        const QString arkiv = Testhjalp::meny(huvud, "MnuArkiv")->title().remove(QLatin1Char('&'));
        const QString punkt = Testhjalp::åtgärd(huvud, "MnuSynkInstallning")->text().remove(QLatin1Char('&'));

        Synk::HttpSvar svar;
        svar.status = status;
        svar.fel = Synk::Nätfel(fel);
        svar.url = QUrl(QStringLiteral("https://moln.example.se/dav/bok/"));
        svar.platsHuvud = plats;
        // An empty state has no binding, so the engine answers with its own error at once. The
        // optional must hold a value before its text is read below, and for status 0 and above it
        // stays empty and unused.
        const auto obunden = status < 0 ? Synk::synkronisera({}).fel : std::nullopt;
        if (status < 0)
            QVERIFY(obunden);
        const QString text =
            status < 0 ? obunden->text : Synk::felFrånSvar(svar, QStringLiteral("hämta kontakterna")).text;
        QVERIFY2(text.contains(QStringLiteral("\"%1 > %2\"").arg(arkiv, punkt)), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("i Synkronisering")), qPrintable(text));
    }

    // The status line has no name of its own that would hide its text.
    void felet_lases_upp() {
        FalskPlattform p;
        Synkdialog d(p, Synk::Bindning{}, QString(), nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The bracket is never closed, so the address cannot be parsed and the error appears
        // without a server having been asked.
        d.Serveradress->setText(QStringLiteral("https://[fel"));
        d.Användarnamn->setText(QStringLiteral("anna"));
        QTest::mouseClick(d.Hämta, Qt::LeftButton);
        QVERIFY(d.Status->text().startsWith(QStringLiteral("Serveradressen går inte att läsa.")));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(d.Status);
        QVERIFY(a);
        // A label's accessible name is its text unless a name of its own has been set, in which
        // case the screen reader would read that name instead of the error.
        QCOMPARE(a->text(QAccessible::Name), d.Status->text());
    }

    // "Avbryt" in the progress window while the server is slow to answer.
    void avbruten_synk_i_statusraden() {
        Skriptserver server;
        server.droppMs = 60000; // the answer's first byte would come after a minute
        QTemporaryDir mapp;
        FalskPlattform p;
        Variabler v;
        v.AktuellFil = mapp.filePath(QStringLiteral("a.rgr"));
        QString status;
        // The second function writes to the local status by reference, so the sync must be over
        // before this test returns.
        const Synkvärd värd{[] { return true; }, [&](const QString &t) { status = t; }};
        Synk::Synktillstånd t;
        t.bindning.server = server.bas().toString();
        t.bindning.adressbok = server.bas().resolved(QUrl(QStringLiteral("bok/")));
        t.bindning.namn = QStringLiteral("Bok");
        t.bindning.användare = QStringLiteral("anna");
        // The state is shared by the whole process, so the binding set here would meet the next
        // test too if it were not reset at the end.
        Synkning::läge().tillstånd = t;

        bool avbröt = false;
        // Synkronisera does not return until the sync has ended, so the click has to come from a
        // timer that its event loop runs. The timer is therefore started before the call.
        QTimer vakt;
        vakt.setInterval(10);
        connect(&vakt, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // Both conditions are needed: the window must be showing, and the server must have
                // received a request, so that the click stops a sync that is really waiting for an
                // answer.
                if (auto *f = qobject_cast<QProgressDialog *>(w);
                    f && f->isVisible() && !server.förfrågningar.isEmpty()) {
                    vakt.stop();
                    avbröt = true;
                    QPushButton *avbryt = f->findChild<QPushButton *>();
                    // A failed check in here leaves only the lambda. The timer is already stopped
                    // by then, so the failure is reported once and not every ten milliseconds.
                    QVERIFY(avbryt);
                    QCOMPARE(avbryt->text(), QStringLiteral("Avbryt"));
                    avbryt->click();
                }
            }
        });
        vakt.start();
        QVERIFY(Testhjalp::iDialog<QInputDialog>([&] { Synkronisera(p, v, värd, nullptr); },
                                                 [](QInputDialog &d) {
                                                     d.setTextValue(QStringLiteral("lösen"));
                                                     d.accept();
                                                 }));
        QVERIFY(avbröt);
        QCOMPARE(status, QStringLiteral("Synkroniseringen avbröts."));
        // Cancelling gives exactly one message box, and it opens with the same sentence as the
        // status bar.
        QCOMPARE(p.meddelanden.size(), 1);
        QVERIFY2(p.meddelanden[0].text.startsWith(QStringLiteral("Synkroniseringen avbröts.")),
                 qPrintable(p.meddelanden[0].text));
        Synkning::läge().tillstånd.reset();
    }
};

QTEST_MAIN(TestSynktexter)
#include "test_synktexter.moc"
