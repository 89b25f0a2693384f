#pragma once

#include "synk/tillstand.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class Plattform;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Synktexter {
inline const QString Titel = QStringLiteral("Synkronisering");
inline const QString Serveradress = QStringLiteral("&Serveradress");
inline const QString Användarnamn = QStringLiteral("Användar&namn");
inline const QString Lösenord = QStringLiteral("&Lösenord");
inline const QString Hämta = QStringLiteral("&Hämta adressböcker");
inline const QString Adressböcker = QStringLiteral("Adress&böcker");
inline const QString Ok = QStringLiteral("&Ok");
inline const QString Avbryt = QStringLiteral("&Avbryt");
inline const QString TaBort = QStringLiteral("&Ta bort koppling");
inline const QString Hämtar = QStringLiteral("Hämtar adressböckerna...");
inline const QString Okrypterat = QStringLiteral(
    "Adressen %1 är okrypterad (http://). Lösenordet och kontakterna skickas då läsbara över nätverket.\n\n"
    "Vill du ändå ansluta?");
inline const QString AnnanServer =
    QStringLiteral("Servern skickar vidare till %1. Vill du fortsätta och logga in där?");
inline const QString AnnanInloggning = QStringLiteral(
    "Adressen innehöll ett annat användarnamn eller lösenord än fälten nedan. Det är borttaget ur adressen; "
    "kontrollera Användarnamn och Lösenord och tryck på Hämta adressböcker igen.");
inline const QString TaBortFråga = QStringLiteral(
    "Vill du ta bort kopplingen till adressboken \"%1\"?\n\nIngenting tas bort, varken i registret eller på "
    "servern; registret synkroniseras bara inte längre.");
} // namespace Synktexter

// "Synkronisering": the server, the account and the address book a register
// is bound to. "Hämta adressböcker" asks the server for the account's books
// and lists them by name; the chosen one binds the register.
class QCheckBox;

class Synkdialog : public QDialog {
public:
    Synkdialog(Plattform &p, const Synk::Bindning &bindning, const QString &lösenord, QWidget *ägare);

    QLineEdit *Serveradress = nullptr;
    QLineEdit *Användarnamn = nullptr;
    QLineEdit *Lösenord = nullptr;
    QPushButton *Hämta = nullptr;
    QListWidget *Adressböcker = nullptr;
    QCheckBox *SkickaPersonnummer = nullptr;
    QLabel *Status = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Avbryt = nullptr;
    QPushButton *TaBort = nullptr;

    void Hämta_Click();
    void Ok_Click();
    void TaBort_Click();

    // After Ok: the binding and the password typed.
    Synk::Bindning bindning() const;
    QString lösenord() const;
    // After "Ta bort koppling".
    bool borttagen() const { return m_borttagen; }

private:
    void uppdateraKnappar();
    // The row of the book chosen in the list; -1 when none is.
    int valdBok() const;
    // Moves the user information of the typed address into the fields; false
    // when the fields hold another user name or password, and then, if avgör,
    // takes it out of the address with a note.
    bool flyttaInloggning(bool avgör);

    Plattform &m_p;
    Synk::Bindning m_start;
    struct Bok {
        QUrl url;
        QString namn;
    };
    std::vector<Bok> m_böcker;
    bool m_okrypterat = false;
    bool m_borttagen = false;
};
