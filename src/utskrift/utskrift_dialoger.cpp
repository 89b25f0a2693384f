/*
 * Four print dialogs, for the contact list, labels, envelopes and a letter to many, on a shared
 * base class. Their constructors build the controls from the top down and finish with avsluta.
 * After that sidlayout gives the paper, fel (for the list and the labels) says what stands in the
 * way of printing, and rita packs the choices into a job for the painting functions in Ritning.
 * The controls themselves hold the choices and are read anew on each call, so paper, check and
 * drawing agree as long as nothing is changed between them. The functions at the end open each
 * dialog modally.
 */
#include "platform/kontroller.h"
#include "platform/plattform.h"
#include "register/variabler.h"
#include "utskrift/ritning.h"
#include "utskrift/utskriftsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace Utskriftslayout;

namespace {

QString registernamn(const Variabler &v) {
    // The file's name with its ending but without the folder; a register with no file yet gets the
    // text for unnamed.
    return v.AktuellFil.isEmpty() ? Texter::Namnlös : QFileInfo(v.AktuellFil).fileName();
}

QStringList avsändarrader(const Avsändare &a) {
    QStringList ut;
    auto lägg = [&ut](const QString &t) {
        if (harVärde(t))
            ut << t.trimmed();
    };
    // The outer trim takes away the joining space when one of the names is missing; with both
    // missing the text is empty and lägg drops the line.
    const QString namn = (a.Förnamn.trimmed() + QLatin1Char(' ') + a.Efternamn.trimmed()).trimmed();
    lägg(namn);
    lägg(a.Adress);
    // The sender's postcode is always treated as Swedish: 12345 and Lund become "123 45 Lund".
    lägg((postnummer(a.Postnr, true) + QLatin1Char(' ') + a.Ort.trimmed()).trimmed());
    return ut;
}

// Passes the fields on as they are, without the trimming and postcode spacing that avsändarrader
// does for envelopes. Only the sender's half is filled in; ritaBrev brings in each recipient.
Brevfält brevavsändare(const Avsändare &a) {
    Brevfält f;
    f.FörnamnAv = a.Förnamn;
    f.EfternamnAv = a.Efternamn;
    f.AdressAv = a.Adress;
    f.OrtAv = a.Ort;
    f.PostnrAv = a.Postnr;
    return f;
}

} // namespace

// The contact list.

SkrivUtListaDialog::SkrivUtListaDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare)
    : Utskriftsdialog(plattform, v, lista, ägare, QStringLiteral("SkrivUtLista"), Utskriftstexter::ListaTitel) {
    Papper = new QComboBox(this);
    Papper->setObjectName(QStringLiteral("Papper"));
    // sidlayout goes by position, with Letter as index 1, so the order here must not change alone.
    Papper->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    rad(Papper, QStringLiteral("P&apper"), 1200);

    auto *ram = new QGroupBox(QStringLiteral("Kolumner"), this);
    ram->setObjectName(QStringLiteral("Kolumnram"));
    // Three rows of boxes below the frame's title.
    const int topp = nästaRad(1440 + 120);
    placera(ram, 120, topp, 4440, 1440);
    // Both arrays run parallel to kolumner(): entry i must belong to the same column there, since
    // heading, default and choice are all fetched by index.
    static const char16_t *const ledtexter[6] = {u"&Namn", u"Tel &hem", u"Tel ar&b", u"&Mobil", u"&E-mail", u"Ad&ress"};
    static const char16_t *const namn[6] = {u"KolumnNamn",  u"KolumnTelhem", u"KolumnTelarb",
                                            u"KolumnMobil", u"KolumnEmail",  u"KolumnAdress"};
    for (int i = 0; i < 6; ++i) {
        auto *r = new QCheckBox(QString::fromUtf16(ledtexter[i]), ram);
        r->setObjectName(QString::fromUtf16(namn[i]));
        // The caption is shortened and carries a shortcut mark, so assistive tools get the
        // column's full heading instead.
        r->setAccessibleName(kolumner()[size_t(i)].rubrik);
        r->setChecked(kolumner()[size_t(i)].förvald);
        // Fills downwards, three boxes to a column: number 4 lands in the second column, second
        // row, at 2280, 660 within the frame.
        placera(r, 120 + (i / 3) * 2160, 300 + (i % 3) * 360, 2040, 315);
        Kolumner[size_t(i)] = r;
    }
    avsluta();
}

