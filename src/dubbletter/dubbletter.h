#pragma once

#include "dubbletter/core/matchning.h"
#include "dubbletter/core/sammanslagning.h"
#include "register/post.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class Plattform;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTreeWidget;
struct Variabler;

namespace Dubbletttexter {
inline const QString Titel = QStringLiteral("Dubbletter");
inline const QString Säkra = QStringLiteral("Säkra");
inline const QString Möjliga = QStringLiteral("Möjliga");
inline const QString SlåIhop = QStringLiteral("&Slå ihop...");
inline const QString Stäng = QStringLiteral("S&täng");
inline const QString Inga = QStringLiteral("Inga dubbletter hittades.");
inline const QString IngenGruppVald = QStringLiteral("Välj en grupp av poster först.");
inline const QString SlåIhopTitel = QStringLiteral("Slå ihop poster");
inline const QString Ok = QStringLiteral("&Ok");
inline const QString Avbryt = QStringLiteral("&Avbryt");
// Above the fields: which record the merge is kept in, and what to choose.
QString Ledtext(const QString &namn);
// The heading of the column that shows the record as it will be saved.
inline const QString SparasSom = QStringLiteral("Så sparas post 1");
// Beside a value that one record only holds: "(bara i post 2)".
QString BaraIPost(int post);
inline const QString Tomt = QStringLiteral("tomt");
inline const QString FårInteRubrik = QStringLiteral("Får inte plats i anteckningarna (välj andra värden):");
// "Säkra: 2 grupper, möjliga: 5 grupper"
QString Antal(int säkra, int möjliga);
QString FickInte(const QStringList &rader);
} // namespace Dubbletttexter

// Told of every merge: the id of the record kept and those merged into it,
// with ihop true when the merge is made or made again, false when it is
// undone; for what is kept beside the register (the sync's cards).
using Sammanslagningskrok = std::function<void(PostId behållen, const std::vector<PostId> &sammanslagna, bool ihop)>;

// "Dubbletter": the groups of records that may be one person, sure ones
// under "Säkra" first, then "Möjliga", each line the records' names and what
// they share. A group is merged only through "Slå ihop poster".
class Dubbletter : public QDialog {
public:
    Dubbletter(Plattform &plattform, Variabler &v, QWidget *ägare, Sammanslagningskrok krok = {});

    QTreeWidget *Grupper = nullptr;
    QPushButton *KnappSlåIhop = nullptr;
    QPushButton *Stäng = nullptr;
    QLabel *Antal = nullptr;

    // Finds the groups again and lists them.
    void visaGrupper();
    void SlåIhop_Click();
    void Grupper_DblClick();

    // The slots of the selected group; empty when a heading or nothing is selected.
    std::vector<int> valdGrupp() const;
    const std::vector<Matchning::Grupp> &grupper() const { return m_grupper; }

private:
    Plattform &m_plattform;
    Variabler &m_v;
    Sammanslagningskrok m_krok;
    std::vector<Matchning::Grupp> m_grupper;
};

// "Slå ihop poster": the records of a group side by side, field by field,
// beside the record as it will be saved ("Så sparas post 1": the merge is
// kept in the first record), each value there that one record only holds
// marked "(bara i post 2)". Where they differ, one value per field is picked
// (the non-empty, then the longer one at first; a telephone number written
// two ways is one value); the saved record follows each choice. "Ok" merges
// them into the first record.
class SlåIhopPoster : public QDialog {
public:
    SlåIhopPoster(Plattform &plattform, Variabler &v, std::vector<int> platser, QWidget *ägare,
                  Sammanslagningskrok krok = {});

    QPushButton *Ok = nullptr;
    QPushButton *Avbryt = nullptr;
    // Per field in the file's order: the choice between its values, or
    // nullptr where the records agree.
    std::array<QButtonGroup *, AntalFält> Val{};
    // Per field in the file's order: its value as it will be saved.
    std::array<QLabel *, AntalFält> Resultat{};
    // The lines that would fit in neither note; hidden while all fit.
    QLabel *FårInte = nullptr;

    void Ok_Click();
    // The choices made, as Sammanslagning::slåIhop takes them.
    Sammanslagning::Val valda() const;

private:
    void visaResultat();

    Plattform &m_plattform;
    Variabler &m_v;
    Sammanslagningskrok m_krok;
    std::vector<int> m_platser;
    std::vector<Post> m_poster;
};

// "Hitta dubbletter...": the window over ägare, until it is closed.
void HittaDubbletter(Plattform &plattform, Variabler &v, QWidget *ägare, Sammanslagningskrok krok = {});
