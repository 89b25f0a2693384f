#include "editing/laggtill.h"

#include "angra/angring.h"
#include "angra/angringstexter.h"
#include "editing/redigering.h"
#include "editing/redigeringstexter.h"
#include "kontakter/core/personnummer.h"
#include "kontakter/core/teckenbyte.h"
#include "platform/kontroller.h"
#include "platform/procedurer.h"
#include "platform/typsnitt.h"
#include "register/cp1252.h"
#include "register/twips.h"
#include "register/variabler.h"
#include "register/visning.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int Rutehöjd = 285;

// The box of the identity number.
int personnummerruta() {
    for (int i = 0; i < Infotabell::Antal; ++i)
        if (Infotabell::Rutor[size_t(i)].fält == &Post::Personnummer)
            return i;
    return -1;
}

// What the user may type into a box: the notes hold 1000 characters, the
// other boxes as much as a line box takes.
constexpr int VanligGräns = 32767;
int gräns(int ruta) {
    return Infotabell::Rutor[size_t(ruta)].ram == Infotabell::Anteckningar ? Infotabell::AnteckningMaxLängd
                                                                           : VanligGräns;
}
// A loaded text up to this length can be edited in its box; a longer one is
// shown as a display copy.
constexpr qsizetype StörstaRedigerbara = 100000;

// What the user may type, paste or drop into a box: only what the register
// file can store. A letter outside its code page becomes its nearest letter
// by the import's rule ("Ł" becomes "L", "ř" "r"), and the box says so; only a
// character without a near letter (an emoji, another script) or a line break
// is turned down, and the box remembers which.
// The character at i: one code unit, or two for a surrogate pair.
QString tecknet(const QString &text, qsizetype i) {
    return text.mid(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
}

// The first character from i on that has no near letter in the code page.
QString utanNära(const QString &text, qsizetype i) {
    for (qsizetype j = i; j < text.size();) {
        const QString c = tecknet(text, j);
        if (Cp1252::förstaOkodbara(c) >= 0 && Teckenbyte::tillCp1252(c).text == QStringLiteral("?"))
            return c;
        j += c.size();
    }
    return tecknet(text, i);
}

class Lagringsbar : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &text, int &pos) const override {
        qsizetype i = förstaOlagrbara(text);
        if (i < 0)
            return Acceptable;
        for (qsizetype j = i; j < text.size(); ++j)
            if (text.at(j) == QLatin1Char('\r') || text.at(j) == QLatin1Char('\n')) {
                m_avvisat = QStringLiteral("\n");
                return Invalid;
            }
        const Teckenbyte::Resultat nära = Teckenbyte::tillCp1252(text);
        if (nära.text.count(QLatin1Char('?')) > text.count(QLatin1Char('?'))) {
            m_avvisat = utanNära(text, i);
            return Invalid;
        }
        const QString c = tecknet(text, i);
        if (const QString blev = Teckenbyte::tillCp1252(c).text; !blev.isEmpty())
            m_ersatt = {c, blev};
        pos = std::clamp<int>(pos - int(text.size() - nära.text.size()), 0, int(nära.text.size()));
        text = nära.text;
        return Acceptable;
    }

    QString avvisat() const { return m_avvisat; }
    // The first character that became another since last asked, and what it became.
    std::optional<std::pair<QString, QString>> taErsatt() const { return std::exchange(m_ersatt, std::nullopt); }

private:
    mutable QString m_avvisat;
    mutable std::optional<std::pair<QString, QString>> m_ersatt;
};

struct Ramdata {
    int vänster, topp, bredd, höjd;
};
constexpr Ramdata Ramar[4] = {
    {120, 120, 5175, 1215},  // Personuppgifter
    {120, 1440, 5175, 1215}, // Adress
    {120, 2400, 5175, 1815}, // untitled: telephone, e-mail, home page
    {120, 4320, 5175, 1095}, // Anteckningar
};

} // namespace

