#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class Listval;
class Plattform;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
struct Variabler;

namespace Fodelsedagstexter {
inline const QString Titel = QStringLiteral("Födelsedagar");
inline const QString Dagar = QStringLiteral("&Antal dagar:");
inline const QString Lista = QStringLiteral("Födelsedagar de närmaste dagarna");
inline const QString Exportera = QStringLiteral("&Exportera till kalender...");
inline const QString Stäng = QStringLiteral("&Stäng");
inline const QString SparaTitel = QStringLiteral("Exportera till kalender");
inline const QString Filter = QStringLiteral("iCalendar (*.ics)|*.ics");
inline const QString Filnamn = QStringLiteral("Födelsedagar.ics");
inline const QString IngaAttExportera =
    QStringLiteral("Ingen post i registret har ett giltigt personnummer eller en födelsedag i Not1 eller Not2, "
                   "så det finns inga födelsedagar att exportera.");
QString Antal(int antal, int dagar);
QString FinnsRedan(const QString &sökväg);
QString KundeInteSkriva(const QString &sökväg, const QString &orsak);
QString Exporterade(int antal, const QString &sökväg);
} // namespace Fodelsedagstexter

// "Födelsedagar": the birthdays of the next days (30 unless the days box says
// otherwise), today's first and in bold, each line the date, the name and the
// age the person turns. Enter or a double-click on a line selects the record
// in the main list and opens it for editing; "Exportera till kalender..."
// writes every birthday of the register as a yearly event to an .ics file.
class Födelsedagar : public QDialog {
public:
    // idag is the day the list starts from.
    Födelsedagar(Plattform &plattform, Variabler &v, Listval &lista, QDate idag, QWidget *ägare);

    QLabel *DagarEtikett = nullptr;
    QSpinBox *Dagar = nullptr;
    QListWidget *Lista = nullptr;
    QLabel *Antal = nullptr;
    QPushButton *Exportera = nullptr;
    QPushButton *Stäng = nullptr;

    // Rebuilds the lines from the register.
    void fyll();
    // The slot of the selected line, or -1.
    int valdPlats() const;
    void Lista_DblClick();
    void Exportera_Click();

    static constexpr int StandardDagar = 30;
    static constexpr int FlestDagar = 366;

private:
    Plattform &m_plattform;
    Variabler &m_v;
    Listval &m_lista;
    QDate m_idag;
};

// "Födelsedagar...": the window over ägare, until it is closed.
void VisaFödelsedagar(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare);
