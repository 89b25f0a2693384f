#include "app/kommandorad.h"

#include "register/registerfil.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifndef VIKANTO_VERSION
#error "VIKANTO_VERSION is set by the build"
#endif

namespace Kommandorad {

namespace {

const QString Dubbelstreck = QStringLiteral("--");
const QString PostFlagga = QStringLiteral("--post");

// Words that are given to the option parser: everything before the first word
// that is neither an option nor "--". A word that begins with a dash is an
// option, known or not (a name that begins with one goes after "--"); a dash
// alone is a name.
bool ärFlagga(const QString &ord) { return ord.size() > 1 && ord.startsWith(QLatin1Char('-')); }

// Qt's own options (-platform offscreen, -style fusion, the -session a session
// manager restarts the program with): QApplication takes them off the command
// line itself, so they are passed over here, with their value, rather than
// refused. The number of words each takes: 2 with its value, 1 alone, 0 when
// the word is none of them.
int qtFlagga(const QString &ord) {
    static const QStringList medVärde = {QStringLiteral("-platform"),
                                         QStringLiteral("-platformpluginpath"),
                                         QStringLiteral("-platformtheme"),
                                         QStringLiteral("-plugin"),
                                         QStringLiteral("-qwindowgeometry"),
                                         QStringLiteral("-qwindowicon"),
                                         QStringLiteral("-qwindowtitle"),
                                         QStringLiteral("-session"),
                                         QStringLiteral("-display"),
                                         QStringLiteral("-geometry"),
                                         QStringLiteral("-style"),
                                         QStringLiteral("-stylesheet"),
                                         QStringLiteral("-name"),
                                         QStringLiteral("-title"),
                                         QStringLiteral("-visual")};
    static const QStringList ensam = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                      QStringLiteral("-nograb"),  QStringLiteral("-dograb"),
                                      QStringLiteral("-sync"),    QStringLiteral("-testability")};
    if (medVärde.contains(ord))
        return 2;
    if (ensam.contains(ord) || ord.startsWith(QLatin1String("-style=")) ||
        ord.startsWith(QLatin1String("-stylesheet=")) || ord.startsWith(QLatin1String("-qmljsdebugger=")))
        return 1;
    return 0;
}

QString trimmaBlanksteg(const QString &text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && text.at(b - 1) == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

} // namespace

QString versionstext() { return QStringLiteral("Vikanto7 " VIKANTO_VERSION); }

QString hjälptext() {
    return QStringLiteral("Användning: vikanto7 [FLAGGA] [--] [REGISTER]\n"
                          "\n"
                          "Vikanto7 är en adressbok: ett register med kontakter i en .rgr-fil.\n"
                          "Programmet öppnar REGISTER, eller favoritregistret när inget register anges.\n"
                          "Ett namn med blanksteg kan skrivas utan citattecken; ett namn som börjar med\n"
                          "ett streck skrivs efter --.\n"
                          "\n"
                          "Flaggor:\n"
                          "  -h, --help     visa den här hjälpen och avsluta\n"
                          "  -v, --version  visa programmets version och avsluta\n"
                          "  --post N       markera och visa post N (1 är den första i filen) när\n"
                          "                 registret har öppnats\n"
                          "  --             inga fler flaggor: det som följer är registrets namn\n");
}

Tolkning tolka(const QStringList &argument) {
    // The option words go to the parser; the rest, after a "--" of our own,
    // is the register's name.
    QStringList flaggor = argument.mid(0, 1);
    if (flaggor.isEmpty())
        flaggor << QStringLiteral("vikanto7");
    qsizetype i = 1;
    for (; i < argument.size(); ++i) {
        if (argument.at(i) == Dubbelstreck) {
            ++i;
            break;
        }
        if (const int qt = qtFlagga(argument.at(i))) {
            i += qt - 1;
            continue;
        }
        if (!ärFlagga(argument.at(i)))
            break;
        flaggor << argument.at(i);
        // "--post N": the number is the option's, not the register's name.
        if (argument.at(i) == PostFlagga && i + 1 < argument.size())
            flaggor << argument.at(++i);
    }
    const QStringList namn = argument.mid(i);

    QCommandLineParser tolk;
    tolk.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption hjälp({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("visa den här hjälpen och avsluta"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("visa programmets version och avsluta"));
    const QCommandLineOption post(PostFlagga.mid(2), QStringLiteral("markera och visa post N"), QStringLiteral("N"));
    tolk.addOption(hjälp);
    tolk.addOption(version);
    tolk.addOption(post);

    Tolkning svar;
    if (!tolk.parse(flaggor)) {
        const QStringList okända = tolk.unknownOptionNames();
        QString fel;
        if (!okända.isEmpty()) {
            // A one-letter name came from a single dash ("-x", or one letter of "-hx").
            const QString namn = okända.first();
            fel = QStringLiteral("vikanto7: okänd flagga \"%1%2\"\n")
                      .arg(namn.size() == 1 ? QStringLiteral("-") : Dubbelstreck, namn);
        } else if (flaggor.constLast() == PostFlagga) {
            fel = QStringLiteral("vikanto7: flaggan \"%1\" behöver ett postnummer\n").arg(PostFlagga);
        } else {
            // The only other fault: a value given to one of our options ("--version=2").
            QString flagga;
            for (const QString &ord : flaggor.mid(1))
                if (ord.contains(QLatin1Char('='))) {
                    flagga = ord.section(QLatin1Char('='), 0, 0);
                    break;
                }
            fel = QStringLiteral("vikanto7: flaggan \"%1\" tar inget värde\n").arg(flagga);
        }
        svar.åtgärd = Åtgärd::Fel;
        svar.text = fel + QStringLiteral("\n") + hjälptext();
        svar.slutkod = 2;
        return svar;
    }
    if (tolk.isSet(hjälp)) {
        svar.åtgärd = Åtgärd::Hjälp;
        svar.text = hjälptext();
        return svar;
    }
    if (tolk.isSet(version)) {
        svar.åtgärd = Åtgärd::Version;
        svar.text = versionstext() + QLatin1Char('\n');
        return svar;
    }
    if (tolk.isSet(post)) {
        bool tal = false;
        const int n = tolk.value(post).toInt(&tal);
        if (!tal || n < 1 || n > Registerfil::MaxPoster) {
            svar.åtgärd = Åtgärd::Fel;
            svar.text = QStringLiteral("vikanto7: flaggan \"%1\" vill ha ett postnummer från 1 till %2, inte \"%3\"\n")
                            .arg(PostFlagga)
                            .arg(Registerfil::MaxPoster)
                            .arg(tolk.value(post)) +
                        QStringLiteral("\n") + hjälptext();
            svar.slutkod = 2;
            return svar;
        }
        svar.post = n;
    }
    svar.fil = trimmaBlanksteg(namn.join(QLatin1Char(' ')));
    return svar;
}

} // namespace Kommandorad
