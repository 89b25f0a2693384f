// Qt's own dialogs as the desktop seam opens them speak only Swedish: every
// text of their controls, tool tips, names, menus and column headers is
// walked, and a word from a list of English ones fails the test.
#include "platform/qtplattform.h"
#include "platform/svenska.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Words of Qt's English texts; none is also a Swedish word these dialogs use.
const QStringList EngelskaOrd = {
    u"show"_qs,   u"files"_qs,     u"file"_qs,     u"folder"_qs,   u"folders"_qs,  u"directory"_qs, u"name"_qs,
    u"size"_qs,   u"type"_qs,      u"date"_qs,     u"modified"_qs, u"open"_qs,     u"save"_qs,      u"cancel"_qs,
    u"look"_qs,   u"back"_qs,      u"forward"_qs,  u"parent"_qs,   u"create"_qs,   u"new"_qs,       u"list"_qs,
    u"view"_qs,   u"detail"_qs,    u"sidebar"_qs,  u"delete"_qs,   u"rename"_qs,   u"hidden"_qs,    u"select"_qs,
    u"color"_qs,  u"colors"_qs,    u"colour"_qs,   u"basic"_qs,    u"custom"_qs,   u"add"_qs,       u"pick"_qs,
    u"screen"_qs, u"hue"_qs,       u"sat"_qs,      u"val"_qs,      u"red"_qs,      u"green"_qs,     u"blue"_qs,
    u"alpha"_qs,  u"channel"_qs,   u"font"_qs,     u"style"_qs,    u"effects"_qs,  u"strikeout"_qs, u"underline"_qs,
    u"sample"_qs, u"writing"_qs,   u"any"_qs,      u"bold"_qs,     u"italic"_qs,   u"regular"_qs,   u"oblique"_qs,
    u"recent"_qs, u"places"_qs,    u"computer"_qs, u"drive"_qs,    u"cursor"_qs,   u"press"_qs,     u"the"_qs,
    u"of"_qs,     u"to"_qs,        u"from"_qs,     u"all"_qs,      u"choose"_qs,   u"go"_qs,        u"up"_qs,
    u"home"_qs,   u"documents"_qs, u"desktop"_qs,  u"kind"_qs,     u"shortcut"_qs, u"yes"_qs,       u"no"_qs,
    u"close"_qs,  u"apply"_qs,     u"reset"_qs,    u"help"_qs,     u"copy"_qs,     u"paste"_qs,     u"cut"_qs,
    u"undo"_qs,   u"redo"_qs,      u"unknown"_qs,  u"bytes"_qs,    u"changed"_qs,  u"path"_qs,
};

// Words of the print dialog's and the print preview's English texts.
const QStringList EngelskaUtskriftsord = {
    u"print"_qs,    u"options"_qs,   u"properties"_qs,  u"location"_qs,  u"preview"_qs,   u"copies"_qs,
    u"pages"_qs,    u"page"_qs,      u"orientation"_qs, u"portrait"_qs,  u"landscape"_qs, u"margins"_qs,
    u"paper"_qs,    u"zoom"_qs,      u"fit"_qs,         u"width"_qs,     u"height"_qs,    u"setup"_qs,
    u"first"_qs,    u"last"_qs,      u"next"_qs,        u"previous"_qs,  u"single"_qs,    u"facing"_qs,
    u"overview"_qs, u"grayscale"_qs, u"reverse"_qs,     u"collate"_qs,   u"sided"_qs,     u"binding"_qs,
    u"output"_qs,   u"settings"_qs,  u"current"_qs,     u"selection"_qs, u"range"_qs,     u"odd"_qs,
    u"even"_qs,     u"off"_qs,       u"mode"_qs,        u"left"_qs,      u"right"_qs,     u"top"_qs,
    u"bottom"_qs,
};

// What a walk brings back. texter counts the texts that were really checked, so that a walk that
// met nothing can be told from one that met only Swedish.
struct Fynd {
    QStringList engelska;
    int texter = 0;
};

