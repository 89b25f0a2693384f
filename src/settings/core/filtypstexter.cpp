#include "settings/core/filtypstexter.h"

#include <QList>
#include <QStringList>

namespace Filtypstexter {

namespace {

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
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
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

std::optional<QString> execArgument(const QString &sökväg) {
    QString citerat = QStringLiteral("\"");
    for (QChar c : sökväg) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        // Inside double quotes these four take a backslash; a percent sign
        // is doubled so that it is no field code.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            citerat += u'\\';
        if (c == u'%')
            citerat += u'%';
        citerat += c;
    }
    citerat += u'"';
    return strängvärde(citerat);
}

QByteArray desktopPost(const QString &namn, const QString &programSökväg, const QString &typ, const QString &ikon) {
    const std::optional<QString> program = execArgument(programSökväg);
    if (!program || namn.contains(u'\n') || namn.contains(u'\r'))
        return {};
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
    if (lika <= 0 || rad.trimmed().startsWith('#'))
        return {};
    return rad.left(lika).trimmed();
}

QList<QByteArray> värdenI(const QByteArray &rad) {
    const QByteArray värde = rad.mid(rad.indexOf('=') + 1).trimmed();
    QList<QByteArray> ut;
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

} // namespace

QByteArray mimeappsMedStandard(const QByteArray &befintlig, const QString &typ, const QString &id) {
    const QByteArray nyckel = typ.toUtf8();
    const QByteArray vår = id.toUtf8();
    QList<QByteArray> rader = befintlig.split('\n');
    const bool slutRadbrytning = befintlig.isEmpty() || befintlig.endsWith('\n');
    if (slutRadbrytning)
        rader.removeLast();

    QByteArray sektion;
    qsizetype standardRubrik = -1;
    bool standardSatt = false;
    QList<QByteArray> ut;
    for (QByteArray rad : rader) {
        const bool cr = rad.endsWith('\r');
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
                värden.removeAll(vår);
                värden.prepend(vår);
                ut << radMed(nyckel, värden) + (cr ? "\r" : "");
                standardSatt = true;
                continue;
            }
            if (sektion == "[Removed Associations]") {
                QList<QByteArray> värden = värdenI(kärna);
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

} // namespace Filtypstexter
