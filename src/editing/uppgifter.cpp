/*
 * Builds the details window for one record and fills its locked boxes. One table, Rader, ties a
 * field of Post to its box, caption and place: the constructor walks it to create the controls,
 * visa to copy the record and set the texts, and ruta searches it. Box, label and table row share
 * one index. The constructor leaves the boxes empty, so visa has to run before the window is
 * shown. Printing takes the record kept by visa, not the box texts.
 */
#include "editing/uppgifter.h"
#include "register/visning.h"

#include "editing/redigering.h"
#include "editing/redigeringstexter.h"
#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "platform/typsnitt.h"
#include "register/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace {

constexpr int Rutehöjd = 285;

// The order of the rows is also the tab order and the numbering of Rutor and Ruttext. A row too
// few would still compile and leave null pointers in the last place, which the constructor and
// visa would then follow.
struct Rad {
    Fält fält;
    const char16_t *namn;
    const char16_t *etikett;
    int vänster, topp, bredd;
    int etikettVänster, etikettTopp;
};

// Box, Ruttext index (the row), caption and place, in twips.
constexpr std::array<Rad, AntalFält> Rader = {{
    {&Post::Förnamn, u"Förnamn", u"&Förnamn", 960, 120, 1575, 120, 120},
    {&Post::Efternamn, u"Efternamn", u"&Efternamn", 3480, 120, 1575, 2640, 120},
    {&Post::Smeknamn, u"Smeknamn", u"&Smeknamn", 960, 480, 1575, 120, 480},
    {&Post::Personnummer, u"Personnummer", u"&Personnr", 3480, 480, 1575, 2640, 480},
    {&Post::PostAdress, u"PostAdress", u"Po&stadress", 960, 960, 1575, 120, 960},
    {&Post::Box, u"Box", u"Bo&x", 3240, 960, 615, 2760, 960},
    {&Post::Postnummer, u"Postnummer", u"Pos&tnr", 4440, 960, 615, 3960, 960},
    {&Post::Ort, u"Ort", u"&Ort", 960, 1320, 1575, 120, 1320},
    {&Post::Land, u"Land", u"&Land", 3240, 1320, 1815, 2760, 1320},
    {&Post::Telhem, u"Telhem", u"Tel he&m", 960, 1800, 1575, 120, 1800},
    {&Post::Telarbete, u"Telarbete", u"Tel ar&b", 3240, 1800, 1815, 2640, 1800},
    {&Post::Mobil, u"Mobil", u"Mob&il", 960, 2160, 1575, 120, 2160},
    {&Post::Fax, u"Fax", u"&Fax", 3240, 2160, 1815, 2640, 2160},
    {&Post::Email, u"Email", u"&E-mail", 960, 2640, 4095, 120, 2640},
    {&Post::Hemsida, u"Hemsida", u"&Hemsida", 960, 3000, 4095, 120, 3000},
    {&Post::Notering1, u"Notering1", u"&Not1", 960, 3360, 4095, 120, 3360},
    {&Post::Notering2, u"Notering2", u"No&t2", 960, 3720, 4095, 120, 3720},
}};

} // namespace

Uppgifter::Uppgifter(Plattform &plattform, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plattform(plattform) {
    setObjectName(QStringLiteral("Uppgifter"));
    setFixedSize(tw(5130), tw(4530));
    setModal(true);
    setFont(Dialogtypsnitt());

    for (int i = 0; i < AntalFält; ++i) {
        const Rad &r = Rader[size_t(i)];
        auto *ruta = new QLineEdit(this);
        ruta->setObjectName(QString::fromUtf16(r.namn));
        placera(ruta, r.vänster, r.topp, r.bredd, Rutehöjd);
        // Locked: the caret, selecting and copying work, changing does not.
        ruta->setReadOnly(true);
        KopplaTextruta(ruta, true, false);
        Rutor[i] = ruta;

        auto *etikett = new QLabel(QString::fromUtf16(r.etikett), this);
        etikett->setObjectName(QStringLiteral("Ruttext(%1)").arg(i));
        // The label ends where its box starts: for Förnamn 960 - 120 gives 840 twips, for Box 3240
        // - 2760 gives 480.
        placera(etikett, r.etikettVänster, r.etikettTopp, r.vänster - r.etikettVänster, Rutehöjd);
        etikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        etikett->setBuddy(ruta);
        Ruttext[i] = etikett;
    }

    Skrivut = new QPushButton(Redigeringstexter::SkrivUt, this);
    Skrivut->setObjectName(QStringLiteral("Skrivut"));
    placera(Skrivut, 2520, 4080, 1095, 375);
    Ok = new QPushButton(Redigeringstexter::Stäng, this);
    Ok->setObjectName(QStringLiteral("Ok"));
    placera(Ok, 3840, 4080, 1095, 375);
    // "&Stäng" is the default button (Enter) and the cancel button (Esc,
    // through reject); the print button takes Enter only while it has the focus.
    Ok->setDefault(true);
    connect(Skrivut, &QPushButton::clicked, this, [this] { Skrivut_Click(); });
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });

    // Each step links a box to the one after it, so the loop stops one short of the end; the last
    // box then leads on to the buttons.
    for (int i = 0; i + 1 < AntalFält; ++i)
        setTabOrder(Rutor[i], Rutor[i + 1]);
    setTabOrder(Rutor[AntalFält - 1], Skrivut);
    setTabOrder(Skrivut, Ok);
    Rutor[0]->setFocus(Qt::OtherFocusReason);

    centrera(this, ägare);
}

// Returns nullptr when no row of the table has this field, so the result needs a test before use.
QLineEdit *Uppgifter::ruta(Fält fält) const {
    for (int i = 0; i < AntalFält; ++i)
        if (Rader[size_t(i)].fält == fält)
            return Rutor[i];
    return nullptr;
}

void Uppgifter::visa(const Post &post) {
    // The boxes and the title show display copies; the record itself is kept
    // whole for printing.
    m_post = Post();
    // Copying through the table carries over just the fields listed there; anything else in m_post
    // stays as Post() made it.
    for (int i = 0; i < AntalFält; ++i)
        m_post.*Rader[size_t(i)].fält = post.*Rader[size_t(i)].fält;
    setWindowTitle(Redigeringstexter::TitelUppgifter + Visning::kopia(post.Förnamn) + QLatin1Char(' ') +
                   Visning::kopia(post.Efternamn));
    for (int i = 0; i < AntalFält; ++i) {
        Rutor[i]->setText(Visning::kopia(post.*Rader[size_t(i)].fält));
        // setText leaves the caret at the end, which would scroll a long text to its tail;
        // position 0 shows its beginning.
        Rutor[i]->setCursorPosition(0);
    }
}

Post Uppgifter::post() const { return m_post; }

// The window stays open after printing, and a failure message is shown over it.
void Uppgifter::Skrivut_Click() { SkrivUtPost(m_plattform, this, post()); }

void Uppgifter::Ok_Click() { accept(); }
