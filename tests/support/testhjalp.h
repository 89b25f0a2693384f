#pragma once

#include "falskplattform.h"
#include "mainwindow/interface.h"
#include "register/post.h"
#include "register/variabler.h"
#include "testposter.h"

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

// Helpers that tests of several windows share: the main window over a
// scripted desktop, its parts by name, mouse and dialog drivers, and texts.
// The sample records come from testposter.h.
namespace Testhjalp {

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
