// Huge values in the views: a field of megabytes of line breaks, read from a
// file, shown in the list, the detail pane, the import list and the record
// window. Each view shows a display copy of what a person can read; the value
// itself is untouched and saved byte for byte. The test runs under a cap on
// its address space (when not under the sanitizers), so a view that takes
// gigabytes fails here instead of on the user's machine.
#include "editing/uppgifter.h"
#include "falskplattform.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "register/visning.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define VIKANTO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIKANTO_UNDER_ASAN 1
#endif
#endif

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr qsizetype Radbrytningar = 50 * 1000 * 1000;

// The register file of one record whose field `fält` (file order) is `värde`.
QByteArray filMed(int fält, const QByteArray &värde) {
    QList<QByteArray> f = {"Dahl", "Eva"};
    while (f.size() < 17)
        f << "-";
    f[fält] = värde;
    return Testmiljo::postrader(f);
}

} // namespace

class TestVisning : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
#ifndef VIKANTO_UNDER_ASAN
        // About forty times the largest text of a row: far more than any view
        // needs, far less than the audit saw a view take.
        struct rlimit tak {};
        tak.rlim_cur = tak.rlim_max = rlim_t(4) << 30;
        QCOMPARE(::setrlimit(RLIMIT_AS, &tak), 0);
#endif
    }

    void kopian_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("max");
        QTest::addColumn<QString>("väntad");
        const QString pil(QChar(Visning::Radbrytningsmärke));
        const QString tre(QChar(Visning::Utelämnat));
        QTest::newRow("kort text som den är") << s("Åsa Öberg") << qsizetype(10) << s("Åsa Öberg");
        QTest::newRow("precis max") << s("abcde") << qsizetype(5) << s("abcde");
        QTest::newRow("en för lång") << s("abcdef") << qsizetype(5) << s("abcde") + tre;
        QTest::newRow("LF, CR och CR LF är ett märke var")
            << s("a\nb\rc\r\nd") << qsizetype(10) << s("a") + pil + s("b") + pil + s("c") + pil + s("d");
        QTest::newRow("bara radbrytningar") << QString(8, QLatin1Char('\n')) << qsizetype(3) << pil + pil + pil + tre;
        QTest::newRow("surrogatpar delas inte") << s("ab\U0001F600") << qsizetype(3) << s("ab") + tre;
        QTest::newRow("tom") << QString() << qsizetype(3) << QString();
    }
    void kopian() {
        QFETCH(QString, text);
        QFETCH(qsizetype, max);
        QFETCH(QString, väntad);
        QCOMPARE(Visning::kopia(text, max), väntad);
        QCOMPARE(Visning::kopia(QStringView(text), max), väntad);
        QCOMPARE(Visning::visasSomDenÄr(text, max), text == väntad);
    }

    void vyerna_data() {
        QTest::addColumn<int>("fält"); // in file order
        QTest::newRow("efternamn") << 0;
        QTest::newRow("förnamn") << 1;
        QTest::newRow("anteckning") << 15;
    }
    void vyerna() {
        QFETCH(int, fält);
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("stor.rgr"));
        const QByteArray bytes = filMed(fält, QByteArray(Radbrytningar, '\n'));
        QVERIFY(Testmiljo::skriv(fil, bytes));

        Testhjalp::Huvudmiljö m;
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        m.v.AktuellFil = fil;
        QVERIFY(m.huvud.OppnaRegister());
        QCoreApplication::processEvents();

        // The list: both columns, painted.
        const QModelIndex rad = Testhjalp::lista(m.huvud)->model()->index(0, 0);
        for (int k = 0; k < 2; ++k)
            QVERIFY(rad.siblingAtColumn(k).data().toString().size() <= Visning::StörstaLängd + 1);
        Testhjalp::lista(m.huvud)->viewport()->repaint();

        // The detail pane: the record's 17 lines, each one a line.
        QTest::mouseClick(Testhjalp::lista(m.huvud)->viewport(), Qt::LeftButton, {},
                          Testhjalp::lista(m.huvud)->visualRect(rad).center());
        const QString ruta = Testhjalp::detaljer(m.huvud)->toPlainText();
        QCOMPARE(ruta.count(QLatin1Char('\n')), 16);
        QVERIFY(ruta.size() < 17 * (Visning::StörstaLängd + 20));
        QVERIFY(ruta.contains(QChar(Visning::Radbrytningsmärke)));
        Testhjalp::detaljer(m.huvud)->viewport()->repaint();

        // The import list and the record window.
        {
            Importera d(m.p, m.v, &m.huvud);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            m.p.väljFil(fil);
            QTest::mouseClick(d.Öppna, Qt::LeftButton);
            QCOMPARE(d.Lista->model()->rowCount(), 1);
            QVERIFY(d.Lista->model()->index(0, 0).data().toString().size() < 2 * (Visning::StörstaLängd + 20));
            d.Lista->viewport()->repaint();
            d.Lista->setCurrentIndex(d.Lista->model()->index(0, 0));
            bool visad = false;
            QVERIFY(Testhjalp::iDialog<Uppgifter>([&] { QTest::mouseClick(d.Visa, Qt::LeftButton); },
                                                  [&](Uppgifter &u) {
                                                      visad = true;
                                                      QVERIFY(u.windowTitle().size() < 3 * Visning::StörstaLängd);
                                                      for (QLineEdit *r : u.findChildren<QLineEdit *>())
                                                          QVERIFY(r->text().size() <= Visning::StörstaLängd + 1);
                                                      u.repaint();
                                                  }));
            QVERIFY(visad);
        }

        // Nothing of the value was lost on the way.
        const QString kopia = tmp.filePath(s("kopia.rgr"));
        m.v.AktuellFil = kopia;
        QVERIFY((m.huvud.spara() == Interface::Sparning::Sparad));
        QCOMPARE(Testmiljo::läs(kopia), bytes);
    }
};

QTEST_MAIN(TestVisning)
#include "test_visning.moc"