// Checks one text; var says where it was found. The ampersand that marks a shortcut letter is
// removed first, or "Stri&keout" would be split into "Stri" and "keout" and slip past the list.
// Blank texts are not counted, and a text gives at most one entry, since the first English word
// ends the search.
void pröva(const QString &var, const QString &text, Fynd &f) {
    QString t = text;
    t.remove(QLatin1Char('&'));
    if (t.trimmed().isEmpty())
        return;
    // What the printers call themselves is the print system's text, not Qt's.
    static const QSet<QString> skrivartexter = [] {
        // Built once, at the first text that is not blank, so the printers are not asked for again
        // at every text.
        QSet<QString> ut;
        for (const QPrinterInfo &i : QPrinterInfo::availablePrinters())
            ut << i.printerName() << i.makeAndModel() << i.location() << i.description();
        return ut;
    }();
    // The whole text must be a printer's own; a longer sentence with a printer's name in it is
    // still checked.
    if (skrivartexter.contains(t.trimmed()))
        return;
    ++f.texter;
    // Whole runs of ASCII letters are compared in lower case, so "Typsnitt" does not match "type".
    // A Swedish letter ends a run: "Välj" is read as "v" and "lj". A word added to the lists must
    // be in lower case and must not equal such a fragment of a Swedish text.
    static const QRegularExpression ord(QStringLiteral("[A-Za-z]+"));
    for (auto it = ord.globalMatch(t); it.hasNext();) {
        const QString o = it.next().captured().toLower();
        if (EngelskaOrd.contains(o) || EngelskaUtskriftsord.contains(o)) {
            // The entry keeps the text with its ampersand. utskriftsdialogerna removes one entry
            // by its exact wording, so a change of this format must be made there too.
            f.engelska << var + QStringLiteral(": \"") + text + QLatin1Char('"');
            return;
        }
    }
}

// Declared ahead because gåPunkt and gåMeny call each other for submenus.
void gåMeny(const QString &var, const QList<QAction *> &punkter, Fynd &f, QSet<const QObject *> &sedda);

// sedda holds the actions already walked. The same action can hang on several widgets and menus;
// it is checked and counted once, and a menu that leads back to itself cannot make the recursion
// endless.
void gåPunkt(const QString &var, QAction *a, Fynd &f, QSet<const QObject *> &sedda) {
    if (sedda.contains(a))
        return;
    sedda.insert(a);
    pröva(var, a->text(), f);
    // QAction derives a tool tip from its text when none is set, so one that equals the text is
    // not counted a second time.
    if (a->toolTip() != a->text())
        pröva(var + QStringLiteral(" tool tip"), a->toolTip(), f);
    pröva(var + QStringLiteral(" status"), a->statusTip(), f);
    pröva(var + QStringLiteral(" what's this"), a->whatsThis(), f);
    if (QMenu *m = a->menu())
        gåMeny(var + QStringLiteral(" > "), m->actions(), f, sedda);
}

// Separators are passed over here without being noted in sedda. The last loop in gå hands its
// actions straight to gåPunkt, separators included.
void gåMeny(const QString &var, const QList<QAction *> &punkter, Fynd &f, QSet<const QObject *> &sedda) {
    for (QAction *a : punkter)
        if (!a->isSeparator())
            gåPunkt(var + a->objectName(), a, f, sedda);
}

