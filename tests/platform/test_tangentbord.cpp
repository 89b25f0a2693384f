// Enter and Return on a focused button press it in every window; in a dialog
// without a default button, Enter in a text box presses nothing.
#include "editing/laggtill.h"
#include "editing/uppgifter.h"
#include "help/about.h"
#include "help/hjalpform.h"
#include "html/skapahtml.h"
#include "import/importera.h"
#include "letters/brevmall.h"
#include "platform/tangentbord.h"
#include "search/sok.h"
#include "settings/installningar.h"
#include "testhjalp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The key filter is put on the whole application, and the windows are then driven with real key
// events. visa builds a window by name and cuts its buttons loose, so that each test can count
// presses with signal spies and nothing is carried out.
class TestTangentbord : public QObject {
    Q_OBJECT

    Knapptangent m_knapptangent;
    // Made anew for each test row and dropped after it. The dialogs are built on its parts, so it
    // has to outlive them: the dialog is a local of the test function and is gone before cleanup
    // runs.
    std::unique_ptr<Testhjalp::Huvudmiljö> m;

    // A name that matches none of the tests ends in About. A misspelt one therefore does not fail
    // here, but only when the button or box sought is not found in that window.
    std::unique_ptr<QDialog> fönster(const QString &namn) {
        if (namn == u"Sök")
            return std::make_unique<Sök>(m->p, m->v, &m->huvud);
        if (namn == u"Importera")
            return std::make_unique<Importera>(m->p, m->v, &m->huvud);
        if (namn == u"Läggtill")
            return std::make_unique<Läggtill>(m->p, m->v, &m->huvud);
        if (namn == u"Uppgifter")
            return std::make_unique<Uppgifter>(m->p, &m->huvud);
        if (namn == u"SkapaHTML")
            return std::make_unique<SkapaHTML>(m->p, m->v, m->huvud, &m->huvud);
        if (namn == u"Brevmall")
            return std::make_unique<Brevmall>(m->p, m->v, &m->huvud);
        if (namn == u"Inställningar")
            return std::make_unique<Inställningar>(m->p, m->v, [] {}, &m->huvud);
        if (namn == u"Hjälpform")
            return std::make_unique<Hjälpform>(QIcon());
        return std::make_unique<About>(m->p, QIcon());
    }

    // The dialog shown and active; every button's own work is cut off, so
    // that a press is only counted.
    std::unique_ptr<QDialog> visa(const QString &namn, QList<QPushButton *> &knappar) {
        auto d = fönster(namn);
        d->show();
        // The keyboard focus needs an active window. If the window does not become active in time
        // the caller gets null and has to check for it.
        QApplication::setActiveWindow(d.get());
        if (!QTest::qWaitForWindowActive(d.get()))
            return nullptr;
        // The pointers belong to the dialog and are valid only as long as the returned pointer is
        // kept.
        knappar = d->findChildren<QPushButton *>();
        // Null for receiver and method drops every connection to clicked. It has to be done before
        // the tests attach their spies, which would otherwise be cut off too.
        for (QPushButton *k : knappar)
            QObject::disconnect(k, &QAbstractButton::clicked, nullptr, nullptr);
        return d;
    }

private slots:
    // Installed once for all the tests; the filter is a member and so stays alive while events are
    // sent.
    void initTestCase() { qApp->installEventFilter(&m_knapptangent); }
    void init() { m = std::make_unique<Testhjalp::Huvudmiljö>(); }
    void cleanup() { m.reset(); }

