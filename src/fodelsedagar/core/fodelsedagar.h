#pragma once

#include "kontakter/core/noteringar.h"
#include "register/post.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// Birthdays from the register: the date comes from a valid identity number,
// or else from a "Födelsedag: ..." line that an import of a vCard or a CSV
// file wrote into the notes. From them, the lines of the birthday window and an iCalendar
// file with one yearly event per person.
namespace Fodelsedag {

// The birthday; when the year is not known its year is a stand-in.
using Datum = Noteringar::Datum;

// idag fixes the century of an identity number written without one.
std::optional<Datum> födelsedag(const Post &post, QDate idag);

// The birthday's date in a year: 29 February is kept on 28 February in a
// year that has no 29th.
QDate iÅr(const Datum &f, int år);

struct Rad {
    int plats = -1; // the record's slot
    QDate dag;      // the day the birthday falls on
    int dagarKvar = 0;
    std::optional<int> fyller; // the age the person turns, when the year is known
    QString text;              // "12 jan  Svensson Anna  fyller 40"
    bool iDag() const { return dagarKvar == 0; }
};

struct Postplats {
    int plats;
    Post post;
};

// The birthdays of the days from idag on, dagar days in all (today is the
// first), soonest first; records falling on the same day keep the order they
// are given in (the list's).
std::vector<Rad> kommande(const std::vector<Postplats> &poster, QDate idag, int dagar);

// The name as the list shows it, surname first: "Svensson Anna".
QString namn(const Post &post);

// An iCalendar file (RFC 5545: UTF-8, CR LF, lines folded at 75 octets) with
// one all-day VEVENT repeating every year for each record with a birthday,
// stamped with nu (UTC), its texts without control characters. A birthday
// on 29 February falls on the last day of February, so on the 28th in other
// years.
QByteArray kalender(const std::vector<Post> &poster, const QDateTime &nu, QDate idag);

// How many of the records have a birthday.
int antalMedFödelsedag(const std::vector<Post> &poster, QDate idag);

} // namespace Fodelsedag
