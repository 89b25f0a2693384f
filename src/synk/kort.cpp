// The mapping between a server card and a record, for now of the names, the telephones, the first e-mail
// and the note; it gives way to the full vCard mapping of the import and export.
#include "synk/kort.h"

#include <QStringList>

namespace Synk::Kort {

static QStringList rader(const QByteArray &kort) {
    QString t = QString::fromUtf8(kort);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n "), QString());
    return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

static QString namnDel(const QString &rad) { return rad.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0).toUpper(); }
static QString värde(const QString &rad) { return rad.section(QLatin1Char(':'), 1); }
static QString v(const QString &s) { return s.isEmpty() ? Tomt() : s; }

std::optional<Post> tillPost(const QByteArray &kort) {
    const QStringList r = rader(kort);
    if (r.isEmpty() || !r.first().startsWith(QLatin1String("BEGIN:VCARD")))
        return std::nullopt;
    Post p;
    for (const Fält f : FilOrdning)
        p.*f = Tomt();
    bool email = false;
    for (const QString &rad : r) {
        const QString n = namnDel(rad);
        const QString upp = rad.section(QLatin1Char(':'), 0, 0).toUpper();
        if (n == QLatin1String("N")) {
            const QStringList d = värde(rad).split(QLatin1Char(';'));
            p.Efternamn = v(d.value(0));
            p.Förnamn = v(d.value(1));
        } else if (n == QLatin1String("TEL")) {
            if (upp.contains(QLatin1String("CELL"))) p.Mobil = v(värde(rad));
            else if (upp.contains(QLatin1String("WORK"))) p.Telarbete = v(värde(rad));
            else p.Telhem = v(värde(rad));
        } else if (n == QLatin1String("EMAIL") && !email) {
            p.Email = v(värde(rad));
            email = true;
        } else if (n == QLatin1String("NOTE")) {
            p.Notering1 = v(värde(rad));
        }
    }
    return p;
}

static QStringList mappat(const Post &p) {
    QStringList ut;
    auto e = [](const QString &s) { return ärTomt(s) ? QString() : s; };
    ut << QStringLiteral("N:%1;%2;;;").arg(e(p.Efternamn), e(p.Förnamn));
    ut << QStringLiteral("FN:%1").arg(QStringList{e(p.Förnamn), e(p.Efternamn)}.join(QLatin1Char(' ')).trimmed());
    if (!ärTomt(p.Telhem)) ut << QStringLiteral("TEL;TYPE=HOME:") + p.Telhem;
    if (!ärTomt(p.Telarbete)) ut << QStringLiteral("TEL;TYPE=WORK:") + p.Telarbete;
    if (!ärTomt(p.Mobil)) ut << QStringLiteral("TEL;TYPE=CELL:") + p.Mobil;
    if (!ärTomt(p.Email)) ut << QStringLiteral("EMAIL:") + p.Email;
    if (!ärTomt(p.Notering1)) ut << QStringLiteral("NOTE:") + p.Notering1;
    return ut;
}

QByteArray nytt(const Post &post, const QString &uid) {
    QStringList r{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"), QStringLiteral("UID:") + uid};
    r << mappat(post) << QStringLiteral("END:VCARD");
    return (r.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

QByteArray uppdatera(const QByteArray &kort, const Post &post) {
    const auto gammal = tillPost(kort);
    if (gammal && [&] { Post g = *gammal; g.Aktiv = post.Aktiv; return g == post; }())
        return kort;
    QStringList ut;
    bool email = false;
    for (const QString &rad : rader(kort)) {
        const QString n = namnDel(rad);
        if (n == QLatin1String("N") || n == QLatin1String("FN") || n == QLatin1String("TEL") || n == QLatin1String("NOTE"))
            continue;
        if (n == QLatin1String("EMAIL") && !email) {
            email = true;
            continue;
        }
        if (n == QLatin1String("END"))
            ut << mappat(post);
        ut << rad;
    }
    return (ut.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

QString uid(const QByteArray &kort) {
    for (const QString &rad : rader(kort))
        if (namnDel(rad) == QLatin1String("UID"))
            return värde(rad);
    return {};
}

} // namespace Synk::Kort
