#pragma once

#include "platform/dialog.h"
#include "platform/plattform.h"
#include "register/listval.h"
#include "register/variabler.h"
#include "search/core/filtrering.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QTreeView;
class Panelyta;
struct Synkvärd;

// The main window: the sorted record list, the detail pane, the menus, the
// toolbar and the status bar. Every command starts here: the main window
// opens the other windows and hands each only what it needs (the desktop
// seam, the globals, the list as a Listval, itself as the owner).
class Interface : public QMainWindow, public Listval {
public:
    Interface(Variabler &v, Plattform &p, const QString &programSökväg, QWidget *parent = nullptr);

    // The program's icon, the window's own; the About box shows it too.
    static QIcon programikon();

    // Reads AktuellFil into the table; a failure shows the open message and
    // leaves the empty, untitled register. Used at start.
    bool OppnaRegister();

    // Reads the settings store into the globals and shows the list and the
    // detail pane in their look. Used once at start.
    void läsInställningar();
    // Shows the list's font and colours and the detail pane's colours and
    // boldness as Variabler holds them.
    void tillämpaUtseende();

    // Looks up the menu and toolbar pictures in the icon theme now rather than
    // when they are first drawn. Start-up calls it while the About box is on
    // screen, so that the window shows sooner after Ok.
    void slåUppBilder();

    // What the window's creation leaves for later, so that the About box is
    // not kept waiting for it: the file type's registration with the desktop,
    // the filter box's clear button (a look-up in the icon theme) and the
    // theme pictures. Start-up calls it once the About box has painted; it
    // runs once, and at the latest when the window is first shown.
    void efterStarten();

    // Puts the window, the split and the columns back as the last run left
    // them (the settings are read first). Before the window is first shown.
    void återställLäge();

    // How a save that the user asked for ended.
    enum class Sparning { Sparad, Avbruten, Misslyckad };
    // Save: to AktuellFil, or through the Save As dialog while untitled.
    Sparning spara();

    // Asked before every save of the register, with the file's path; false
    // stops the save as a failed one, and the check has told the user why.
    void föreSparning(std::function<bool(const QString &sökväg)> kontroll);
    // Called after every save that wrote the register, with the file's path.
    void efterSparning(std::function<void(const QString &sökväg)> krok);

    // The close question: true when the program is to end (the settings are
    // then written and the program ended through the desktop seam).
    bool QueryUnload();

    // Runs the command of a toolbar button's key; an unknown key does nothing.
    void Toolbar_ButtonClick(const QString &nyckel);

    // The list, as the other windows see it.
    std::optional<QString> valdNyckel() const override;
    std::vector<int> platserIListordning() const override;
    void väljPlats(int plats) override;
    // Selects the record at this place (0 = the first) of the register file
    // just read, shows it in the list and the detail pane as a click on it
    // would; false when the register holds no record there. Used at start
    // (--post).
    bool visaPosition(int position);
    std::vector<int> synligaPlatser() const override;
    std::vector<int> markeradePlatser() const override;
    bool filtrerad() const override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // The file commands.
    void MnuNytt_Click();
    void MnuÖppna_Click();
    // Reads the register at the path and makes it the open one (file, stamp,
    // table, sync state, title, count); false, with nothing changed, when it
    // cannot be read. The caller shows öppningsfel, the message with the
    // file's name and orsak.
    bool läsRegister(const QString &sökväg, QString &orsak);
    void öppningsfel(const QString &sökväg, const QString &orsak);
    void MnuSpara_Click();
    void MnuSparasom_Click();
    void MnuAvsluta_Click();
    void MnuRensa_Click();
    // Undoes the last step (true) or does the undone one again (false), and
    // selects the first record the step put back.
    void ångraSteg(bool ångra);

    // The registers opened or saved last, read from the settings when first needed.
    QStringList &senaste();
    // A register was opened or saved: it goes first in the list, which is stored.
    void kommIhåg(const QString &sökväg);
    // The "Senaste registren" menu as the list stands, a missing file dimmed.
    void byggSenaste();
    // A register of the list is opened as "Öppna..." opens the file chosen.
    void öppnaSenaste(const QString &sökväg);

    Sparning sparaSom();
    // "Vill du spara registret först?": false when the command is to stop
    // there (Avbryt, or Ja and a save that failed).
    bool sparaFörst();
    // Writes the table to AktuellFil; a failure shows the save message.
    bool SparaRegister();

    // The detail text of the record at the index into the pane.
    void VisaDetaljer(qint16 index);
    void Lista_ColumnClick(int kolumn);
    void Lista_ItemClick(const QModelIndex &index);
    // The filter box: the list shows the records its words let through.
    void Filter_Change();
    void tillämpaFilter();
    void rensaFilter();
    // Selects these slots (those the list shows), the first as the current item.
    void markera(const std::vector<int> &platser, int aktuell);

    // The menus, their shortcuts and pictures, and the toolbar are built from one table.
    struct Menypunkt;
    static const std::vector<Menypunkt> &menytabell();
    // What the sync commands get of the main window: its save and its status bar.
    Synkvärd synkvärd();
    void byggMenyer();
    void byggVerktygsfält();
    void byggStatusrad();
    void uppdateraAntal();
    void uppdateraTitel();
    void säkerställVal();

    Variabler &v;
    Plattform &p;
    // The program's path as the file-type registration passes it.
    const QString programSökväg;
    // The main window's own common dialog; Cancel counts as an error here.
    Dialog dialog;

    QTreeView *Lista = nullptr;
    QLineEdit *Filter = nullptr;
    QPlainTextEdit *TextRight = nullptr;
    QStatusBar *StatusBar = nullptr;
    QToolBar *Toolbar = nullptr;
    Panelyta *Paneler = nullptr;
    RecordSortProxy *Sortering = nullptr;

    // The list's pop-up menu and the detail pane's.
    QMenu *MnuRegister = nullptr, *MnuUppgift = nullptr, *MnuLista = nullptr;
    QMenu *MnuSenaste = nullptr;
    QStringList m_senaste;
    bool m_senasteLäst = false;
    // The menu item that each toolbar key runs.
    QHash<QString, QAction *> m_knappåtgärder;

    QLabel *m_tid = nullptr;
    QLabel *m_datum = nullptr;
    QLabel *m_antal = nullptr;
    // "Inga poster matchar ..." over the empty list.
    QLabel *m_ingaTräffar = nullptr;
    // The filter the list shows now, and the wait that lets a later key
    // replace a match not yet made.
    std::shared_ptr<const Sokning::Filtrering> m_filtrering;
    // The telephone numbers of the register as libphonenumber reads them, read
    // once for the filter box (made ready before a filter that holds a number).
    std::shared_ptr<Sokning::Nummerminne> m_nummerminne;
    QTimer *m_filterväntan = nullptr;
    // Reads the numbers of a register just opened once its list is shown, a
    // share at a time between the window's events, so that the first number
    // typed in the filter box does not wait for them.
    QTimer *m_nummerläsning = nullptr;
    size_t m_nummerläst = 0;
    void förberedNummer();
    std::vector<std::function<bool(const QString &)>> m_föreSparning;
    std::vector<std::function<void(const QString &)>> m_efterSparning;
    bool m_kodVäljer = false;
    bool m_startenKlar = false;
    bool m_avslutar = false;
};
