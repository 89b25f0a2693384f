#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Handing contacts to other programs: the card a QR code carries, the plain
// text a mail or chat program takes from the clipboard, the name of a dragged
// file and the one mail link to many. Plain text and bytes, no widgets.
namespace Delning {

// What a QR code can be made of. Without everything, the notes are left out
// first, then the address; the identity number is never in it.
enum class Utelämnat { Inget, Noteringar, NoteringarOchAdress };

struct Qrkort {
    QByteArray vcard; // empty when not even the card without notes and address fits
    Utelämnat utelämnat = Utelämnat::Inget;
};

// The record's vCard 3.0 for a QR code, the export's own card with this UID:
// N, FN, the nickname, every telephone number, the e-mail, the home page, the
// address and the notes, never the identity number (nor the birthday taken
// from it). ryms says whether a card fits a code; the first that fits of the
// whole card, the card without the notes and the card without the notes and
// the address is given.
Qrkort qrkort(const Post &post, const QString &uid, const std::function<bool(QByteArrayView)> &ryms);

// One record as a line of plain text: the name, the first telephone number
// (home, work, mobile) and the e-mail address, those present, with ", "
// between: "Anna Andersson, 070-123 45 67, anna@example.se". A line break in a
// field becomes a blank.
QString textrad(const Post &post);
// One line each, ended by "\n".
QString textrader(const std::vector<Post> &poster);

// The name of the file a drag of these records gives: "Anna Andersson.vcf"
// for one (with nothing in it that a file name cannot hold; "Kontakt.vcf"
// without a name), "3 kontakter.vcf" for several.
QString filnamn(const std::vector<Post> &poster);

// The longest mail link, and the most addresses in one, that mail programs
// take; past either the addresses are offered to the clipboard instead.
inline constexpr int MaxLänk = 2000;
inline constexpr int MaxAdresser = 50;

struct Massutskick {
    QStringList adresser; // each once (case does not count), in the records' order
    QStringList utan;     // the names of the records without an e-mail address
    // "mailto:?bcc=a@example.se,b@example.se" (RFC 6068): every address in
    // the blind copy, each encoded so that it stays one address and can add no
    // header or recipient; empty without addresses.
    QByteArray länk;
    // Whether the link is within MaxLänk and MaxAdresser.
    bool fårPlats() const;
};
Massutskick massutskick(const std::vector<Post> &poster);

} // namespace Delning
