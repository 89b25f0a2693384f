#pragma once

#include "platform/dialog.h"
#include "settings/utseende.h"

#include <QDialog>
#include <QFrame>
#include <functional>

class Plattform;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Variabler;

// A plain box whose background is the colour it stands for; a click (or
// Space while it has the focus) opens the colour dialog.
class Färgruta : public QFrame {
public:
    Färgruta(const QString &namn, const QString &tillgängligtNamn, QWidget *parent);

    quint32 färg() const { return m_färg; }
    void sättFärg(quint32 lagrad);
    std::function<void()> Click;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    quint32 m_färg = 0;
    bool m_nedtryckt = false;
};

// The settings dialog: the look of the list and the detail pane, the
// favourite register and the letter program, opened on the values in
// Variabler. Ok puts them back there and calls tillämpa, which shows them at
// once; nothing is written to the store here.
class Inställningar : public QDialog {
public:
    Inställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare);

    // The dialog's own common dialog; Cancel counts as an error here.
    Dialog dialog;

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QLabel *Label1[4];
    Färgruta *Textfärg, *Bakgrundsfärg, *Textfärgtext, *Bakgrundsfärgtext;
    QPushButton *Typsnitt;
    QCheckBox *FetTexttext;
    QLineEdit *Favorit;
    QPushButton *Bläddra;
    QLabel *Label2;
    QLineEdit *Brevmall;
    QPushButton *Bläddrabrev;
    QLabel *Label3;
    QPushButton *KnappOk, *KnappAvbryt;

    // The list font that Ok applies and the font dialog opens on.
    Utseende::Typsnitt väntandeTypsnitt;

    void Form_Load();
    void Färgruta_Click(Färgruta *ruta);
    void Typsnitt_Click();
    void Bläddra_Click();
    void Bläddrabrev_Click();
    void KnappOk_Click();
    void KnappAvbryt_Click();

protected:
    // Neither button is the cancel button, so Esc closes nothing; and the
    // window manager's close (Alt+F4, a close box it draws anyway) does what
    // Esc does: nothing. Only Ok and Avbryt close the dialog.
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void bläddra(QLineEdit *ruta, const QString &titel, const QString &filter);

    Plattform &m_plattform;
    Variabler &m_v;
    std::function<void()> m_tillämpa;
};

// "Inställningar...": the settings dialog over ägare, until it is closed.
void VisaInställningar(Plattform &plattform, Variabler &v, std::function<void()> tillämpa, QWidget *ägare);
// Reads the store once at start into Variabler: the look, the favourite, the
// letter program and the HTML folder.
void LasInstallningar(Plattform &plattform, Variabler &v);
// Writes the values of Variabler once at the end; a store that cannot be
// written is said over ägare.
void SparaInstallningar(Plattform &plattform, const Variabler &v, QWidget *ägare);

// The texts of this dialog.
namespace InstallningarTexter {
inline const QString Titel = QStringLiteral("Inställningar");
inline const QString TypsnittFel = QStringLiteral("Det gick inte att öppna dialogrutan för typsnitt");
inline const QString FavoritTitel = QStringLiteral("Ange favoritregister");
inline const QString BrevprogramTitel = QStringLiteral("Sökväg till ordbehandlare");
#ifdef Q_OS_WIN
inline const QString BrevprogramFilter = QStringLiteral("Ordbehandlare (*.exe)|*.exe");
#else
// Programs here carry no extension, so every file is listed.
inline const QString BrevprogramFilter = QStringLiteral("Ordbehandlare (*)|*");
#endif
} // namespace InstallningarTexter