// The order is that of kolumner(), whatever order the boxes were ticked in. With none ticked the
// list is empty, which fel turns into a message.
std::vector<Kolumn> SkrivUtListaDialog::valdaKolumner() const {
    std::vector<Kolumn> ut;
    for (size_t i = 0; i < Kolumner.size(); ++i)
        if (Kolumner[i]->isChecked())
            ut.push_back(kolumner()[i].kolumn);
    return ut;
}

QPageLayout SkrivUtListaDialog::sidlayout() const {
    return Ritning::helsida(QPageSize(Papper->currentIndex() == 1 ? QPageSize::Letter : QPageSize::A4));
}

QString SkrivUtListaDialog::fel() const { return valdaKolumner().empty() ? Utskriftstexter::IngenKolumn : QString(); }

void SkrivUtListaDialog::rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                              const Ritning::Framsteg &framsteg) {
    Ritning::ritaLista(enhet, målare, {valdaKolumner(), registernamn(m_v), m_plattform.dagensDatumKort(), typsnitt(9)},
                       poster, framsteg);
}

// Labels.

SkrivUtEtiketterDialog::SkrivUtEtiketterDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare)
    : Utskriftsdialog(plattform, v, lista, ägare, QStringLiteral("SkrivUtEtiketter"), Utskriftstexter::EtiketterTitel) {
    Ark = new QComboBox(this);
    Ark->setObjectName(QStringLiteral("Ark"));
    for (const Etikettark &a : standardark())
        Ark->addItem(a.namn);
    // Own measurements come last, directly after the standard sheets. Ark_Change and ark()
    // recognise them by an index that lies outside standardark().
    Ark->addItem(Utskriftstexter::EgnaMått);
    rad(Ark, QStringLiteral("&Ark"));

    auto heltal = [this](const QString &namn, const QString &ledtext, int högst) {
        auto *r = new QSpinBox(this);
        r->setObjectName(namn);
        // The lower limit of 1 rules out a sheet without columns or rows as well as a start before
        // the first label.
        r->setRange(1, högst);
        rad(r, ledtext, 975);
        return r;
    };
    // Swedish number format whatever the system's setting, so the boxes show and read a decimal
    // comma: "42,3 mm".
    const QLocale svenska(QLocale::Swedish, QLocale::Sweden);
    auto mått = [&](const QString &namn, const QString &ledtext) {
        auto *r = new QDoubleSpinBox(this);
        r->setObjectName(namn);
        r->setLocale(svenska);
        r->setDecimals(1);
        r->setRange(0, 300);
        r->setSuffix(QStringLiteral(" mm"));
        rad(r, ledtext, 1200);
        return r;
    };
    Kolumnantal = heltal(QStringLiteral("Kolumnantal"), QStringLiteral("&Kolumner"), 20);
    Radantal = heltal(QStringLiteral("Radantal"), QStringLiteral("&Rader"), 40);
    Bredd = mått(QStringLiteral("Bredd"), QStringLiteral("Etikettens &bredd"));
    Höjd = mått(QStringLiteral("Hojd"), QStringLiteral("Etikettens &höjd"));
    Vänster = mått(QStringLiteral("Vanster"), QStringLiteral("&Vänstermarginal"));
    Topp = mått(QStringLiteral("Topp"), QStringLiteral("&Övre marginal"));
    MellanrumX = mått(QStringLiteral("MellanrumX"), QStringLiteral("Vågrätt &mellanrum"));
    MellanrumY = mått(QStringLiteral("MellanrumY"), QStringLiteral("&Lodrätt mellanrum"));
    // 800 is the 20 columns times 40 rows that the boxes above allow at most. The limit for the
    // chosen sheet is checked in fel.
    Start = heltal(QStringLiteral("Start"), QStringLiteral("Börja på etikett &nr"), 800);

    connect(Ark, &QComboBox::currentIndexChanged, this, [this] { Ark_Change(); });
    // The first addItem selected a sheet before the signal was connected, so the boxes must be
    // filled by hand once. It has to come after they are all created, since Ark_Change writes to
    // every one of the eight measurements.
    Ark_Change();
    avsluta();
}

