#include "letters/core/adresser.h"

#include <QRegularExpression>

QByteArray Mailkod::kodad(const QString &adress) {
    const QByteArray utf8 = adress.toUtf8();
    QByteArray ut;
    // Room for three characters per byte, cut back afterwards to what skriv wrote: "å@b" is 4
    // bytes, gets room for 12 and keeps 8, "%C3%A5@b".
    ut.resize(utf8.size() * 3);
    char *p = ut.data();
    for (const char b : utf8)
        p = skriv(p, static_cast<unsigned char>(b));
    ut.truncate(p - ut.constData());
    return ut;
}

QUrl Mailadress(const QString &adress) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QString::fromLatin1(Mailkod::kodad(adress)), QUrl::TolerantMode);
    return url;
}

namespace {

bool harSchema(const QString &text) {
    // One pair per thread: the HTML page judges its home pages on several.
    thread_local const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    // "example.se:8080" is a host and a port, not the scheme "example.se".
    thread_local const QRegularExpression värdOchPort(QStringLiteral("^[^:/?#]+:[0-9]+([/?#]|$)"));
    return schema.match(text).hasMatch() && !värdOchPort.match(text).hasMatch();
}

bool ärWebbadress(const QUrl &url) {
    const QString s = url.scheme();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

std::optional<QUrl> Hemsideadress(const QString &hemsida) {
    const QString text = hemsida.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(harSchema(text) ? text : QStringLiteral("https://") + text, QUrl::TolerantMode);
    if (!ärWebbadress(url))
        return std::nullopt;
    return url;
}

bool HemsidaUtanSchema(const QString &hemsida) {
    const QString text = hemsida.trimmed();
    return !text.isEmpty() && !harSchema(text) && Hemsideadress(text).has_value();
}
