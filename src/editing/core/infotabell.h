#pragma once

#include "register/post.h"

#include <QString>
#include <QStringList>
#include <array>

// The 17 boxes Info(0) to Info(16) of the add and edit dialog. The box order
// follows the dialog's layout, not the field order of Post; this table is the
// only binding between the two, and filling the dialog, storing it and
// printing what it holds all go through it.
namespace Infotabell {

enum Ram { Personuppgifter, Adress, Telefon, Anteckningar };

struct Ruta {
    Fält fält;
    const char16_t *etikett; // nullptr: the box has no label
    Ram ram;
    int vänster, topp, bredd;        // the box in its frame, in twips
    int etikettVänster, etikettTopp; // the label in its frame, in twips
};

inline constexpr int Antal = 17;
// The two note boxes hold at most this many characters.
inline constexpr int AnteckningMaxLängd = 1000;

inline constexpr std::array<Ruta, Antal> Rutor = {{
    {&Post::Förnamn, u"&Förnamn", Personuppgifter, 960, 360, 1575, 240, 360},
    {&Post::Efternamn, u"&Efternamn", Personuppgifter, 3480, 360, 1575, 2640, 360},
    {&Post::Smeknamn, u"&Smeknamn", Personuppgifter, 960, 720, 1575, 120, 720},
    {&Post::Personnummer, u"&Person nr", Personuppgifter, 3480, 720, 1575, 2640, 720},
    {&Post::PostAdress, u"P&ostadress", Adress, 960, 360, 1575, 120, 360},
    {&Post::Box, u"&Box", Adress, 3120, 360, 615, 2640, 360},
    {&Post::Postnummer, u"Pos&tnr", Adress, 4440, 360, 615, 3840, 360},
    {&Post::Ort, u"O&rt", Adress, 960, 720, 1575, 120, 720},
    {&Post::Land, u"&Land", Adress, 3120, 720, 1935, 2640, 720},
    {&Post::Telhem, u"Tel &hem", Telefon, 960, 360, 1575, 120, 360},
    {&Post::Telarbete, u"&Tel arb", Telefon, 3360, 360, 1575, 2640, 360},
    {&Post::Mobil, u"&Mobil", Telefon, 960, 720, 1575, 120, 720},
    {&Post::Fax, u"Fa&x", Telefon, 3360, 720, 1575, 2640, 720},
    {&Post::Email, u"E-&mail", Telefon, 960, 1080, 3975, 120, 1080},
    {&Post::Hemsida, u"&Hemsida", Telefon, 960, 1440, 3975, 120, 1440},
    {&Post::Notering1, nullptr, Anteckningar, 120, 240, 4935, 0, 0},
    {&Post::Notering2, nullptr, Anteckningar, 120, 600, 4935, 0, 0},
}};

// The box texts of a record, Info(0) first.
QStringList rutorFrånPost(const Post &post);

// A record of the box texts exactly as they stand (Aktiv stays 0). Missing
// texts count as empty.
Post postFrånRutor(const QStringList &texter);

// Every empty text becomes the empty-field marker "-".
QStringList fyllTomma(QStringList texter);

} // namespace Infotabell

// Whether the register file can hold the text: Windows-1252 characters on one
// line. The position of the first character it cannot hold, or -1.
qsizetype förstaOlagrbara(const QString &text);
