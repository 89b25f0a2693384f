// The main list's filter with the register's telephone numbers read by
// libphonenumber: which numbers a typed number finds, that each stored number
// is read once and read again only when its record changed, and the filter
// box of the main window doing the same.
#include "falskplattform.h"
#include "filterstod.h"
#include "mainwindow/interface.h"
#include "register/posttabell.h"
#include "search/core/filtrering.h"
#include "telefon/telefon.h"
#include "testhjalp.h"
#include "testposter.h"

#include <QLineEdit>
#include <QTreeView>
#include <QtTest>
#include <atomic>

using Sokning::Filtrering;
using Sokning::Nummerminne;
using Testhjalp::post;
using Testhjalp::släpps;

namespace {

Post med(const char *namn, Fält f, const char *nummer) {
    Post p = post(QString::fromUtf8(namn), QStringLiteral("X"));
    p.*f = QString::fromUtf8(nummer);
    return p;
}

void fyll(RecordTable &t) {
    std::vector<Post> v{
        med("Nationellt", &Post::Telhem, "070-123 45 67"),
        med("Nolla", &Post::Mobil, "+46 (0)70-123 45 67"),
        med("Plus", &Post::Telarbete, "+46701234567"),
        med("Norge", &Post::Telhem, "+47 22 33 44 55"),
        med("Två", &Post::Telhem, "08-12 34 56 / 070-111 11 11"),
        med("England", &Post::Fax, "+44 (0)20 7946 0958"),
        med("Utan plus", &Post::Mobil, "46 70 999 88 77"),
        med("Tyskland", &Post::Telhem, "+49 (0)30 123456"),
    };
    // A line break in a note keeps the last record as texts.
    v.back().Notering2 = QStringLiteral("rad ett\rrad två");
    t.läsIn(v);
}

std::shared_ptr<Nummerminne> biblioteket() { return std::make_shared<Nummerminne>(&Telefon::inrikesSiffror); }

// A memory reading through the library that counts each number it reads.
std::shared_ptr<Nummerminne> räknande(std::atomic<int> &lästa) {
    return std::make_shared<Nummerminne>([&lästa](QStringView n) {
        ++lästa;
        return Telefon::inrikesSiffror(n);
    });
}

} // namespace

