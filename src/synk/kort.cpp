#include "synk/kort.h"

#include "kontakter/core/vcard.h"

namespace Synk::Kort {

std::optional<Post> tillPost(const QByteArray &kort, QString *uid) {
    const Vcard::Läsning l = Vcard::läs(kort);
    if (l.kort.empty() || !l.fel.isEmpty())
        return std::nullopt;
    if (uid)
        *uid = l.kort.front().uid();
    return Vcard::tillPost(l.kort.front(), Vcard::Läge::Synk).post;
}

QByteArray nytt(const Post &post, const QString &uid) { return Vcard::nyttKort(post, uid); }

QByteArray uppdatera(const QByteArray &kort, const Post &post) { return Vcard::uppdatera(kort, post).value_or(kort); }

QString uid(const QByteArray &kort) {
    const Vcard::Läsning l = Vcard::läs(kort);
    return l.kort.empty() ? QString() : l.kort.front().uid();
}

} // namespace Synk::Kort
