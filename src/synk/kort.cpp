/*
 * Translates between one card's text and a register record, and answers small questions about a
 * card. Conversion and UID lookup go through the Vcard reader and writer, while namn and ärGrupp
 * scan the raw lines through någonRad and so need no successful parse. No state is kept between
 * calls: each result comes from the arguments alone.
 */
#include "synk/kort.h"

#include "kontakter/core/vcard.h"
#include "telefon/telefon.h"

namespace Synk::Kort {

std::optional<Post> tillPost(const QByteArray &kort, QString *uid, QString *varför) {
    const Vcard::Gränser gränser;
    const Vcard::Läsning l = Vcard::läs(kort, gränser);
    // A reported error refuses the text even when a card was parsed; uid is then left untouched.
    if (l.kort.empty() || !l.fel.isEmpty()) {
        if (varför) {
            // Size is tested first; the other reasons are picked by words in the reader's own
            // error text, so rewording that text changes which reason is shown.
            if (kort.size() > gränser.maxFil)
                *varför = QStringLiteral("kortet är större än %1 MB").arg(gränser.maxFil >> 20);
            else if (l.fel.contains(QStringLiteral("längre än")))
                *varför = QStringLiteral("raden är längre än %1 MB").arg(gränser.maxRad >> 20);
            else if (l.fel.contains(QStringLiteral("egenskaper")))
                *varför = QStringLiteral("kortet har fler än %1 egenskaper").arg(gränser.maxEgenskaper);
            else
                *varför = QStringLiteral("det är inget vCard-kort som programmet kan läsa");
        }
        return std::nullopt;
    }
    if (uid)
        *uid = l.kort.front().uid();
    return Vcard::tillPost(l.kort.front(), Vcard::Läge::Synk).post;
}

QByteArray nytt(const Post &post, const QString &uid) { return Vcard::nyttKort(post, uid); }

QByteArray uppdatera(const QByteArray &kort, const Post &post) {
    // When the writer yields no new text, the caller gets the old card back, never an empty one.
    return Vcard::uppdatera(kort, post, &Telefon::giltigE164).value_or(kort);
}

// Each physical line of the card, trimmed, until fn returns true; whether it did.
template <typename F> static bool någonRad(const QByteArray &kort, F fn) {
    qsizetype i = 0;
    while (i < kort.size()) {
        qsizetype slut = kort.indexOf('\n', i);
        // A last line without a line feed ends at the text's end; i then becomes size + 1 and the
        // loop stops.
        if (slut < 0)
            slut = kort.size();
        if (fn(QByteArrayView(kort).sliced(i, slut - i).trimmed()))
            return true;
        i = slut + 1;
    }
    return false;
}

QString namn(const QByteArray &kort) {
    // "FN:" or "FN;params:" at the start of a line, in any case; only the first
    // physical line of its value.
    QString namn;
    någonRad(kort, [&namn](QByteArrayView rad) {
        // The size test comes first because rad[2] is read below.
        if (rad.size() <= 2 || (rad[0] != 'F' && rad[0] != 'f') || (rad[1] != 'N' && rad[1] != 'n') ||
            (rad[2] != ':' && rad[2] != ';'))
            return false;
        const qsizetype kolon = rad.indexOf(':');
        if (kolon < 0)
            return false;
        QString text = QString::fromUtf8(rad.sliced(kolon + 1)).trimmed();
        text.replace(QStringLiteral("\\,"), QStringLiteral(","));
        text.replace(QStringLiteral("\\;"), QStringLiteral(";"));
        // 81 characters become 79 plus the ellipsis, so the result never exceeds 80.
        if (text.size() > 80)
            text = text.left(79) + QChar(0x2026);
        namn = text;
        // An empty FN lets the scan go on to a later one.
        return !namn.isEmpty();
    });
    return namn.isEmpty() ? QStringLiteral("(utan namn)") : namn;
}

bool ärGrupp(const QByteArray &kort) {
    return någonRad(kort, [](QByteArrayView rad) {
        // Only a dot before the colon marks a prefix: "item1.KIND:group" is cut to "KIND:group",
        // "NOTE:a.b" stays whole.
        if (const qsizetype punkt = rad.indexOf('.'); punkt >= 0 && punkt < rad.indexOf(':'))
            rad = rad.sliced(punkt + 1); // a group prefix ("item1.")
        const qsizetype kolon = rad.indexOf(':');
        if (kolon <= 0)
            return false;
        QByteArrayView namn = rad.first(kolon);
        if (const qsizetype semi = namn.indexOf(';'); semi >= 0)
            namn = namn.first(semi);
        const QByteArray n = namn.toByteArray().toUpper();
        return (n == "KIND" || n == "X-ADDRESSBOOKSERVER-KIND") &&
               rad.sliced(kolon + 1).trimmed().toByteArray().toLower() == "group";
    });
}

QString uid(const QByteArray &kort) {
    // Unlike tillPost, this ignores l.fel: a card parsed despite an error still gives its UID.
    const Vcard::Läsning l = Vcard::läs(kort);
    return l.kort.empty() ? QString() : l.kort.front().uid();
}

} // namespace Synk::Kort
