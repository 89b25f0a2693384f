// The e-mail and home-page rules take any field text: the mail address must
// reach the mail program whole, as the one recipient and nothing else; a home
// page is only ever an http or https address with a host.
#include "fuzzstod.h"
#include "letters/core/adresser.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = Fuzzstod::utf16(data, size);
    // Text the register can hold is what reaches the rules; a lone surrogate
    // has no UTF-8 form and is not such text.
    if (QString::fromUtf8(text.toUtf8()) == text) {
        const QUrl mail = Mailadress(text);
        Fuzzstod::krav(mail.scheme() == QLatin1String("mailto"));
        Fuzzstod::krav(!mail.hasQuery() && !mail.hasFragment());
        const QByteArray kodad = mail.toEncoded(QUrl::RemoveScheme);
        // The page's links write the rule's bytes without a QUrl: the same bytes.
        Fuzzstod::krav(kodad == Mailkod::kodad(text));
        for (char c : kodad)
            Fuzzstod::krav(c > 0x20 && c < 0x7F && c != '?' && c != '&' && c != ',' && c != '#' && c != '"');
        // What the mail program decodes is the address, byte for byte.
        Fuzzstod::krav(QString::fromUtf8(QByteArray::fromPercentEncoding(kodad)) == text);
        // Read back from its encoded form, the link is the same single address.
        const QUrl igen = QUrl::fromEncoded(mail.toEncoded(), QUrl::StrictMode);
        Fuzzstod::krav(igen.isValid() && !igen.hasQuery() && !igen.hasFragment());
        Fuzzstod::krav(igen.toEncoded(QUrl::RemoveScheme) == kodad);
    }
    if (const auto webb = Hemsideadress(text)) {
        Fuzzstod::krav(webb->scheme() == QLatin1String("http") || webb->scheme() == QLatin1String("https"));
        Fuzzstod::krav(!webb->host().isEmpty());
    }
    return 0;
}
