#pragma once

#include "kontakter/core/noteringar.h"
#include "kontakter/core/teckenbyte.h"
#include "register/post.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// vCard, both ways.
//
// Reading: läs() turns the bytes of a file (or of one card from a server) into
// Kort, tolerant of what real exporters write: versions 2.1, 3.0 and 4.0,
// folded lines (space or tab), quoted-printable with soft line breaks, a
// CHARSET parameter (else UTF-8, or Windows-1252 when the bytes are not valid
// UTF-8), a BOM, LF-only or CR-only line ends, grouped properties
// (item1.ADR), cards without VERSION. A Kort keeps every property it held:
// group, name, parameters, decoded value, and the property's original lines
// byte for byte, so a card can be written back with what this program does not
// map left untouched. Limits per line and per file stop the reading with a
// Swedish message instead of exhausting memory. läsVarje() reads the same way
// but hands over each card as it is complete, for a large import.
//
// Mapping: tillPost() maps a card to a Post by one table of fields (the same
// table nyttKort() and uppdatera() write by). In Läge::Import what has no field
// of its own (a second e-mail, more telephone numbers, organisation, birthday)
// becomes short Swedish lines in the notes ("E-mail 2: ..."), the lines of
// BDAY, ORG, TITLE, ROLE and a further NICKNAME last; in Läge::Synk only
// the mapped fields are filled. Either way every text is brought into
// Windows-1252 (Teckenbyte::tillCp1252), so the Post can be stored as it is, and
// a field without value holds "-".
//
// Writing: nyttKort() gives a new vCard 3.0 card for a Post (UTF-8, CR LF,
// folded at 75 octets, "-" fields left out, the personal identity number in
// our own X-VIKANTO-PERSONNUMMER, the second note marked X-VIKANTO=NOTERING2);
// läggTillKort() appends the same card to a buffer, for a whole export.
// uppdatera() takes a card as a server holds it and a Post, and replaces, adds
// or removes only the properties the mapped fields come from; every other
// property keeps its lines and its place. An added property goes before END,
// or, in a card cut off inside a card within it or ending in a soft line
// break, before the lines that would take it in. When the Post's 17 fields
// equal what the card maps to (Läge::Synk), the card comes back byte for byte.
//
// For the sync side: uid() of a card, nyttUid() for a new one, and posthash(),
// a stable hash of a Post's 17 fields, to notice a change since the last sync.
namespace Vcard {

struct Parameter {
    QByteArray namn;    // upper case; "TYPE" for a bare 2.1 type such as TEL;CELL
    QStringList värden; // TYPE=work,voice gives two values; quotes removed
    QByteArray rå;      // the parameter as it stood in the file, without the ";"
};

struct Egenskap {
    QByteArray grupp; // "item1" of item1.ADR, or empty
    QByteArray namn;  // upper case ("TEL"); empty for a line that is no property
    std::vector<Parameter> parametrar;
    QString värde;    // unfolded and decoded (quoted-printable, charset), still escaped
    QByteArray rader; // the original lines of the property, line ends included

    // Whether a TYPE value (or a bare 2.1 type) equals typ, ignoring case.
    bool harTyp(QStringView typ) const;
    // PREF, PREF=1 or TYPE=pref.
    bool föredragen() const;
    // The first value of a parameter, or a null string.
    QString parameter(QByteArrayView namn) const;
    // The value without its escapes (\n \, \; \\).
    QString text() const;
    // A structured value (N, ADR, ORG) split at unescaped ";", each part unescaped.
    QStringList komponenter() const;
};

struct Kort {
    QByteArray version; // "2.1", "3.0", "4.0", or empty when the card has none
    QByteArray början;  // the BEGIN:VCARD line as read
    std::vector<Egenskap> egenskaper;
    QByteArray slut; // the END:VCARD line as read; empty when the data ended first
    int rad = 0;     // line number of BEGIN in the data, from 1
    // When the data ended inside a card within this one (an AGENT's), the
    // index of the line that opened that card; else -1. Lines added after it
    // would belong to the inner card.
    int inreÖppet = -1;

