#pragma once

#include "platform/plattform.h"

// The common-dialog component a window keeps for its file, colour and font
// dialogs. Its properties keep their values between uses, so a file dialog
// offers the file chosen last and a title set once stays until set again.
// Whether Cancel counts as an error (code 32755) is fixed per window.
class Dialog {
public:
    static constexpr int AvbrytFelkod = 32755;

    // Flag values as the windows set them.
    static constexpr int FlaggaFrågaFöreErsätt = 2; // Save
    static constexpr int FlaggaFärgStart = 1;       // colour: preselect
    static constexpr int FlaggaSkärmtypsnitt = 1;   // font: screen fonts

    Dialog(Plattform &plattform, QWidget *ägare, bool avbrottGerFel)
        : m_plattform(plattform), m_ägare(ägare), m_avbrottGerFel(avbrottGerFel) {}

    QString Filter;
    int Filterval = 0; // the filter the file dialog opens with, counted from 0
    QString DialogTitle;
    int Flags = 0;
    QString FileName;  // full path of the chosen file
    QString FileTitle; // its name without folder
    QColor Color = QColor(0, 0, 0);
    QFont Font;

    bool avbrottGerFel() const { return m_avbrottGerFel; }
    // 32755 after a Cancel when Cancel counts as an error, else 0.
    int felkod() const { return m_felkod; }

    Plattform::Utfall ShowOpen();
    Plattform::Utfall ShowSave();
    Plattform::Utfall ShowColor();
    Plattform::Utfall ShowFont();

private:
    Plattform::Utfall fil(Plattform::Filtyp typ);
    Plattform::Utfall avsluta(Plattform::Utfall u);

    Plattform &m_plattform;
    QWidget *m_ägare;
    bool m_avbrottGerFel;
    int m_felkod = 0;
};
