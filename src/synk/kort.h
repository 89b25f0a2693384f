#pragma once

#include "register/post.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the sync needs of the vCard reader and writer, for one card as a server holds it.
namespace Synk::Kort {

// The record a server card shows: only the mapped fields, nothing folded into
// the notes, letters outside Windows-1252 replaced by their nearest ones.
// nullopt when the text holds no card. uid, when given, gets the card's UID
// from the same reading (empty when it has none); varför, when given and the
// card cannot be read, a short reason ("raden är längre än 8 MB").
std::optional<Post> tillPost(const QByteArray &kort, QString *uid = nullptr, QString *varför = nullptr);

// The card's FN, read straight from its lines (so also of a card the reader
// refuses); "(utan namn)" when it has none.
QString namn(const QByteArray &kort);

// A new vCard 3.0 card of the record with this UID.
QByteArray nytt(const Post &post, const QString &uid);

// The server's own card text with only the mapped properties changed to the
// record's; the same bytes when nothing mapped changed. A number edited in a
// property that held a tel: URI goes back as a tel: URI in E.164 (read by
// libphonenumber) with the text as typed beside it (Vcard::uppdatera), when
// the library calls the number valid; another ("0701-23") goes as text.
QByteArray uppdatera(const QByteArray &kort, const Post &post);

// Whether the card is a contact group (KIND:group, or Apple's
// X-ADDRESSBOOKSERVER-KIND:group), not a person: the register shows no groups.
bool ärGrupp(const QByteArray &kort);

// The card's UID, empty when it has none.
QString uid(const QByteArray &kort);

} // namespace Synk::Kort
