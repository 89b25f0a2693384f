#include "html/core/htmlsida.h"

#include "register/cp1252.h"
#include "html/core/htmltexter.h"
#include "letters/core/adresser.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CrLf = QStringLiteral("\r\n");

void läggTillTal(QString &ut, int tal) { ut += QString::number(tal); }

// The numeric reference of the character at s[i], which the code page lacks;
// i moves past it (past both halves of a surrogate pair).
void läggTillReferens(QString &ut, const char16_t *s, qsizetype n, qsizetype &i) {
    char32_t kodpunkt = s[i];
    if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        kodpunkt = QChar::surrogateToUcs4(s[i], s[i + 1]);
        ++i;
    } else if (QChar::isSurrogate(s[i])) {
        kodpunkt = 0xFFFD; // a lone half of a pair names no character
    }
    ++i;
    ut += QStringLiteral("&#");
    ut += QString::number(quint32(kodpunkt));
    ut += QLatin1Char(';');
}

// A line "Label: <B>value</B><BR>" with the value as HTML text.
void läggTillRad(QString &ut, QStringView etikett, const QString &värde) {
    ut += etikett;
    ut += u"<B>";
    HTMLSida::läggTillText(ut, värde);
    ut += u"</B><BR>\r\n";
}

// The link lines: "-" has no link; a value that may not be a link target
// stands as text where the link would be.
void läggTillLänkrad(QString &ut, QStringView etikett, const QString &värde, bool mail) {
    ut += etikett;
    ut += u"<B>";
    if (ärTomt(värde) || (!mail && !HTMLSida::hemsidaFårLänk(värde))) {
        HTMLSida::läggTillText(ut, värde);
    } else {
        // The mail link is the one the e-mail command hands the desktop: the
        // address percent-encoded whole, so that "?", "&" or "," in it can add
        // no header, recipient or attachment when the link is clicked.
        ut += mail ? QStringView(u"<A HREF=\"MAILTO:") : QStringView(u"<A HREF=\"");
        if (mail)
            HTMLSida::läggTillText(ut, QString::fromLatin1(Mailadress(värde).toEncoded(QUrl::RemoveScheme)));
        else
            HTMLSida::läggTillText(ut, värde);
        ut += u"\">";
        HTMLSida::läggTillText(ut, värde);
        ut += u"</A>";
    }
    ut += u"</B><BR>\r\n";
}

