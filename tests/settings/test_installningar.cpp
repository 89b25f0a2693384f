// The settings read at start and written at the end, applied to the list,
// the detail pane and the globals; and the settings dialog Inställningar.
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "settings/installningar.h"
#include "testhjalp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using Utfall = Plattform::Utfall;

namespace {

// Builds the full path under which the fake store holds a setting, so "Fontbak" becomes
// "Vikanto7/Inställningar/Fontbak". The name goes through fromUtf8 because several keys contain å,
// ä or ö.
QString nyckel(const char *n) { return QStringLiteral("Vikanto7/Inställningar/") + QString::fromUtf8(n); }

QStringList sl(std::initializer_list<const char *> texter) {
    QStringList ut;
    for (const char *t : texter)
        ut << QString::fromUtf8(t);
    return ut;
}

// The order in which a start asks for the keys. It differs from the write order in one place:
// Textfet is read before the two detail pane colours but written after them, so one list can't
// serve both tests.
const QStringList Läsordning =
    sl({"Fontbold", "Fontitalic", "Fontnamn", "Fontsize", "Fontgenom", "Fontunder", "Fontfärg", "Fontbak", "Textfet",
        "Textfärg", "Textbakgrund", "Favorit", "Brevprogram", "HTMLMapp"});
const QStringList Skrivordning =
    sl({"Fontbold", "Fontitalic", "Fontnamn", "Fontsize", "Fontgenom", "Fontunder", "Fontfärg", "Fontbak", "Textfärg",
        "Textbakgrund", "Textfet", "Favorit", "Brevprogram", "HTMLMapp"});

// The main window environment plus shortcuts. Values are put straight into the settings map, past
// the code under test, and colours are read from the widgets' palettes, so the tests check what is
// shown and not just what is held in variables.
struct Miljö : Testhjalp::Huvudmiljö {
    void lagra(const char *n, const QString &text) { p.inställningar.insert(nyckel(n), text); }
    QString lagrat(const char *n) const { return p.inställningar.value(nyckel(n)); }
    QColor listText() const { return Testhjalp::lista(huvud)->palette().color(QPalette::Text); }
    QColor listBak() const { return Testhjalp::lista(huvud)->palette().color(QPalette::Base); }
    QColor detaljText() const { return Testhjalp::detaljer(huvud)->palette().color(QPalette::Text); }
    QColor detaljBak() const { return Testhjalp::detaljer(huvud)->palette().color(QPalette::Base); }
};

// What the user sees of the settings, to compare before and after.
struct Bild {
    // The fonts and the four QColor values come from the widgets, the rest from the variables.
    // Everything is copied, so a Bild taken before a dialog opens is unaffected by what happens
    // later.
    QFont lista, detalj;
    QColor listText, listBak, detaljText, detaljBak;
    QString favorit, brevprogram, html;
    // The raw colour numbers are kept beside the shown colours. A system colour such as 80000018
    // that got replaced by the RGB value it shows as would look the same in the palettes, and only
    // these numbers would tell the difference.
    quint32 lagrade[4];
    explicit Bild(const Miljö &m)
        : lista(Testhjalp::lista(m.huvud)->font()), detalj(Testhjalp::detaljer(m.huvud)->font()),
          listText(m.listText()), listBak(m.listBak()), detaljText(m.detaljText()), detaljBak(m.detaljBak()),
          favorit(m.v.Favorit), brevprogram(m.v.Brevprogram),
          html(m.v.HTMLMapp), lagrade{m.v.ListaTextfärg, m.v.ListaBakgrund, m.v.TextRightTextfärg,
                                      m.v.TextRightBakgrund} {}
    // A new member must be added here as well as in the constructor, or a change in it goes
    // unnoticed. The array needs std::equal over its 4 elements, since comparing the names would
    // compare addresses.
    bool operator==(const Bild &o) const {
        return lista == o.lista && detalj == o.detalj && listText == o.listText && listBak == o.listBak &&
               detaljText == o.detaljText && detaljBak == o.detaljBak && favorit == o.favorit &&
               brevprogram == o.brevprogram && html == o.html && std::equal(lagrade, lagrade + 4, o.lagrade);
    }
};

// Makes the fonts that the fake font dialog answers with. The size is set as a floating-point
// number because half points such as 11.5 must get through.
QFont typsnitt(const char *namn, double storlek, bool fet = false, bool kursiv = false) {
    QFont f(QString::fromUtf8(namn));
    f.setPointSizeF(storlek);
    f.setBold(fet);
    f.setItalic(kursiv);
    return f;
}

} // namespace

