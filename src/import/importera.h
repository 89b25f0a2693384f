#pragma once

#include "kontakter/core/kontaktfil.h"
#include "platform/dialog.h"
#include "register/post.h"
#include "search/core/traffrad.h"

#include <QDialog>
#include <QString>
#include <vector>

class HitListModel;
class Plattform;
class QLabel;
class QListView;
class QPushButton;
class QStatusBar;
struct Variabler;

namespace Importeratexter {
inline const QString Titel = QStringLiteral("Importera post");
inline const QString Öppna = QStringLiteral("&Öppna...");
inline const QString ImportEn = QStringLiteral("&Importera post");
inline const QString ImportAlla = QStringLiteral("I&mportera alla");
inline const QString Visa = QStringLiteral("&Visa uppgifter...");
inline const QString Avbryt = QStringLiteral("&Avbryt");
inline const QString FilnamnPrefix = QStringLiteral("Filnamn: ");
inline const QString IngenPostVald = QStringLiteral("Ingen post vald");
inline const QString IngaPoster = QStringLiteral("Inga poster i listan");
// A vCard or CSV file that gave no contact at all; what the reading found follows.
inline const QString IngaKontakter = QStringLiteral("Filen innehåller inga kontakter som kunde läsas.");
// Register files first, as always; vCard and CSV files beside them.
inline const QString Filter = QStringLiteral("Registerfiler  (*.rgr)|*.rgr|vCard (*.vcf *.vcard)|*.vcf;*.vcard|"
                                             "Kommaseparerad text (*.csv)|*.csv|"
                                             "Alla kontaktfiler (*.rgr *.vcf *.vcard *.csv)|*.rgr;*.vcf;*.vcard;*.csv");
// The place of "Alla kontaktfiler" in Filter.
inline constexpr int AllaKontaktfiler = 3;
// Why the reading stopped, then what it passed over, one line each.
QString LästesDelvis(const QString &fil, const QStringList &orsaker);
// What a reading that reached the end passed over, one line each.
QString LästesMedAnmärkningar(const QString &fil, const QStringList &anmärkningar);
// The reader's reason ("Det är inte en vanlig fil.") after the first sentence.
QString KundeInteLäsa(const QString &fil, const QString &orsak = {});
QString Läser(const QString &fil);
// "Registret är fullt..." with how many of the listed records were left out.
QString FulltRegister(int utelämnade, int listade);
QString TeckenErsatta(int antal);
QString FickIntePlats(const QStringList &namn);
QString Kortuppgifter(int poster, const QStringList &namn);
QString FannsRedan(int antal);
// Every listed record was in the register already.
QString AllaFannsRedan(int antal);
QString Liknar(int antal);
// What the reading of a contact file found that the user should hear of: it
// could not be read, held no contact, stopped early or passed something
// over; empty when all went well (and always for a register file).
QString OmLäsningen(const Kontaktfil::Import &läsning, size_t poster, const QString &fil);
// The same for vCard text that came from no file (the clipboard, a drop).
inline const QString IngaKontakterITexten = QStringLiteral("Det finns inga kontakter som kunde läsas.");
inline const QString TextenDelvis = QStringLiteral("Kontakterna kunde inte läsas helt.");
inline const QString TextenMedAnmärkningar =
    QStringLiteral("Kontakterna lästes, men inte allt i dem var som det skulle:");
QString OmLäsningen(const Kontaktfil::Import &läsning, size_t poster);
// A register file that ends inside a record: the records before it are imported.
inline const QString SlutarIPost = QStringLiteral("Filen tar slut mitt i en post.");
} // namespace Importeratexter

// The import dialog: the records of another register file, one sorted line
// each, that the user can look at and copy into the open register. It holds
// its own copy of the file's records, ImportPoster, and its own file dialog.
class Importera : public QDialog {
public:
    Importera(Plattform &plattform, Variabler &v, QWidget *ägare);

    QListView *Lista = nullptr;
    QPushButton *Öppna = nullptr;
    QPushButton *ImportEn = nullptr;
    QPushButton *ImportAlla = nullptr;
    QPushButton *Visa = nullptr;
    QPushButton *Avbryt = nullptr;
    QStatusBar *Status = nullptr;
    QLabel *Panel1 = nullptr; // "Filnamn: " and the file's name
    QLabel *Panel2 = nullptr; // "Poster: " and the number of lines
    HitListModel *Modell = nullptr;

    // Cancel in its open dialog counts as an error, and ends the command.
    Dialog dialog;

    // The records of the file last opened here, in file order; each list
    // line carries its position.
    std::vector<Post> ImportPoster;
    // Per record of ImportPoster: whether its text had characters replaced,
    // and what of it did not fit in the notes (vCard and CSV only).
    std::vector<bool> Ersatt;
    std::vector<QStringList> UtanPlats;
    // Per record: what a vCard said about the card itself that was not kept.
    std::vector<QStringList> Kortuppgifter;
    // Per record: the vCard's UID, which the imported record keeps (empty: none).
    std::vector<QString> Uid;

    void Öppna_Click();
    void ImportEn_Click();
    void ImportAlla_Click();
    void Visa_Click();
    void Lista_DblClick();
    void Avbryt_Click();

    // Shows one record of ImportPoster in the details window.
    void VisaImportPost(int index);

    // The ImportPoster index of the selected line, or -1.
    int valdPost() const;

    // Closes the dialog as "&Avbryt" does.
    void reject() override;

protected:
    // Only "&Avbryt" closes the dialog: Esc does nothing, and neither does the
    // window manager's close (Alt+F4, or a close box it draws anyway).
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Reads the file and makes its sorted lines off the window's thread,
    // showing that it works, until both are done.
    void läsMedFörlopp(const QString &sökväg, Kontaktfil::Import &läsning, std::vector<Träff> &rader);
    void ingenPostVald();
    // After an import: one message about the records left out or like others
    // (stycken, first), replaced characters and what did not fit.
    void berättaOmÄndringar(const std::vector<int> &importerade, QStringList stycken = {});
    // The record just put into the slot from ImportPoster[index] keeps its card's UID.
    void behållUid(int plats, int index);

    Plattform &m_plattform;
    Variabler &m_v;
};

// Contacts read outside the dialog (from the clipboard or a drop): a file's
// name (empty for text) and what its reading gave.
struct Kontaktläsning {
    QString namn;
    Kontaktfil::Import import;
};
// A contact file of any of the three formats, read as "Öppna..." reads it
// (off the window's thread, with progress over ägare for a large one).
Kontaktläsning LäsKontaktfil(QWidget *ägare, const QString &sökväg);
// vCard text.
Kontaktläsning LäsKontakttext(QByteArrayView text);
// Adds every record read, in the order read, as "Importera alla" adds them:
// what was left out as already there, a full register, what was lost on the
// way and what each reading found are told in one message; all of it is one
// step of the undo history. Returns how many records were added.
int ImporteraLästa(Plattform &plattform, Variabler &v, QWidget *ägare, std::vector<Kontaktläsning> läsningar);

// Reads the file, and its sorted lines when rader is given, on a thread of
// its own while the windows stay drawn; a progress window over ägare past a moment.
void LäsMedFörlopp(QWidget *ägare, const QString &sökväg, Kontaktfil::Import &läsning, std::vector<Träff> *rader);

// "Importera post...": the import dialog over ägare, until it is closed.
void ImporteraPoster(Plattform &plattform, Variabler &v, QWidget *ägare);
// "Importera kontakter...": the same dialog, its file dialog showing every contact file.
void ImporteraKontakter(Plattform &plattform, Variabler &v, QWidget *ägare);
