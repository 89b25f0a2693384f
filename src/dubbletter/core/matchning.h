#pragma once

#include "register/post.h"
#include "telefon/core/telefonsiffror.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class RecordTable;

// Finding records that may be the same person. Nothing here merges anything:
// it only names groups, which the user looks at and merges, or not.
namespace Matchning {

// The keys a record is compared by, each folded so that the ways of writing
// the same thing compare equal. An empty key takes no part.
struct Nycklar {
    QString namn;          // surname and first name: case, accents, blanks and hyphens folded
    QStringList telefoner; // every telephone field's number by telefonnyckel, each once
    QString epost;         // the address, trimmed and in lower case
    QString personnummer;  // the digits, a 12-digit number without its century
    QByteArray allaFält;   // every field's text, for records alike in all 17 fields
    // The UID the record is known by outside the register (its sync card's or
    // the imported card's), else the one the export derives for it; empty
    // when no record of the register is known by a UID (derived ones never
    // meet, so there is nothing to compare).
    QString uid;
};

// The folded form of each name met so far, for going through many records.
using Namnminne = QHash<QString, QString>;

// "Anna-Karin Öberg" and "anna karin oberg" give one key; "-" gives none.
QString namnnyckel(const QString &efternamn, const QString &förnamn, Namnminne *minne = nullptr);
// The number's digits by the one rule the main list's filter reads numbers
// by (Telefonsiffror::avNummer, through läsare when one is given):
// "070-123 45 67", "+46 70 123 45 67" and "0046 (0)70 1234567" give
// "0701234567"; fewer than 6 digits give none (an extension is no one's number).
QString telefonnyckel(const QString &nummer, const Telefonsiffror::Läsare &läsare = {});
// None without an "@".
QString epostnyckel(const QString &adress);
// "19800101-1234" and "800101-1234" give "8001011234"; fewer than 6 digits give none.
QString personnummernyckel(const QString &nummer);

Nycklar nycklar(const Post &post, Namnminne *minne = nullptr, const Telefonsiffror::Läsare &läsare = {});
// Whether two namesakes are alike in more than a name and one telephone
// number: two numbers shared, or at least four of what they hold alike
// (each name, each shared number, each other field: the e-mail address and
// identity number by their keys, the rest trimmed and without regard to
// case) and more than three quarters of all that either holds (the numbers
// counted once each). Read from the keys' allaFält, only for the records
// that are compared.
bool mestadelsLika(const Nycklar &a, const Nycklar &b);
// The 17 fields' texts as bytes that are equal exactly when the records are alike in every field.
QByteArray innehållsnyckel(const Post &post);

// What the records of a group share, as flags (constants rather than an
// enum, which moc would read and cannot with these names).
inline constexpr unsigned Namn = 1;
inline constexpr unsigned Telefon = 2;
inline constexpr unsigned Epost = 4;
inline constexpr unsigned Personnummer = 8;
inline constexpr unsigned AllaFält = 16;
inline constexpr unsigned Uid = 32;

struct Grupp {
    bool säker = false;      // a sure group, else a possible one
    std::vector<int> poster; // ascending
    unsigned delat = 0;      // what they share, the flags above
};

// The groups among these records (indexes into nycklar), sure ones first.
// Sure: the same name and a shared e-mail address or identity number, or
// the same name and a shared telephone number with most fields alike
// (mestadelsLika: a parent and child at one home number, or namesakes at one
// switchboard, are not sure), and never two different identity numbers in
// the group; records alike in all 17 fields, or known by one UID, are sure
// too. Possible: the same name only (with a shared number or not), or a
// shared address, number or UID under different names (or kept apart by
// their identity numbers), unless those records already stand together in
// one sure group.
// The records are grouped by their keys, never each compared with every other.
std::vector<Grupp> hitta(const std::vector<Nycklar> &nycklar);

// The same over the slots in use of a table; the groups hold slots. kända:
// the UID each record is known by outside the register, by id (its sync
// card's, else the card's it was imported from); a record without one is
// known by the UID the export derives for it. läsare: as for telefonnyckel.
std::vector<Grupp> hitta(const RecordTable &tabell, const QHash<PostId, QString> &kända = {},
                         const Telefonsiffror::Läsare &läsare = {});

// What a group's line says after the names: "samma namn och telefonnummer".
QString delatText(unsigned delat);

} // namespace Matchning

// What an import of many records is told about them.
namespace Matchning {

// Per record: whether the table already holds one alike in all 17 fields.
std::vector<bool> finnsRedan(const RecordTable &tabell, const std::vector<Post> &nya);

// How many records of the table with an id from förstaNya on (those just
// imported) are sure duplicates of a record that was there before; kända as
// for hitta.
int liknarBefintliga(const RecordTable &tabell, PostId förstaNya, const QHash<PostId, QString> &kända = {});

} // namespace Matchning
