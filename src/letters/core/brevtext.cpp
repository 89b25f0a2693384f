/*
 * Lays out the letter as a list of lines and splits the letter program's setting into words. The
 * saved template and the printed letter both go through mallrader, so their greeting and closing
 * stay alike. The template passes no body and joins the lines with CR LF; Brevrader evens out the
 * body's line breaks first and returns the lines unjoined.
 */
#include "letters/core/brevtext.h"

#include "register/cp1252.h"
#include "register/post.h"

#include <QStringList>

namespace {

// The template's lines; the letter's own text fills the room between the
// greeting and the closing, eight empty lines when there is none.
QStringList mallrader(const Brevfält &f, const QString &datum, const QStringList &brödtext) {
    const QString blank = QStringLiteral(" ");
    QStringList rader;
    rader << f.FörnamnMot + blank + f.EfternamnMot                        // 1
          << f.AdressMot                                                  // 2
          << f.PostnrMot + blank + f.OrtMot                               // 3
          << QString()                                                    // 4
          << QString(15, QLatin1Char(' ')) + f.OrtAv + blank + datum      // 5
          << QString() << QString()                                       // 6, 7
          << QStringLiteral("Hej ") + f.FörnamnMot + QStringLiteral("!"); // 8
    rader << brödtext;
    // Fills up to eight lines: a body of three gets five empty ones. A body of ten gets none and
    // pushes the closing down, so the line numbers from 17 on hold only for at most eight.
    for (qsizetype i = brödtext.size(); i < 8; ++i)
        rader << QString();
    rader << QStringLiteral("Med vänlig hälsning") // 17
          << QString() << QString()                // 18, 19
          << f.FörnamnAv + blank + f.EfternamnAv   // 20
          << f.AdressAv                            // 21
          << f.PostnrAv + blank + f.OrtAv;         // 22
    return rader;
}

} // namespace

QString Brevmalltext(const Brevfält &f, const QString &datum) {
    QString ut;
    for (const QString &rad : mallrader(f, datum, {}))
        ut += rad + QStringLiteral("\r\n");
    return ut;
}

Brevfält Mottagarfält(const Post &post, const Brevfält &avsändare) {
    // Starting from the sender's copy keeps its five fields; all receiver fields are overwritten
    // below.
    Brevfält f = avsändare;
    f.FörnamnMot = post.Förnamn;
    f.EfternamnMot = post.Efternamn;
    f.PostnrMot = post.Postnummer;
    f.OrtMot = post.Ort;
    f.AdressMot = post.PostAdress;
    return f;
}

QStringList Brevrader(const Brevfält &fält, const QString &datum, const QString &brödtext) {
    QString text = brödtext;
    // CR LF must go first, or its CR would become a line break of its own and each break would
    // count twice.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return mallrader(fält, datum, {});
    // The letter's own text begins after a blank line below the greeting.
    return mallrader(fält, datum, QStringList{QString()} + text.split(QLatin1Char('\n')));
}

std::optional<QByteArray> Brevmallbytes(const Brevfält &fält, const QString &datum) {
    return Cp1252::koda(Brevmalltext(fält, datum));
}

bool ärKommandofil(const QString &program) {
    return program.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive) ||
           program.endsWith(QStringLiteral(".cmd"), Qt::CaseInsensitive);
}

std::optional<QStringList> Brevprogramord(const QString &inställning) {
    QStringList ord;
    QString nu;
    bool iOrd = false, iCitat = false;
    for (qsizetype i = 0; i < inställning.size(); ++i) {
        const QChar c = inställning.at(i);
        if (iCitat) {
            if (c == u'"') {
                // The closing quote does not end the word: a"b c"d becomes the single word ab cd.
                iCitat = false;
            } else if (c == u'\\' && i + 1 < inställning.size() &&
                       QStringView(u"\"`$\\").contains(inställning.at(i + 1))) {
                // Steps past the backslash and takes the next character here, so an escaped quote
                // cannot close the quotation.
                nu += inställning.at(++i);
            } else {
                nu += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (iOrd)
                ord << nu;
            nu.clear();
            iOrd = false;
        } else if (c == u'"') {
            // Marks a word as begun even if nothing follows inside the quotes, so "" gives an
            // empty argument instead of vanishing.
            iCitat = iOrd = true;
        } else {
            nu += c;
            iOrd = true;
        }
    }
    if (iCitat)
        return std::nullopt;
    // The last word has no blank after it to store it in the loop.
    if (iOrd)
        ord << nu;
    if (ord.isEmpty())
        return std::nullopt;
    return ord;
}
