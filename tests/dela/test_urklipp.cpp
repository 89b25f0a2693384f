// Contacts through the clipboard and drag and drop, and one mail to many:
// the export's cards and a plain line per record go out; cards, card files
// and CSV files come in through the import, as one step of the undo history.
// The clipboard is Qt's own (the offscreen platform keeps it in the
// process); the drop is the list's own drop handling, given Qt's events.
#include "dela/core/delning.h"
#include "dela/delatexter.h"
#include "dela/urklipp.h"
#include "falskplattform.h"
#include "import/importera.h"
#include "kontakter/exportera.h"
#include "mainwindow/interface.h"
#include "register/texter.h"
#include "testhjalp.h"
#include "testmiljo.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

#include "angra/angring.h"

#include <sys/stat.h>

namespace {

using Testhjalp::post;

Post anna() {
    Post p = post(QStringLiteral("Andersson"), QStringLiteral("Anna"));
    p.Mobil = QStringLiteral("070-123 45 67");
    p.Email = QStringLiteral("anna@example.se");
    p.Personnummer = QStringLiteral("19800101-1234");
    return p;
}

Post bo() {
    Post p = post(QStringLiteral("Berg"), QStringLiteral("Bo"));
    p.Telarbete = QStringLiteral("08-55 55 55");
    return p;
}

const QByteArray TreKort = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kort-1\r\nN:Ek;Eva;;;\r\nFN:Eva Ek\r\n"
                           "EMAIL:eva@example.se\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ek;Per;;;\r\nFN:Per Ek\r\nTEL;TYPE=CELL:070-1\r\n"
                           "END:VCARD\r\n"
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Öst;Åsa;;;\r\nFN:Åsa Öst\r\nEND:VCARD\r\n";

struct Miljö : Testhjalp::Huvudmiljö {
    QTemporaryDir mapp;
    Miljö() {
        v.PostLista.läggTillAlla({anna(), bo()});
        Angring::glöm(v.PostLista);
    }
    // The list selects these slots, as Ctrl and a click do.
    void markera(std::initializer_list<int> platser) {
        QTreeView *l = Testhjalp::lista(huvud);
        l->clearSelection();
        for (int plats : platser)
            for (int rad = 0; rad < l->model()->rowCount(); ++rad)
                if (l->model()->index(rad, 0).data(Qt::DisplayRole) == v.PostLista.post(plats).Efternamn)
                    l->selectionModel()->select(l->model()->index(rad, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList namn() const {
        QStringList ut;
        for (int s = 0; s < v.PostLista.antalPlatser(); ++s)
            if (v.PostLista.post(s).Aktiv)
                ut << v.PostLista.post(s).Förnamn + u' ' + v.PostLista.post(s).Efternamn;
        return ut;
    }
    // A drop on the list as Qt delivers it from another program.
    bool släpp(QMimeData &data) {
        QWidget *yta = Testhjalp::lista(huvud)->viewport();
        const QPoint punkt(5, 5);
        QDragEnterEvent in(punkt, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(yta, &in);
        if (!in.isAccepted())
            return false;
        QDropEvent släpp(QPointF(punkt), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(yta, &släpp);
        return släpp.isAccepted();
    }
};

} // namespace

class TestUrklipp : public QObject {
    Q_OBJECT

private slots:
    // The export's cards, UIDs included, and one plain line per record in the
    // list's order.
    void kopiera() {
        Miljö m;
        m.markera({0, 1});
        Testhjalp::kommando(m.huvud, "MnuKopieraVcard");
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const auto k = Export::kontakterFör(m.v.PostLista, {0, 1}, [](PostId) { return QString(); });
        QCOMPARE(data->data(QStringLiteral("text/vcard")), Export::data(k.poster, Export::Format::Vcard, k.uid));
        QVERIFY(data->data(QStringLiteral("text/vcard")).contains("UID:" + k.uid.front().toUtf8()));
        QCOMPARE(data->text(), QStringLiteral("Anna Andersson, 070-123 45 67, anna@example.se\n"
                                              "Bo Berg, 08-55 55 55\n"));
        QCOMPARE(m.huvud.findChild<QStatusBar *>()->currentMessage(), QStringLiteral("2 kontakter har kopierats."));
        QCOMPARE(m.p.meddelanden.size(), 0);
        // A record known by an imported card's UID keeps it.
        m.v.ImporteradUid.insert(m.v.PostLista.id(1), QStringLiteral("känt-uid"));
        m.markera({1});
        Testhjalp::kommando(m.huvud, "MnuKopieraVcard");
        QVERIFY(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/vcard")).contains("UID:känt-uid"));
    }

    void kopiera_utan_markering() {
        Miljö m;
        m.markera({});
        Testhjalp::kommando(m.huvud, "MnuKopieraVcard");
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.front().text, Texter::MarkeraFörst);
    }

    // Three cards pasted are three records and one undo step; the same cards
    // again are told as already there.
    void klistra_in() {
        Miljö m;
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/vcard"), TreKort);
        QGuiApplication::clipboard()->setMimeData(data);
        Testhjalp::kommando(m.huvud, "MnuKlistraIn");
        QCOMPARE(m.namn(),
                 (QStringList{QStringLiteral("Anna Andersson"), QStringLiteral("Bo Berg"), QStringLiteral("Eva Ek"),
                              QStringLiteral("Per Ek"), QStringLiteral("Åsa Öst")}));
        QCOMPARE(m.huvud.findChild<QStatusBar *>()->currentMessage(), QStringLiteral("3 kontakter har lagts till."));
        QCOMPARE(m.p.meddelanden.size(), 0);
        QCOMPARE(m.v.ImporteradUid.value(m.v.PostLista.id(2)), QStringLiteral("kort-1"));
        QUndoStack &h = Angring::historik(m.v.PostLista);
        QCOMPARE(h.count(), 1);
        Testhjalp::kommando(m.huvud, "MnuÅngra");
        QCOMPARE(m.namn(), (QStringList{QStringLiteral("Anna Andersson"), QStringLiteral("Bo Berg")}));
        Testhjalp::kommando(m.huvud, "MnuGörOm");
        QCOMPARE(m.namn().size(), 5);
        // Pasting them again adds nothing, and says that all were there.
        Testhjalp::kommando(m.huvud, "MnuKlistraIn");
        QCOMPARE(m.namn().size(), 5);
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden.front().text, Importeratexter::AllaFannsRedan(3));
    }

    // What the clipboard may hold: card text as plain text, a card file, a
    // card cut short (what was read is added, and the reading's reason told),
    // and nothing of use.
    void klistra_in_former() {
        QTemporaryDir mapp;
        const QString fil = mapp.filePath(QStringLiteral("kort.vcf"));
        Testmiljo::skriv(fil, TreKort);
        const QString csv = mapp.filePath(QStringLiteral("lista.csv"));
        Testmiljo::skriv(csv, "Efternamn,Förnamn\r\nLund,Lars\r\n");
        {
            Miljö m;
            QGuiApplication::clipboard()->setText(QString::fromUtf8(TreKort));
            Testhjalp::kommando(m.huvud, "MnuKlistraIn");
            QCOMPARE(m.namn().size(), 5);
        }
        {
            Miljö m;
            auto *data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(fil), QUrl::fromLocalFile(csv)});
            QGuiApplication::clipboard()->setMimeData(data);
            Testhjalp::kommando(m.huvud, "MnuKlistraIn");
            QCOMPARE(m.namn().size(), 6);
            QVERIFY(m.namn().contains(QStringLiteral("Lars Lund")));
            QCOMPARE(Angring::historik(m.v.PostLista).count(), 1);
        }
        {
            Miljö m;
            QGuiApplication::clipboard()->setText(QString::fromUtf8(TreKort.left(TreKort.indexOf("BEGIN", 10))) +
                                                  QStringLiteral("BEGIN:VCARD\r\nFN:Halv\r\n"));
            Testhjalp::kommando(m.huvud, "MnuKlistraIn");
            QCOMPARE(m.namn().size(), 4);
            QCOMPARE(m.p.meddelanden.size(), 1);
            QVERIFY2(m.p.meddelanden.front().text.startsWith(Importeratexter::TextenMedAnmärkningar),
                     qPrintable(m.p.meddelanden.front().text));
        }
        {
            Miljö m;
            QGuiApplication::clipboard()->setText(QStringLiteral("bara text"));
            Testhjalp::kommando(m.huvud, "MnuKlistraIn");
            QCOMPARE(m.namn().size(), 2);
            QCOMPARE(m.p.meddelanden.size(), 1);
            QCOMPARE(m.p.meddelanden.front().text, Delatexter::IngetAttKlistraIn);
            QCOMPARE(Angring::historik(m.v.PostLista).count(), 0);
        }
    }

    // Rows dragged out: the cards in a file of their name, in a folder only
    // the user reads, and the cards as data beside it.
    void dra_ut() {
        Miljö m;
        QString fel;
        std::unique_ptr<QMimeData> en(Urklipp::dragdata(m.v, {0}, &fel));
        QVERIFY2(en, qPrintable(fel));
        QCOMPARE(en->urls().size(), 1);
        const QString fil = en->urls().front().toLocalFile();
        QCOMPARE(QFileInfo(fil).fileName(), QStringLiteral("Anna Andersson.vcf"));
        QVERIFY(fil.startsWith(Urklipp::dragmapp() + u'/'));
        for (const QString &mapp : {Urklipp::dragmapp(), QFileInfo(fil).path()}) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(mapp).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        const auto k = Export::kontakterFör(m.v.PostLista, {0}, [](PostId) { return QString(); });
        const QByteArray kort = Export::data(k.poster, Export::Format::Vcard, k.uid);
        QCOMPARE(Testmiljo::läs(fil), kort);
        QCOMPARE(en->data(QStringLiteral("text/vcard")), kort);
        QCOMPARE(en->text(), QStringLiteral("Anna Andersson, 070-123 45 67, anna@example.se\n"));

        std::unique_ptr<QMimeData> två(Urklipp::dragdata(m.v, {0, 1}, &fel));
        QVERIFY(två);
        QCOMPARE(QFileInfo(två->urls().front().toLocalFile()).fileName(), QStringLiteral("2 kontakter.vcf"));
        // An earlier drag's file stays where it was.
        QVERIFY(QFileInfo::exists(fil));
    }

    // Cards, card files and CSV files dropped on the list are imported as a
    // paste is; other data is refused.
    void slapp_pa_listan() {
        QTemporaryDir mapp;
        const QString csv = mapp.filePath(QStringLiteral("lista.csv"));
        Testmiljo::skriv(csv, "Efternamn,Förnamn\r\nLund,Lars\r\nMo,Mia\r\n");
        Miljö m;
        QMimeData kort;
        kort.setData(QStringLiteral("text/vcard"), TreKort);
        QVERIFY(m.släpp(kort));
        QTRY_COMPARE(m.namn().size(), 5);
        QMimeData filer;
        filer.setUrls({QUrl::fromLocalFile(csv)});
        QVERIFY(m.släpp(filer));
        QTRY_COMPARE(m.namn().size(), 7);
        QCOMPARE(m.huvud.findChild<QStatusBar *>()->currentMessage(), QStringLiteral("2 kontakter har lagts till."));
        QCOMPARE(Angring::historik(m.v.PostLista).count(), 2);
        QMimeData annat;
        annat.setText(QStringLiteral("hej"));
        annat.setUrls({QUrl::fromLocalFile(mapp.filePath(QStringLiteral("bild.png")))});
        QVERIFY(!m.släpp(annat));
        QCOMPARE(m.p.meddelanden.size(), 0);
    }
};

QTEST_MAIN(TestUrklipp)
#include "test_urklipp.moc"
