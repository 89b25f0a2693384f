#pragma once

#include "editing/core/infotabell.h"

#include <QDialog>

class Plattform;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Variabler;

// The add and edit dialog: 17 boxes Info(0) to Info(16) bound to the fields of
// a record by Infotabell. Created for each use; Variabler's Redigerar and
// RedigeraIndex tell "&Ok" whether it adds a record or overwrites one.
class Läggtill : public QDialog {
public:
    Läggtill(Plattform &plattform, Variabler &v, QWidget *ägare);

    QLineEdit *Info[Infotabell::Antal] = {};
    QLabel *Etikett[Infotabell::Antal] = {}; // nullptr for the two note boxes
    QGroupBox *Ram[4] = {};
    QPushButton *Skrivut = nullptr;
    QPushButton *KnappOk = nullptr;
    QPushButton *KnappAvbryt = nullptr;
    // Below the identity number's box: a red note while the number is not a
    // valid one. It only informs; Ok stores what was typed.
    QLabel *PersonnummerNot = nullptr;

    // Fills the boxes from a record, before the dialog is shown. A box never
    // shortens what it is given: the limit is on what the user types. A text
    // no box can hold (line breaks, or too long to edit) shows as a display
    // copy in a read-only box and is kept as it was.
    void fyll(const Post &post);
    // The box texts, Info(0) first.
    QStringList rutor() const;
    // What Ok stores: the loaded value for a box whose text the user left as
    // it was shown, the box text otherwise, and "-" for an empty box.
    QStringList värden() const;

    void KnappOk_Click();
    void KnappAvbryt_Click();
    void Skrivut_Click();
    void Info_LostFocus(int index);

    // Esc and closing the window are "&Avbryt".
    void reject() override;

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void visaAvvisat(int index);
    void prövaPersonnummer();
    // The note that a letter became its nearest one the register can store.
    void visaErsatt(int index, const QString &tecken, const QString &blev);

    Plattform &m_plattform;
    Variabler &m_v;
    QString m_original[Infotabell::Antal];
    QString m_visat[Infotabell::Antal];
};
