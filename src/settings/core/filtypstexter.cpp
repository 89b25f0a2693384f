/*
 * Composes and parses the texts that tie a file type to the program: its names, the MIME package,
 * the desktop entry and the list of default applications. execArgument and execProgram are
 * counterparts, one quoting a program path for an Exec line and the other undoing it, and
 * desktopPost gives nothing when the path cannot be quoted. Both mimeapps functions end in
 * sättStandard, which rebuilds the list line by line; the one for an installed program first asks
 * nuvarandeStandard whether the present default may be replaced. No state is kept between calls.
 */
#include "settings/core/filtypstexter.h"

#include <QList>
#include <QStringList>

namespace Filtypstexter {

namespace {

// Keeps only a-z, 0-9 and the hyphen after lower-casing, so "Mitt Register" gives "mittregister".
// The MIME type, desktop id and icon name all start from this result and so stay in step. A text
// with none of these characters falls back to a fixed name, since an empty one would give the id
// ".desktop".
QString enkeltNamn(const QString &text) {
    QString ut;
    for (QChar c : text.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            ut += c;
    return ut.isEmpty() ? QStringLiteral("vikanto7") : ut;
}

QString xml(const QString &text) { return text.toHtmlEscaped(); }

// A desktop file's string value: backslash and line breaks escaped.
QString strängvärde(const QString &text) {
    QString ut;
    for (QChar c : text) {
        if (c == u'\\')
            ut += QStringLiteral("\\\\");
        else
            ut += c;
    }
    return ut;
}

} // namespace

QString mimetyp(const QString &visningstext) {
    return QStringLiteral("application/x-") + enkeltNamn(visningstext) + QStringLiteral("-register");
}

QString desktopId(const QString &visningstext) { return enkeltNamn(visningstext) + QStringLiteral(".desktop"); }

QString ikonnamn(const QString &visningstext) { return enkeltNamn(visningstext); }

QByteArray mimepaket(const QString &typ, const QString &ändelse, const QString &kommentar) {
    const QString glob = QLatin1Char('*') + ändelse;
    // The three-argument arg() fills all places in one pass, so a "%2" inside a value is left as
    // text. Each value is escaped first, or an ampersand in the comment would break the XML.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                        "  <mime-type type=\"%1\">\n"
                                        "    <comment>%2</comment>\n"
                                        "    <sub-class-of type=\"text/plain\"/>\n"
                                        "    <glob pattern=\"%3\"/>\n"
                                        "  </mime-type>\n"
                                        "</mime-info>\n")
                             .arg(xml(typ), xml(kommentar), xml(glob));
    return text.toUtf8();
}

// Two layers of escaping, in this order: the quoting of the argument, then the string escapes of
// the file. The path /opt/a$b first becomes "/opt/a\$b" and then "/opt/a\\$b", both with the
// double quotes; a backslash in the path ends up as four.
std::optional<QString> execArgument(const QString &sökväg) {
    QString citerat = QStringLiteral("\"");
    for (QChar c : sökväg) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'%' || c == QChar::ReplacementCharacter)
            return std::nullopt;
        // Inside double quotes these four take a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            citerat += u'\\';
        citerat += c;
    }
    if (sökväg.isEmpty() || !sökväg.isValidUtf16())
        return std::nullopt;
    citerat += u'"';
    return strängvärde(citerat);
}

