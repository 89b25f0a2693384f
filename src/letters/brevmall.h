#pragma once

#include "letters/core/brevtext.h"
#include "platform/dialog.h"

#include <QDialog>
#include <array>

class Listval;
class Plattform;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct Post;
struct Variabler;

// The letter dialog: the receiver's name and address taken from a record, the
// sender's typed anew each time, and "&Skapa mall", which saves the template
// and opens it in the letter program. It stays open until "&Avbryt" or Esc.
class Brevmall : public QDialog {
public:
    Brevmall(Plattform &plattform, Variabler &v, QWidget *ägare = nullptr);

    QGroupBox *Frame1, *Frame2;
    QLineEdit *FörnamnMot, *EfternamnMot, *AdressMot, *OrtMot, *PostnrMot;
    QLineEdit *FörnamnAv, *EfternamnAv, *AdressAv, *OrtAv, *PostnrAv;
    QPushButton *Skapamall, *Avbryt;
    // Holds the letter text before it is written; never shown.
    QPlainTextEdit *Brev;
    // The window's own save dialog; Cancel is no error here.
    ::Dialog Dialog;

    // The caption and the receiver boxes from the record.
    void fyllMottagare(const Post &post);
    // The ten box texts.
    Brevfält fält() const;

    void Skapamall_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *ruta(QGroupBox *ram, const QString &namn, const QString &ledtext, int topp, bool postnummer);
    void rutor(QGroupBox *ram, std::array<QLineEdit **, 5> rutor, const QString &slut,
               std::array<const char16_t *, 5> ledtexter);

    Plattform &m_plattform;
    Variabler &m_v;
};

// Shows the letter dialog for the record, modally, and returns when it closed.
void BrevTill(Plattform &plattform, Variabler &v, QWidget *ägare, const Post &post);

// The letter and address commands of the main window, for the selected record.
// "Brevmall...": the letter dialog.
void BrevTillVald(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
// "Skicka e-mail...": a new message in the mail program.
void SkickaEmailTillVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);
// "Visa hemsida...": the home page in the browser.
void VisaHemsidaFörVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);
// "Ring upp": the record's telephone number to the desktop as a tel: link in
// E.164, for a softphone or a connected phone to dial; with several numbers
// a small menu names them ("Mobil: 070-123 45 67").
void RingUppVald(Plattform &plattform, const Variabler &v, const Listval &lista, QWidget *ägare);

// Texts of the letter and address commands.
namespace Brevtexter {
inline const QString Fönstertitel = QStringLiteral("Brevmall");
inline const QString TitelPrefix = QStringLiteral("Skriv brev till: ");
inline const QString IngenPost = QStringLiteral("Ingen post markerad");
inline const QString Filter = QStringLiteral("Textfil (*.txt)|*.txt");
inline const QString SparaTitel = QStringLiteral("Spara brevmall som...");
inline const QString KundeInteSpara = QStringLiteral("Brevmallen kunde inte sparas");
inline const QString Okodbart =
    QStringLiteral("Tecknet \"%1\" kan inte skrivas i en textfil med teckentabellen Windows-1252.");
inline const QString ProgramStartarInte =
    QStringLiteral("Det gick inte att öppna brevmallen med det angivna programmet\r\n"
                   "Vill du öppna brevmallen med systemförvald textredigerare?");
inline const QString IngenEmail = QStringLiteral("Ingen e-mailadress angiven\r\nÖppna e-mailprogram iallafall?");
inline const QString Platshållare = QStringLiteral("Adress");
inline const QString IngenHemsida = QStringLiteral("Ingen hemsida angiven");
inline const QString IngetTelefonnummer = QStringLiteral("Posten har inget telefonnummer att ringa upp.");
// No program of the desktop takes a tel: address; nummer are the numbers the
// user can dial by hand ("Mobil: 070-123 45 67").
inline QString IngetProgramAttRinga(const QStringList &nummer) {
    return QStringLiteral("Det finns inget program som kan ringa upp. Ring själv: %1\r\n\r\n"
                          "Vill du ringa härifrån, installera ett program som ringer upp (till exempel Linphone "
                          "eller KDE Connect) och välj det för telefonlänkar (tel:) bland skrivbordets "
                          "standardprogram.")
        .arg(nummer.join(QStringLiteral(", ")));
}
inline QString KanInteRingas(const QString &nummer) {
    return QStringLiteral("Telefonnumret \"%1\" kan inte ringas upp: det går inte att läsa som ett telefonnummer.\r\n"
                          "Skriv det med riktnummer, till exempel 070-123 45 67 eller +46 70 123 45 67.")
        .arg(nummer);
}
inline const QString RingUppMeny = QStringLiteral("Ring upp");
inline const QString InteWebbadress =
    QStringLiteral("Hemsidan öppnas inte, eftersom bara webbadresser (http och https) öppnas:\r\n");
} // namespace Brevtexter
