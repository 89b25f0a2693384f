// "Senaste registren": the last eight registers opened or saved, newest first,
// a missing file dimmed, kept in a settings section of its own across runs,
// and a choice that opens as "Öppna..." does.
#include "falskplattform.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include "register/registerfil.h"
#include "register/texter.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Testhjalp;
using Svar = Plattform::Svar;

namespace {

QByteArray enPost(const QString &efternamn) {
    QByteArray ut;
    Registerfil::kodaPost(post(efternamn, QStringLiteral("X")), ut);
    return ut;
}

// The menu's items as the user sees them, each with whether it can be chosen.
QStringList punkter(QMenu *meny) {
    emit meny->aboutToShow();
    QStringList ut;
    for (QAction *a : meny->actions())
        ut << (a->isSeparator() ? QStringLiteral("---")
                                : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (dimmad)")));
    return ut;
}

} // namespace

class TestSenaste : public QObject {
    Q_OBJECT

    QTemporaryDir m_mapp;

    QString fil(const QString &namn) {
        const QString s = m_mapp.filePath(namn);
        Testmiljo::skriv(s, enPost(namn.section(QLatin1Char('.'), 0, 0)));
        return s;
    }

private slots:
    void listan_genom_tva_korningar() {
        FalskPlattform p;
        std::vector<QString> filer;
        {
            Variabler v;
            Interface huvud{v, p, QStringLiteral("vikanto7")};
            QMenu *meny = Testhjalp::meny(huvud, "MnuSenaste");
            QCOMPARE(punkter(meny), QStringList{QStringLiteral("&Töm listan (dimmad)")});
            for (int i = 1; i <= 9; ++i) {
                filer.push_back(fil(QStringLiteral("r%1.rgr").arg(i)));
                p.väljFil(filer.back());
                kommando(huvud, "MnuÖppna");
            }
            // Nine opened: the last eight, newest first; the first opened again goes first.
            QStringList väntade;
            for (int i = 9; i >= 2; --i)
                väntade << QStringLiteral("&%1 %2").arg(10 - i).arg(filer[size_t(i - 1)]);
            QCOMPARE(punkter(meny).mid(0, 8), väntade);
            p.väljFil(filer[4]);
            kommando(huvud, "MnuÖppna");
            QCOMPARE(punkter(meny).first(), QStringLiteral("&1 ") + filer[4]);
            QCOMPARE(punkter(meny).at(1), QStringLiteral("&2 ") + filer[8]);
            // Save As puts its new name first; a file gone is dimmed; "&" shows as itself.
            const QString ny = m_mapp.filePath(QStringLiteral("A & B.rgr"));
            p.väljFil(ny);
            kommando(huvud, "MnuSparasom");
            QVERIFY(QFile::remove(filer[8]));
            const QStringList nu = punkter(meny);
            QCOMPARE(nu.first(), QStringLiteral("&1 ") + m_mapp.filePath(QStringLiteral("A && B.rgr")));
            QCOMPARE(nu.at(2), QStringLiteral("&3 ") + filer[8] + QStringLiteral(" (dimmad)"));
            QCOMPARE(nu.mid(8), (QStringList{QStringLiteral("---"), QStringLiteral("&Töm listan")}));
            p.svara(Svar::Nej);
            QVERIFY(huvud.QueryUnload());
        }
        // The next run reads the list back from its own section.
        QCOMPARE(p.inställningar.value(QStringLiteral("Vikanto7/Senaste/Fil1")),
                 m_mapp.filePath(QStringLiteral("A & B.rgr")));
        Variabler v;
        Interface huvud{v, p, QStringLiteral("vikanto7")};
        QMenu *meny = Testhjalp::meny(huvud, "MnuSenaste");
        QCOMPARE(punkter(meny).size(), 10);
        QCOMPARE(punkter(meny).at(1), QStringLiteral("&2 ") + filer[4]);

        // Choosing one: as "Öppna..." does, with its question for a changed register.
        kommando(huvud, "MnuSenaste2");
        QCOMPARE(v.AktuellFil, filer[4]);
        QCOMPARE(rader(lista(huvud)), QStringList{QStringLiteral("r5")});
        v.PostLista.sättPost(v.PostLista.LedigPlats(), post(QStringLiteral("Ny"), QStringLiteral("Post")));
        p.svara(Svar::Avbryt);
        kommando(huvud, "MnuSenaste4");
        QCOMPARE(v.AktuellFil, filer[4]);
        QCOMPARE(p.meddelandetexter().last(), Texter::SparaFörst);
        // A file that went after the menu was shown cannot be read: the register stays.
        QCOMPARE(punkter(meny).at(3), QStringLiteral("&4 ") + filer[7]);
        QVERIFY(QFile::remove(filer[7]));
        p.svara(Svar::Nej);
        kommando(huvud, "MnuSenaste4");
        // The open message, the file and why.
        QCOMPARE(p.meddelandetexter().last(), Texter::OppnaFel + QStringLiteral("\r\n\r\n") +
                                                  QDir::toNativeSeparators(filer[7]) +
                                                  QStringLiteral("\r\nFilen finns inte."));
        QCOMPARE(v.AktuellFil, filer[4]);
        QCOMPARE(p.oväntade, 0);

        kommando(huvud, "MnuTömSenaste");
        QCOMPARE(punkter(meny), QStringList{QStringLiteral("&Töm listan (dimmad)")});
    }
};

QTEST_MAIN(TestSenaste)
#include "test_senaste.moc"
