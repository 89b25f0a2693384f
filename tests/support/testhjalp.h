#pragma once

#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/post.h"
#include "register/variabler.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <functional>
#include <initializer_list>

// Helpers that tests of several windows share: sample records, the main
// window over a scripted desktop, mouse and dialog drivers, and texts.
namespace Testhjalp {

// A record whose 17 fields all hold the empty marker.
inline Post allaTomma() {
    Post p;
    for (Fält f : FilOrdning)
        p.*f = Tomt();
    return p;
}

// A record with these two names and markers elsewhere.
inline Post post(const QString &efternamn, const QString &förnamn) {
    Post p = allaTomma();
    p.Efternamn = efternamn;
    p.Förnamn = förnamn;
    return p;
}

// A record with these values in file order; the fields after them hold markers.
inline Post post(std::initializer_list<QString> fält) {
    Post p;
    auto it = fält.begin();
    for (Fält f : FilOrdning)
        p.*f = it != fält.end() ? *it++ : Tomt();
    return p;
}

// The main window over a scripted desktop and globals of its own.
struct Huvudmiljö {
    FalskPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
};

// The main window's parts, found by name as a user finds them by what they show.
template <typename T> T *del(const Interface &huvud, const char *namn) {
    T *t = huvud.findChild<T *>(QString::fromUtf8(namn));
    if (!t)
        qFatal("the main window has no %s", namn);
    return t;
}
inline QTreeView *lista(const Interface &huvud) { return del<QTreeView>(huvud, "Lista"); }
inline QPlainTextEdit *detaljer(const Interface &huvud) { return del<QPlainTextEdit>(huvud, "TextRight"); }
inline QAction *åtgärd(const Interface &huvud, const char *namn) { return del<QAction>(huvud, namn); }
inline QMenu *meny(const Interface &huvud, const char *namn) { return del<QMenu>(huvud, namn); }
inline QToolBar *verktygsfält(const Interface &huvud) { return del<QToolBar>(huvud, "Toolbar"); }

// Starts a command as its menu item, key or toolbar button does.
inline void kommando(const Interface &huvud, const char *namn) { åtgärd(huvud, namn)->trigger(); }
// A click on a column header of the list.
inline void sortera(const Interface &huvud, int kolumn) { emit lista(huvud)->header()->sectionClicked(kolumn); }
// A click on a line of the list.
inline void klickaRad(const Interface &huvud, int rad) {
    QTreeView *l = lista(huvud);
    emit l->clicked(l->model()->index(rad, 0));
}

// The texts of one column of a model, top to bottom.
inline QStringList kolumn(const QAbstractItemModel &m, int k) {
    QStringList ut;
    for (int r = 0; r < m.rowCount(); ++r)
        ut << m.index(r, k).data().toString();
    return ut;
}

// The lines a list shows.
inline QStringList rader(const QAbstractItemView *lista) { return kolumn(*lista->model(), 0); }

// A real double-click: the press and release of the first click, then the
// double-click event (QTest's own sends the last alone).
inline void dubbelklicka(QWidget *w, QPoint punkt) {
    QTest::mouseClick(w, Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(w, Qt::LeftButton, {}, punkt);
}

// Runs gör on the modal dialog of type D that kommando opens; a dialog still
// open afterwards is rejected. Returns whether it opened. The dialog is looked
// for on a timer, since typing and clicking may run the event loop first.
template <typename D> bool iDialog(const std::function<void()> &kommando, const std::function<void(D &)> &gör) {
    bool öppnad = false;
    QTimer vakt;
    vakt.setInterval(5);
    QObject::connect(&vakt, &QTimer::timeout, [&] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        auto *d = dynamic_cast<D *>(w.data());
        if (!d || öppnad)
            return;
        öppnad = true;
        vakt.stop();
        gör(*d);
        if (w && d->isVisible())
            d->reject();
    });
    vakt.start();
    kommando();
    vakt.stop();
    QCoreApplication::processEvents();
    return öppnad;
}

// What the user is told when a page does not print.
inline const QString UtskriftFel =
    QStringLiteral("Ett fel uppstod vid utskriften\r\nKontrollera skrivaren och skrivarinställningar");

} // namespace Testhjalp
