// One access key per item: every menu of the main window (the menu bar's,
// their submenus and the two pop-up menus) and every window that a menu
// item opens, walked as they stand, so that an item added later is checked
// too. Each item that can take an access key has one, and no two items of
// one menu or window share one, except the keys the program has always had
// (listed below as kept).
#include "editing/redigering.h"
#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "testhjalp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using Testhjalp::post;
using namespace Qt::StringLiterals;

// The access key of an item's text: the letter after a lone "&", folded.
QChar tangent(const QString &text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// What the program keeps as it has always been: the items of a menu or
// window that share a key, each group by its texts, and (a group of one) an
// item without a key.
struct Behållen {
    const char *var;
    QStringList texter;
};
const std::vector<Behållen> &behållna() {
    static const std::vector<Behållen> lista = {
        // The "Register" menu's three S items.
        {"MnuRegister", {u"&Sök..."_s, u"&Skicka e-mail..."_s, u"&Skapa HTML-dokument..."_s}},
        // The add and edit dialog's labels and buttons.
        {"Läggtill", {u"&Hemsida"_s, u"Tel &hem"_s}},
        {"Läggtill", {u"&Mobil"_s, u"E-&mail"_s}},
        {"Läggtill", {u"&Ok"_s, u"P&ostadress"_s}},
        {"Läggtill", {u"&Skriv ut post"_s, u"&Smeknamn"_s}},
        {"Läggtill", {u"&Tel arb"_s, u"Pos&tnr"_s}},
        // The record window's.
        {"Uppgifter", {u"&E-mail"_s, u"&Efternamn"_s}},
        {"Uppgifter", {u"&Fax"_s, u"&Förnamn"_s}},
        {"Uppgifter", {u"&Skriv ut post"_s, u"&Smeknamn"_s, u"&Stäng"_s, u"Po&stadress"_s}},
        {"Uppgifter", {u"No&t2"_s, u"Pos&tnr"_s}},
        // The search: the label and its button.
        {"Sök", {u"&Sök"_s, u"&Sökord"_s}},
        // The letter template's two addresses.
        {"Brevmall", {u"&Postadress"_s, u"&Postnummer"_s}},
        {"Brevmall", {u"Fö&rnamn"_s, u"O&rt"_s}},
        // The HTML export's.
        {"SkapaHTML", {u"&Sidtitel"_s, u"&Skapa dokument"_s, u"&Spara i"_s}},
        {"SkapaHTML", {u"Textstorlek"_s}},
        // The settings' two browse buttons.
        {"Inställningar", {u"&Bläddra..."_s, u"&Bläddra..."_s}},
        // The help's three tabs.
        {"Hjälpform", {u"Vikanto7"_s}},
        {"Hjälpform", {u"Importera poster"_s}},
        {"Hjälpform", {u"Skapa HTMLdokument"_s}},
    };
    return lista;
}

struct Item {
    QString text;
    bool behöverTangent; // a menu item or a button: it is reached by its key
};

// Every item of a window that shows: buttons and boxes with a text, labels
// that lead to a control, group boxes and tabs with a key.
std::vector<Item> fönstrets(QWidget *w) {
    std::vector<Item> ut;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty() || b->window() != w)
            continue;
        const bool knapp =
            qobject_cast<QPushButton *>(b) || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
        if (knapp)
            ut.push_back({b->text(), true});
    }
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && l->buddy() && l->window() == w)
            ut.push_back({l->text(), true});
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        if (g->isVisibleTo(w) && (g->isCheckable() || !tangent(g->title()).isNull()))
            ut.push_back({g->title(), g->isCheckable()});
    for (QTabBar *t : w->findChildren<QTabBar *>())
        if (t->isVisibleTo(w))
            for (int i = 0; i < t->count(); ++i)
                ut.push_back({t->tabText(i), true});
    return ut;
}

std::vector<Item> menyns(const QMenu *m) {
    std::vector<Item> ut;
    for (QAction *a : m->actions())
        if (!a->isSeparator() && a->isVisible() && !a->text().isEmpty())
            ut.push_back({a->menu() ? a->menu()->title() : a->text(), true});
    return ut;
}

// What is wrong with one menu's or window's keys, each fault one line.
QStringList fel(const QString &var, const std::vector<Item> &items) {
    QStringList ut;
    QMap<QChar, QStringList> per;
    for (const Item &i : items) {
        const QChar t = tangent(i.text);
        if (t.isNull()) {
            const bool kept = std::any_of(behållna().begin(), behållna().end(), [&](const Behållen &b) {
                return var == QString::fromUtf8(b.var) && b.texter == QStringList{i.text};
            });
            if (i.behöverTangent && !kept)
                ut << QStringLiteral("%1: \"%2\" has no access key").arg(var, i.text);
            continue;
        }
        per[t] << i.text;
    }
    for (auto it = per.begin(); it != per.end(); ++it) {
        QStringList texter = it.value();
        if (texter.size() < 2)
            continue;
        texter.sort();
        bool kept = false;
        for (const Behållen &b : behållna()) {
            QStringList k = b.texter;
            k.sort();
            kept = kept || (var == QString::fromUtf8(b.var) && k == texter);
        }
        if (!kept)
            ut << QStringLiteral("%1: %2 share the key %3").arg(var, texter.join(QStringLiteral(", ")), it.key());
    }
    return ut;
}

