#pragma once

#include "register/filstampel.h"
#include "register/posttabell.h"
#include "register/texter.h"

#include <QHash>
#include <QString>
#include <functional>

// The list's font as the settings keep it: face, size in points and style.
struct Typsnitt {
    QString namn;
    double storlek = 8;
    bool fet = false;
    bool kursiv = false;
    bool genomstruken = false;
    bool understruken = false;
    bool operator==(const Typsnitt &) const = default;
};

// The program's shared state: the open register and the globals beside it.
// Main creates one and hands it to the windows that need it.
struct Variabler {
    PostTabell PostLista;

    // Full path of the open register file; empty while the register is untitled.
    QString AktuellFil;
    // The register file as it was last read or saved, so that a save can see
    // that another program has changed it since.
    Filstämpel Stämpel;
    // -1 only for the one new-register run made after a failed open, which
    // then clears the register without asking.
    qint16 Sparad = 0;
    // -1 while the add/edit dialog edits an existing record, 0 while it adds one.
    qint16 Redigerar = 0;
    qint32 RedigeraIndex = 0;

    QString Favorit;
    QString Brevprogram;
    QString HTMLMapp;

    // Colours of the list and the detail pane as the settings store them
    // (0x00BBGGRR; the top bit set names a system colour), so that they are
    // written back exactly as read.
    quint32 ListaTextfärg = 0x000000;
    quint32 ListaBakgrund = 0xFFFFFF;
    quint32 TextRightTextfärg = 0x000000;
    quint32 TextRightBakgrund = 0xFFFFFF;
    // The list's font and whether the detail pane's text is bold, as read from
    // the settings at start; the main window shows them, and changes them only
    // when these change.
    Typsnitt ListaTypsnitt;
    bool TextRightFet = false;

    // The UID of the card each record was imported from (a vCard with one),
    // by the record's id; kept beside the register file (Uidfil). An entry of
    // a deleted record stays here, where an undo may bring the record back,
    // and is left out when the register is saved.
    QHash<PostId, QString> ImporteradUid;
    // The UIDs of the sync's cards, by the id of the record each is paired
    // with; the main window, which holds the sync's state, sets it.
    std::function<QHash<PostId, QString>()> Synkuid;

    // Number of records in use: the table counts them, the list shows them.
    int AntalPoster() const { return PostLista.AntalPoster(); }

    // The UID each record is known by outside the register: its sync card's,
    // else that of the card it was imported from.
    QHash<PostId, QString> kändaUid() const {
        QHash<PostId, QString> ut = ImporteradUid;
        if (Synkuid) {
            const QHash<PostId, QString> synk = Synkuid();
            for (auto it = synk.cbegin(); it != synk.cend(); ++it)
                ut.insert(it.key(), it.value());
        }
        return ut;
    }
};

// "Vikanto7 - " and the file's full path, or "Namnlös" while untitled.
inline QString Titelrad(const Variabler &v) {
    return Texter::Programtitel + QStringLiteral(" - ") + (v.AktuellFil.isEmpty() ? Texter::Namnlös : v.AktuellFil);
}