// Every text a user or a screen reader meets in the window and its menus.
// The lists' own lines are left out where they are the desktop's data: file
// and font names.
Fynd gå(QWidget *fönster) {
    Fynd f;
    // Shared by all the widgets and by the last loop, so an action counts once in the whole
    // window.
    QSet<const QObject *> sedda;
    // findChildren goes down through all levels but leaves out the window itself, which is
    // therefore put first in the list by hand.
    QList<QWidget *> alla = fönster->findChildren<QWidget *>();
    alla.prepend(fönster);
    for (QWidget *w : alla) {
        const QString var = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        // Only a window shows its title. For other widgets an empty text is passed, which pröva
        // neither checks nor counts.
        pröva(var + QStringLiteral(" title"), w->isWindow() ? w->windowTitle() : QString(), f);
        pröva(var + QStringLiteral(" tool tip"), w->toolTip(), f);
        pröva(var + QStringLiteral(" what's this"), w->whatsThis(), f);
        pröva(var + QStringLiteral(" status"), w->statusTip(), f);
        pröva(var + QStringLiteral(" name"), w->accessibleName(), f);
        pröva(var + QStringLiteral(" description"), w->accessibleDescription(), f);
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            pröva(var, b->text(), f);
        if (auto *l = qobject_cast<QLabel *>(w))
            pröva(var, l->text(), f);
        if (auto *g = qobject_cast<QGroupBox *>(w))
            pröva(var, g->title(), f);
        // What stands in a box open for typing is the user's or the desktop's data, so only its
        // placeholder is checked. A read-only box is checked too, unless it shows the name of a
        // font family.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            pröva(var + QStringLiteral(" placeholder"), e->placeholderText(), f);
            // A box the user cannot type into shows the dialog's own words.
            if (e->isReadOnly() && !QFontDatabase::families().contains(e->text()))
                pröva(var, e->text(), f);
        }
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            // The look-in box lists the folders it stands in.
            if (c->objectName() != u"lookInCombo")
                for (int i = 0; i < c->count(); ++i)
                    pröva(var + QStringLiteral(" item"), c->itemText(i), f);
        }
        // The header's texts come from the model, by section and orientation; a header that has no
        // model yet is skipped.
        if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                pröva(var + QStringLiteral(" header"),
                      h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString(), f);
        // The test is on the window and not on the view: in a file dialog every item view's lines
        // are left out, while the headers have already been checked above.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model() && !qobject_cast<QFileDialog *>(fönster)) {
            // The font dialog's styles and writing systems are Qt's own words;
            // the faces are the desktop's.
            static const QStringList ansikten = QFontDatabase::families();
            // Only the first column is read, and at most 500 rows, which bounds the walk in a long
            // list.
            for (int r = 0; r < std::min(v->model()->rowCount(), 500); ++r) {
                // The line as the list draws it.
                const QModelIndex i = v->model()->index(r, 0);
                const QString rad = i.data().toString();
                // The model may hold an English word that the delegate draws in Swedish, as the
                // font dialog's styles do: the data says "Bold", the line shows "Fet". Where the
                // delegate is of another kind the cast gives null and the raw text is checked.
                const auto *delegat = dynamic_cast<const QStyledItemDelegate *>(v->itemDelegateForIndex(i));
                if (!ansikten.contains(rad))
                    pröva(var + QStringLiteral(" line"), delegat ? delegat->displayText(i.data(), QLocale()) : rad, f);
            }
        }
        // Actions added to the widget, with the menus that hang on them.
        gåMeny(var + QStringLiteral(" action "), w->actions(), f, sedda);
    }
    // An action can be a child of the window without being added to a widget. Those are caught
    // here, and sedda stops the ones already met.
    for (QAction *a : fönster->findChildren<QAction *>())
        gåPunkt(QStringLiteral("action ") + a->objectName(), a, f, sedda);
    return f;
}

// Runs gör on the modal dialog that ställ opens, then closes it.
template <typename D> void medModal(const std::function<void()> &ställ, const std::function<void(D &)> &gör) {
    // ställ blocks in the dialog's own event loop, so the work has to be done from a timer that is
    // started before it. The timer looks every 5 ms for an active modal widget of type D. sett is
    // read after ställ has returned and tells that the dialog really came up.
    bool sett = false;
    QTimer vakt;
    vakt.setInterval(5);
    QObject::connect(&vakt, &QTimer::timeout, [&] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d || sett)
            return;
        // Noted and stopped before gör runs: gör may itself run the event loop, as fildialogen
        // does with qWait, and the timer would then start it a second time on the same dialog.
        sett = true;
        vakt.stop();
        gör(*d);
        // gör may have closed the dialog itself, as the style test does with accept. Otherwise it
        // is rejected here, so that ställ can return.
        if (d->isVisible())
            d->reject();
    });
    vakt.start();
    ställ();
    QVERIFY(sett);
}

} // namespace

