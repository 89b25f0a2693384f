// Which boxes give the first letter typed a capital: the name boxes do; the
// boxes that hold an address, a file name or a folder keep what was typed.
#include "editing/laggtill.h"
#include "html/skapahtml.h"
#include "letters/brevmall.h"
#include "settings/installningar.h"
#include "tangenter.h"
#include "testhjalp.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

// Opens one of four dialogs by name, types into a box found by its object name and compares what
// the box then holds. Each row of the data table gives the window, the box, the typed text and the
// expected text. A row whose two texts are equal stands for a box that keeps the case, and the
// test reads its second expectation from that equality too. QtTest runs init() and cleanup()
// around each row, so no row sees what another one typed. The dialog is local to the test function
// and is therefore destroyed before cleanup() drops the windows and data it was built from.
class TestSkiftlage : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhjalp::Huvudmiljö> m;

    // The last return has no condition: a name that matches none of the branches gives a Brevmall,
    // so a further window needs its own branch above it.
    std::unique_ptr<QDialog> dialog(const QString &namn) {
        if (namn == u"Läggtill")
            return std::make_unique<Läggtill>(m->p, m->v, &m->huvud);
        if (namn == u"SkapaHTML")
            return std::make_unique<SkapaHTML>(m->p, m->v, m->huvud, &m->huvud);
        if (namn == u"Inställningar")
            return std::make_unique<Inställningar>(
                m->p, m->v, [] {}, &m->huvud);
        return std::make_unique<Brevmall>(m->p, m->v, &m->huvud);
    }

private slots:
    void init() { m = std::make_unique<Testhjalp::Huvudmiljö>(); }
    void cleanup() { m.reset(); }

    void forstaBokstaven_data() {
        QTest::addColumn<QString>("fönster");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("skrivet");
        QTest::addColumn<QString>("text");
        // The literals are decoded as UTF-8 because window names, box names and texts hold letters
        // outside ASCII.
        auto rad = [](const char *namn, const char *f, const char *r, const char *skrivet, const char *text) {
            QTest::newRow(namn) << QString::fromUtf8(f) << QString::fromUtf8(r) << QString::fromUtf8(skrivet)
                                << QString::fromUtf8(text);
        };
        rad("e-mail kept", "Läggtill", "Info(13)", "gunnar@sjoberg.se", "gunnar@sjoberg.se");
        rad("home page kept", "Läggtill", "Info(14)", "www.sjoberg.se", "www.sjoberg.se");
        rad("first name capitalised", "Läggtill", "Info(0)", "gunnar", "Gunnar");
        // The first letter lies outside ASCII, so changing only a to z would not pass.
        rad("town capitalised", "Läggtill", "Info(7)", "örebro", "Örebro");
        rad("note capitalised", "Läggtill", "Info(15)", "ring", "Ring");
        rad("page name kept", "SkapaHTML", "Filnamn", "stor", "stor");
        rad("folder kept", "SkapaHTML", "Mapp", "sidor/ut", "sidor/ut");
        rad("page title capitalised", "SkapaHTML", "Sidtitel", "adressbok", "Adressbok");
        rad("favourite kept", "Inställningar", "Favorit", "kontakter.rgr", "kontakter.rgr");
        rad("letter program kept", "Inställningar", "Brevmall", "mousepad", "mousepad");
        rad("receiver's name capitalised", "Brevmall", "FörnamnMot", "gunnar", "Gunnar");
        rad("sender's address capitalised", "Brevmall", "AdressAv", "storgatan 1", "Storgatan 1");
    }
    void forstaBokstaven() {
        QFETCH(QString, fönster);
        QFETCH(QString, ruta);
        QFETCH(QString, skrivet);
        QFETCH(QString, text);
        const auto d = dialog(fönster);
        d->show();
        QApplication::setActiveWindow(d.get());
        // The focus check below needs an active window, and activation may come some time after
        // show().
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        auto *r = d->findChild<QLineEdit *>(ruta);
        QVERIFY(r);
        // Empties whatever the dialog filled in, so that the typed text is the whole text.
        r->clear();
        r->setFocus();
        QCOMPARE(QApplication::focusWidget(), r);
        skriv(r, skrivet);
        QCOMPARE(r->text(), text);
        // Typed over a fully selected text, the exempt boxes keep the case too.
        r->selectAll();
        skriv(r, QStringLiteral("x"));
        QCOMPARE(r->text(), text == skrivet ? QStringLiteral("x") : QStringLiteral("X"));
    }
};

QTEST_MAIN(TestSkiftlage)
#include "test_skiftlage.moc"
