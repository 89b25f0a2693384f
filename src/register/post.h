#pragma once

#include <QString>
#include <array>

// One contact. The 17 text members stand in the order of the lines of a
// record in the register file; Aktiv lives only in memory.
struct Post {
    QString Efternamn;
    QString Förnamn;
    QString Smeknamn;
    QString Telhem;
    QString Telarbete;
    QString Mobil;
    QString Fax;
    QString Email;
    QString Hemsida;
    QString Personnummer;
    QString PostAdress;
    QString Postnummer;
    QString Ort;
    QString Land;
    QString Box;
    QString Notering1;
    QString Notering2;
    qint16 Aktiv = 0; // -1: the slot holds a record; 0: free

    bool operator==(const Post &) const = default;
};

// A record's identity in the open register: it stays the same while the
// record exists, and no other record gets it during the run (a slot freed and
// filled again holds a new record with a new id). 0 is no record. Ids are
// never written to the register file.
using PostId = quint64;

using Fält = QString Post::*;

inline constexpr int AntalFält = 17;

// The line order of the register file.
inline constexpr std::array<Fält, AntalFält> FilOrdning = {
    &Post::Efternamn, &Post::Förnamn, &Post::Smeknamn, &Post::Telhem,       &Post::Telarbete,  &Post::Mobil,
    &Post::Fax,       &Post::Email,   &Post::Hemsida,  &Post::Personnummer, &Post::PostAdress, &Post::Postnummer,
    &Post::Ort,       &Post::Land,    &Post::Box,      &Post::Notering1,    &Post::Notering2,
};

// A field's place in the file's line order.
constexpr int fältnummer(Fält f) {
    for (int i = 0; i < AntalFält; ++i)
        if (FilOrdning[size_t(i)] == f)
            return i;
    return -1;
}

// A field without value holds exactly this text; nothing else counts as empty.
inline const QString &Tomt() {
    static const QString streck = QStringLiteral("-");
    return streck;
}
inline bool ärTomt(const QString &värde) { return värde == Tomt(); }
