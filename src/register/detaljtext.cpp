/*
 * Builds the detail pane's text by walking a fixed table of labels and member pointers, which
 * keeps the order on screen apart from the file order in FilOrdning.
 */
#include "register/detaljtext.h"
#include "register/visning.h"

#include <array>
#include <utility>

namespace {

// The pane's own order: the identity number after the nickname, box before town.
const std::array<std::pair<QString, Fält>, AntalFält> &Rader() {
    // The labels are padded to one width so that the values line up in a fixed-pitch font. A row
    // left out would still compile, but leave a null member pointer at the end for Detaljtext to
    // follow.
    static const std::array<std::pair<QString, Fält>, AntalFält> r = {{
        {QStringLiteral("Efternamn: "), &Post::Efternamn},
        {QStringLiteral("Förnamn:   "), &Post::Förnamn},
        {QStringLiteral("Smeknamn:  "), &Post::Smeknamn},
        {QStringLiteral("Pers. nr:  "), &Post::Personnummer},
        {QStringLiteral("Tel hem:   "), &Post::Telhem},
        {QStringLiteral("Tel arb:   "), &Post::Telarbete},
        {QStringLiteral("Mobil:     "), &Post::Mobil},
        {QStringLiteral("Fax:       "), &Post::Fax},
        {QStringLiteral("E-mail:    "), &Post::Email},
        {QStringLiteral("Hemsida:   "), &Post::Hemsida},
        {QStringLiteral("Postadr:   "), &Post::PostAdress},
        {QStringLiteral("Postnr:    "), &Post::Postnummer},
        {QStringLiteral("Box:       "), &Post::Box},
        {QStringLiteral("Ort:       "), &Post::Ort},
        {QStringLiteral("Land:      "), &Post::Land},
        {QStringLiteral("Not1:      "), &Post::Notering1},
        {QStringLiteral("Not2:      "), &Post::Notering2},
    }};
    return r;
}

} // namespace

QString Detaljtext(const Post &post) {
    QString text;
    for (const auto &[etikett, fält] : Rader()) {
        // True from the second row on, as no label is empty, so the 17 rows get 16 line breaks.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += etikett + Visning::kopia(post.*fält);
    }
    return text;
}
