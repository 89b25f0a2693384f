/*
 * Turns a failed HttpSvar into the Swedish text the user reads, together with the status and
 * network error for the code that called. felFrånSvar looks at the network error first, then at a
 * redirect that was not followed, and last at the HTTP status. felOläsbart covers answers that
 * arrived but could not be parsed.
 */
#include "synk/fel.h"

namespace Synk {

// Built during static initialization, so static objects in other source files must not use it
// while they are being built themselves.
const QString Inställningarna = QStringLiteral("\"Arkiv > Synkroniseringsinställningar...\"");

// Rounds up, so a short limit does not read as zero: 1 ms gives "1 sekund", 1500 ms gives "2
// sekunder".
static QString sekunder(int ms) {
    const int s = (ms + 999) / 1000;
    return s == 1 ? QStringLiteral("1 sekund") : QStringLiteral("%1 sekunder").arg(s);
}

// Expects an answer that failed: a 200 without a network error would fall through to the "oväntat"
// text at the end.
SynkFel felFrånSvar(const HttpSvar &svar, const QString &vad) {
    SynkFel f;
    f.status = svar.status;
    f.nätfel = svar.fel;
    const QString värd = svar.url.host();
    // In the messages below, .arg() binds tighter than +, so it fills in the literal and not this
    // prefix. A step name that happens to contain %1 is left as it is.
    const QString början = QStringLiteral("Kunde inte %1: ").arg(vad);
    switch (svar.fel) {
    case Nätfel::Namnuppslag:
        f.text = början + QStringLiteral("servern %1 hittades inte. Kontrollera serveradressen och att datorn är "
                                         "ansluten till nätverket.")
                              .arg(värd);
        return f;
    case Nätfel::Tls:
        f.text = början + QStringLiteral("serverns certifikat godtogs inte (%1). Kontrollera att serveradressen är "
                                         "rätt; är den det, be serverns ägare om ett giltigt certifikat.")
                              .arg(svar.felText);
        return f;
    case Nätfel::IngetSvar:
        f.text = början + QStringLiteral("servern %1 svarade inte i tid: den skickade ingenting på %2. Försök igen "
                                         "senare.")
                              .arg(värd, sekunder(svar.väntadeMs));
        return f;
    case Nätfel::FörSent:
        f.text = början + QStringLiteral("servern %1 svarade inte i tid: svaret var inte färdigt efter %2. Försök "
                                         "igen senare.")
                              .arg(värd, sekunder(svar.väntadeMs));
        return f;
    // Reached for a server DavKlient refused, where url is the refused address, and through the
    // call further down for a redirect. visadServer shows the port, which may be all that differs.
    case Nätfel::AnnanServer:
        f.text = början + QStringLiteral("servern skickar vidare till %1, en annan server än den adressboken hör "
                                         "till, och dit skickas inte ditt lösenord. Har adressboken flyttat, ange den "
                                         "nya adressen under %2.")
                              .arg(visadServer(svar.url), Inställningarna);
        return f;
    case Nätfel::Avbruten:
        f.text = QStringLiteral("Synkroniseringen avbröts. Det som hann bli klart är sparat; nästa synkronisering "
                                "fortsätter därifrån.");
        return f;
    case Nätfel::FörStort:
        f.text = början + QStringLiteral("servern skickade ett större svar än programmet tar emot. Kontrollera "
                                         "adressbokens adress.");
        return f;
    case Nätfel::Okrypterat:
        f.text = början + QStringLiteral("adressen %1 är okrypterad (http://) och går till en annan dator. Använd "
                                         "https:// eller godkänn okrypterad anslutning under %2.")
                              .arg(värd, Inställningarna);
        return f;
    case Nätfel::Omdirigering:
        f.text = början + QStringLiteral("servern skickade vidare till en osäker eller okänd adress. Ange "
                                         "adressbokens fullständiga adress.");
        return f;
    case Nätfel::Nätverk:
        f.text = början + QStringLiteral("ingen kontakt med servern %1 (%2). Kontrollera nätverket och "
                                         "serveradressen och försök igen.")
                              .arg(värd, svar.felText);
        return f;
    // An HTTP answer came, so the status decides from here on.
    case Nätfel::Inget:
        break;
    }
    // A 3xx without a Location has no target to show and goes on to the default text below.
    if (svar.status >= 300 && svar.status < 400 && !svar.platsHuvud.isEmpty()) {
        // A bound address book is never followed elsewhere: the user binds the new address.
        const QUrl dit = svar.url.resolved(QUrl::fromEncoded(svar.platsHuvud));
        if (ursprung(dit) != ursprung(svar.url)) {
            // The copy carries the new address and AnnanServer, so the second call returns from
            // the switch above and goes no deeper. The result keeps the 3xx status, but its nätfel
            // is AnnanServer.
            HttpSvar annan = svar;
            annan.fel = Nätfel::AnnanServer;
            annan.url = dit;
            return felFrånSvar(annan, vad);
        }
        // Both values go into one arg() call, which fills them in a single pass; chained calls
        // would also replace a %2 found in the path.
        f.text = början + QStringLiteral("servern skickar vidare till en annan adress (%1). Har adressboken flyttat, "
                                         "välj den på nytt under %2.")
                              .arg(dit.path(), Inställningarna);
        return f;
    }
    switch (svar.status) {
    case 401:
        f.text = början + QStringLiteral("servern godtog inte användarnamnet eller lösenordet. Kontrollera dem "
                                         "under %1 och försök igen.")
                              .arg(Inställningarna);
        break;
    case 403:
        f.text = början + QStringLiteral("servern nekade åtkomst (403). Kontrollera att kontot får läsa och skriva "
                                         "i adressboken.");
        break;
    case 404:
    case 410:
        f.text = början + QStringLiteral("adressboken finns inte på servern (%1). Välj adressbok på nytt under "
                                         "%2.")
                              .arg(QString::number(svar.status), Inställningarna);
        break;
    case 507:
        f.text = början + QStringLiteral("servern har inte plats för fler kontakter (507). Frigör utrymme på "
                                         "servern och försök igen.");
        break;
    // 507 has its own case above and does not get here; 503 is told to try later, while 400 points
    // to the server address.
    default:
        if (svar.status >= 500)
            f.text = början + QStringLiteral("servern svarade med ett fel (%1). Försök igen senare.").arg(svar.status);
        else
            f.text =
                början + QStringLiteral("servern svarade oväntat (%1). Kontrollera serveradressen.").arg(svar.status);
    }
    return f;
}

// Leaves status at 0 and nätfel at Inget, so the text is the sole sign of what went wrong.
SynkFel felOläsbart(const QString &vad) {
    SynkFel f;
    f.text = QStringLiteral("Kunde inte %1: serverns svar gick inte att läsa. Kontrollera att adressen går till "
                            "en CardDAV-server och försök igen.")
                 .arg(vad);
    return f;
}

} // namespace Synk
