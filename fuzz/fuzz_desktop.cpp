// The program's path in the desktop entry and the user's mimeapps.list: any
// path gives an Exec line that stays one line, and any existing mimeapps.list
// is rewritten with our entry as the default, the same again when run twice.
#include "fuzzstod.h"
#include "settings/core/filtypstexter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 0 && data[0] % 2 == 0) {
        const QString sökväg = Fuzzstod::utf16(data + 1, size - 1);
        if (const auto arg = Filtypstexter::execArgument(sökväg)) {
            Fuzzstod::krav(!arg->contains(u'\n') && !arg->contains(u'\r'));
            const QByteArray post = Filtypstexter::desktopPost(QStringLiteral("Vikanto7"), sökväg,
                                                               QStringLiteral("application/x-vikanto7-register"),
                                                               QStringLiteral("vikanto7"));
            const QByteArray tom = Filtypstexter::desktopPost(QStringLiteral("Vikanto7"), QStringLiteral("/a"),
                                                              QStringLiteral("application/x-vikanto7-register"),
                                                              QStringLiteral("vikanto7"));
            // The path adds no line to the entry.
            Fuzzstod::krav(post.isEmpty() || post.count('\n') == tom.count('\n'));
        }
        return 0;
    }
    const QByteArray befintlig = size > 0 ? Fuzzstod::bytes(data + 1, size - 1) : QByteArray();
    const QString typ = QStringLiteral("application/x-vikanto7-register");
    const QString id = QStringLiteral("vikanto7.desktop");
    const QByteArray en = Filtypstexter::mimeappsMedStandard(befintlig, typ, id);
    Fuzzstod::krav(en.contains(id.toUtf8()));
    Fuzzstod::krav(Filtypstexter::mimeappsMedStandard(en, typ, id) == en);
    return 0;
}
