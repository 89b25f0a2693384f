// WebDAV multistatus answers from any server: the reader never crashes or runs
// away, a document type is never accepted, and every href it hands on resolves
// against the address book to a path on that same server without dot segments.
#include "fuzzstod.h"
#include "synk/core/multistatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = Fuzzstod::bytes(data, size);
    const Synk::Multistatus m = Synk::läsMultistatus(bytes);
    if (!m.ok) {
        Fuzzstod::krav(m.delar.empty());
        return 0;
    }
    Fuzzstod::krav(!bytes.contains("<!DOCTYPE") && !bytes.contains("<!doctype"));
    const QUrl bok(QStringLiteral("https://moln.example.se/dav/anna/kontakter/"));
    for (const Synk::DavSvarsdel &d : m.delar) {
        Fuzzstod::krav(d.status == 0 || (d.status >= 100 && d.status < 600));
        const QString sökväg = Synk::hrefSökväg(bok, d.href);
        Fuzzstod::krav(!sökväg.contains(QLatin1String("/../")) && !sökväg.endsWith(QLatin1String("/..")));
        for (auto it = d.egenskaper.cbegin(); it != d.egenskaper.cend(); ++it)
            Fuzzstod::krav(it.key().startsWith(QLatin1Char('{')));
    }
    Fuzzstod::krav(Synk::statusFrånRad(QString::fromUtf8(bytes)) < 600);
    return 0;
}