std::optional<QString> execProgram(const QByteArray &post) {
    QString värde;
    bool iPost = false, hittad = false;
    for (QByteArray rad : post.split('\n')) {
        if (rad.endsWith('\r'))
            rad.chop(1);
        if (rad.startsWith('[')) {
            // Any other header ends the entry, so an Exec line in an action's group is not taken
            // for the program's.
            iPost = rad == "[Desktop Entry]";
            continue;
        }
        if (iPost && rad.startsWith("Exec")) {
            const qsizetype lika = rad.indexOf('=');
            // The prefix test also lets through longer keys that begin with Exec; only the exact
            // key counts, with blanks allowed before the equals sign.
            if (lika < 0 || rad.left(lika).trimmed() != "Exec")
                continue;
            värde = QString::fromUtf8(rad.mid(lika + 1)).trimmed();
            hittad = true;
            break;
        }
    }
    if (!hittad)
        return std::nullopt;
    // The string escapes of a desktop file first.
    QString text;
    for (qsizetype i = 0; i < värde.size(); ++i) {
        const QChar c = värde.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == värde.size()) {
            text += c;
            continue;
        }
        const QChar n = värde.at(++i);
        text += n == u's'   ? QChar(u' ')
                : n == u'n' ? QChar(u'\n')
                : n == u't' ? QChar(u'\t')
                : n == u'r' ? QChar(u'\r')
                            : n;
    }
    // Then the first argument, quoted or bare.
    QString program;
    if (text.startsWith(u'"')) {
        qsizetype i = 1;
        // A backslash makes the next character literal, so an escaped quote does not end the
        // argument. The loop stops on the closing quote, or at the end of the text if there is
        // none.
        for (; i < text.size() && text.at(i) != u'"'; ++i) {
            if (text.at(i) == u'\\' && i + 1 < text.size())
                ++i;
            program += text.at(i);
        }
        if (i == text.size())
            return std::nullopt; // no closing quote
    } else {
        // A bare word ends at the first blank. A quote or backslash inside it is refused rather
        // than interpreted.
        program = text.section(u' ', 0, 0);
        if (program.contains(u'"') || program.contains(u'\\'))
            return std::nullopt;
    }
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

QByteArray desktopPost(const QString &namn, const QString &programSökväg, const QString &typ, const QString &ikon) {
    const std::optional<QString> program = execArgument(programSökväg);
    // A line break in the name would start a new line in the entry, so no entry is made at all.
    if (!program || namn.contains(u'\n') || namn.contains(u'\r'))
        return {};
    // The "%f" is not a numbered place, so arg() leaves it for the desktop, which puts the opened
    // file there.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=%1\n"
                                  "Exec=%2 %f\n"
                                  "MimeType=%3;\n")
                       .arg(strängvärde(namn), *program, typ);
    if (!ikon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(ikon);
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Office;ContactManagement;\n");
    return text.toUtf8();
}

