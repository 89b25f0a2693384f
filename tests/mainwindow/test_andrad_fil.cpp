// Saving over a register that another program changed after it was read:
// the user is asked, and "Nej" leaves both the file and the open register.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Plays another program against an open register: a file is written and opened in the main window,
// changed on disk behind its back, and then saved. The answers to the questions are queued on the
// fake platform before the call that asks them, and the messages it recorded are compared
// afterwards. The file's bytes then show whose version was left on disk.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QByteArray Vår = Testmiljo::postrader({"Dahl", "Eva"});
const QByteArray Ändrad = Testmiljo::postrader({"Dahl", "Eve"}); // the same size
// Four bytes longer than the register first read, so the size alone gives the change away.
const QByteArray Längre = Testmiljo::postrader({"Dahlberg", "Eva"});

// Moves the file's modification time one second forward.
bool rörVid(const QString &fil) {
    struct stat st {};
    if (::stat(QFile::encodeName(fil).constData(), &st) != 0)
        return false;
    struct utimbuf t {
        // The access time is kept. The step counts from the file's own time, not the clock: the
        // rewrite may fall within the same second as the first write, and a whole second more
        // makes the two times differ.
        st.st_atime, st.st_mtime + 1
    };
    return ::utime(QFile::encodeName(fil).constData(), &t) == 0;
}

} // namespace

class TestAndradFil : public QObject {
    Q_OBJECT

private slots:
    void andringar_data() {
        QTest::addColumn<QString>("ändring");
        QTest::addColumn<bool>("frågas");
        QTest::newRow("orört") << s("ingen") << false;
        QTest::newRow("samma storlek, ny tid") << s("tid") << true;
        QTest::newRow("annan storlek") << s("storlek") << true;
        // The replacement holds the very bytes that were read, so the question cannot depend on
        // the contents being different.
        QTest::newRow("ersatt av en annan fil") << s("ersatt") << true;
        // With the file gone there is nothing to overwrite: the save asks nothing and creates it
        // again.
        QTest::newRow("borttagen") << s("borttagen") << false;
    }
    void andringar() {
        QFETCH(QString, ändring);
        QFETCH(bool, frågas);
        // Each answer gets its own folder and window, so the first save cannot affect the second.
        for (const Plattform::Svar svar : {Plattform::Svar::Ja, Plattform::Svar::Nej}) {
            QTemporaryDir tmp;
            const QString fil = tmp.filePath(s("reg.rgr"));
            QVERIFY(Testmiljo::skriv(fil, Vår));
            Testhjalp::Huvudmiljö m;
            m.v.AktuellFil = fil;
            QVERIFY(m.huvud.OppnaRegister());
            // A record that exists only in memory makes the saved bytes differ from every version
            // on disk.
            m.v.PostLista.sättPost(m.v.PostLista.LedigPlats(), Testhjalp::post(s("Berg"), s("Ola")));
            // The expected file is the two records encoded one after the other in the order of
            // their places, Dahl before Berg, not in alphabetical order.
            const QByteArray ny = [&] {
                Post a = Testhjalp::post(s("Dahl"), s("Eva")), b = Testhjalp::post(s("Berg"), s("Ola"));
                QByteArray ut;
                Registerfil::kodaPost(a, ut);
                Registerfil::kodaPost(b, ut);
                return ut;
            }();

            // What the other program left behind. It stays equal to the original for a
            // replacement, which is written with the same bytes.
            QByteArray annans = Vår;
            if (ändring == s("tid")) {
                QVERIFY(Testmiljo::skriv(fil, Ändrad));
                QVERIFY(rörVid(fil));
                annans = Ändrad;
            } else if (ändring == s("storlek")) {
                QVERIFY(Testmiljo::skriv(fil, Längre));
                annans = Längre;
            } else if (ändring == s("ersatt")) {
                const QString annan = tmp.filePath(s("annan"));
                QVERIFY(Testmiljo::skriv(annan, Vår));
                // Renaming over an existing path puts another file under the same name in one
                // step, without writing to the old one.
                QVERIFY(::rename(QFile::encodeName(annan).constData(), QFile::encodeName(fil).constData()) == 0);
            } else if (ändring == s("borttagen")) {
                QVERIFY(QFile::remove(fil));
            }

            m.p.svara(svar);
            const bool sparat = (m.huvud.spara() == Interface::Sparning::Sparad);
            if (!frågas) {
                QVERIFY(sparat);
                QCOMPARE(m.p.meddelanden.size(), 0);
                QCOMPARE(Testmiljo::läs(fil), ny);
                break; // the answer was never asked for
            }
            QCOMPARE(m.p.meddelandetexter(), QStringList{Texter::ÄndratAvAnnat});
            QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::JaNej);
            QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Fråga);
            if (svar == Plattform::Svar::Ja) {
                QVERIFY(sparat);
                QCOMPARE(Testmiljo::läs(fil), ny);
                // What was just written is ours: the next save asks nothing.
                m.p.meddelanden.clear();
                // The list of messages was emptied first, so a size of zero speaks for this save
                // alone.
                QVERIFY((m.huvud.spara() == Interface::Sparning::Sparad));
                QCOMPARE(m.p.meddelanden.size(), 0);
            } else {
                QVERIFY(!sparat);
                QCOMPARE(Testmiljo::läs(fil), annans);
                QCOMPARE(m.v.AntalPoster(), 2);
                // The register still counts as changed, so the refused save has not passed the
                // unsaved record off as stored.
                QVERIFY(m.v.PostLista.ändrad());
            }
        }
    }

    // "Nej" while quitting keeps the program open with the register.
    void nej_vid_avslut_stannar() {
        QTemporaryDir tmp;
        const QString fil = tmp.filePath(s("reg.rgr"));
        QVERIFY(Testmiljo::skriv(fil, Vår));
        Testhjalp::Huvudmiljö m;
        m.v.AktuellFil = fil;
        QVERIFY(m.huvud.OppnaRegister());
        QVERIFY(Testmiljo::skriv(fil, Längre));
        m.p.svara(Plattform::Svar::Ja);  // save before quitting
        m.p.svara(Plattform::Svar::Nej); // but do not overwrite
        // The refused overwrite must travel from the save up to the quit and cancel it.
        QVERIFY(!m.huvud.QueryUnload());
        QCOMPARE(m.p.avslut, 0);
        QCOMPARE(Testmiljo::läs(fil), Längre);
    }
};

QTEST_MAIN(TestAndradFil)
#include "test_andrad_fil.moc"
