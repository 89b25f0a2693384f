// The common-dialog component a window keeps, and the real message boxes and
// file dialog of the desktop seam.
#include "falskplattform.h"
#include "platform/dialog.h"
#include "platform/qtplattform.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using Svar = Plattform::Svar;
using Knappar = Plattform::Knappar;

// Runs gör on the modal widget of type D once it shows, from a timer, since
// the call that opens it does not return until it closes.
template <typename D> void medModal(const std::function<void(D &)> &gör, bool *sett) {
    auto *vakt = new QTimer;
    vakt->setInterval(5);
    QObject::connect(vakt, &QTimer::timeout, [vakt, gör, sett] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d)
            return;
        vakt->stop();
        vakt->deleteLater();
        *sett = true;
        gör(*d);
    });
    vakt->start();
}

QStringList knapptexter(const QMessageBox &box) {
    QStringList ut;
    for (QAbstractButton *b : box.buttons())
        ut << b->text();
    ut.sort();
    return ut;
}

} // namespace

class TestDialog : public QObject {
    Q_OBJECT

private slots:
    void egenskaper_behaller_sina_varden() {
        FalskPlattform p;
        Dialog d(p, nullptr, true);
        d.Filter = QStringLiteral("Registerfiler  (*.rgr)|*.rgr");
        d.DialogTitle = QStringLiteral("Spara register");
        d.Flags = Dialog::FlaggaFrågaFöreErsätt;
        p.väljFil(QStringLiteral("/hem/Vänner"));
        QCOMPARE(d.ShowSave(), Plattform::Utfall::Valt);
        QCOMPARE(d.FileName, QStringLiteral("/hem/Vänner"));
        QCOMPARE(d.FileTitle, QStringLiteral("Vänner"));
        QVERIFY(p.filfrågor[0].frågaFöreErsätt);

        // The next use offers the file chosen last, with the title and filter still set.
        p.avbrytFil();
        QCOMPARE(d.ShowOpen(), Plattform::Utfall::Avbrutet);
        QCOMPARE(p.filfrågor[1].startnamn, QStringLiteral("/hem/Vänner"));
        QCOMPARE(p.filfrågor[1].titel, QStringLiteral("Spara register"));
        QCOMPARE(p.filfrågor[1].filter, QStringLiteral("Registerfiler  (*.rgr)|*.rgr"));
        // The overwrite question is a Save flag only.
        QVERIFY(!p.filfrågor[1].frågaFöreErsätt);
        // Cancel leaves the results as they were.
        QCOMPARE(d.FileName, QStringLiteral("/hem/Vänner"));
        QCOMPARE(d.FileTitle, QStringLiteral("Vänner"));
        QCOMPARE(p.oväntade, 0);
    }

    void avbrott_per_fonster_data() {
        QTest::addColumn<bool>("avbrottGerFel");
        QTest::addColumn<int>("felkod");
        QTest::newRow("huvudfönstret") << true << Dialog::AvbrytFelkod;
        QTest::newRow("brevmallen") << false << 0;
    }
    void avbrott_per_fonster() {
        QFETCH(bool, avbrottGerFel);
        QFETCH(int, felkod);
        FalskPlattform p;
        Dialog d(p, nullptr, avbrottGerFel);
        QCOMPARE(Dialog::AvbrytFelkod, 32755);

        d.Color = QColor(10, 20, 30);
        p.färgsvar.push_back({Plattform::Utfall::Avbrutet, QColor(1, 2, 3)});
        QCOMPARE(d.ShowColor(), Plattform::Utfall::Avbrutet);
        QCOMPARE(d.felkod(), felkod);
        QCOMPARE(d.Color, QColor(10, 20, 30));
        QCOMPARE(p.färgfrågor[0], QColor(10, 20, 30));

        // A confirmed choice clears the error and is kept for the next use.
        p.färgsvar.push_back({Plattform::Utfall::Valt, QColor(1, 2, 3)});
        QCOMPARE(d.ShowColor(), Plattform::Utfall::Valt);
        QCOMPARE(d.felkod(), 0);
        QCOMPARE(d.Color, QColor(1, 2, 3));

        QFont f(QStringLiteral("Courier New"));
        f.setPointSizeF(8.25);
        d.Font = f;
        p.typsnittssvar.push_back({Plattform::Utfall::Avbrutet, QFont()});
        QCOMPARE(d.ShowFont(), Plattform::Utfall::Avbrutet);
        QCOMPARE(d.felkod(), felkod);
        QCOMPARE(d.Font, f);

        p.avbrytFil();
        QCOMPARE(d.ShowSave(), Plattform::Utfall::Avbrutet);
        QCOMPARE(d.felkod(), felkod);
        QVERIFY(d.FileName.isEmpty());
    }