namespace {

bool ärRubrik(const QByteArray &rad) {
    const QByteArray t = rad.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

// The key of a "key=value" line, or empty.
QByteArray nyckelI(const QByteArray &rad) {
    const qsizetype lika = rad.indexOf('=');
    // A line without a key, a line that starts with "=" and a comment all give an empty key, which
    // matches no real type.
    if (lika <= 0 || rad.trimmed().startsWith('#'))
        return {};
    return rad.left(lika).trimmed();
}

QList<QByteArray> värdenI(const QByteArray &rad) {
    const QByteArray värde = rad.mid(rad.indexOf('=') + 1).trimmed();
    QList<QByteArray> ut;
    // Empty parts are skipped, so "a.desktop;;b.desktop;" gives two values and the closing
    // semicolon adds none.
    for (const QByteArray &d : värde.split(';'))
        if (!d.trimmed().isEmpty())
            ut << d.trimmed();
    return ut;
}

QByteArray radMed(const QByteArray &nyckel, const QList<QByteArray> &värden) {
    QByteArray ut = nyckel + '=';
    for (const QByteArray &v : värden)
        ut += v + ';';
    return ut;
}

// The values of the type's first line in [Default Applications]; nullopt when there is none.
std::optional<QList<QByteArray>> nuvarandeStandard(const QByteArray &befintlig, const QByteArray &nyckel) {
    QByteArray sektion;
    for (QByteArray rad : befintlig.split('\n')) {
        if (rad.endsWith('\r'))
            rad.chop(1);
        if (ärRubrik(rad))
            sektion = rad.trimmed();
        else if (sektion == "[Default Applications]" && nyckelI(rad) == nyckel)
            return värdenI(rad);
    }
    return std::nullopt;
}

QList<QByteArray> tillUtf8(const QStringList &lista) {
    QList<QByteArray> ut;
    for (const QString &s : lista)
        ut << s.toUtf8();
    return ut;
}

// Our entry first on the type's default line; with rörBorttagna, also taken
// off the type's removed associations; the ids in borttagna are dropped.
QByteArray sättStandard(const QByteArray &befintlig, const QString &typ, const QString &id, bool rörBorttagna,
                        const QList<QByteArray> &borttagna) {
    const QByteArray nyckel = typ.toUtf8();
    const QByteArray vår = id.toUtf8();
    QList<QByteArray> rader = befintlig.split('\n');
    const bool slutRadbrytning = befintlig.isEmpty() || befintlig.endsWith('\n');
    // Splitting a text that ends in a line break leaves an empty last piece, as does splitting an
    // empty text; it is not a line and would come back as an extra blank one.
    if (slutRadbrytning)
        rader.removeLast();

    QByteArray sektion;
    qsizetype standardRubrik = -1;
    bool standardSatt = false;
    QList<QByteArray> ut;
    for (QByteArray rad : rader) {
        const bool cr = rad.endsWith('\r');
        // Comparisons use the line without its carriage return; a rewritten line gets it back, and
        // untouched lines are copied whole.
        const QByteArray kärna = cr ? rad.chopped(1) : rad;
        if (ärRubrik(kärna)) {
            sektion = kärna.trimmed();
            if (sektion == "[Default Applications]" && standardRubrik < 0)
                standardRubrik = ut.size();
            ut << rad;
            continue;
        }
        if (nyckelI(kärna) == nyckel) {
            if (sektion == "[Default Applications]") {
                if (standardSatt)
                    continue; // a second line for the type would only confuse readers
                QList<QByteArray> värden = värdenI(kärna);
                // Taking our id out before putting it first avoids a duplicate: with b.desktop as
                // ours, "a.desktop;b.desktop;" becomes "b.desktop;a.desktop;".
                värden.removeAll(vår);
                for (const QByteArray &b : borttagna)
                    värden.removeAll(b);
                värden.prepend(vår);
                ut << radMed(nyckel, värden) + (cr ? "\r" : "");
                standardSatt = true;
                continue;
            }
            if (rörBorttagna && sektion == "[Removed Associations]") {
                QList<QByteArray> värden = värdenI(kärna);
                // Only a line that named our entry is rewritten, and it goes away if nothing else
                // was on it; otherwise it falls through and is copied unchanged.
                if (värden.removeAll(vår) > 0) {
                    if (!värden.isEmpty())
                        ut << radMed(nyckel, värden) + (cr ? "\r" : "");
                    continue;
                }
            }
        }
        ut << rad;
    }

    const QByteArray vårRad = radMed(nyckel, {vår});
    // The type had no default line: ours goes right under the first existing header, or into a new
    // section at the end, set off by a blank line.
    if (!standardSatt) {
        if (standardRubrik >= 0) {
            ut.insert(standardRubrik + 1, vårRad);
        } else {
            if (!ut.isEmpty() && !ut.last().trimmed().isEmpty())
                ut << QByteArray();
            ut << "[Default Applications]" << vårRad;
        }
    }
    QByteArray text = ut.join('\n');
    if (!text.isEmpty())
        text += '\n';
    return text;
}

} // namespace

QByteArray mimeappsMedStandard(const QByteArray &befintlig, const QString &typ, const QString &id) {
    return sättStandard(befintlig, typ, id, true, {});
}

QByteArray mimeappsForInstallerad(const QByteArray &befintlig, const QString &typ, const QString &id,
                                  const QStringList &egna, const QStringList &borttagna) {
    const std::optional<QList<QByteArray>> nu = nuvarandeStandard(befintlig, typ.toUtf8());
    // Only the first value counts as the present default. If it is not in egna the text is
    // returned byte for byte, even when one of the ids in borttagna stands on the line.
    if (nu && !nu->isEmpty() && !tillUtf8(egna).contains(nu->first()))
        return befintlig;
    return sättStandard(befintlig, typ, id, false, tillUtf8(borttagna));
}

} // namespace Filtypstexter