bool asciiBokstav(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiSiffra(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

namespace HTMLSida {

QString färgkod(quint32 rgb) {
    return QStringLiteral("%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

void läggTillText(QString &ut, const QString &text) {
    const qsizetype n = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype början = 0; // start of the run of characters copied as they are
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i];
        QStringView entitet;
        switch (c) {
        case u'&': entitet = u"&amp;"; break;
        case u'<': entitet = u"&lt;"; break;
        case u'>': entitet = u"&gt;"; break;
        case u'"': entitet = u"&quot;"; break;
        case u'\'': entitet = u"&#39;"; break;
        default:
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || Cp1252::kanKodas(QChar(c))) {
                ++i;
                continue;
            }
        }
        ut += QStringView(s + början, i - början);
        if (entitet.isNull()) {
            läggTillReferens(ut, s, n, i);
        } else {
            ut += entitet;
            ++i;
        }
        början = i;
    }
    ut += QStringView(s + början, n - början);
}

bool hemsidaFårLänk(const QString &hemsida) {
    // What the browser parses: blanks and controls around the address are
    // dropped, tabs and line breaks inside it are ignored.
    qsizetype a = 0, b = hemsida.size();
    while (a < b && hemsida.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && hemsida.at(b - 1).unicode() <= 0x20)
        --b;
    QString schema;
    for (qsizetype i = a; i < b; ++i) {
        const char16_t c = hemsida.at(i).unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u':') {
            if (schema.isEmpty())
                return true; // ":x" has no scheme
            const QString s = schema.toLower();
            return s == u"http" || s == u"https" || s == u"ftp";
        }
        const bool tillåten = schema.isEmpty() ? asciiBokstav(c)
                                               : (asciiBokstav(c) || asciiSiffra(c) || c == u'+' || c == u'-' ||
                                                  c == u'.');
        if (!tillåten)
            return true; // no scheme: a relative or scheme-less address
        schema += QChar(c);
    }
    return true;
}

QString huvud(const Format &format) {
    QString ut;
    ut += u"<HTML>\r\n<HEAD>\r\n<TITLE>";
    läggTillText(ut, format.titel);
    ut += u"</TITLE>\r\n</HEAD>\r\n\r\n<BODY BGCOLOR=#";
    ut += färgkod(format.bakgrund);
    ut += u" TEXT=#";
    ut += färgkod(format.textfärg);
    ut += u" LINK=#";
    ut += färgkod(format.länkfärg);
    ut += u">\r\n<CENTER><BASEFONT SIZE=";
    läggTillTal(ut, format.storlek);
    ut += u"><B><U>";
    läggTillText(ut, format.titel);
    ut += u"</CENTER></B></U>\r\n";
    return ut;
}

void läggTillPost(QString &ut, const Post &p, int i, int n) {
    // The page's own order: box comes before town and country.
    läggTillRad(ut, u"<HR> Efternamn: ", p.Efternamn);
    läggTillRad(ut, u"Förnamn: ", p.Förnamn);
    läggTillRad(ut, u"Smeknamn: ", p.Smeknamn);
    läggTillRad(ut, u"Tel Hem: ", p.Telhem);
    läggTillRad(ut, u"Tel Arb: ", p.Telarbete);
    läggTillRad(ut, u"Mobil: ", p.Mobil);
    läggTillRad(ut, u"Fax: ", p.Fax);
    läggTillLänkrad(ut, u"E-mail: ", p.Email, true);
    läggTillLänkrad(ut, u"Hemsida: ", p.Hemsida, false);
    läggTillRad(ut, u"Personnr: ", p.Personnummer);
    läggTillRad(ut, u"Postadress: ", p.PostAdress);
    läggTillRad(ut, u"Postnummer: ", p.Postnummer);
    läggTillRad(ut, u"Box: ", p.Box);
    läggTillRad(ut, u"Ort: ", p.Ort);
    läggTillRad(ut, u"Land: ", p.Land);
    läggTillRad(ut, u"Notering 1: ", p.Notering1);
    läggTillRad(ut, u"Notering 2: ", p.Notering2);
    ut += u"\r\n<BR>Post ";
    läggTillTal(ut, i);
    ut += QLatin1Char('/');
    läggTillTal(ut, n);
}

void läggTillSvans(QString &ut) { ut += u"\r\n</BODY>\r\n</HTML>"; }

QString sida(const std::vector<Post> &poster, const Format &format) {
    QString ut = huvud(format);
    const int n = int(poster.size());
    for (int i = 0; i < n; ++i)
        läggTillPost(ut, poster[size_t(i)], i + 1, n);
    läggTillSvans(ut);
    return ut;
}

QByteArray filbytes(const QString &sidtext) {
    QByteArray ut;
    ut.reserve(sidtext.size() + 2);
    if (!Cp1252::koda(sidtext, ut)) {
        // Only text that did not come through läggTillText gets here: each
        // character the code page lacks becomes a reference, the rest stays.
        const qsizetype n = sidtext.size();
        const char16_t *s = reinterpret_cast<const char16_t *>(sidtext.constData());
        for (qsizetype i = 0; i < n;) {
            qsizetype j = i;
            while (j < n && Cp1252::kanKodas(QChar(s[j])))
                ++j;
            Cp1252::koda(sidtext.mid(i, j - i), ut);
            if (j < n) {
                QString ref;
                läggTillReferens(ref, s, n, j);
                Cp1252::koda(ref, ut);
            }
            i = j;
        }
    }
    ut += "\r\n";
    return ut;
}

QString sökväg(const QString &mapp, const QString &namn) {
    return mapp + QDir::separator() + namn + QStringLiteral(".html");
}

QString skrivfelorsak(const QString &sökväg) {
    const QFileInfo fil(sökväg);
    const QFileInfo mapp(fil.absolutePath());
    if (!mapp.exists() || !mapp.isDir())
        return HTMLTexter::MappenSaknas;
    if (fil.isDir())
        return HTMLTexter::ÄrEnMapp;
    if (fil.exists() && !fil.isWritable())
        return HTMLTexter::Skrivskyddad;
    if (!mapp.isWritable())
        return HTMLTexter::IngenBehörighet;
    return HTMLTexter::Skrivfel;
}

} // namespace HTMLSida
