#pragma once

#include "platform/dialog.h"
#include "platform/plattform.h"
#include "register/variabler.h"

#include <QMainWindow>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QTreeView;
class Panelyta;

// The main window: the sorted record list, the detail pane, the menus, the
// toolbar and the status bar. Every command starts here.
class Interface : public QMainWindow {
public:
    Interface(Variabler &v, Plattform &p, const QString &programSökväg, QWidget *parent = nullptr);

    Variabler &v;
    Plattform &p;
    // The main window's own common dialog; Cancel counts as an error here.
    Dialog dialog;

    QTreeView *Lista = nullptr;
    QPlainTextEdit *TextRight = nullptr;
    QStatusBar *StatusBar = nullptr;
    QToolBar *Toolbar = nullptr;
    Panelyta *Paneler = nullptr;
    RecordSortProxy *Sortering = nullptr;

    QMenu *MnuArkiv = nullptr, *MnuRegister = nullptr, *MnuVisa = nullptr, *MnuHjälp = nullptr,
          *MnuUppgift = nullptr;
    QAction *MnuNytt = nullptr, *MnuÖppna = nullptr, *MnuSpara = nullptr, *MnuSparasom = nullptr, *MnuExportera = nullptr,
            *MnuAvsluta = nullptr;
    QAction *MnuAdd = nullptr, *MnuÄndra = nullptr, *MnuTabort = nullptr, *MnuSök = nullptr,
            *MnuSkrivut = nullptr, *MnuVisaHemsida = nullptr, *MnuSkickaEmail = nullptr, *MnuBrevmall = nullptr,
            *MnuSkapaHTML = nullptr, *MnuImportera = nullptr;
    QAction *MnuInställningar = nullptr, *MnuHjälpavsnitt = nullptr, *MnuOm = nullptr, *MnuRensa = nullptr;

    // The file commands.
    void MnuNytt_Click();
    void MnuÖppna_Click();
    void MnuSpara_Click();
    void MnuSparasom_Click();
    void MnuAvsluta_Click();
    void MnuRensa_Click();

    // How a save that the user asked for ended.
    enum class Sparning { Sparad, Avbruten, Misslyckad };
    // Save: to AktuellFil, or through the Save As dialog while untitled.
    Sparning spara();
    Sparning sparaSom();

    // Reads AktuellFil into the table; a failure shows the open message and
    // leaves the empty, untitled register. Used at start.
    bool OppnaRegister();
    // Writes the table to AktuellFil; a failure shows the save message.
    bool SparaRegister();

    // The detail text of the record at the index into the pane.
    void VisaDetaljer(qint16 index);

    // Runs the command of a toolbar button's key; an unknown key does nothing.
    void Toolbar_ButtonClick(const QString &nyckel);

    // The close question: true when the program is to end (the settings are
    // then written and the program ended through the desktop seam).
    bool QueryUnload();

    // The key of the selected list item, if one is selected.
    std::optional<QString> valdNyckel() const;
    // Selects the list item of this slot, without touching the detail pane.
    void väljPlats(int plats);
    // The slots in the order the list shows them.
    std::vector<int> platserIListordning() const;
    // Which column the list sorts by: 0 surname, 1 first name.
    int sortkolumn() const;
    void Lista_ColumnClick(int kolumn);

    // Shows "Registret är fullt..." when the table has no free slot left.
    void visaFulltRegister();

    // The program's path as the file-type registration passes it.
    const QString programSökväg;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void byggMenyer();
    void byggVerktygsfält();
    void byggStatusrad();
    void uppdateraAntal();
    void uppdateraTitel();
    void säkerställVal();
    void Lista_ItemClick(const QModelIndex &index);
    bool sparaFrågaSvar(Plattform::Svar svar, bool tillSparaSom);

    QLabel *m_tid = nullptr;
    QLabel *m_datum = nullptr;
    QLabel *m_antal = nullptr;
    bool m_kodVäljer = false;
    bool m_avslutar = false;
};
