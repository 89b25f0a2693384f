#include "mainwindow/fonsterlage.h"

#include "mainwindow/core/fonsterlage.h"
#include "mainwindow/panelyta.h"
#include "platform/plattform.h"
#include "register/texter.h"
#include "register/twips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QTreeView>

namespace {

// The list's first column as the layout gives it for an 8-point font.
constexpr int FörstaKolumnTwips = 1200;

// The frame the window manager puts around the client area is not known
// before the window is first shown; this is room for a common one.
constexpr QSize UppskattadRam(8, 32);

QSize ramtillägg(const QMainWindow &f) {
    const QSize mätt = f.frameGeometry().size() - f.geometry().size();
    return mätt.isEmpty() ? UppskattadRam : mätt;
}

} // namespace

void LasFonsterlage(Plattform &p, QMainWindow &fönster, Panelyta &paneler, QTreeView &lista) {
    // One visit to the store for the whole section.
    Plattform::Inställningar frågor;
    for (const QString &n : Fonsterlage::nycklar())
        frågor.append({n, QString()});
    const QStringList svar = p.läsInställningar(Texter::Programtitel, Fonsterlage::Sektion, frågor);
    const Fonsterlage::Läge l = Fonsterlage::läs([&svar](const QString &nyckel) {
        return svar.value(Fonsterlage::nycklar().indexOf(nyckel));
    });

    if (l.ram) {
        const QScreen *skärm = QGuiApplication::screenAt(l.ram->center());
        if (!skärm)
            skärm = QGuiApplication::primaryScreen();
        const QRect ram =
            skärm ? Fonsterlage::klämd(*l.ram, ramtillägg(fönster), skärm->availableGeometry()) : *l.ram;
        fönster.resize(ram.size());
        fönster.move(ram.topLeft());
        // The split is placed against the width the window will have.
        int bredd = ram.width();
        if (l.maximerad && skärm)
            bredd = skärm->availableGeometry().width();
        paneler.sättFönsterbredd(tillTwips(bredd));
    }
    if (l.delning)
        paneler.PlaceraPaneler(float(*l.delning));
    if (l.maximerad)
        fönster.setWindowState(fönster.windowState() | Qt::WindowMaximized);

    // No column wider than the screen.
    const QScreen *skärm = fönster.screen() ? fönster.screen() : QGuiApplication::primaryScreen();
    const int störst = skärm ? std::max(Fonsterlage::MinstaKolumn, skärm->geometry().width()) : 100000;
    QHeaderView *huvud = lista.header();
    huvud->resizeSection(0, l.kolumn1 ? std::min(*l.kolumn1, störst)
                                      : Fonsterlage::förstaKolumnensBredd(tw(FörstaKolumnTwips),
                                                                          lista.font().pointSizeF()));
    if (l.kolumn2)
        huvud->resizeSection(1, std::min(*l.kolumn2, störst));
}

void SparaFonsterlage(Plattform &p, const QMainWindow &fönster, const Panelyta &paneler, const QTreeView &lista) {
    Fonsterlage::Läge l;
    l.maximerad = fönster.isMaximized();
    // The frame's corner and the client size of the normal state.
    const QPoint ramhörn = fönster.frameGeometry().topLeft() - fönster.geometry().topLeft();
    const QRect normal = l.maximerad ? fönster.normalGeometry() : fönster.geometry();
    if (normal.isValid())
        l.ram = QRect(normal.topLeft() + ramhörn, normal.size());
    l.delning = paneler.delning();
    l.kolumn1 = lista.header()->sectionSize(0);
    l.kolumn2 = lista.header()->sectionSize(1);
    Plattform::Inställningar värden;
    Fonsterlage::skriv(l, [&värden](const QString &nyckel, const QString &text) { värden.append({nyckel, text}); });
    // A store that cannot be written has been reported with the settings
    // written just before; the window's place is then simply not kept.
    p.sparaInställningar(Texter::Programtitel, Fonsterlage::Sektion, värden, nullptr);
}

void FoljTypsnittet(QTreeView &lista, double förraPunkter) {
    QHeaderView *huvud = lista.header();
    huvud->resizeSection(
        0, Fonsterlage::breddEfterTypsnitt(huvud->sectionSize(0), förraPunkter, lista.font().pointSizeF()));
}