    // The real message box: Swedish buttons with their access keys, Yes the
    // default, Esc the cancelling answer, the text never read as markup.
    void meddelanderuta_data() {
        QTest::addColumn<int>("knappar");
        QTest::addColumn<QStringList>("texter");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<int>("escSvar");
        QTest::newRow("ok") << int(Knappar::Ok) << QStringList{QStringLiteral("OK")} << QStringLiteral("OK")
                            << int(Svar::Ok);
        QTest::newRow("ja/nej") << int(Knappar::JaNej) << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nej")}
                                << QStringLiteral("&Ja") << int(Svar::Nej);
        QTest::newRow("ja/nej/avbryt") << int(Knappar::JaNejAvbryt)
                                       << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nej"),
                                                      QStringLiteral("Avbryt")}
                                       << QStringLiteral("&Ja") << int(Svar::Avbryt);
    }
    void meddelanderuta() {
        QFETCH(int, knappar);
        QFETCH(QStringList, texter);
        QFETCH(QString, standard);
        QFETCH(int, escSvar);
        QtPlattform p;
        const QString text = QStringLiteral("<b>Öberg</b>\rrad två\r\nrad tre");

        // Esc.
        bool sett = false;
        QString visad, titel, förvald;
        QStringList visadeKnappar;
        Qt::TextFormat format = Qt::AutoText;
        medModal<QMessageBox>(
            [&](QMessageBox &box) {
                visad = box.text();
                titel = box.windowTitle();
                format = box.textFormat();
                visadeKnappar = knapptexter(box);
                förvald = box.defaultButton() ? box.defaultButton()->text() : QString();
                QTest::keyClick(&box, Qt::Key_Escape);
            },
            &sett);
        const Svar svarEsc =
            p.meddelande(nullptr, text, QStringLiteral("Vikanto7"), Plattform::Ikon::Fråga, Knappar(knappar));
        QVERIFY(sett);
        QCOMPARE(int(svarEsc), escSvar);
        QCOMPARE(titel, QStringLiteral("Vikanto7"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(visad, QStringLiteral("<b>Öberg</b>\nrad två\nrad tre"));
        QCOMPARE(visadeKnappar, texter);
        QCOMPARE(förvald, standard);

        // Enter presses the default button.
        sett = false;
        medModal<QMessageBox>([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, &sett);
        const Svar svarEnter =
            p.meddelande(nullptr, text, QStringLiteral("Vikanto7"), Plattform::Ikon::Fråga, Knappar(knappar));
        QVERIFY(sett);
        QCOMPARE(svarEnter, Knappar(knappar) == Knappar::Ok ? Svar::Ok : Svar::Ja);

        // The access key of "&Nej".
        if (Knappar(knappar) != Knappar::Ok) {
            sett = false;
            // An access key works only in the active window: under load the box
            // may show a moment before it is activated.
            medModal<QMessageBox>(
                [](QMessageBox &box) {
                    box.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&box));
                    QTest::keyClick(&box, Qt::Key_N, Qt::AltModifier);
                },
                &sett);
            QCOMPARE(p.meddelande(nullptr, text, QStringLiteral("Vikanto7"), Plattform::Ikon::Fråga, Knappar(knappar)),
                     Svar::Nej);
            QVERIFY(sett);
        }
    }

    // The Open dialog accepts the name of a file that does not exist; Save
    // adds no extension to a name typed without one.
    void fildialogen_tar_namnet_som_skrivet_data() {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("namn");
        QTest::newRow("öppna ny fil") << int(Plattform::Filtyp::Öppna) << QString() << QStringLiteral("finns inte.rgr");
        QTest::newRow("spara utan ändelse")
            << int(Plattform::Filtyp::Spara) << QStringLiteral("Spara register") << QStringLiteral("Vänner");
    }
    void fildialogen_tar_namnet_som_skrivet() {
        QFETCH(int, typ);
        QFETCH(QString, titel);
        QFETCH(QString, namn);
        QTemporaryDir tmp;
        QtPlattform p;
        Plattform::FilFråga f;
        f.typ = Plattform::Filtyp(typ);
        f.titel = titel;
        f.filter = QStringLiteral("Registerfiler  (*.rgr)|*.rgr");
        f.startnamn = tmp.filePath(QStringLiteral("a.rgr"));
        f.frågaFöreErsätt = true;
        bool sett = false;
        QString visadTitel;
        QStringList filter;
        medModal<QFileDialog>(
            [&](QFileDialog &d) {
                visadTitel = d.windowTitle();
                filter = d.nameFilters();
                auto *namnruta = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(namnruta);
                namnruta->setText(namn);
                QTest::keyClick(namnruta, Qt::Key_Return);
            },
            &sett);
        const auto val = p.filDialog(nullptr, f);
        QVERIFY(sett);
        QCOMPARE(val.utfall, Plattform::Utfall::Valt);
        QCOMPARE(val.värde, tmp.filePath(namn));
        // The description goes to the dialog as written; Qt's dialog itself
        // shows it with its blanks collapsed.
        QCOMPARE(QtFilter(f.filter), QStringLiteral("Registerfiler  (*.rgr)"));
        QCOMPARE(filter, QStringList{QStringLiteral("Registerfiler (*.rgr)")});
        if (!titel.isEmpty())
            QCOMPARE(visadTitel, titel);
    }

    // The file dialog opens with the filter asked for; one out of range
    // leaves the first.
    void fildialogen_visar_startfiltret_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("visat");
        QTest::newRow("första") << 0 << QStringLiteral("Registerfiler (*.rgr)");
        QTest::newRow("sista") << 2 << QStringLiteral("Alla kontaktfiler (*.rgr *.vcf)");
        QTest::newRow("utanför") << 3 << QStringLiteral("Registerfiler (*.rgr)");
    }
    void fildialogen_visar_startfiltret() {
        QFETCH(int, start);
        QFETCH(QString, visat);
        QtPlattform p;
        Plattform::FilFråga f;
        f.filter = QStringLiteral("Registerfiler (*.rgr)|*.rgr|vCard (*.vcf)|*.vcf|"
                                  "Alla kontaktfiler (*.rgr *.vcf)|*.rgr;*.vcf");
        f.startfilter = start;
        bool sett = false;
        QString valt;
        medModal<QFileDialog>(
            [&](QFileDialog &d) {
                valt = d.selectedNameFilter();
                d.reject();
            },
            &sett);
        const auto val = p.filDialog(nullptr, f);
        QVERIFY(sett);
        QCOMPARE(val.utfall, Plattform::Utfall::Avbrutet);
        QCOMPARE(valt, visat);
    }

    // A save dialog takes what is typed as one name: a name with double
    // quotes, which Qt's dialog would read as a list of names, is refused with
    // a message, the dialog stays open, and the name then typed is the one saved to.
    void sparadialogen_vagrar_citattecken_data() {
        QTest::addColumn<QString>("namn");
        QTest::newRow("namn inom citattecken") << QStringLiteral("\"brev\".txt");
        QTest::newRow("två namn") << QStringLiteral("\"a.txt\" \"b.txt\"");
        QTest::newRow("citattecken mitt i") << QStringLiteral("a\"b.txt");
    }
    void sparadialogen_vagrar_citattecken() {
        QFETCH(QString, namn);
        QTemporaryDir tmp;
        QtPlattform p;
        Plattform::FilFråga f;
        f.typ = Plattform::Filtyp::Spara;
        f.filter = QStringLiteral("Textfiler (*.txt)|*.txt");
        f.startnamn = tmp.filePath(QStringLiteral("start.txt"));
        bool sett = false, boxSedd = false, öppenEfterÅt = false;
        QString boxtext;
        medModal<QFileDialog>(
            [&](QFileDialog &d) {
                auto *namnruta = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(namnruta);
                namnruta->setText(namn);
                medModal<QMessageBox>(
                    [&](QMessageBox &box) {
                        boxtext = box.text();
                        box.buttons().constFirst()->click();
                    },
                    &boxSedd);
                QTest::keyClick(namnruta, Qt::Key_Return);
                öppenEfterÅt = d.isVisible();
                namnruta->setText(QStringLiteral("rätt.txt"));
                QTest::keyClick(namnruta, Qt::Key_Return);
            },
            &sett);
        const auto val = p.filDialog(nullptr, f);
        QVERIFY(sett);
        QVERIFY(boxSedd);
        QVERIFY(boxtext.startsWith(QStringLiteral("Filnamnet får inte innehålla citattecken")));
        QVERIFY(öppenEfterÅt);
        QCOMPARE(val.utfall, Plattform::Utfall::Valt);
        QCOMPARE(val.värde, tmp.filePath(QStringLiteral("rätt.txt")));
    }
};

QTEST_MAIN(TestDialog)
#include "test_dialog.moc"