Läggtill::Läggtill(Plattform &plattform, Variabler &v, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plattform(plattform), m_v(v) {
    setObjectName(QStringLiteral("Läggtill"));
    setWindowTitle(Redigeringstexter::TitelLäggTill);
    setFixedSize(tw(5445), tw(6000));
    setModal(true);
    setFont(Dialogtypsnitt());

    const QString ramtitlar[4] = {Redigeringstexter::RamPersonuppgifter, Redigeringstexter::RamAdress, QString(),
                                  Redigeringstexter::RamAnteckningar};
    for (int r = 0; r < 4; ++r) {
        Ram[r] = new QGroupBox(ramtitlar[r], this);
        Ram[r]->setObjectName(QStringLiteral("Ram(%1)").arg(r));
        placera(Ram[r], Ramar[r].vänster, Ramar[r].topp, Ramar[r].bredd, Ramar[r].höjd);
    }
    // The address frame reaches into the top of the untitled frame below it;
    // drawn over it, nothing of the address boxes is hidden.
    // The telephone frame has no caption; a screen reader still names the group.
    Ram[Infotabell::Telefon]->setAccessibleName(QStringLiteral("Telefon och Internet"));
    Ram[Infotabell::Adress]->setAutoFillBackground(true);
    Ram[Infotabell::Adress]->raise();

    auto *validator = new Lagringsbar(this);
    for (int i = 0; i < Infotabell::Antal; ++i) {
        const Infotabell::Ruta &r = Infotabell::Rutor[size_t(i)];
        QGroupBox *ram = Ram[r.ram];
        auto *ruta = new QLineEdit(ram);
        ruta->setObjectName(QStringLiteral("Info(%1)").arg(i));
        placera(ruta, r.vänster, r.topp, r.bredd, Rutehöjd);
        ruta->setValidator(validator);
        ruta->setMaxLength(gräns(i));
        Info[i] = ruta;
        if (r.etikett) {
            auto *etikett = new QLabel(QString::fromUtf16(r.etikett), ram);
            etikett->setObjectName(QStringLiteral("Etikett(%1)").arg(i));
            // The label reaches up to its box.
            const int bredd = r.vänster - r.etikettVänster;
            placera(etikett, r.etikettVänster, r.etikettTopp, bredd, Rutehöjd);
            etikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            etikett->setBuddy(ruta);
            Etikett[i] = etikett;
        } else {
            ruta->setAccessibleName(i == 15 ? QStringLiteral("Anteckning 1") : QStringLiteral("Anteckning 2"));
        }
        KopplaTextruta(ruta, true, true);
        // An address is kept exactly as typed.
        if (r.fält == &Post::Email || r.fält == &Post::Hemsida)
            BehallSkiftlage(ruta);
        ruta->installEventFilter(this);
        connect(ruta, &QLineEdit::inputRejected, this, [this, i] { visaAvvisat(i); });
        connect(ruta, &QLineEdit::textEdited, this, [this, i, validator] {
            if (const auto ersatt = validator->taErsatt())
                visaErsatt(i, ersatt->first, ersatt->second);
        });
    }

    // The note under the identity number, from its label's left edge to the
    // box's right one, in the frame's space below the box.
    {
        const Infotabell::Ruta &r = Infotabell::Rutor[size_t(personnummerruta())];
        PersonnummerNot = new QLabel(Ram[r.ram]);
        PersonnummerNot->setObjectName(QStringLiteral("PersonnummerNot"));
        placera(PersonnummerNot, r.etikettVänster, r.topp + Rutehöjd, r.vänster + r.bredd - r.etikettVänster, 195);
        PersonnummerNot->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QPalette röd = PersonnummerNot->palette();
        röd.setColor(QPalette::WindowText, QColor(176, 0, 0));
        PersonnummerNot->setPalette(röd);
        PersonnummerNot->hide();
        QLineEdit *ruta = Info[personnummerruta()];
        connect(ruta, &QLineEdit::textChanged, this, [this] { prövaPersonnummer(); });
    }

    // No default button: Enter presses nothing.
    Skrivut = knapp(this, QStringLiteral("Skrivut"), Redigeringstexter::SkrivUt, 120, 5520, 1215);
    KnappOk = knapp(this, QStringLiteral("KnappOk"), Redigeringstexter::Ok, 3000, 5520, 1095);
    KnappAvbryt = knapp(this, QStringLiteral("KnappAvbryt"), Redigeringstexter::Avbryt, 4200, 5520, 1095);
    connect(Skrivut, &QPushButton::clicked, this, [this] { Skrivut_Click(); });
    connect(KnappOk, &QPushButton::clicked, this, [this] { KnappOk_Click(); });
    connect(KnappAvbryt, &QPushButton::clicked, this, [this] { KnappAvbryt_Click(); });

    // Reading order: the frames from the top, each row from the left, then the buttons.
    QWidget *ordning[Infotabell::Antal + 3];
    for (int i = 0; i < Infotabell::Antal; ++i)
        ordning[i] = Info[i];
    ordning[Infotabell::Antal] = Skrivut;
    ordning[Infotabell::Antal + 1] = KnappOk;
    ordning[Infotabell::Antal + 2] = KnappAvbryt;
    for (int i = 0; i + 1 < Infotabell::Antal + 3; ++i)
        setTabOrder(ordning[i], ordning[i + 1]);
    Info[0]->setFocus(Qt::OtherFocusReason);

    centrera(this, ägare);
}

void Läggtill::fyll(const Post &post) {
    const QStringList texter = Infotabell::rutorFrånPost(post);
    for (int i = 0; i < Infotabell::Antal; ++i) {
        QLineEdit *ruta = Info[i];
        const QString &text = texter[i];
        m_original[i] = text;
        if (Visning::visasSomDenÄr(text, StörstaRedigerbara)) {
            // The box takes at least the loaded text whole.
            ruta->setMaxLength(std::max<int>(gräns(i), int(text.size())));
            ruta->setText(text);
        } else {
            ruta->setText(Visning::kopia(text));
            ruta->setReadOnly(true);
            ruta->setToolTip(Redigeringstexter::KanInteÄndrasHär);
            ruta->setAccessibleDescription(Redigeringstexter::KanInteÄndrasHär);
        }
        ruta->setCursorPosition(0);
        m_visat[i] = ruta->text();
    }
    prövaPersonnummer();
}

void Läggtill::prövaPersonnummer() {
    QLineEdit *ruta = Info[personnummerruta()];
    // A display copy is no number to judge, and its box already has a description.
    if (ruta->isReadOnly())
        return;
    const Personnummer::Status status = Personnummer::tolka(ruta->text(), QDate::currentDate()).status;
    // While the number is still being typed, a form not yet complete gets no note.
    const bool skrivs = ruta->hasFocus() && status == Personnummer::Status::FelForm;
    const QString anm = skrivs ? QString() : Personnummer::anmärkning(status);
    PersonnummerNot->setText(anm);
    PersonnummerNot->setAccessibleName(anm);
    PersonnummerNot->setVisible(!anm.isEmpty());
    // A screen reader reads the note with the box.
    ruta->setAccessibleDescription(anm);
}

QStringList Läggtill::värden() const {
    QStringList ut;
    for (int i = 0; i < Infotabell::Antal; ++i) {
        const QString text = Info[i]->text();
        // An empty box stores the empty-field marker, loaded or not; a box
        // never loaded has no original.
        if (text == m_visat[i] && !m_original[i].isEmpty())
            ut << m_original[i];
        else
            ut << (text.isEmpty() ? Tomt() : text);
    }
    return ut;
}

QStringList Läggtill::rutor() const {
    QStringList ut;
    for (const QLineEdit *r : Info)
        ut << r->text();
    return ut;
}

bool Läggtill::eventFilter(QObject *objekt, QEvent *e) {
    if (e->type() == QEvent::FocusOut) {
        // Leaving the window or opening the box's context menu is not leaving the box.
        const auto orsak = static_cast<QFocusEvent *>(e)->reason();
        if (orsak != Qt::ActiveWindowFocusReason && orsak != Qt::PopupFocusReason)
            for (int i = 0; i < Infotabell::Antal; ++i)
                if (objekt == Info[i])
                    Info_LostFocus(i);
    }
    return QDialog::eventFilter(objekt, e);
}

void Läggtill::Info_LostFocus(int index) {
    if (Info[index]->text().isEmpty())
        Info[index]->setText(Tomt());
    if (index == personnummerruta())
        prövaPersonnummer();
}

void Läggtill::visaAvvisat(int index) {
    QLineEdit *ruta = Info[index];
    QString varför;
    if (ruta->text().size() >= ruta->maxLength()) {
        varför = Redigeringstexter::HögstTecken(ruta->maxLength());
    } else {
        const QString tecken = static_cast<const Lagringsbar *>(ruta->validator())->avvisat();
        varför = tecken == QStringLiteral("\n") ? Redigeringstexter::RadbrytningKanInteSparas
                                                : Redigeringstexter::KanInteSparas(tecken);
    }
    QToolTip::showText(ruta->mapToGlobal(QPoint(0, ruta->height())), varför, ruta);
    QApplication::beep();
}

void Läggtill::visaErsatt(int index, const QString &tecken, const QString &blev) {
    QLineEdit *ruta = Info[index];
    QToolTip::showText(ruta->mapToGlobal(QPoint(0, ruta->height())), Redigeringstexter::Ersatt(tecken, blev), ruta);
}

void Läggtill::KnappOk_Click() {
    const Post post = Infotabell::postFrånRutor(värden());
    for (QLineEdit *r : Info)
        if (r->text().isEmpty())
            r->setText(Tomt());
    Variabler &v = m_v;
    if (v.Redigerar == -1) {
        if (v.RedigeraIndex >= 0 && v.RedigeraIndex < v.PostLista.antalPlatser()) {
            Angring::Läge före = Angring::läge(v.PostLista, {v.RedigeraIndex});
            v.PostLista.sättPost(v.RedigeraIndex, post);
            Angring::ändra(v.PostLista, Angringstexter::Ändring, std::move(före));
        }
    } else {
        const int plats = v.PostLista.LedigPlats();
        if (plats < 0) {
            // Nothing typed is lost: the dialog stays open.
            VisaFulltRegister(m_plattform, parentWidget());
            return;
        }
        v.PostLista.sättPost(plats, post);
        Angring::ändra(v.PostLista, Angringstexter::NyPost, Angring::fria({plats}));
    }
    accept();
}

void Läggtill::KnappAvbryt_Click() { QDialog::reject(); }

void Läggtill::reject() { KnappAvbryt_Click(); }

void Läggtill::Skrivut_Click() {
    // Exactly what the boxes hold: an empty box prints empty, nothing is stored.
    SkrivUtPost(m_plattform, this, Infotabell::postFrånRutor(rutor()));
}
