#include "letters/brevmall.h"
#include "grund/atomiskfil.h"
#include "platform/kontroller.h"

#include "platform/plattform.h"
#include "platform/procedurer.h"
#include "platform/typsnitt.h"
#include "register/cp1252.h"
#include "register/post.h"
#include "register/registerfil.h"
#include "register/texter.h"
#include "register/twips.h"
#include "register/variabler.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

Brevmall::Brevmall(Plattform &plattform, Variabler &v, QWidget *ägare)
    : QDialog(ägare, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Dialog(plattform, this, false),
      m_plattform(plattform), m_v(v) {
    setObjectName(QStringLiteral("Brevmall"));
    setWindowTitle(Brevtexter::Fönstertitel);
    setFixedSize(tw(5340), tw(4590));
    setModal(true);
    setFont(Dialogtypsnitt());

    Frame1 = new QGroupBox(QStringLiteral("Mottagare"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placera(Frame1, 120, 120, 3495, 2055);
    rutor(Frame1, {&FörnamnMot, &EfternamnMot, &AdressMot, &OrtMot, &PostnrMot}, QStringLiteral("Mot"),
          {u"&Förnamn", u"&Efternamn", u"&Postadress", u"&Ort", u"&Postnummer"});

    Frame2 = new QGroupBox(QStringLiteral("Avsändare"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placera(Frame2, 120, 2280, 3495, 2175);
    // The sender's surname label carries one access key, M, so that it does
    // not share the receiver's E.
    rutor(Frame2, {&FörnamnAv, &EfternamnAv, &AdressAv, &OrtAv, &PostnrAv}, QStringLiteral("Av"),
          {u"Fö&rnamn", u"Efterna&mn", u"Posta&dress", u"O&rt", u"Pos&tnummer"});

    // No default button: Enter in a box makes no template.
    Skapamall = knapp(this, QStringLiteral("Skapamall"), QStringLiteral("&Skapa mall"), 3840, 240, 1335);
    Avbryt = knapp(this, QStringLiteral("Avbryt"), QStringLiteral("&Avbryt"), 3840, 720, 1335);
    connect(Skapamall, &QPushButton::clicked, this, [this] { Skapamall_Click(); });
    // Esc rejects the dialog too, as the cancel button would.
    connect(Avbryt, &QPushButton::clicked, this, &QDialog::reject);

    Brev = new QPlainTextEdit(this);
    Brev->setObjectName(QStringLiteral("Brev"));
    Brev->hide();
}

void Brevmall::rutor(QGroupBox *ram, std::array<QLineEdit **, 5> rutor, const QString &slut,
                     std::array<const char16_t *, 5> ledtexter) {
    // First name, surname, address, town and postcode, top to bottom, each
    // named after its field and its frame.
    static const char16_t *const namn[5] = {u"Förnamn", u"Efternamn", u"Adress", u"Ort", u"Postnr"};
    for (int i = 0; i < 5; ++i)
        *rutor[size_t(i)] = ruta(ram, QString::fromUtf16(namn[i]) + slut, QString::fromUtf16(ledtexter[size_t(i)]),
                                 240 + 360 * i, i == 4);
}

QLineEdit *Brevmall::ruta(QGroupBox *ram, const QString &namn, const QString &ledtext, int topp, bool postnummer) {
    auto *etikett = new QLabel(ledtext, ram);
    etikett->setObjectName(QStringLiteral("Etikett") + namn);
    placera(etikett, 120, topp, 1080 - 120, 285);
    etikett->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *r = new QLineEdit(ram);
    r->setObjectName(namn);
    placera(r, 1080, topp, postnummer ? 975 : 2175, 285);
    etikett->setBuddy(r);
    // The receiver's and the sender's boxes have labels alike; their names tell them apart.
    QString fält = ledtext;
    fält.remove(QLatin1Char('&'));
    r->setAccessibleName((ram == Frame1 ? QStringLiteral("Mottagarens ") : QStringLiteral("Avsändarens ")) +
                         fält.toLower());
    // The postcode boxes keep what is typed as it is.
    if (!postnummer)
        KopplaTextruta(r, false, true);
    return r;
}

void Brevmall::showEvent(QShowEvent *e) {
    // Centred on the screen, not on the main window.
    centrera(this, this);
    QDialog::showEvent(e);
}

void Brevmall::fyllMottagare(const Post &post) {
    setWindowTitle(Brevtexter::TitelPrefix + post.Förnamn + QStringLiteral(" ") + post.Efternamn);
    FörnamnMot->setText(post.Förnamn);
    EfternamnMot->setText(post.Efternamn);
    PostnrMot->setText(post.Postnummer);
    OrtMot->setText(post.Ort);
    AdressMot->setText(post.PostAdress);
}

Brevfält Brevmall::fält() const {
    return {FörnamnMot->text(), EfternamnMot->text(), AdressMot->text(), OrtMot->text(), PostnrMot->text(),
            FörnamnAv->text(),  EfternamnAv->text(),  AdressAv->text(),  OrtAv->text(),  PostnrAv->text()};
}

void Brevmall::Skapamall_Click() {
    Dialog.Filter = Brevtexter::Filter;
    Dialog.DialogTitle = Brevtexter::SparaTitel;
    // Replacing an existing file asks first.
    Dialog.Flags = ::Dialog::FlaggaFrågaFöreErsätt;
    if (Dialog.ShowSave() != Plattform::Utfall::Valt)
        return;
    const QString sökväg = QFileInfo(Dialog.FileName).absoluteFilePath();
    const QString visadSökväg = QDir::toNativeSeparators(sökväg);

    const Brevfält f = fält();
    const QString text = Brevmalltext(f, m_plattform.dagensDatumKort());
    Brev->setPlainText(text);

    const auto bytes = Cp1252::koda(text);
    if (!bytes) {
        // A character the code page cannot hold would be lost from the letter.
        const qsizetype i = Cp1252::förstaOkodbara(text);
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        m_plattform.meddelande(this,
                               Brevtexter::KundeInteSpara + QStringLiteral("\r\n") + visadSökväg +
                                   QStringLiteral("\r\n") + Brevtexter::Okodbart.arg(text.mid(i, n)),
                               Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }
    QString orsak;
    if (!sparaAtomiskt(sökväg, *bytes, &orsak)) {
        // The message's own lines, then why (a foreign link's reason included).
        const QString text =
            Brevtexter::KundeInteSpara + QStringLiteral("\r\n") + visadSökväg + QStringLiteral("\r\n\r\n") + orsak;
        m_plattform.meddelande(this, text, Texter::Programtitel, Plattform::Ikon::Information, Plattform::Knappar::Ok);
        return;
    }

    if (m_v.Brevprogram.isEmpty())
        return;
    // The setting is a program with its options, split as a desktop entry's
    // Exec line, and the letter's path is one more argument, blanks and all.
    // A setting that names an existing file as it stands is that program
    // alone, so a path with blanks that was set before options were read
    // still starts.
    QStringList ord;
    if (QFileInfo(m_v.Brevprogram).isFile())
        ord = QStringList{m_v.Brevprogram};
    else
        ord = Brevprogramord(m_v.Brevprogram).value_or(QStringList());
    bool startat = false;
    if (!ord.isEmpty()) {
        const QString program = ord.takeFirst();
        ord << visadSökväg;
#if defined(Q_OS_WIN)
        // A batch file would pass the path through the command interpreter.
        if (!ärKommandofil(program))
            startat = m_plattform.startaProgram(program, ord);
#else
        startat = m_plattform.startaProgram(program, ord);
#endif
    }
    if (startat)
        return;
    if (m_plattform.meddelande(this, Brevtexter::ProgramStartarInte, Texter::Programtitel, Plattform::Ikon::Fråga,
                               Plattform::Knappar::JaNej) == Plattform::Svar::Ja)
        m_plattform.öppnaUrl(QUrl::fromLocalFile(sökväg));
}

void BrevTill(Plattform &plattform, Variabler &v, QWidget *ägare, const Post &post) {
    Brevmall mall(plattform, v, ägare);
    mall.fyllMottagare(post);
    mall.exec();
}