void SkrivUtEtiketterDialog::Ark_Change() {
    const int i = Ark->currentIndex();
    // No selection (-1) counts as own measurements too, which also keeps the index below within
    // the table.
    const bool egna = i < 0 || size_t(i) >= standardark().size();
    for (QWidget *w :
         std::initializer_list<QWidget *>{Kolumnantal, Radantal, Bredd, Höjd, Vänster, Topp, MellanrumX, MellanrumY})
        w->setEnabled(egna);
    // The boxes keep the values of the sheet shown last, which serve as a starting point for own
    // measurements.
    if (egna)
        return;
    const Etikettark &a = standardark()[size_t(i)];
    Kolumnantal->setValue(a.kolumner);
    Radantal->setValue(a.rader);
    Bredd->setValue(a.bredd);
    Höjd->setValue(a.höjd);
    Vänster->setValue(a.vänster);
    Topp->setValue(a.topp);
    MellanrumX->setValue(a.mellanrumX);
    MellanrumY->setValue(a.mellanrumY);
}

Etikettark SkrivUtEtiketterDialog::ark() const {
    const int i = Ark->currentIndex();
    // A standard sheet is taken from the table and not from the boxes, which hold only one
    // decimal; a rounded measurement would add up over the columns and rows.
    if (i >= 0 && size_t(i) < standardark().size())
        return standardark()[size_t(i)];
    // The page size is not set here and stays at the default 210 x 297, which must agree with the
    // A4 that sidlayout returns.
    Etikettark a;
    a.namn = Utskriftstexter::EgnaMått;
    a.kolumner = Kolumnantal->value();
    a.rader = Radantal->value();
    a.bredd = Bredd->value();
    a.höjd = Höjd->value();
    a.vänster = Vänster->value();
    a.topp = Topp->value();
    a.mellanrumX = MellanrumX->value();
    a.mellanrumY = MellanrumY->value();
    return a;
}

QPageLayout SkrivUtEtiketterDialog::sidlayout() const { return Ritning::helsida(QPageSize(QPageSize::A4)); }

QString SkrivUtEtiketterDialog::fel() const {
    const Etikettark a = ark();
    // The sheet is checked before the start number, because the number of labels per sheet means
    // little on a sheet that cannot be printed.
    if (QString varför = felIArk(a); !varför.isEmpty())
        return varför;
    // On 3 x 7 labels 21 is the last start allowed; 22 gives the message. The single arg fills
    // both places marked %1.
    if (Start->value() > a.perArk())
        return QStringLiteral("Arket har bara %1 etiketter; välj ett nummer från 1 till %1.").arg(a.perArk());
    return {};
}

void SkrivUtEtiketterDialog::rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                                  const Ritning::Framsteg &framsteg) {
    // The size asked for here does not decide the print: ritaEtiketter takes the typeface and sets
    // its own size for each label.
    Ritning::ritaEtiketter(enhet, målare, {ark(), Start->value(), typsnitt(11)}, poster, framsteg);
}

// Envelopes.

