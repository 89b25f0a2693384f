// The largest register through the main window: a file of 32,768 records
// opens and is saved back to the same bytes, one record more does not open,
// and a full register takes no new record and says so.
#include "editing/laggtill.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// n records, each with fields of its own, some with national letters and a
// value holding a lone LF, so that a record moved, dropped or re-encoded shows.
QByteArray registerfil(int n) {
    QByteArray ut;
    ut.reserve(qsizetype(n) * 17 * 9);
    for (int i = 0; i < n; ++i) {
        const QByteArray nr = QByteArray::number(i);
        QList<QByteArray> fält = {"E" + nr, "F" + nr, "-", "08-" + nr};
        if (i % 7 == 0)
            fält << "\xc5"
                    "ngstr\xf6m "
                 << "a\nb" + nr;
        ut += Testmiljo::postrader(fält);
    }
    return ut;
}

struct Miljö {
    QTemporaryDir tmp;
    FalskPlattform p;
    Variabler v;
    Interface fönster{v, p, QStringLiteral("vikanto7")};

    QString antal() const { return fönster.findChild<QLabel *>(QStringLiteral("Antal"))->text(); }
    bool öppna(const QByteArray &data) {
        const QString fil = tmp.filePath(QStringLiteral("stort.rgr"));
        if (!Testmiljo::skriv(fil, data))
            return false;
        v.AktuellFil = fil;
        return fönster.OppnaRegister();
    }
    // Saved under a new name: the bytes the open register makes.
    QByteArray sparatSom(const QString &namn) {
        const QString fil = tmp.filePath(namn);
        p.väljFil(fil);
        Testhjalp::kommando(fönster, "MnuSparasom");
        return Testmiljo::läs(fil);
    }
    // "Ny post..." with a surname typed and Ok; whether the dialog opened.
    bool nyPost(const QString &efternamn) {
        return Testhjalp::iDialog<Läggtill>([this] { Testhjalp::kommando(fönster, "MnuAdd"); },
                                            [&](Läggtill &d) {
                                                d.Info[1]->setText(efternamn);
                                                d.KnappOk->click();
                                            });
    }
};

} // namespace

class TestRegistergrans : public QObject {
    Q_OBJECT

private slots:
    void storsta_registret_data() {
        QTest::addColumn<int>("antal");
        QTest::addColumn<bool>("rymsEnTill");
        QTest::newRow("en plats kvar") << 32767 << true;
        QTest::newRow("fullt") << 32768 << false;
    }
    void storsta_registret() {
        QFETCH(int, antal);
        QFETCH(bool, rymsEnTill);
        Miljö m;
        const QByteArray data = registerfil(antal);
        QVERIFY(m.öppna(data));
        QCOMPARE(m.antal(), PosterText(antal));
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(m.sparatSom(QStringLiteral("kopia.rgr")), data);

        QCOMPARE(m.nyPost(QStringLiteral("Sist")), rymsEnTill);
        if (rymsEnTill) {
            QVERIFY(m.p.meddelanden.isEmpty());
            QCOMPARE(m.antal(), PosterText(32768));
            QCOMPARE(m.sparatSom(QStringLiteral("ny.rgr")), data + Testmiljo::postrader({"Sist"}));
            // Now it is full.
            QVERIFY(!m.nyPost(QStringLiteral("En till")));
        }
        QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::RegistretFullt});
        QCOMPARE(m.antal(), PosterText(32768));
        QCOMPARE(m.sparatSom(QStringLiteral("efter.rgr")), rymsEnTill ? data + Testmiljo::postrader({"Sist"}) : data);
        QCOMPARE(m.p.oväntade, 0);
    }

    void en_post_for_mycket() {
        Miljö m;
        QVERIFY(!m.öppna(registerfil(32769)));
        const QString fil = m.tmp.filePath(QStringLiteral("stort.rgr"));
        // The open message, then the file and why.
        QCOMPARE(m.p.meddelandetexter(),
                 QStringList{Texter::OppnaFel + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(fil) +
                             QStringLiteral("\r\nFilen har fler än 32768 poster, fler än ett register rymmer.")});
        QCOMPARE(m.antal(), PosterText(0));
        QCOMPARE(m.fönster.windowTitle(), QStringLiteral("Vikanto7 - Namnlös"));
    }
};

QTEST_MAIN(TestRegistergrans)
#include "test_registergrans.moc"