    // The card's bytes: BEGIN, every property's lines, END.
    QByteArray text() const;
    const Egenskap *första(QByteArrayView namn) const;
    // The UID's value, or an empty string.
    QString uid() const;
};

struct Gränser {
    qsizetype maxFil = qsizetype(256) << 20; // bytes of the whole data
    qsizetype maxRad = qsizetype(8) << 20;   // bytes of one unfolded property line
    int maxKort = 1 << 20;
    int maxEgenskaper = 10000; // per card
    // Whether each property keeps its original lines (needed to write a card
    // back; an import that only maps the cards does without).
    bool behållRader = true;
};

struct Läsning {
    std::vector<Kort> kort;
    // Empty when all of the data was read; else why the reading stopped, in
    // Swedish (kort then holds the cards completed before that point).
    QString fel;
    // Things read past without stopping, in Swedish: a card that was not closed,
    // lines outside any card, a card inside a card (a 2.1 AGENT).
    QStringList varningar;
};

Läsning läs(QByteArrayView data, const Gränser &gränser = {});

// The same reading, handing each card over as soon as it is complete, so a
// large file need not be held as cards all at once. Returns what läs() puts
// in fel; the warnings go to varningar when given. förlopp, when given, grows
// by the bytes read as the reading goes (for a progress bar on another thread).
QString läsVarje(QByteArrayView data, const Gränser &gränser, const std::function<void(Kort &&)> &förKort,
                 QStringList *varningar = nullptr, std::atomic<qint64> *förlopp = nullptr);

// Whether the data is vCard: BEGIN:VCARD after an optional BOM and blanks.
bool ärVcard(QByteArrayView data);

enum class Läge { Import, Synk };

struct Tolkning {
    Post post;           // Aktiv left at 0
    bool ersatt = false; // some text held characters Windows-1252 lacks and was replaced
    // Import: lines that did not fit in the notes, and data that cannot be
    // stored at all (a photo); empty when nothing was lost.
    QStringList utanPlats;
    // Import: the properties about the card itself that were not kept (KIND,
    // SOURCE, MAILER, CLASS, NAME), each name once.
    QStringList kortuppgifter;
};

Tolkning tillPost(const Kort &kort, Läge läge);

// A text value escaped as vCard and iCalendar write TEXT: "\\", ";", ","
// and a line break ("\n"; CR LF and a lone CR are one).
QString fly(const QString &v);
// One content line "huvud:värde", folded so that no line passes 75 octets,
// never inside a UTF-8 sequence, ended by CR LF (the rule of both formats).
void skrivRad(QByteArray &ut, QByteArrayView huvud, const QString &värde);

// A new vCard 3.0 card for the record, with the given UID.
QByteArray nyttKort(const Post &post, const QString &uid);
// The same card, appended to ut (for writing many cards into one file). With
// a valid idag (the export) the card also has BDAY, the date only, from a
// valid identity number, idag fixing the century of one written without it;
// a sync card has none, since a later change of the number would not reach it.
// The export also writes the note lines an import made of BDAY, ORG, TITLE,
// ROLE and NICKNAME ("Titel: VD") back as those properties, and leaves them
// out of the notes; a birthday line only when it holds a date and the
// identity number gives none. A sync card keeps its notes whole.
void läggTillKort(QByteArray &ut, const Post &post, const QString &uid, QDate idag = {});

// A typed telephone number in E.164 ("+46708888888"), or nothing when it is
// no number; the sync reads it through libphonenumber, which the core cannot.
using E164 = std::function<std::optional<QString>(const QString &nummer)>;

// The card text with only the mapped properties changed to the record's
// fields; nothing when the text holds no card. A number changed in a property
// that held a tel: URI (VALUE=uri) goes back, when e164 reads it, as
// "tel:" and its E.164 form, with the text as typed in our own parameter
// X-VIKANTO-TEXT, which the reader shows instead of the URI while both are
// the same number (so a number another program changed on the server wins).
// Else, and without e164, it goes back as text, as typed.
std::optional<QByteArray> uppdatera(QByteArrayView kortText, const Post &post, const E164 &e164 = {});

// The card text with the properties of another card of the same person that
// no field maps to (X-..., IMPP, CATEGORIES, ORG, a photo, a second e-mail)
// added before END, each with its own lines. Never a name, UID, REV or the
// like; nothing the card already holds (the same property with the same
// value); a photo, birthday and other one-of-a-kind property only when the
// card has none. A group the card already uses gets a new name. The same
// bytes when nothing is added; nothing when kortText holds no card.
std::optional<QByteArray> tillfoga(QByteArrayView kortText, QByteArrayView annatKort);

// A new UID (a random UUID, as "urn:uuid:..." is not needed by any server).
QString nyttUid();

// A stable hash (hex SHA-256) of the 17 fields; the same fields give the same
// hash in every run and on every machine.
QByteArray posthash(const Post &post);

// Whether the 17 text fields are equal (Aktiv does not count).
bool sammaFält(const Post &a, const Post &b);

// The longest text a note box holds.
inline constexpr int MaxNotering = Noteringar::MaxLängd;

} // namespace Vcard
