/*
 * Turns the list's selected records into one blind-copy mail, and holds the Swedish sentences its
 * questions are built from. The selected places become a list of records, Delning::massutskick
 * splits it into addresses and the names that lack one, and fårPlats then decides between a mailto
 * link handed to the platform and plain addresses on the clipboard. Nothing is opened or copied
 * before the user has answered yes.
 */
#include "dela/massutskick.h"

#include "dela/core/delning.h"
#include "dela/delatexter.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QUrl>

QString Delatexter::HemligKopia(int antal) {
    return (antal == 1 ? QStringLiteral("Ett nytt e-mail öppnas med adressen som hemlig kopia (Bcc).")
                       : QStringLiteral("Ett nytt e-mail öppnas med de %1 adresserna som hemlig kopia (Bcc), så att "
                                        "mottagarna inte ser varandras adresser.")
                             .arg(antal)) +
           QStringLiteral("\n\nVill du öppna e-mailprogrammet?");
}

QString Delatexter::FörMångaAdresser(int antal) {
    // The locale is fixed to Swedish so that the number's digit grouping matches the text around
    // it, whatever the system's own settings are.
    const QLocale sv(QLocale::Swedish, QLocale::Sweden);
    return QStringLiteral("De %1 adresserna är för många för en länk till e-mailprogrammet (högst %2 adresser och "
                          "%3 tecken).\n\nVill du kopiera dem till urklipp i stället? Klistra sedan in dem som "
                          "hemlig kopia (Bcc) i ett nytt e-mail, så att mottagarna inte ser varandras adresser.")
        .arg(antal)
        .arg(Delning::MaxAdresser)
        .arg(sv.toString(Delning::MaxLänk));
}

QString Delatexter::UtanEmail(const QStringList &namn) {
    // At most ten names are written out, to keep the message box readable: of 12 names, ten are
    // listed, followed by "och 2 till".
    QString lista = QStringList(namn.mid(0, 10)).join(QStringLiteral(", "));
    if (namn.size() > 10)
        lista += QStringLiteral(" och %1 till").arg(namn.size() - 10);
    // The names go in last. In the plural text the count has already taken %1, so a "%1" inside
    // somebody's name cannot be mistaken for a place to fill.
    return (namn.size() == 1 ? QStringLiteral("En post saknar e-mailadress och är inte med: %1.")
                             : QStringLiteral("%1 poster saknar e-mailadress och är inte med: %2.").arg(namn.size()))
        .arg(lista);
}

QString Delatexter::AdresserKopierade(int antal) {
    return QStringLiteral("%1 e-mailadresser har kopierats.").arg(antal);
}

std::optional<QString> SkickaEmailTillMarkerade(Plattform &plattform, const Variabler &v, const Listval &lista,
                                                QWidget *ägare) {
    const auto visa = [&](const QString &text) {
        plattform.meddelande(ägare, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
    };
    const std::vector<int> platser = lista.markeradePlatser();
    if (platser.empty() || v.AntalPoster() == 0) {
        visa(Texter::MarkeraFörst);
        return std::nullopt;
    }
    std::vector<Post> poster;
    poster.reserve(platser.size());
    for (int plats : platser)
        poster.push_back(v.PostLista.post(plats));
    const Delning::Massutskick m = Delning::massutskick(poster);
    if (m.adresser.isEmpty()) {
        visa(Delatexter::IngenEmailAlls);
        return std::nullopt;
    }
    const QString utan = m.utan.isEmpty() ? QString() : Delatexter::UtanEmail(m.utan) + QStringLiteral("\n\n");
    // Counts distinct addresses, not records: three records of which two share an address give 2.
    const int antal = int(m.adresser.size());
    if (m.fårPlats()) {
        if (plattform.meddelande(ägare, utan + Delatexter::HemligKopia(antal), Texter::Programtitel,
                                 Plattform::Ikon::Fråga, Plattform::Knappar::JaNej) == Plattform::Svar::Ja)
            plattform.öppnaUrl(QUrl::fromEncoded(m.länk, QUrl::StrictMode));
        // Opened or declined, there is no text for the status bar; only the copying below gives
        // one.
        return std::nullopt;
    }
    if (plattform.meddelande(ägare, utan + Delatexter::FörMångaAdresser(antal), Texter::Programtitel,
                             Plattform::Ikon::Fråga, Plattform::Knappar::JaNej) != Plattform::Svar::Ja)
        return std::nullopt;
    // The addresses as written, not the link's percent-encoded form, since they are to be pasted
    // into a mail program's own field.
    QGuiApplication::clipboard()->setText(m.adresser.join(QStringLiteral(", ")));
    return Delatexter::AdresserKopierade(antal);
}