// The tests follow one pattern: fill the store or queue dialog answers, call läsInställningar,
// perhaps work the dialog, then look at widgets, variables and store. Reading comes first because
// the dialog opens on the live values. Most tests call the click handlers directly; the last two
// go through F1 and real events.
class TestInstallningar : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. Sizes are stored with the locale's decimal
    // sign, so 10.5 is expected as "10,5", and the result must not depend on the machine's own
    // locale.
    void init() { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }
    // Puts the default locale at C after each test, also after one that failed.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void forsta_start_med_tom_lagring() {
        Miljö m;
        m.huvud.läsInställningar();
        // The fake has logged the key names as they were asked for. All fourteen must be asked
        // for, in this order, even though the store is empty.
        QCOMPARE(m.p.inställningsläsningar, Läsordning);
        const QFont f = Testhjalp::lista(m.huvud)->font();
        QCOMPARE(f.family(), QStringLiteral("Courier New"));
        QCOMPARE(f.pointSizeF(), 8.0);
        QVERIFY(!f.bold() && !f.italic() && !f.strikeOut() && !f.underline());
        QCOMPARE(m.listText(), QColor(Qt::black));
        QCOMPARE(m.listBak(), QColor(Qt::white));
        QCOMPARE(m.detaljText(), QColor(Qt::black));
        QCOMPARE(m.detaljBak(), QColor(Qt::white));
        QVERIFY(!Testhjalp::detaljer(m.huvud)->font().bold());
        // The detail pane keeps its own face and size.
        QCOMPARE(Testhjalp::detaljer(m.huvud)->font().pointSizeF(), 8.25);
        QVERIFY(m.v.Favorit.isEmpty());
        QVERIFY(m.v.HTMLMapp.isEmpty());
        // Just the end of the path is compared, as the folder in front of it can differ between
        // machines.
        QVERIFY(m.v.Brevprogram.endsWith(QStringLiteral("/xdg-open")));
        // Reading must not put the standard values into the store; they get there when
        // SparaInstallningar runs.
        QVERIFY(m.p.inställningsskrivningar.isEmpty());
    }

    void oforandrad_korning_skriver_alla_fjorton() {
        Miljö m;
        m.huvud.läsInställningar();
        SparaInstallningar(m.p, m.v, &m.huvud);
        QCOMPARE(m.p.inställningsskrivningar, Skrivordning);
        QStringList texter;
        // Collects the stored texts in write order, so the expected list below can be read side by
        // side with Skrivordning.
        for (const QString &n : Skrivordning)
            texter << m.p.inställningar.value(QStringLiteral("Vikanto7/Inställningar/") + n);
        // The stored forms: booleans as "True" and "False", the size 8.0 as "8" without decimals,
        // and colours as hexadecimal without padding, so black is "0" and white "FFFFFF".
        QCOMPARE(texter, QStringList({QStringLiteral("False"), QStringLiteral("False"), QStringLiteral("Courier New"),
                                      QStringLiteral("8"), QStringLiteral("False"), QStringLiteral("False"),
                                      QStringLiteral("0"), QStringLiteral("FFFFFF"), QStringLiteral("0"),
                                      QStringLiteral("FFFFFF"), QStringLiteral("False"), QString(), m.v.Brevprogram,
                                      QString()}));
        // A lookup in the map gives an empty text for a missing key too, so the comparison above
        // can't tell whether Favorit was written. An empty setting must still have its key.
        QVERIFY(m.p.inställningar.contains(nyckel("Favorit")));
    }

    void lagrade_varden_tillampas_och_skrivs_tillbaka() {
        Miljö m;
        m.lagra("Fontbold", QStringLiteral("True"));
        m.lagra("Fontitalic", QStringLiteral("True"));
        m.lagra("Fontnamn", QStringLiteral("Liberation Sans"));
        m.lagra("Fontsize", QStringLiteral("10,5"));
        m.lagra("Fontgenom", QStringLiteral("True"));
        m.lagra("Fontunder", QStringLiteral("True"));
        // Colour texts are hexadecimal with red in the lowest byte. "FF" is therefore red (255, 0,
        // 0), "FF0000" further down is blue (0, 0, 255) and "FFFF" is yellow (255, 255, 0).
        m.lagra("Fontfärg", QStringLiteral("FF"));
        m.lagra("Fontbak", QStringLiteral("8000000F"));
        m.lagra("Textfet", QStringLiteral("True"));
        m.lagra("Textfärg", QStringLiteral("FF0000"));
        m.lagra("Textbakgrund", QStringLiteral("FFFF"));
        m.lagra("Favorit", QStringLiteral("/hem/åsa/vänner.rgr"));
        m.lagra("Brevprogram", QStringLiteral("/usr/bin/kate"));
        m.lagra("HTMLMapp", QStringLiteral("/hem/åsa/webb"));
        // A copy of the map before anything is read, for comparison with the store after the save.
        const QMap<QString, QString> före = m.p.inställningar;

        m.huvud.läsInställningar();
        const QFont f = Testhjalp::lista(m.huvud)->font();
        QCOMPARE(f.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(f.pointSizeF(), 10.5);
        QVERIFY(f.bold() && f.italic() && f.strikeOut() && f.underline());
        QCOMPARE(m.listText(), QColor(255, 0, 0));
        // A system colour shows as the desktop's colour of that kind.
        QCOMPARE(m.listBak(), QApplication::palette().color(QPalette::Button));
        QVERIFY(Testhjalp::detaljer(m.huvud)->font().bold());
        QCOMPARE(m.detaljText(), QColor(0, 0, 255));
        QCOMPARE(m.detaljBak(), QColor(255, 255, 0));
        QCOMPARE(m.v.Favorit, QStringLiteral("/hem/åsa/vänner.rgr"));
        QCOMPARE(m.v.Brevprogram, QStringLiteral("/usr/bin/kate"));
        QCOMPARE(m.v.HTMLMapp, QStringLiteral("/hem/åsa/webb"));

        SparaInstallningar(m.p, m.v, &m.huvud);
        // Compares the whole map, so a changed text, a lost key and an extra key all fail. It
        // works because the values above are already in the form the save uses: "10,5" and not
        // "10.5", and 8000000F still as a system colour and not as the RGB value it was shown
        // with.
        QCOMPARE(m.p.inställningar, före);
    }

    // A text that can't be read as its type gives the same value as a missing key, without
    // disturbing the other settings. Here "ja" is no boolean, "stor" no number and "grönt" no
    // hexadecimal number.
    void olasbara_varden_ger_standard() {
        Miljö m;
        m.lagra("Fontbold", QStringLiteral("ja"));
        m.lagra("Fontsize", QStringLiteral("stor"));
        m.lagra("Fontfärg", QStringLiteral("grönt"));
        m.lagra("Fontbak", QStringLiteral("#FFFFFF"));
        // The key exists but its text is empty, which is a different case from a missing key; it
        // too must give not bold.
        m.lagra("Textfet", QString());
        m.huvud.läsInställningar();
        QVERIFY(!Testhjalp::lista(m.huvud)->font().bold());
        QCOMPARE(Testhjalp::lista(m.huvud)->font().pointSizeF(), 8.0);
        QCOMPARE(m.listText(), QColor(Qt::black));
        QCOMPARE(m.listBak(), QColor(Qt::white));
        QVERIFY(!Testhjalp::detaljer(m.huvud)->font().bold());
        // The save writes the values in use, so the unreadable texts are replaced: "stor" becomes
        // "8" and "#FFFFFF" becomes "FFFFFF".
        SparaInstallningar(m.p, m.v, &m.huvud);
        QCOMPARE(m.lagrat("Fontsize"), QStringLiteral("8"));
        QCOMPARE(m.lagrat("Fontbak"), QStringLiteral("FFFFFF"));
    }

    void fonstret() {
        Miljö m;
        m.huvud.läsInställningar();
        // The callback is how the dialog gets the main window to show new values; the dialog
        // itself is given no list or detail pane to change.
        Inställningar d(
            m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
        QCOMPARE(d.windowTitle(), QStringLiteral("Inställningar"));
        QCOMPARE(d.size(), QSize(346, 345));
        // Equal minimum and maximum sizes are what stop the user from resizing the window.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(d.Frame1->title(), QStringLiteral("Namnruta"));
        QCOMPARE(d.Frame2->title(), QStringLiteral("Uppgiftsruta"));
        QCOMPARE(d.Frame3->title(), QStringLiteral("Favoritregister"));
        QCOMPARE(d.Frame4->title(), QStringLiteral("Program för att öppna brevmallar"));
        QCOMPARE(d.Typsnitt->text(), QStringLiteral("&Inställningar för typsnitt..."));
        QCOMPARE(d.FetTexttext->text(), QStringLiteral("&Fet text"));
        QCOMPARE(d.Bläddra->text(), QStringLiteral("&Bläddra..."));
        QCOMPARE(d.Bläddrabrev->text(), QStringLiteral("&Bläddra..."));
        QCOMPARE(d.KnappOk->text(), QStringLiteral("&Ok"));
        QCOMPARE(d.KnappAvbryt->text(), QStringLiteral("&Avbryt"));
        QCOMPARE(d.Label1[1]->text(), QStringLiteral("Bakg.färg"));
        QCOMPARE(d.Textfärgtext->geometry(), QRect(56, 24, 73, 17));
        QCOMPARE(d.KnappAvbryt->geometry(), QRect(272, 312, 65, 25));
        // A push button inside a QDialog is autoDefault unless told otherwise, and Enter in a text
        // box would then press it. Each button must have both properties off; the object name in
        // the message shows which one failed.
        for (QPushButton *k : d.findChildren<QPushButton *>())
            QVERIFY2(!k->isDefault() && !k->autoDefault(), qPrintable(k->objectName()));
        // Looks the widgets up by object name, so a renamed or unnamed widget fails here even if
        // its member still works.
        for (const char *namn :
             {"Textfärg", "Bakgrundsfärg", "Textfärgtext", "Bakgrundsfärgtext", "Favorit", "Brevmall", "KnappOk",
              "KnappAvbryt", "Typsnitt", "Bläddra", "Bläddrabrev", "FetTexttext", "Label2", "Label3"})
            QVERIFY2(d.findChild<QWidget *>(QString::fromUtf8(namn)), namn);
        QCOMPARE(d.Textfärg->cursor().shape(), Qt::UpArrowCursor);
        // The dialog opens on the live values.
        QCOMPARE(d.Brevmall->text(), m.v.Brevprogram);
        // A swatch shows its colour as the Window colour of its own palette; with an empty store
        // the list background is white.
        QCOMPARE(d.Bakgrundsfärg->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void ok_utan_andring_andrar_inget() {
        Miljö m;
        m.lagra("Fontsize", QStringLiteral("9,75"));
        // A system colour, which must come through the dialog as the same number and not as the
        // colour it shows as.
        m.lagra("Fontbak", QStringLiteral("80000018"));
        m.lagra("Favorit", QStringLiteral("/hem/åsa/vänner.rgr"));
        m.huvud.läsInställningar();
        // Taken after the settings are read and before the dialog exists, so whatever opening it
        // or pressing Ok changes will show up.
        const Bild före(m);
        {
            Inställningar d(
                m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
            d.KnappOk_Click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QVERIFY(Bild(m) == före);
        QCOMPARE(m.v.ListaBakgrund, quint32(0x80000018));
        // No dialog answers were queued, so Ok must get through without asking for a colour, a
        // font or a file.
        QCOMPARE(m.p.oväntade, 0);
        // Ok changes the running program's values but doesn't write to the store. That is left to
        // SparaInstallningar.
        QVERIFY(m.p.inställningsskrivningar.isEmpty());
    }

    void avbryt_efter_andringar_andrar_inget() {
        Miljö m;
        m.huvud.läsInställningar();
        const Bild före(m);
        // Queued answers are used up in the order of the clicks further down: red goes to Textfärg
        // and green to Bakgrundsfärgtext. Changing the order of the clicks changes which swatch
        // gets which colour.
        m.p.färgsvar.push_back({Utfall::Valt, QColor(255, 0, 0)});
        m.p.färgsvar.push_back({Utfall::Valt, QColor(0, 255, 0)});
        m.p.typsnittssvar.push_back({Utfall::Valt, typsnitt("Liberation Serif", 14, true)});
        m.p.väljFil(QStringLiteral("/tmp/annat.rgr"));
        {
            Inställningar d(
                m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
            d.Färgruta_Click(d.Textfärg);
            d.Färgruta_Click(d.Bakgrundsfärgtext);
            d.Typsnitt_Click();
            d.Bläddra_Click();
            d.FetTexttext->setChecked(true);
            d.Brevmall->setText(QString());
            // Shows that the choices did reach the dialog. Without these two checks the test would
            // also pass if the clicks had done nothing.
            QCOMPARE(d.Textfärg->färg(), quint32(0xFF));
            QCOMPARE(d.Favorit->text(), QStringLiteral("/tmp/annat.rgr"));
            d.KnappAvbryt_Click();
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        // Compared after the dialog has been destroyed, so its destructor must not apply the
        // pending values either.
        QVERIFY(Bild(m) == före);
        QCOMPARE(m.p.oväntade, 0);
    }

    void ok_tillampar_i_ordning() {
        Miljö m;
        m.huvud.läsInställningar();
        // One answer for each of the four swatches, in click order. The colours all differ, so two
        // swatches that were mixed up would show in the checks below.
        m.p.färgsvar.push_back({Utfall::Valt, QColor(255, 0, 0)});
        m.p.färgsvar.push_back({Utfall::Valt, QColor(0, 0, 128)});
        m.p.färgsvar.push_back({Utfall::Valt, QColor(255, 255, 255)});
        m.p.färgsvar.push_back({Utfall::Valt, QColor(1, 2, 3)});
        {
            Inställningar d(
                m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
            d.Färgruta_Click(d.Textfärg);
            d.Färgruta_Click(d.Bakgrundsfärg);
            d.Färgruta_Click(d.Textfärgtext);
            d.Färgruta_Click(d.Bakgrundsfärgtext);
            d.FetTexttext->setChecked(true);
            // An emptied box is a value like any other. Brevprogram starts as the xdg-open path,
            // and Ok must replace that with the empty text instead of keeping it or falling back
            // to the standard value.
            d.Favorit->setText(QString());
            d.Brevmall->setText(QString());
            d.KnappOk_Click();
        }
        QCOMPARE(m.listText(), QColor(255, 0, 0));
        QCOMPARE(m.listBak(), QColor(0, 0, 128));
        QCOMPARE(m.detaljText(), QColor(255, 255, 255));
        QCOMPARE(m.detaljBak(), QColor(1, 2, 3));
        QVERIFY(Testhjalp::detaljer(m.huvud)->font().bold());
        QVERIFY(m.v.Favorit.isEmpty());
        QVERIFY(m.v.Brevprogram.isEmpty());
        // Each colour dialog opened on its swatch's colour.
        QCOMPARE(m.p.färgfrågor, QList<QColor>({Qt::black, Qt::white, Qt::black, Qt::white}));
        // Saves by hand what the program writes at its end, to follow the chosen colours into the
        // store. Blue 128 alone becomes "800000". The colour (1, 2, 3) is 0x030201 and becomes
        // "30201", as the leading zero is dropped.
        SparaInstallningar(m.p, m.v, &m.huvud);
        QCOMPARE(m.lagrat("Fontfärg"), QStringLiteral("FF"));
        QCOMPARE(m.lagrat("Fontbak"), QStringLiteral("800000"));
        QCOMPARE(m.lagrat("Textfärg"), QStringLiteral("FFFFFF"));
        QCOMPARE(m.lagrat("Textbakgrund"), QStringLiteral("30201"));
        QCOMPARE(m.lagrat("Textfet"), QStringLiteral("True"));
        QCOMPARE(m.lagrat("Favorit"), QString());
        QCOMPARE(m.lagrat("Brevprogram"), QString());
    }

    void avbryt_i_fargdialogen_behaller_rutan() {
        Miljö m;
        m.huvud.läsInställningar();
        m.p.färgsvar.push_back({Utfall::Valt, QColor(0, 128, 0)});
        // The cancelled answer also carries a colour, so code that took the colour without looking
        // at the outcome would be caught.
        m.p.färgsvar.push_back({Utfall::Avbrutet, QColor(9, 9, 9)});
        Inställningar d(
            m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
        d.Färgruta_Click(d.Bakgrundsfärg);
        d.Färgruta_Click(d.Bakgrundsfärg);
        // Still the first choice: green 128 lies in the second byte, which gives 0x8000. The
        // second question also opened on this pending colour and not on the live white one.
        QCOMPARE(d.Bakgrundsfärg->färg(), quint32(0x8000));
        QCOMPARE(m.p.färgfrågor.last(), QColor(0, 128, 0));
        QVERIFY(m.p.meddelanden.isEmpty());
    }

    // The dialog holds a pending font that each choice replaces and that reaches the list on Ok.
    // The first choice is bold and upright, the second italic and not bold, so a style left over
    // from the first would be seen.
    void typsnitt_tva_val_sedan_ok_ger_det_andra() {
        Miljö m;
        m.huvud.läsInställningar();
        m.p.typsnittssvar.push_back({Utfall::Valt, typsnitt("Liberation Serif", 14, true)});
        m.p.typsnittssvar.push_back({Utfall::Valt, typsnitt("Liberation Sans", 11.5, false, true)});
        {
            Inställningar d(
                m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
            d.Typsnitt_Click();
            d.Typsnitt_Click();
            // The second dialog opened on the first choice.
            QCOMPARE(m.p.typsnittsfrågor[1].family(), QStringLiteral("Liberation Serif"));
            QCOMPARE(m.p.typsnittsfrågor[1].pointSizeF(), 14.0);
            d.KnappOk_Click();
        }
        const QFont f = Testhjalp::lista(m.huvud)->font();
        QCOMPARE(f.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(f.pointSizeF(), 11.5);
        QVERIFY(!f.bold());
        QVERIFY(f.italic());
        SparaInstallningar(m.p, m.v, &m.huvud);
        // The half point survives the save with a decimal comma, from the Swedish locale set in
        // init.
        QCOMPARE(m.lagrat("Fontsize"), QStringLiteral("11,5"));
        QCOMPARE(m.lagrat("Fontitalic"), QStringLiteral("True"));
    }

    void avbryt_i_typsnittsdialogen() {
        Miljö m;
        m.lagra("Fontnamn", QStringLiteral("Liberation Mono"));
        m.lagra("Fontsize", QStringLiteral("12"));
        m.huvud.läsInställningar();
        const QFont före = Testhjalp::lista(m.huvud)->font();
        // The cancelled answer carries another face and size, and neither may be used when Ok is
        // pressed afterwards.
        m.p.typsnittssvar.push_back({Utfall::Avbrutet, typsnitt("Liberation Serif", 20)});
        {
            Inställningar d(
                m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
            d.Typsnitt_Click();
            // The font question opens on the live font as it was read from the store, 12 points,
            // and not on the standard one.
            QCOMPARE(m.p.typsnittsfrågor[0].family(), QStringLiteral("Liberation Mono"));
            QCOMPARE(m.p.typsnittsfrågor[0].pointSizeF(), 12.0);
            d.KnappOk_Click();
        }
        QVERIFY(m.p.meddelanden.isEmpty());
        QCOMPARE(Testhjalp::lista(m.huvud)->font(), före);
    }

    // A dialog that fails is treated differently from a cancelled one: the user gets one message.
    // In both cases the pending font stays as it was, here the standard Courier New 8, although
    // the failed answer carries a font of 20 points.
    void typsnittsdialogen_kan_inte_visas() {
        Miljö m;
        m.huvud.läsInställningar();
        m.p.typsnittssvar.push_back({Utfall::Fel, typsnitt("Liberation Serif", 20)});
        Inställningar d(
            m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
        d.Typsnitt_Click();
        QCOMPARE(m.p.meddelanden.size(), 1);
        QCOMPARE(m.p.meddelanden[0].text, QStringLiteral("Det gick inte att öppna dialogrutan för typsnitt"));
        QCOMPARE(m.p.meddelanden[0].titel, QStringLiteral("Vikanto7"));
        QCOMPARE(m.p.meddelanden[0].ikon, Plattform::Ikon::Information);
        QCOMPARE(m.p.meddelanden[0].knappar, Plattform::Knappar::Ok);
        QCOMPARE(d.väntandeTypsnitt.namn, QStringLiteral("Courier New"));
        QCOMPARE(d.väntandeTypsnitt.storlek, 8.0);
    }

    void bladdra() {
        Miljö m;
        m.huvud.läsInställningar();
        // Must be set before the dialog is created, as the dialog fills its boxes when it opens.
        // The path then comes back as the start name of the file question.
        m.v.Favorit = QStringLiteral("/hem/gammal.rgr");
        Inställningar d(
            m.p, m.v, [&m] { m.huvud.tillämpaUtseende(); }, &m.huvud);
        m.p.väljFil(QStringLiteral("/hem/åsa/Mina register/vänner.rgr"));
        d.Bläddra_Click();
        QCOMPARE(m.p.filfrågor[0].titel, QStringLiteral("Ange favoritregister"));
        QCOMPARE(m.p.filfrågor[0].filter, QStringLiteral("Registerfiler  (*.rgr)|*.rgr"));
        QCOMPARE(m.p.filfrågor[0].typ, Plattform::Filtyp::Öppna);
        QCOMPARE(m.p.filfrågor[0].startnamn, QStringLiteral("/hem/gammal.rgr"));
        QCOMPARE(d.Favorit->text(), QStringLiteral("/hem/åsa/Mina register/vänner.rgr"));

        // A cancelled browse leaves the box as it was, not the other box's path.
        m.p.avbrytFil();
        d.Bläddrabrev_Click();
        QCOMPARE(m.p.filfrågor[1].titel, QStringLiteral("Sökväg till ordbehandlare"));
        QCOMPARE(m.p.filfrågor[1].filter, QStringLiteral("Ordbehandlare (*)|*"));
        QCOMPARE(d.Brevmall->text(), m.v.Brevprogram);
        m.p.avbrytFil();
        d.Bläddra_Click();
        QCOMPARE(d.Favorit->text(), QStringLiteral("/hem/åsa/Mina register/vänner.rgr"));

        m.p.väljFil(QStringLiteral("/usr/bin/gedit"));
        d.Bläddrabrev_Click();
        QCOMPARE(d.Brevmall->text(), QStringLiteral("/usr/bin/gedit"));
        // Until here the two paths were just texts in the boxes. Ok copies both to the variables,
        // and the cancelled questions in between have left no trace.
        d.KnappOk_Click();
        QCOMPARE(m.v.Favorit, QStringLiteral("/hem/åsa/Mina register/vänner.rgr"));
        QCOMPARE(m.v.Brevprogram, QStringLiteral("/usr/bin/gedit"));
        QVERIFY(m.p.meddelanden.isEmpty());
    }

    void f1_oppnar_fonstret_och_rutan_klickas() {
        Miljö m;
        m.huvud.läsInställningar();
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        m.p.färgsvar.push_back({Utfall::Valt, QColor(255, 0, 0)});
        QString titel;
        bool klickat = false;
        // Has to be set up before F1 is pressed. The key press opens a modal dialog and doesn't
        // return until that is closed, so the timer fires inside the dialog's own event loop and
        // works it from there.
        QTimer::singleShot(0, [&] {
            auto *d = dynamic_cast<Inställningar *>(QApplication::activeModalWidget());
            if (!d)
                return;
            titel = d->windowTitle();
            QTest::mouseClick(d->Textfärg, Qt::LeftButton);
            // The results are carried out in local variables and checked after the dialog has
            // closed. A failing QVERIFY in here would just leave the lambda, before the click on
            // Ok, and the dialog would stay open and block the test.
            klickat = d->Textfärg->färg() == 0xFF;
            QTest::mouseClick(d->KnappOk, Qt::LeftButton);
        });
        QTest::keyClick(&m.huvud, Qt::Key_F1);
        QCOMPARE(titel, QStringLiteral("Inställningar"));
        QVERIFY(klickat);
        QCOMPARE(m.listText(), QColor(255, 0, 0));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Neither button is the default or the cancel button: Esc and Enter close
    // nothing; only the two buttons do.
    void esc_och_enter_stanger_inte() {
        // QDialog normally closes on Esc. After each key the dialog must still be visible, and the
        // changed text in Brevmall must be gone once Avbryt is pressed.
        Miljö m;
        m.huvud.läsInställningar();
        const QString brevprogram = m.v.Brevprogram;
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        // Both start as false, so the test fails if the timer finds no dialog and returns early.
        bool öppenEfterEsc = false, öppenEfterEnter = false;
        QTimer::singleShot(0, [&] {
            auto *d = dynamic_cast<Inställningar *>(QApplication::activeModalWidget());
            if (!d)
                return;
            QTest::keyClick(d, Qt::Key_Escape);
            öppenEfterEsc = d->isVisible();
            d->Brevmall->setFocus();
            d->Brevmall->setText(QStringLiteral("/usr/bin/annat"));
            QTest::keyClick(d->Brevmall, Qt::Key_Return);
            öppenEfterEnter = d->isVisible();
            // Ends the modal loop. Without this click the F1 key press below would never return,
            // since neither key closes the window.
            QTest::mouseClick(d->KnappAvbryt, Qt::LeftButton);
        });
        QTest::keyClick(&m.huvud, Qt::Key_F1);
        QVERIFY(öppenEfterEsc);
        QVERIFY(öppenEfterEnter);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m.v.Brevprogram, brevprogram);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestInstallningar)
#include "test_installningar.moc"
