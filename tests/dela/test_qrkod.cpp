// "Visa QR-kod...": the code libqrencode draws, read back by a real reader
// (zbarimg) from the saved picture and from the window itself, the card read
// by another program's vCard reader (python3-vobject), and what the window
// says when the notes or the address are left out.
#include "dela/delatexter.h"
#include "dela/qrkod.h"
#include "falskplattform.h"
#include "kontakter/core/vcard.h"
#include "kontakter/exportera.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "testhjalp.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Testhjalp::post;

Post anna() {
    Post p = post(QStringLiteral("Åkesson"), QStringLiteral("Anna"));
    p.Telhem = QStringLiteral("08-12 34 56");
    p.Mobil = QStringLiteral("070-123 45 67");
    p.Email = QStringLiteral("anna@example.se");
    p.Hemsida = QStringLiteral("https://example.se/anna");
    p.Personnummer = QStringLiteral("19800101-1234");
    p.PostAdress = QStringLiteral("Storgatan 1");
    p.Postnummer = QStringLiteral("123 45");
    p.Ort = QStringLiteral("Växjö");
    p.Notering1 = QStringLiteral("Träffades på kursen; tycker om blåbär, hallon");
    return p;
}

// What zbarimg reads in the picture: the bytes of the code, exactly (-Sbinary,
// no character set guessed and no line end added).
QByteArray läsKod(const QString &bild) {
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                                        QStringLiteral("--nodbus"), bild});
    if (!z.waitForFinished(30000) || z.exitCode() != 0)
        return {};
    return z.readAllStandardOutput();
}

// The card as python3-vobject reads it: FN, every TEL, EMAIL, URL, the
// address's street and town and the notes, one a line.
QString vobject(const QByteArray &kort) {
    QProcess py;
    // Debian's own Python, where python3-vobject is installed.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, vobject\n"
                             "c = vobject.readOne(sys.stdin.buffer.read().decode('utf-8'))\n"
                             "ut = [c.fn.value] + [t.value for t in c.contents.get('tel', [])]\n"
                             "ut += [e.value for e in c.contents.get('email', [])]\n"
                             "ut += [u.value for u in c.contents.get('url', [])]\n"
                             "ut += [a.value.street + '|' + a.value.city for a in c.contents.get('adr', [])]\n"
                             "ut += [n.value for n in c.contents.get('note', [])]\n"
                             "ut += ['pnr' for k in c.contents if 'personnummer' in k]\n"
                             "sys.stdout.buffer.write('\\n'.join(ut).encode('utf-8'))\n")});
    py.write(kort);
    py.closeWriteChannel();
    if (!py.waitForFinished(30000) || py.exitCode() != 0)
        return QStringLiteral("fel: ") + QString::fromUtf8(py.readAllStandardError());
    return QString::fromUtf8(py.readAllStandardOutput());
}

struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir mapp;
    int plats(const Post &p) {
        v.PostLista.läggTillAlla({p});
        const int s = v.PostLista.antalPlatser() - 1;
        huvud.väljPlats(s);
        return s;
    }
};

} // namespace

