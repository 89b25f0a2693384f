/*
 * Runs the commands that act on the contact selected in the list: write a letter, send e-mail,
 * open the web page, telephone. Each command looks the selection up anew through valdPost, checks
 * the field it needs, and then either hands a URL to the platform (the letter goes to BrevTill) or
 * shows a message box saying why nothing happened. No state is kept between calls.
 */
#include "letters/brevmall.h"

#include "letters/core/adresser.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/texter.h"
#include "register/variabler.h"
#include "register/visning.h"
#include "telefon/telefon.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <optional>
#include <vector>

namespace {

// The record behind the selected list item, if an item is selected.
std::optional<Post> valdPost(const Variabler &v, const Listval &lista) {
    const auto nyckel = lista.valdNyckel();
    if (!nyckel)
        return std::nullopt;
    // Returned by value, so the caller works on its own Post while message boxes and menus are
    // open.
    return v.PostLista.post(IndexFranNyckel(*nyckel));
}

void visa(Plattform &plattform, QWidget *ägare, const QString &text) {
    plattform.meddelande(ägare, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
}

} // namespace

void BrevTillVald(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    const std::optional<Post> post = valdPost(v, lista);
    if (!post) {
        visa(plattform, ägare, Brevtexter::IngenPost);
        return;
    }
    BrevTill(plattform, v, ägare, *post);
}

void SkickaEmailTillVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    const std::optional<Post> post = valdPost(v, lista);
    // The test for no record comes first, since post-> needs one. No selection and an empty
    // address lead to the same question, and Ja opens a mail to the placeholder address instead.
    if (!post || ärTomt(post->Email)) {
        if (plattform.meddelande(ägare, Brevtexter::IngenEmail, Texter::Programtitel, Plattform::Ikon::Fråga,
                                 Plattform::Knappar::JaNej) == Plattform::Svar::Ja)
            plattform.öppnaUrl(Mailadress(Brevtexter::Platshållare));
        return;
    }
    plattform.öppnaUrl(Mailadress(post->Email));
}

void VisaHemsidaFörVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    // Only an empty register gives this message; with records but none selected, the reply is
    // IngenHemsida below.
    if (v.AntalPoster() == 0) {
        visa(plattform, ägare, Texter::MarkeraFörst);
        return;
    }
    const std::optional<Post> post = valdPost(v, lista);
    if (!post || ärTomt(post->Hemsida)) {
        visa(plattform, ägare, Brevtexter::IngenHemsida);
        return;
    }
    if (const auto adress = Hemsideadress(post->Hemsida))
        plattform.öppnaUrl(*adress);
    else
        visa(plattform, ägare, Brevtexter::InteWebbadress + post->Hemsida);
}

void RingUppVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare) {
    // An empty register and a missing selection are treated alike here, and valdPost is not called
    // for an empty register.
    const std::optional<Post> post = v.AntalPoster() == 0 ? std::nullopt : valdPost(v, lista);
    if (!post) {
        visa(plattform, ägare, Texter::MarkeraFörst);
        return;
    }
    struct Nummer {
        QString text; // "Mobil: 070-123 45 67"
        QUrl länk;
    };
    struct Fält {
        QString Post::*fält;
        const char16_t *etikett;
    };
    // The telephone fields in the order the edit dialog shows them; a fax is not called.
    static const Fält fält[] = {{&Post::Telhem, u"Hem"}, {&Post::Telarbete, u"Arbete"}, {&Post::Mobil, u"Mobil"}};
    std::vector<Nummer> nummer;
    QString oläsligt;
    for (const Fält &f : fält) {
        const QString &text = (*post).*f.fält;
        // A field of blanks alone counts as empty, so it is never reported as an unreadable
        // number.
        if (ärTomt(text) || text.trimmed().isEmpty())
            continue;
        if (const auto länk = Telefon::telLänk(text))
            nummer.push_back({QString::fromUtf16(f.etikett) + QStringLiteral(": ") + Visning::kopia(text, 200), *länk});
        else if (oläsligt.isNull())
            oläsligt = Visning::kopia(text, 200);
    }
    if (nummer.empty()) {
        visa(plattform, ägare,
             oläsligt.isNull() ? Brevtexter::IngetTelefonnummer : Brevtexter::KanInteRingas(oläsligt));
        return;
    }
    // Said before a number is chosen, with the numbers to dial by hand; and
    // again when the desktop could not hand the address on after all.
    const auto utanProgram = [&] {
        QStringList texter;
        for (const Nummer &n : nummer)
            texter << n.text;
        visa(plattform, ägare, Brevtexter::IngetProgramAttRinga(texter));
    };
    if (!plattform.harProgramFör(QStringLiteral("tel"))) {
        utanProgram();
        return;
    }
    // With a single number there is nothing to choose, so no menu is shown.
    if (nummer.size() == 1) {
        if (!plattform.öppnaUrl(nummer.front().länk))
            utanProgram();
        return;
    }
    QMenu meny(ägare);
    meny.setObjectName(QStringLiteral("RingUppMeny"));
    meny.setTitle(Brevtexter::RingUppMeny);
    meny.setAccessibleName(Brevtexter::RingUppMeny);
    for (const Nummer &n : nummer) {
        // An "&" in a number is shown, not taken as an access key.
        QAction *a = meny.addAction(QString(n.text).replace(u'&', QStringLiteral("&&")));
        // The link travels with its action, so the choice needs no lookup back into nummer.
        a->setData(n.länk);
    }
    // Under the mouse when it is over the window (a right click), else in the window's middle.
    QPoint var = QCursor::pos();
    // Without an owner the menu stays at the mouse. In an 800 by 600 window, a mouse at local
    // (900, 100) is outside, so the menu opens at local (399, 299).
    if (ägare && !ägare->rect().contains(ägare->mapFromGlobal(var)))
        var = ägare->mapToGlobal(ägare->rect().center());
    // exec waits for the choice and gives null when the menu is dismissed; then nothing is dialled
    // and nothing is said.
    if (const QAction *vald = meny.exec(var))
        if (!plattform.öppnaUrl(vald->data().toUrl()))
            utanProgram();
}