class TestNummerfilter : public QObject {
    Q_OBJECT

private slots:
    void nummer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("väntade");
        const std::vector<int> sverige{0, 1, 2};
        QTest::newRow("0 och grupper") << "070 123" << sverige;
        QTest::newRow("+46 och grupper") << "+46 70 123" << sverige;
        QTest::newRow("0046") << "0046701234" << sverige;
        QTest::newRow("siffror inne i numret") << "70123" << sverige;
        QTest::newRow("annat land med +") << "+47 22" << std::vector<int>{3};
        QTest::newRow("annat land med 00") << "004722" << std::vector<int>{3};
        QTest::newRow("annat land, inne i numret") << "2233" << std::vector<int>{3};
        QTest::newRow("första av två") << "08123456" << std::vector<int>{4};
        QTest::newRow("andra av två") << "0701111111" << std::vector<int>{4};
        QTest::newRow("aldrig över två nummer") << "3456 070" << std::vector<int>{};
        // The library knows that "(0)" after another country's code is no
        // digit of the number, and that 46 first is Sweden's code.
        QTest::newRow("(0) i England") << "+44 20 7946" << std::vector<int>{5};
        QTest::newRow("00 till England") << "00442079460958" << std::vector<int>{5};
        QTest::newRow("landsnummer utan plus") << "070-999 88" << std::vector<int>{6};
        QTest::newRow("post som texter") << "+49 30 123" << std::vector<int>{7};
    }
    void nummer() {
        QFETCH(QString, text);
        QFETCH(std::vector<int>, väntade);
        RecordTable t;
        fyll(t);
        QVERIFY(!t.radbytes(7, &Post::Efternamn, &Post::Box)); // kept as texts
        const auto minne = biblioteket();
        // Asked before the memory is ready, every record is read on the spot.
        QCOMPARE(släpps(t, Filtrering(text, minne)), väntade);
        minne->förbered(t);
        const Filtrering f(text, minne);
        QCOMPARE(släpps(t, f), väntade);
        for (int plats = 0; plats < t.antalPlatser(); ++plats)
            QCOMPARE(f.släpperIgenom(t.post(plats)), f.släpperIgenom(t, plats));
    }

    // Each number is read once; a record edited, deleted or put into a freed
    // slot is read again, and is right even before förbered has seen it.
    void las_en_gang() {
        RecordTable t;
        fyll(t);
        std::atomic<int> lästa = 0;
        const auto minne = räknande(lästa);
        minne->förbered(t);
        QCOMPARE(lästa.load(), 9); // one field holds two numbers
        QVERIFY(Filtrering(QStringLiteral("0"), minne).medNummer());
        QVERIFY(!Filtrering(QStringLiteral("berg"), minne).medNummer());
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("070 123"), minne)), (std::vector<int>{0, 1, 2}));
        minne->förbered(t);
        QCOMPARE(lästa.load(), 9);

        Post ny = t.post(0);
        ny.Telhem = QStringLiteral("031-55 55 55");
        t.sättPost(0, ny);
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("070 123"), minne)), (std::vector<int>{1, 2}));
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+46 31 55"), minne)), std::vector<int>{0});
        ny = t.post(2);
        ny.Telarbete = QStringLiteral("+44 (0)20 7000 0000");
        t.sättPost(2, ny);
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+44 20 7000"), minne)), std::vector<int>{2});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+46 70 123"), minne)), std::vector<int>{1});
        t.taBort(3);
        QCOMPARE(t.LedigPlats(), 3);
        t.sättPost(3, med("Ny", &Post::Mobil, "+47 91 23 45 67"));
        lästa = 0;
        minne->förbered(t);
        QCOMPARE(lästa.load(), 3);
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("004722"), minne)), std::vector<int>{});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+47 91"), minne)), std::vector<int>{3});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("031 55"), minne)), std::vector<int>{0});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+44 20 7000"), minne)), std::vector<int>{2});
        QCOMPARE(lästa.load(), 3);

        // Another register read in: every record is read again.
        lästa = 0;
        t.läsIn({med("Ensam", &Post::Telhem, "+44 (0)20 7946 0958")});
        minne->förbered(t);
        QCOMPARE(lästa.load(), 1);
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+44 20"), minne)), std::vector<int>{0});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("070 123"), minne)), std::vector<int>{});
    }

    // Filled a few slots at a time (as the window does after an open), the
    // memory holds every number once; a record edited between two steps is
    // read again by förbered, which reads nothing else.
    void las_i_steg() {
        RecordTable t;
        fyll(t);
        std::atomic<int> lästa = 0;
        const auto minne = räknande(lästa);
        size_t från = minne->förberedNågra(t, 0, 3);
        QCOMPARE(från, size_t(3));
        Post ny = t.post(1);
        ny.Mobil = QStringLiteral("+46 31 55 55 55");
        t.sättPost(1, ny);
        while (från < size_t(t.antalPlatser()))
            från = minne->förberedNågra(t, från, 3);
        QCOMPARE(minne->förberedNågra(t, från, 3), från);
        QCOMPARE(lästa.load(), 9);
        minne->förbered(t);
        QCOMPARE(lästa.load(), 10); // the edited record, once more
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("070 123"), minne)), (std::vector<int>{0, 2}));
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("031 55"), minne)), std::vector<int>{1});
        QCOMPARE(släpps(t, Filtrering(QStringLiteral("+47 22"), minne)), std::vector<int>{3});
        QCOMPARE(lästa.load(), 10);
    }

    // The main window's box reads the numbers through the library, and a
    // record edited while the list is filtered is asked with its new number.
    void filterrutan() {
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({med("England", &Post::Telhem, "+44 (0)20 7946 0958"),
                             med("Sverige", &Post::Mobil, "+46 (0)70-123 45 67")});
        auto *filter = Testhjalp::del<QLineEdit>(m.huvud, "Filter");
        QTreeView *lista = Testhjalp::lista(m.huvud);
        filter->setText(QStringLiteral("+44 20 79"));
        QTRY_COMPARE(Testhjalp::rader(lista), QStringList{QStringLiteral("England")});
        filter->setText(QStringLiteral("070 123"));
        QTRY_COMPARE(Testhjalp::rader(lista), QStringList{QStringLiteral("Sverige")});
        Post ändrad = m.v.PostLista.post(0);
        ändrad.Telhem = QStringLiteral("0046 70-123 99 99");
        m.v.PostLista.sättPost(0, ändrad);
        QTRY_COMPARE(Testhjalp::rader(lista), (QStringList{QStringLiteral("England"), QStringLiteral("Sverige")}));
        filter->setText(QStringLiteral("+44 20 79"));
        QTRY_COMPARE(Testhjalp::rader(lista), QStringList{});
        QCOMPARE(m.p.oväntade, 0);
    }
};

QTEST_MAIN(TestNummerfilter)
#include "test_nummerfilter.moc"
