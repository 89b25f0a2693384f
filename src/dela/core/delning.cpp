#include "dela/core/delning.h"

#include "kontakter/core/kontaktfil.h"
#include "kontakter/core/vcard.h"
#include "letters/core/adresser.h"

#include <QSet>
#include <QUrl>

namespace Delning {

namespace {

bool har(const QString &v) { return !ärTomt(v) && !v.trimmed().isEmpty(); }

// A value on one line: line breaks and other control characters become blanks.
QString påEnRad(QString v) {
    for (QChar &c : v)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return v.simplified();
}

} // namespace

Qrkort qrkort(const Post &post, const QString &uid, const std::function<bool(QByteArrayView)> &ryms) {
    Post p = post;
    // The identity number stays with the register: a code on a screen is read
    // by any camera pointed at it.
    p.Personnummer = Tomt();
    QByteArray kort = Vcard::nyttKort(p, uid);
    if (ryms(kort))
        return {kort, Utelämnat::Inget};
    p.Notering1 = p.Notering2 = Tomt();
    kort = Vcard::nyttKort(p, uid);
    if (ryms(kort))
        return {kort, Utelämnat::Noteringar};
    for (Fält f : {&Post::PostAdress, &Post::Postnummer, &Post::Ort, &Post::Land, &Post::Box})
        p.*f = Tomt();
    kort = Vcard::nyttKort(p, uid);
    if (ryms(kort))
        return {kort, Utelämnat::NoteringarOchAdress};
    return {{}, Utelämnat::NoteringarOchAdress};
}

QString textrad(const Post &post) {
    QStringList delar;
    const bool namn = har(post.Förnamn) || har(post.Efternamn);
    if (namn)
        delar << påEnRad(Kontaktfil::visningsnamn(post));
    for (Fält f : {&Post::Telhem, &Post::Telarbete, &Post::Mobil})
        if (har(post.*f)) {
            delar << påEnRad(post.*f);
            break;
        }
    if (har(post.Email))
        delar << påEnRad(post.Email);
    if (delar.isEmpty())
        delar << Kontaktfil::visningsnamn(post);
    return delar.join(QStringLiteral(", "));
}

QString textrader(const std::vector<Post> &poster) {
    QString ut;
    for (const Post &p : poster)
        ut += textrad(p) + u'\n';
    return ut;
}

QString filnamn(const std::vector<Post> &poster) {
    if (poster.size() != 1)
        return QStringLiteral("%1 kontakter.vcf").arg(poster.size());
    const Post &p = poster.front();
    QString namn;
    if (har(p.Förnamn) || har(p.Efternamn))
        namn = påEnRad(Kontaktfil::visningsnamn(p));
    // No folder separator, nothing a file manager or another system refuses in
    // a name, and no leading dot that would hide the file.
    for (QChar &c : namn)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    while (namn.startsWith(u'.'))
        namn.remove(0, 1);
    namn = namn.trimmed().left(120);
    return (namn.isEmpty() ? QStringLiteral("Kontakt") : namn) + QStringLiteral(".vcf");
}

bool Massutskick::fårPlats() const { return länk.size() <= MaxLänk && adresser.size() <= MaxAdresser; }

Massutskick massutskick(const std::vector<Post> &poster) {
    Massutskick m;
    QSet<QString> sedda;
    for (const Post &p : poster) {
        if (!har(p.Email)) {
            m.utan << Kontaktfil::visningsnamn(p);
            continue;
        }
        const QString adress = p.Email.trimmed();
        if (sedda.contains(adress.toCaseFolded()))
            continue;
        sedda.insert(adress.toCaseFolded());
        m.adresser << adress;
    }
    if (m.adresser.isEmpty())
        return m;
    // Each address encoded as the one-record link encodes it: a comma, "&",
    // "?" or "%" inside an address can neither split it nor start a field.
    QByteArray lista;
    for (const QString &a : m.adresser) {
        if (!lista.isEmpty())
            lista += ',';
        lista += Mailadress(a).path(QUrl::FullyEncoded).toLatin1();
    }
    m.länk = QByteArrayLiteral("mailto:?bcc=") + lista;
    return m;
}

} // namespace Delning
