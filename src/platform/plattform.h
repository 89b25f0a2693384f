#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// Everything that crosses from the program to the desktop goes through here:
// message boxes and questions, the common dialogs, opening an address with
// the desktop's program, starting a program, printing, the settings store,
// the file-type registration, system colours and the date. QtPlattform is the
// real desktop; the tests use a scripted fake.
class Plattform {
public:
    enum class Ikon { Information, Fråga };
    // JaNejFörvalNej: Ja and Nej with Nej the default, for a question where Ja cannot be undone.
    enum class Knappar { Ok, JaNej, JaNejAvbryt, JaNejFörvalNej };
    enum class Svar { Ok, Ja, Nej, Avbryt };

    enum class Filtyp { Öppna, Spara };
    struct FilFråga {
        Filtyp typ = Filtyp::Öppna;
        QString titel;     // empty: the dialog's own title
        QString filter;    // "Beskrivning|*.mönster"
        QString startnamn; // the file name the dialog offers
        bool frågaFöreErsätt = false;
        int startfilter = 0; // the filter shown first, counted from 0
        // When set: receives the index of the filter chosen in the dialog.
        int *valtFilter = nullptr;
    };

    enum class Utfall { Valt, Avbrutet, Fel };

    template <typename T> struct Val {
        Utfall utfall = Utfall::Avbrutet;
        T värde{};
        bool valt() const { return utfall == Utfall::Valt; }
    };

    virtual ~Plattform() = default;

    // A message box or question. The text is always shown as plain text.
    virtual Svar meddelande(QWidget *ägare, const QString &text, const QString &titel, Ikon ikon, Knappar knappar) = 0;

    virtual Val<QString> filDialog(QWidget *ägare, const FilFråga &fråga) = 0;
    virtual Val<QColor> färgDialog(QWidget *ägare, const QColor &start) = 0;
    // Fel when the dialog cannot be shown at all.
    virtual Val<QFont> typsnittDialog(QWidget *ägare, const QFont &start) = 0;
    // The chosen folder's path, or the empty text on Cancel.
    virtual QString mappDialog(QWidget *ägare, const QString &titel) = 0;

    // Hands an address or a file to the desktop's program for it.
    virtual bool öppnaUrl(const QUrl &adress) = 0;
    // Whether the desktop names a program for addresses of this scheme
    // ("tel"); true when it cannot tell, so that öppnaUrl is tried.
    virtual bool harProgramFör(const QString & /*schema*/) { return true; }
    // Starts a program with an argument list, never through a command line.
    virtual bool startaProgram(const QString &program, const QStringList &argument) = 0;

    // One page of text lines on the default printer, laid out by the program's
    // page rule. False, with a reason in fel, when printing failed.
    virtual bool skrivUtSida(const QStringList &rader, QString *fel) = 0;

    // The print dialog over this printer: the user picks the printer, its
    // options and the copies; the job prints whole. True when the user chose
    // to print (and the queue takes jobs).
    virtual bool skrivardialog(QWidget *ägare, QPrinter &skrivare) = 0;
    // The print preview of the pages that rita paints onto the printer it is
    // handed; printing from the preview prints them on that printer.
    virtual void förhandsgranska(QWidget *ägare, QPrinter &skrivare, const std::function<void(QPrinter *)> &rita) = 0;

    // The per-user settings store: text values under application, section and key.
    virtual QString läsInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                   const QString &standard) = 0;
    virtual void sparaInställning(const QString &app, const QString &sektion, const QString &nyckel,
                                  const QString &värde) = 0;

    // Many keys in one visit to the store: each pair is a key and its default
    // text (reading) or its value (writing), in the order they are handled.
    using Inställningar = QList<QPair<QString, QString>>;
    virtual QStringList läsInställningar(const QString &app, const QString &sektion, const Inställningar &nycklar) {
        QStringList ut;
        for (const auto &[nyckel, standard] : nycklar)
            ut << läsInställning(app, sektion, nyckel, standard);
        return ut;
    }
    // False, with the reason in fel, when the store could not be written; the
    // stored settings are then left as they were.
    virtual bool sparaInställningar(const QString &app, const QString &sektion, const Inställningar &värden,
                                    QString *fel) {
        Q_UNUSED(fel);
        for (const auto &[nyckel, värde] : värden)
            sparaInställning(app, sektion, nyckel, värde);
        return true;
    }

    // Registers the register file type with the desktop; failures are ignored.
    virtual void registreraFiltyp(const QString &programSökväg, const QString &ändelse, const QString &visningstext,
                                  const QString &typnamn) = 0;

    enum class Systemfärg { Knappyta, Knapptext };
    virtual QColor systemfärg(Systemfärg vilken) = 0;

    // Today's date in the system's short date format.
    virtual QString dagensDatumKort() = 0;

    // Ends the program at once.
    virtual void avsluta() = 0;
};
