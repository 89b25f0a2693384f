/*
 * Turns twip layouts into Qt geometry, centres windows on a screen and loads PNG resources.
 */
#include "platform/kontroller.h"

#include "register/twips.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPushButton>
#include <QScreen>

void placera(QWidget *kontroll, int vänster, int topp, int bredd, int höjd) {
    kontroll->setGeometry(tw(vänster), tw(topp), tw(bredd), tw(höjd));
}

QPushButton *knapp(QWidget *förälder, const QString &namn, const QString &text, int vänster, int topp, int bredd,
                   int höjd) {
    auto *k = new QPushButton(text, förälder);
    k->setObjectName(namn);
    placera(k, vänster, topp, bredd, höjd);
    // Qt makes a push button inside a QDialog auto-default, so this has to be switched off
    // explicitly.
    k->setAutoDefault(false);
    k->setDefault(false);
    return k;
}

void centrera(QWidget *fönster, const QWidget *på) {
    const QScreen *skärm = på ? på->screen() : QGuiApplication::primaryScreen();
    // Without a screen the window stays where it is.
    if (!skärm)
        return;
    QRect ram = fönster->frameGeometry();
    ram.moveCenter(skärm->availableGeometry().center());
    // move() takes the frame's corner, matching the frame rectangle centred above.
    fönster->move(ram.topLeft());
}

QPixmap pngBild(const QString &resurs) {
    QImageReader läsare(resurs, "png");
    // Naming the format alone still lets the reader probe others; a failed read gives a null
    // pixmap.
    läsare.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(läsare.read());
}