QString namnPå(QWidget *w) { return w->objectName().isEmpty() ? w->windowTitle() : w->objectName(); }

// Every menu of the main window, submenus too, with the actions that open
// something: the items a user can choose.
void allaMenyer(QMenu *m, std::vector<QMenu *> &ut) {
    ut.push_back(m);
    for (QAction *a : m->actions())
        if (a->menu())
            allaMenyer(a->menu(), ut);
}

} // namespace

class TestAtkomsttangenter : public QObject {
    Q_OBJECT

private slots:
    void menyerna() {
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({post(u"Berg"_s, u"Cia"_s), post(u"Ahl"_s, u"Öjvind"_s)});
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        QStringList fynd;
        // The menu bar's own titles.
        std::vector<Item> rubriker;
        for (QAction *a : m.huvud.menuBar()->actions())
            rubriker.push_back({a->text(), true});
        fynd << fel(u"menyraden"_s, rubriker);
        std::vector<QMenu *> menyer;
        for (QAction *a : m.huvud.menuBar()->actions())
            if (a->menu())
                allaMenyer(a->menu(), menyer);
        allaMenyer(Testhjalp::meny(m.huvud, "MnuUppgift"), menyer);
        QVERIFY(menyer.size() >= 6);
        for (QMenu *meny : menyer) {
            // A submenu's items are made as it opens.
            emit meny->aboutToShow();
            fynd << fel(meny->objectName(), menyns(meny));
        }
        // Over the list, the "Register" menu pops up with the list's own items after it.
        std::vector<Item> överListan = menyns(Testhjalp::meny(m.huvud, "MnuRegister"));
        for (const Item &i : menyns(Testhjalp::meny(m.huvud, "MnuLista")))
            överListan.push_back(i);
        fynd << fel(u"MnuRegister"_s, överListan);
        fynd.removeDuplicates();
        QVERIFY2(fynd.isEmpty(), qPrintable(fynd.join(u'\n')));
    }

    // Each menu item run as a user runs it, with a record selected; every
    // window that opens is walked and closed again.
    void fonstren() {
        Testhjalp::Huvudmiljö m;
        m.v.PostLista.läsIn({post(u"Berg"_s, u"Cia"_s), post(u"Berg"_s, u"Cia"_s), post(u"Ahl"_s, u"Öjvind"_s)});
        m.huvud.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.huvud));
        // A register with a file: the sync's window opens without a save first.
        QTemporaryDir mapp;
        m.v.AktuellFil = mapp.filePath(u"register.rgr"_s);
        Testhjalp::klickaRad(m.huvud, 0);
        QStringList fynd;
        QStringList sedda;
        QTimer vakt;
        vakt.setInterval(10);
        QObject::connect(&vakt, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            // Marked on the window itself: a later window may take a closed one's address.
            if (!w || w->property("gången").toBool() || qobject_cast<QMenu *>(w))
                return;
            w->setProperty("gången", true);
            const QString namn = namnPå(w);
            sedda << namn;
            fynd << fel(namn, fönstrets(w));
            if (auto *d = qobject_cast<QDialog *>(w))
                QTimer::singleShot(0, d, &QDialog::reject);
            else
                QTimer::singleShot(0, w, &QWidget::close);
        });
        vakt.start();
        std::vector<QMenu *> menyer;
        for (QAction *a : m.huvud.menuBar()->actions())
            if (a->menu())
                allaMenyer(a->menu(), menyer);
        // Ending the program and the commands that change the register are
        // left out: they open no window of their own.
        const QStringList utom = {u"MnuAvsluta"_s, u"MnuNytt"_s, u"MnuTabort"_s, u"MnuÅngra"_s, u"MnuGörOm"_s};
        for (QMenu *meny : menyer) {
            emit meny->aboutToShow();
            for (QAction *a : meny->actions()) {
                if (a->isSeparator() || a->menu() || utom.contains(a->objectName()))
                    continue;
                if (!a->isEnabled())
                    continue;
                m.p.svar.clear();
                Testhjalp::klickaRad(m.huvud, 0);
                a->trigger();
                QCoreApplication::processEvents();
            }
        }
        // The record window, which the import and the birthday list open.
        VisaUppgifter(m.p, &m.huvud, m.v.PostLista.post(0));
        vakt.stop();
        // The windows of the commands are all there (Sök, Ny post, Inställningar, Hjälp, Om ...).
        QVERIFY2(sedda.size() >= 8, qPrintable(sedda.join(u", ")));
        fynd.removeDuplicates();
        for (const QString &f : fynd)
            qWarning().noquote() << f;
        QVERIFY2(fynd.isEmpty(), qPrintable(u"walked: "_s + sedda.join(u", ")));
    }
};

QTEST_MAIN(TestAtkomsttangenter)
#include "test_atkomsttangenter.moc"
