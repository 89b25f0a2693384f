#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class HitListModel;
class Plattform;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
struct Variabler;

namespace Soktexter {
inline const QString Titel = QStringLiteral("Sök...");
inline const QString Etikett = QStringLiteral("&Sökord");
inline const QString Sök = QStringLiteral("&Sök");
inline const QString Avbryt = QStringLiteral("&Avbryt");
inline const QString TräffarPrefix = QStringLiteral("Träffar: ");
} // namespace Soktexter

// The search dialog: a word, a sorted hit list of "surname column, first
// name" lines that each carry their slot, and the number of hits. A
// double-click opens the hit in the edit dialog over this one.
class Sök : public QDialog {
public:
    Sök(Plattform &plattform, Variabler &v, QWidget *ägare);

    QLabel *Etikett = nullptr;
    QLineEdit *Sökord = nullptr;
    QPushButton *KnappSök = nullptr; // the "Sök" button
    QPushButton *Avbryt = nullptr;
    QListView *Resultat = nullptr;
    QLabel *Träffar = nullptr;
    HitListModel *Modell = nullptr;

    void Sök_Click();
    // Takes the hit of one slot into the list the search is building; the
    // search shows the whole list sorted, in one go, once every hit is in.
    void LaggTillTraff(int index);
    void Avbryt_Click();
    void Resultat_DblClick();

    // The slot carried by the selected hit line, or -1.
    int valdTräff() const;

    // Esc and the close button are "&Avbryt".
    void reject() override;

private:
    Plattform &m_plattform;
    Variabler &m_v;
    std::vector<int> m_nyaTräffar;
};

// "Sök...": the search dialog over ägare, until it is closed.
void SökPoster(Plattform &plattform, Variabler &v, QWidget *ägare);
