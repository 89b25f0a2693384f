#pragma once

#include "html/htmlmatare.h"
#include "platform/dialog.h"
#include "platform/plattform.h"

#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class Listval;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
struct Variabler;

// The HTML export dialog: file name, folder, page title, text size and the
// three colours of the page. "&Skapa dokument" checks that there are records,
// a name and a folder, then shows the progress window that writes the page
// from the records in the order the main list shows them; the dialog stays
// open for another export. Closing it keeps the folder in HTMLMapp.
class SkapaHTML : public QDialog {
public:
    SkapaHTML(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare);

    // The window's own common dialog, for the colours; Cancel is no error here.
    Dialog dialog;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit *Filnamn = nullptr, *Mapp = nullptr, *Sidtitel = nullptr;
    QPushButton *Bläddra = nullptr;
    QGroupBox *Frame2 = nullptr;
    QWidget *Bakgrund = nullptr;
    QLabel *Textfärg = nullptr, *Länkfärg = nullptr;
    QLabel *Label4 = nullptr;
    QSlider *Storlek = nullptr;
    std::array<QLabel *, 6> Label5{};
    QPushButton *Skapa = nullptr, *Avbryt = nullptr;

    Färgprov bakgrundsfärg, textfärg, länkfärg;

    void Bläddra_Click();
    void Bakgrund_Click();
    void Textfärg_Click();
    void Länkfärg_Click();
    void Skapa_Click();
    void Avbryt_Click();
    void Mapp_Change();

    // The colours the page gets now, system colours resolved.
    QColor bakgrundNu() const;
    QColor textfärgNu() const;
    QColor länkfärgNu() const;

    // The page's format as chosen now, system colours still unresolved.
    Sidformat format() const;
    // Where "&Skapa dokument" writes the page: the folder and the name with ".html".
    QString sökväg() const;

protected:
    // Every way of closing stores the folder.
    void done(int r) override;

private:
    void väljFärg(Färgprov &prov);
    void visaFärger();

    Plattform &m_plattform;
    Variabler &m_v;
    Listval &m_lista;
};

// "Skapa HTML-dokument...": the export dialog over ägare, until it is closed.
void SkapaHTMLDokument(Plattform &plattform, Variabler &v, Listval &lista, QWidget *ägare);