SkrivUtKuvertDialog::SkrivUtKuvertDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare)
    : Utskriftsdialog(plattform, v, lista, ägare, QStringLiteral("SkrivUtKuvert"), Utskriftstexter::KuvertTitel) {
    Format = new QComboBox(this);
    Format->setObjectName(QStringLiteral("Format"));
    for (const Kuvertformat &k : kuvertformat())
        Format->addItem(k.namn);
    rad(Format, QStringLiteral("&Kuvert"));
    avsändarram(Avsändarrutor);
    avsluta();
}

QPageLayout SkrivUtKuvertDialog::sidlayout() const {
    // With nothing selected the index is -1 and the first format is used. rita picks the format
    // the same way, so the address lands on the paper that was set.
    const Kuvertformat &k = kuvertformat()[size_t(std::max(0, Format->currentIndex()))];
    // The page size is given upright, short side first, and Landscape turns it. An envelope 220
    // wide and 110 high is passed as 110 x 220 and becomes 220 wide again, as adressfält counts
    // it.
    return Ritning::helsida(QPageSize(QSizeF(k.höjd, k.bredd), QPageSize::Millimeter, k.namn), QPageLayout::Landscape);
}

void SkrivUtKuvertDialog::rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                               const Ritning::Framsteg &framsteg) {
    const Kuvertformat &k = kuvertformat()[size_t(std::max(0, Format->currentIndex()))];
    Ritning::ritaKuvert(enhet, målare, {k, avsändarrader(avsändare(Avsändarrutor)), typsnitt(12)}, poster, framsteg);
}

void SkrivUtKuvertDialog::efterUtskrift() { sparaAvsändaren(avsändare(Avsändarrutor)); }

// One letter to many.

BrevTillFleraDialog::BrevTillFleraDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare)
    : Utskriftsdialog(plattform, v, lista, ägare, QStringLiteral("BrevTillFlera"), Utskriftstexter::BrevTitel) {
    avsändarram(Avsändarrutor);
    Brevtext = new QPlainTextEdit(this);
    Brevtext->setObjectName(QStringLiteral("Brevtext"));
    // Tab leaves the box for the next control instead of putting a tab character in the letter.
    Brevtext->setTabChangesFocus(true);
    auto *etikett = new QLabel(QStringLiteral("&Brevtext"), this);
    // A text box has no caption of its own, so the label's shortcut needs the buddy to move the
    // focus there.
    etikett->setBuddy(Brevtext);
    placera(etikett, 120, nästaRad(300), 2000, 285);
    placera(Brevtext, 120, nästaRad(2160 + 120), 4440, 2160);
    Brevtext->setAccessibleName(QStringLiteral("Brevtext"));
    avsluta();
}

QPageLayout BrevTillFleraDialog::sidlayout() const { return Ritning::helsida(QPageSize(QPageSize::A4)); }

void BrevTillFleraDialog::rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                               const Ritning::Framsteg &framsteg) {
    // Text and date are read once and are the same in every letter; only the recipient differs
    // between records.
    Ritning::ritaBrev(
        enhet, målare,
        {brevavsändare(avsändare(Avsändarrutor)), Brevtext->toPlainText(), m_plattform.dagensDatumKort(), typsnitt(11)},
        poster, framsteg);
}

void BrevTillFleraDialog::efterUtskrift() { sparaAvsändaren(avsändare(Avsändarrutor)); }

// The commands.

void SkrivUtLista(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    // The dialog lives on the stack and exec returns when it is closed, so the platform, the
    // variables and the list need only outlast this call. The result is not used: cancelled or
    // printed, the caller is told nothing.
    SkrivUtListaDialog d(plattform, v, lista, ägare);
    d.exec();
}
void SkrivUtEtiketter(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    SkrivUtEtiketterDialog d(plattform, v, lista, ägare);
    d.exec();
}
void SkrivUtKuvert(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    SkrivUtKuvertDialog d(plattform, v, lista, ägare);
    d.exec();
}
void BrevTillFlera(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare) {
    BrevTillFleraDialog d(plattform, v, lista, ägare);
    d.exec();
}