class TestQrkod : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg (zbar-tools) is needed: scripts/install-deps.sh installs it");
    }

    // The whole card but the identity number; the saved picture and the
    // window's own pixels read back to exactly that card, which another
    // reader takes.
    void kort_i_bild_och_fonster() {
        Miljö m;
        m.plats(anna());
        const QString bild = m.mapp.filePath(QStringLiteral("anna"));
        m.p.väljFil(bild);
        QByteArray kort;
        const bool öppnad = Testhjalp::iDialog<QrKod>(
            [&] { Testhjalp::kommando(m.huvud, "MnuVisaQrKod"); },
            [&](QrKod &f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("QR-kod"));
                QCOMPARE(f.Namn->text(), QStringLiteral("Anna Åkesson"));
                QCOMPARE(f.Utelämnat->text(), Delatexter::UtanPersonnummer);
                QCOMPARE(f.SparaBild->text(), QStringLiteral("Spara som &bild..."));
                QCOMPARE(f.Stäng->text(), QStringLiteral("&Stäng"));
                QCOMPARE(f.Kod->accessibleName(), QStringLiteral("QR-kod för Anna Åkesson"));
                QCOMPARE(int(f.kort.utelämnat), int(Delning::Utelämnat::Inget));
                kort = f.kort.vcard;
                // The export's card of the record, with its UID, but without the identity number.
                Post utan = anna();
                utan.Personnummer = Tomt();
                const auto k = Export::kontakterFör(m.v.PostLista, {0}, [](PostId) { return QString(); });
                QCOMPARE(kort, Vcard::nyttKort(utan, k.uid.front()));
                f.SparaBild->click();
                const QString skärm = m.mapp.filePath(QStringLiteral("fönster.png"));
                QVERIFY(f.grab().save(skärm));
                QCOMPARE(läsKod(skärm), kort);
                f.Stäng->click();
                QVERIFY(!f.isVisible());
            });
        QVERIFY(öppnad);
        QCOMPARE(m.p.filfrågor.size(), 1);
        QCOMPARE(m.p.filfrågor.front().startnamn, QStringLiteral("Anna Åkesson.png"));
        QCOMPARE(m.p.filfrågor.front().filter, QStringLiteral("PNG-bild (*.png)|*.png"));
        // A name without an extension gets ".png".
        QCOMPARE(läsKod(bild + QStringLiteral(".png")), kort);
        QCOMPARE(vobject(kort), QStringLiteral("Anna Åkesson\n08-12 34 56\n070-123 45 67\nanna@example.se\n"
                                               "https://example.se/anna\nStorgatan 1|Växjö\n"
                                               "Träffades på kursen; tycker om blåbär, hallon"));
        QCOMPARE(m.p.oväntade, 0);
    }

    // A thousand characters of notes do not fit a code a phone reads from a
    // screen: they are left out, and the window says so; so is the address
    // when even that is too much.
    void utelamnat_data() {
        QTest::addColumn<int>("noter");
        QTest::addColumn<int>("adress");
        QTest::addColumn<QString>("text");
        QTest::newRow("1000 tecken noteringar") << 1000 << 20 << Delatexter::UtanNoteringar;
        QTest::newRow("lång adress") << 1000 << 900 << Delatexter::UtanNoteringarOchAdress;
    }
    void utelamnat() {
        QFETCH(int, noter);
        QFETCH(int, adress);
        QFETCH(QString, text);
        Miljö m;
        Post p = anna();
        p.Personnummer = Tomt();
        p.Notering1 = QString(noter, u'n');
        p.PostAdress = QString(adress, u'g');
        m.plats(p);
        const bool öppnad = Testhjalp::iDialog<QrKod>([&] { Testhjalp::kommando(m.huvud, "MnuVisaQrKod"); },
                                                      [&](QrKod &f) {
                                                          QCOMPARE(f.Utelämnat->text(), text);
                                                          QVERIFY(f.Utelämnat->isVisibleTo(&f));
                                                          QVERIFY(!f.kort.vcard.contains("nnnnn"));
                                                          QVERIFY(f.matris.has_value());
                                                          const QString skärm =
                                                              m.mapp.filePath(QStringLiteral("f.png"));
                                                          QVERIFY(f.grab().save(skärm));
                                                          QCOMPARE(läsKod(skärm), f.kort.vcard);
                                                      });
        QVERIFY(öppnad);
    }

    // Too much text even without notes and address: no code, and why.
    void for_stor() {
        Miljö m;
        Post p = post(QStringLiteral("Berg"), QStringLiteral("Ola"));
        p.Hemsida = QString(3000, u'w');
        m.plats(p);
        const bool öppnad = Testhjalp::iDialog<QrKod>([&] { Testhjalp::kommando(m.huvud, "MnuVisaQrKod"); },
                                                      [&](QrKod &f) {
                                                          QCOMPARE(f.Utelämnat->text(), Delatexter::FörStor);
                                                          QVERIFY(!f.matris);
                                                          QVERIFY(!f.SparaBild->isEnabled());
                                                      });
        QVERIFY(öppnad);
    }

    void ingen_post() {
        Miljö m;
        Testhjalp::kommando(m.huvud, "MnuVisaQrKod");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.front().text, Texter::MarkeraFörst);
    }
};

QTEST_MAIN(TestQrkod)
#include "test_qrkod.moc"
