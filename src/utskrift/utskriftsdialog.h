#pragma once

#include "register/post.h"
#include "settings/avsandare.h"
#include "utskrift/core/utskriftslayout.h"
#include "utskrift/ritning.h"

#include <QDialog>
#include <QPageLayout>
#include <array>
#include <optional>
#include <vector>

class Listval;
class Plattform;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
struct Variabler;

// What the four print dialogs share: the choice of records ("Poster"), the
// buttons "Förhandsgranska", "Skriv ut..." and "Spara som PDF...", and the
// path from the chosen records to the preview, the printer or the PDF file.
// Each dialog adds its own settings and paints its pages.
class Utskriftsdialog : public QDialog {
public:
    QComboBox *Urval;
    QPushButton *Förhandsgranska, *Skrivut, *SparaPdf, *Stäng;

    void Förhandsgranska_Click();
    void Skrivut_Click();
    void SparaPdf_Click();

    // The records of the chosen kind, in the list's order.
    std::vector<Post> valdaPoster() const;

protected:
    Utskriftsdialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare, const QString &namn,
                    const QString &titel);

    // The paper of the job.
    virtual QPageLayout sidlayout() const = 0;
    // Why the settings cannot be printed, or the empty text.
    virtual QString fel() const { return {}; }
    // Whether a record needs a postal address to be printed (labels, envelopes, letters).
    virtual bool kräverAdress() const { return false; }
    virtual void rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                      const Ritning::Framsteg &framsteg) = 0;
    // After the pages went to the printer or the file.
    virtual void efterUtskrift() {}
    // The PDF file's name the save dialog offers.
    virtual QString pdfnamn() const = 0;

    // Lays out a label and its control on the next row of the dialog, in twips.
    void rad(QWidget *kontroll, const QString &ledtext, int bredd = 2400);
    // The next free row's top, in twips, and moves it on by höjd.
    int nästaRad(int höjd = 360);
    // Ends the layout: the buttons on the right, the window's size and tab order.
    void avsluta();

    // The sender's five boxes in a frame of their own, filled from the settings.
    QGroupBox *avsändarram(std::array<QLineEdit *, 5> &rutor);
    Avsändare avsändare(const std::array<QLineEdit *, 5> &rutor) const;
    // Keeps the sender in the settings for the next job.
    void sparaAvsändaren(const Avsändare &a);

    QFont typsnitt(double punkter) const;

    Plattform &m_plattform;
    Variabler &m_v;
    const Listval &m_lista;

private:
    // The records to print, the left-out ones named once; nothing when there
    // is nothing to print or the settings are wrong (the user has been told).
    std::optional<std::vector<Post>> jobb();
    void meddela(const QString &text);
    // Paints the job with a progress window that shows when it takes long;
    // false when the user stopped it there.
    bool ritaMedFramsteg(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
                         const QString &vad);

    // Says in the main window's status bar where the PDF was saved, for ms
    // (0: until another message replaces it).
    void visaSparadPdf(int ms);

    std::vector<Utskriftslayout::Urvalstyp> m_urval;
    int m_rad = 120;
    // The path of the last PDF this dialog saved, as the system writes paths.
    QString m_sparadPdf;
};

class SkrivUtListaDialog : public Utskriftsdialog {
public:
    SkrivUtListaDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
    QComboBox *Papper;
    std::array<QCheckBox *, 6> Kolumner;
    std::vector<Utskriftslayout::Kolumn> valdaKolumner() const;

protected:
    QPageLayout sidlayout() const override;
    QString fel() const override;
    void rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
              const Ritning::Framsteg &framsteg) override;
    QString pdfnamn() const override { return QStringLiteral("lista.pdf"); }
};

class SkrivUtEtiketterDialog : public Utskriftsdialog {
public:
    SkrivUtEtiketterDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
    QComboBox *Ark;
    QSpinBox *Kolumnantal, *Radantal, *Start;
    QDoubleSpinBox *Bredd, *Höjd, *Vänster, *Topp, *MellanrumX, *MellanrumY;
    Utskriftslayout::Etikettark ark() const;

protected:
    QPageLayout sidlayout() const override;
    QString fel() const override;
    bool kräverAdress() const override { return true; }
    void rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
              const Ritning::Framsteg &framsteg) override;
    QString pdfnamn() const override { return QStringLiteral("etiketter.pdf"); }

private:
    void Ark_Change();
};

class SkrivUtKuvertDialog : public Utskriftsdialog {
public:
    SkrivUtKuvertDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
    QComboBox *Format;
    std::array<QLineEdit *, 5> Avsändarrutor;

protected:
    QPageLayout sidlayout() const override;
    bool kräverAdress() const override { return true; }
    void rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
              const Ritning::Framsteg &framsteg) override;
    void efterUtskrift() override;
    QString pdfnamn() const override { return QStringLiteral("kuvert.pdf"); }
};

class BrevTillFleraDialog : public Utskriftsdialog {
public:
    BrevTillFleraDialog(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
    std::array<QLineEdit *, 5> Avsändarrutor;
    QPlainTextEdit *Brevtext;

protected:
    QPageLayout sidlayout() const override;
    bool kräverAdress() const override { return true; }
    void rita(QPagedPaintDevice &enhet, QPainter &målare, const std::vector<Post> &poster,
              const Ritning::Framsteg &framsteg) override;
    void efterUtskrift() override;
    QString pdfnamn() const override { return QStringLiteral("brev.pdf"); }
};

// The commands of the main window; each shows its dialog modally.
void SkrivUtLista(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
void SkrivUtEtiketter(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
void SkrivUtKuvert(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);
void BrevTillFlera(Plattform &plattform, Variabler &v, const Listval &lista, QWidget *ägare);

namespace Utskriftstexter {
inline const QString ListaTitel = QStringLiteral("Skriv ut lista");
inline const QString EtiketterTitel = QStringLiteral("Skriv ut etiketter");
inline const QString KuvertTitel = QStringLiteral("Skriv ut kuvert");
inline const QString BrevTitel = QStringLiteral("Brev till flera");
inline const QString PdfTitel = QStringLiteral("Spara som PDF");
inline const QString PdfFilter = QStringLiteral("PDF-fil (*.pdf)|*.pdf");
inline const QString FinnsRedan = QStringLiteral("Filen %1 finns redan.\r\nVill du ersätta den?");
inline const QString PdfSparad = QStringLiteral("PDF-filen sparades som %1");
inline const QString PdfFel = QStringLiteral("PDF-filen kunde inte sparas:\r\n%1");
inline const QString UtskriftFel = QStringLiteral("Ett fel uppstod vid utskriften\r\n"
                                                  "Kontrollera skrivaren och skrivarinställningar");
inline const QString IngaPoster = QStringLiteral("Det finns inga poster att skriva ut.");
inline const QString IngenKolumn = QStringLiteral("Välj minst en kolumn.");
inline const QString SkriverUt = QStringLiteral("Skriver ut...");
inline const QString SkaparPdf = QStringLiteral("Skapar PDF-filen...");
inline const QString Avbryt = QStringLiteral("Avbryt");
inline const QString EgnaMått = QStringLiteral("Egna mått");
inline const QString AvsändareEjSparad = QStringLiteral("Avsändaren kunde inte sparas i inställningarna:\r\n%1");
} // namespace Utskriftstexter