// The dialogs are opened through QtPlattform and not built here, so what is walked is what its
// callers get. medModal catches each one while it is open, gå collects its texts and inget passes
// judgement.
class TestSvenskaDialoger : public QObject {
    Q_OBJECT

    QTemporaryDir m_hem;

    // The lower bound keeps an empty walk from passing: with 10 texts or fewer the test fails even
    // if none is English. A failed check returns from this function only, but it is still recorded
    // against the running test.
    void inget(const Fynd &f) {
        QVERIFY2(f.texter > 10, "the walk found hardly any text");
        QVERIFY2(f.engelska.isEmpty(), qPrintable(f.engelska.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase() {
        // Must come before the first dialog is opened, because Qt's widgets look up their texts
        // while they are being set up.
        InstalleraSvenska();
        QVERIFY(m_hem.isValid());
        // A folder in the directory that startnamn in fildialogen points to, with a Swedish letter
        // in its name.
        QDir(m_hem.path()).mkdir(QStringLiteral("Adressböcker"));
    }

    void fildialogen_data() {
        QTest::addColumn<bool>("spara");
        QTest::newRow("öppna") << false;
        QTest::newRow("spara som") << true;
    }
    void fildialogen() {
        QFETCH(bool, spara);
        QtPlattform p;
        Plattform::FilFråga fråga;
        fråga.typ = spara ? Plattform::Filtyp::Spara : Plattform::Filtyp::Öppna;
        fråga.filter = QStringLiteral("Registerfiler  (*.rgr)|*.rgr");
        fråga.startnamn = m_hem.filePath(QStringLiteral("kontakter.rgr"));
        medModal<QFileDialog>([&] { p.filDialog(nullptr, fråga); },
                              [this](QFileDialog &d) {
                                  // The detail view shows the column headers, whose menu shows or hides a column.
                                  if (auto *detalj = d.findChild<QAbstractButton *>(QStringLiteral("detailModeButton")))
                                      detalj->click();
                                  // Lets the event loop carry out the switch to the detail view
                                  // before the walk. This is the nested loop that medModal stops
                                  // its timer for.
                                  QTest::qWait(50);
                                  inget(gå(&d));
                              });
    }

    // This is a QFileDialog as well, so gå leaves out the lines of its lists here too.
    void mappdialogen() {
        QtPlattform p;
        medModal<QFileDialog>([&] { p.mappDialog(nullptr, QStringLiteral("Spara HTMLfil i mapp...")); },
                              [this](QFileDialog &d) { inget(gå(&d)); });
    }

    void fargdialogen() {
        QtPlattform p;
        medModal<QColorDialog>([&] { p.färgDialog(nullptr, QColor(10, 20, 30)); },
                               [this](QColorDialog &d) { inget(gå(&d)); });
    }

    void typsnittsdialogen() {
        QtPlattform p;
        medModal<QFontDialog>([&] { p.typsnittDialog(nullptr, QFont(QStringLiteral("Courier New"), 8)); },
                              [this](QFontDialog &d) { inget(gå(&d)); });
    }

    // The print dialog with its options shown, and the print preview.
    void utskriftsdialogerna() {
        QtPlattform p;
        QPrinter skrivare(QPrinter::HighResolution);
        medModal<QPrintDialog>([&] { p.skrivardialog(nullptr, skrivare); },
                               [this](QPrintDialog &d) {
                                   // The button is picked by the ">>" in its text, whatever words
                                   // stand beside it, so the search does not depend on the
                                   // language.
                                   for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
                                       if (b->text().contains(QStringLiteral(">>")))
                                           b->click();
                                   // Not const, because one entry is taken out again. "val" is in
                                   // the word list for the colour dialog's sake; the entry removed
                                   // must match what pröva builds: class, object name, colon and
                                   // the quoted text.
                                   Fynd f = gå(&d);
                                   // "Val" (the selection) is Swedish here, though the colour dialog's "Val:" is not.
                                   f.engelska.removeAll(QStringLiteral("QRadioButton printSelection: \"Val\""));
                                   inget(f);
                               });
        // The paint callback draws nothing: only the texts around the pages are walked. The
        // printer is the one the print dialog has just been given.
        medModal<QPrintPreviewDialog>([&] { p.förhandsgranska(nullptr, skrivare, [](QPrinter *) {}); },
                                      [this](QPrintPreviewDialog &d) { inget(gå(&d)); });
    }

    void typsnittsdialogenValjerStilenSomForut() {
        // The styles show in Swedish, and choosing one still gives that style.
        QCOMPARE(SvenskStil(QStringLiteral("Bold Italic")), QStringLiteral("Fet kursiv"));
        // Both words have a Swedish form that differs from the English one, while the next line
        // shows that a style with no translation comes back unchanged.
        QCOMPARE(SvenskStil(QStringLiteral("Regular")), QStringLiteral("Normal"));
        QCOMPARE(SvenskStil(QStringLiteral("Kapitäler")), QStringLiteral("Kapitäler"));
        // The variables filled by the two lambdas are declared out here; medModal returns only
        // when the dialog is closed, so they can be read safely after it.
        QtPlattform p;
        const QFont start(QStringLiteral("Liberation Mono"), 10);
        Plattform::Val<QFont> val;
        QStringList visade;
        QString iRutan;
        medModal<QFontDialog>([&] { val = p.typsnittDialog(nullptr, start); },
                              [&](QFontDialog &d) {
                                  // The style list: the one whose lines the font file names; "Bold" clicked.
                                  for (QAbstractItemView *v : d.findChildren<QAbstractItemView *>()) {
                                      // The search runs on the model's data, which is still
                                      // English. One hit is enough, and the match is exact so that
                                      // "Bold Italic" is not taken for "Bold". A view without that
                                      // line is not the style list and is passed over.
                                      const auto träff = v->model()->match(v->model()->index(0, 0), Qt::DisplayRole,
                                                                           QStringLiteral("Bold"), 1, Qt::MatchExactly);
                                      if (träff.isEmpty())
                                          continue;
                                      // Gathers what the user sees: the delegate's text for every
                                      // row, not the model's. The cast is unchecked, so the style
                                      // list must have a QStyledItemDelegate.
                                      for (int r = 0; r < v->model()->rowCount(); ++r)
                                          visade << static_cast<const QStyledItemDelegate *>(v->itemDelegate())
                                                        ->displayText(v->model()->index(r, 0).data(), QLocale());
                                      // An item view gets its mouse events through the viewport,
                                      // and visualRect is given in the viewport's coordinates.
                                      QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                                                        v->visualRect(träff.first()).center());
                                      // The box that belongs to the list has the list as its focus
                                      // proxy, so it can be found without relying on an object
                                      // name.
                                      for (QLineEdit *e : d.findChildren<QLineEdit *>())
                                          if (e->focusProxy() == v)
                                              iRutan = e->text();
                                  }
                                  // Accepting hides the dialog, so medModal does not reject it and
                                  // the choice reaches val.
                                  d.accept();
                              });
        // Sorted so that the order in which the font's styles are listed does not matter. The test
        // needs Liberation Mono installed with exactly these four styles.
        visade.sort();
        QCOMPARE(visade, (QStringList{QStringLiteral("Fet"), QStringLiteral("Fet kursiv"), QStringLiteral("Kursiv"),
                                      QStringLiteral("Normal")}));
        // The box shows the Swedish word, while the checks below show that the font returned is
        // still the bold one: the translation has not disturbed the choice.
        QCOMPARE(iRutan, QStringLiteral("Fet"));
        QCOMPARE(val.utfall, Plattform::Utfall::Valt);
        QVERIFY(val.värde.bold());
        QVERIFY(!val.värde.italic());
        QCOMPARE(val.värde.family(), QStringLiteral("Liberation Mono"));
    }
};

QTEST_MAIN(TestSvenskaDialoger)
#include "test_svenska_dialoger.moc"