    void fokuseradKnapp_data() {
        QTest::addColumn<QString>("fönster");
        QTest::addColumn<QString>("knapp");
        QTest::addColumn<int>("tangent");
        const QList<std::pair<const char *, const char *>> knappar = {
            {"Sök", "Sök"},          {"Sök", "Avbryt"},
            {"Importera", "Öppna"},  {"Importera", "ImportEn"},
            {"Importera", "ImportAlla"}, {"Importera", "Visa"},
            {"Importera", "Avbryt"}, {"Läggtill", "KnappOk"},
            {"Läggtill", "KnappAvbryt"}, {"Läggtill", "Skrivut"},
            {"Uppgifter", "Skrivut"}, {"Uppgifter", "Ok"},
            {"SkapaHTML", "Bläddra"}, {"SkapaHTML", "Skapa"},
            {"SkapaHTML", "Avbryt"}, {"Brevmall", "Skapamall"},
            {"Brevmall", "Avbryt"},  {"Inställningar", "Typsnitt"},
            {"Inställningar", "Bläddra"}, {"Inställningar", "Bläddrabrev"},
            {"Inställningar", "KnappOk"}, {"Inställningar", "KnappAvbryt"},
            {"Hjälpform", "Stäng"},  {"About", "Ok"},
        };
        // Each pair gives one row for Return and one for Enter, so the 24 pairs make 48 rows.
        for (const auto &[f, k] : knappar)
            for (const auto &[namn, tangent] : {std::pair{"Return", int(Qt::Key_Return)}, {"Enter", int(Qt::Key_Enter)}})
                QTest::addRow("%s %s %s", f, k, namn) << QString::fromUtf8(f) << QString::fromUtf8(k) << tangent;
    }
    void fokuseradKnapp() {
        QFETCH(QString, fönster);
        QFETCH(QString, knapp);
        QFETCH(int, tangent);
        QList<QPushButton *> knappar;
        const auto d = visa(fönster, knappar);
        QVERIFY(d);
        QPushButton *mål = d->findChild<QPushButton *>(knapp);
        QVERIFY(mål);
        // One spy for each button, at the same index as in knappar. They are held by pointer
        // because a QSignalSpy can be neither copied nor moved.
        std::vector<std::unique_ptr<QSignalSpy>> tryck;
        for (QPushButton *k : knappar)
            tryck.push_back(std::make_unique<QSignalSpy>(k, &QAbstractButton::clicked));
        mål->setFocus(Qt::TabFocusReason);
        // Without this check, a button that refused the focus would look like a fault in the key
        // handling.
        QCOMPARE(QApplication::focusWidget(), mål);
        // Qt::Key_Enter is the key on the numeric keypad, which Qt reports with the keypad
        // modifier; Return comes without it.
        const auto tillägg = tangent == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(mål, Qt::Key(tangent), tillägg);
        // The focused button, once; no other button, the default one included.
        for (qsizetype i = 0; i < knappar.size(); ++i)
            QCOMPARE(tryck[size_t(i)]->count(), knappar[i] == mål ? 1 : 0);
        // A held key presses it once.
        QTest::sendKeyEvent(QTest::Press, mål, Qt::Key(tangent), QString(), tillägg);
        // The last argument marks the event as an auto-repeat. It is built by hand and sent
        // between the press and the release, as when a key is held down.
        QKeyEvent upprepat(QEvent::KeyPress, tangent, tillägg, QString(), true);
        QApplication::sendEvent(mål, &upprepat);
        QTest::sendKeyEvent(QTest::Release, mål, Qt::Key(tangent), QString(), tillägg);
        // One press from the click above and one from the held key; the repeat adds nothing, or
        // the count would be 3.
        QCOMPARE(tryck[size_t(knappar.indexOf(mål))]->count(), 2);
    }

    void enterIEnTextrutaTryckerIngenting_data() {
        QTest::addColumn<QString>("fönster");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("search word") << QStringLiteral("Sök") << QStringLiteral("Sökord");
        QTest::newRow("add dialog") << QStringLiteral("Läggtill") << QStringLiteral("Info(0)");
        QTest::newRow("HTML file name") << QStringLiteral("SkapaHTML") << QStringLiteral("Filnamn");
        QTest::newRow("letter receiver") << QStringLiteral("Brevmall") << QStringLiteral("FörnamnMot");
        QTest::newRow("favourite") << QStringLiteral("Inställningar") << QStringLiteral("Favorit");
    }
    void enterIEnTextrutaTryckerIngenting() {
        QFETCH(QString, fönster);
        QFETCH(QString, ruta);
        QList<QPushButton *> knappar;
        const auto d = visa(fönster, knappar);
        QVERIFY(d);
        auto *r = d->findChild<QLineEdit *>(ruta);
        QVERIFY(r);
        std::vector<std::unique_ptr<QSignalSpy>> tryck;
        for (QPushButton *k : knappar)
            tryck.push_back(std::make_unique<QSignalSpy>(k, &QAbstractButton::clicked));
        // The focus is in the text box while both keys are sent, so a press on any button would
        // have to come from the dialog's own handling.
        r->setFocus(Qt::TabFocusReason);
        QTest::keyClick(r, Qt::Key_Return);
        QTest::keyClick(r, Qt::Key_Enter, Qt::KeypadModifier);
        for (const auto &s : tryck)
            QCOMPARE(s->count(), 0);
        QVERIFY(d->isVisible());
        // The result is 0 for a rejected dialog too, so it proves only that nothing was accepted;
        // that the dialog was not closed is seen from its being visible.
        QCOMPARE(d->result(), 0);
    }

    void inaktivKnappTrycksInte() {
        QList<QPushButton *> knappar;
        const auto d = visa(QStringLiteral("Sök"), knappar);
        QVERIFY(d);
        auto *k = d->findChild<QPushButton *>(QStringLiteral("Sök"));
        // The focus is set first, since a disabled widget cannot take it. The key is then sent to
        // the button itself, wherever the focus has gone when it was disabled.
        k->setFocus();
        k->setEnabled(false);
        QSignalSpy tryck(k, &QAbstractButton::clicked);
        QTest::keyClick(k, Qt::Key_Return);
        QCOMPARE(tryck.count(), 0);
    }
};

QTEST_MAIN(TestTangentbord)
#include "test_tangentbord.moc"
