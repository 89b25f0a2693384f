#include "editing/laggtill.h"

#include "platform/typsnitt.h"
#include "platform/procedurer.h"
#include "editing/redigering.h"
#include "editing/redigeringstexter.h"
#include "register/twips.h"
#include "register/variabler.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QValidator>

namespace {

constexpr int Rutehöjd = 285;

// Turns down any text with a character that the register file cannot hold,
// typed, pasted or dropped, and remembers which one. Nothing is changed into
// something else.
class Lagringsbar : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &text, int &) const override {
        const qsizetype i = förstaOlagrbara(text);
        if (i < 0)
            return Acceptable;
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            m_avvisat = QStringLiteral("\n");
        else if (c.isHighSurrogate() && i + 1 < text.size())
            m_avvisat = text.mid(i, 2);
        else
            m_avvisat = QString(c);
        return Invalid;
    }

    QString avvisat() const { return m_avvisat; }

private:
    mutable QString m_avvisat;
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
        Ram[r]->setGeometry(tw(Ramar[r].vänster), tw(Ramar[r].topp), tw(Ramar[r].bredd), tw(Ramar[r].höjd));
    }
    // The address frame reaches into the top of the untitled frame below it;
    // drawn over it, nothing of the address boxes is hidden.
    Ram[Infotabell::Adress]->setAutoFillBackground(true);
    Ram[Infotabell::Adress]->raise();

    auto *validator = new Lagringsbar(this);
    for (int i = 0; i < Infotabell::Antal; ++i) {
        const Infotabell::Ruta &r = Infotabell::Rutor[size_t(i)];
        QGroupBox *ram = Ram[r.ram];
        auto *ruta = new QLineEdit(ram);
        ruta->setObjectName(QStringLiteral("Info(%1)").arg(i));
        ruta->setGeometry(tw(r.vänster), tw(r.topp), tw(r.bredd), tw(Rutehöjd));
        ruta->setValidator(validator);
        if (r.ram == Infotabell::Anteckningar)
            ruta->setMaxLength(Infotabell::AnteckningMaxLängd);
        Info[i] = ruta;
        if (r.etikett) {
            auto *etikett = new QLabel(QString::fromUtf16(r.etikett), ram);
            etikett->setObjectName(QStringLiteral("Etikett(%1)").arg(i));
            // The label reaches up to its box.
            const int bredd = r.vänster - r.etikettVänster;
            etikett->setGeometry(tw(r.etikettVänster), tw(r.etikettTopp), tw(bredd), tw(Rutehöjd));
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
    }

    Skrivut = new QPushButton(Redigeringstexter::SkrivUt, this);
    Skrivut->setObjectName(QStringLiteral("Skrivut"));
    Skrivut->setGeometry(tw(120), tw(5520), tw(1215), tw(375));
    KnappOk = new QPushButton(Redigeringstexter::Ok, this);
    KnappOk->setObjectName(QStringLiteral("KnappOk"));
    KnappOk->setGeometry(tw(3000), tw(5520), tw(1095), tw(375));
    KnappAvbryt = new QPushButton(Redigeringstexter::Avbryt, this);
    KnappAvbryt->setObjectName(QStringLiteral("KnappAvbryt"));
    KnappAvbryt->setGeometry(tw(4200), tw(5520), tw(1095), tw(375));
    // No default button: Enter presses nothing.
    for (QPushButton *b : {Skrivut, KnappOk, KnappAvbryt}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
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

    if (const QScreen *s = ägare ? ägare->screen() : QGuiApplication::primaryScreen()) {
        QRect ram = frameGeometry();
        ram.moveCenter(s->availableGeometry().center());
        move(ram.topLeft());
    }
}

void Läggtill::fyll(const Post &post) {
    const QStringList texter = Infotabell::rutorFrånPost(post);
    for (int i = 0; i < Infotabell::Antal; ++i)
        Info[i]->setText(texter[i]);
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
}

void Läggtill::visaAvvisat(int index) {
    QLineEdit *ruta = Info[index];
    QString varför;
    if (ruta->maxLength() == Infotabell::AnteckningMaxLängd && ruta->text().size() >= ruta->maxLength()) {
        varför = Redigeringstexter::HögstTecken(ruta->maxLength());
    } else {
        const QString tecken = static_cast<const Lagringsbar *>(ruta->validator())->avvisat();
        varför = tecken == QStringLiteral("\n") ? Redigeringstexter::RadbrytningKanInteSparas
                                                : Redigeringstexter::KanInteSparas(tecken);
    }
    QToolTip::showText(ruta->mapToGlobal(QPoint(0, ruta->height())), varför, ruta);
    QApplication::beep();
}

void Läggtill::KnappOk_Click() {
    for (QLineEdit *r : Info)
        if (r->text().isEmpty())
            r->setText(Tomt());
    const Post post = Infotabell::postFrånRutor(rutor());
    Variabler &v = m_v;
    if (v.Redigerar == -1) {
        if (v.RedigeraIndex >= 0 && v.RedigeraIndex < v.PostLista.antalPlatser())
            v.PostLista.sättPost(v.RedigeraIndex, post);
    } else {
        const int plats = v.PostLista.LedigPlats();
        if (plats < 0) {
            // Nothing typed is lost: the dialog stays open.
            VisaFulltRegister(m_plattform, parentWidget());
            return;
        }
        v.PostLista.sättPost(plats, post);
    }
    accept();
}

void Läggtill::KnappAvbryt_Click() { QDialog::reject(); }

void Läggtill::reject() { KnappAvbryt_Click(); }

void Läggtill::Skrivut_Click() {
    // Exactly what the boxes hold: an empty box prints empty, nothing is stored.
    SkrivUtPost(m_plattform, this, Infotabell::postFrånRutor(rutor()));
}
