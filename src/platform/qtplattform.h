/*
 * Puts the desktop services behind the Plattform interface into effect with Qt. Both skrivUtSida
 * and skrivardialog ask the CUPS queue first whether it takes jobs; a missing lpstat, or one
 * silent for five seconds, counts as yes.
 */
#pragma once

#include "platform/plattform.h"

#include <QHash>

// The real desktop, through Qt.
class QtPlattform : public Plattform {
public:
    Svar meddelande(QWidget *ägare, const QString &text, const QString &titel, Ikon ikon, Knappar knappar) override;
    Val<QString> filDialog(QWidget *ägare, const FilFråga &fråga) override;
    Val<QColor> färgDialog(QWidget *ägare, const QColor &start) override;
    Val<QFont> typsnittDialog(QWidget *ägare, const QFont &start) override;
    QString mappDialog(QWidget *ägare, const QString &titel) override;
    bool öppnaUrl(const QUrl &adress) override;
    bool harProgramFör(const QString &schema) override;
    bool startaProgram(const QString &program, const QStringList &argument) override;
    // When false, the reason is in fel, which may be null. A page without printable area aborts
    // the job.
    bool skrivUtSida(const QStringList &rader, QString *fel) override;
    // False on cancel, and also when a native printer's queue refuses jobs, after telling the user
    // through meddelande.
    bool skrivardialog(QWidget *ägare, QPrinter &skrivare) override;
    // Blocks until the preview closes; rita runs anew at every repaint request, so it must draw
    // the whole job each time.
    void förhandsgranska(QWidget *ägare, QPrinter &skrivare, const std::function<void(QPrinter *)> &rita) override;
    QString läsInställning(const QString &app, const QString &sektion, const QString &nyckel,
                           const QString &standard) override;
    void sparaInställning(const QString &app, const QString &sektion, const QString &nyckel,
                          const QString &värde) override;
    QStringList läsInställningar(const QString &app, const QString &sektion, const Inställningar &nycklar) override;
    bool sparaInställningar(const QString &app, const QString &sektion, const Inställningar &värden,
                            QString *fel) override;
    // Outside Windows the MIME type, desktop id and icon name derive from visningstext, so keep it
    // unchanged between starts or the earlier entry is not found.
    void registreraFiltyp(const QString &programSökväg, const QString &ändelse, const QString &visningstext,
                          const QString &typnamn) override;
    QColor systemfärg(Systemfärg vilken) override;
    QString dagensDatumKort() override;
    void avsluta() override;

private:
    // The settings file of each application name, as the last reading found it.
    QHash<QString, QString> m_inställningsfil;
};

// Turns "Beskrivning|*.mönster" into a name filter of Qt's file dialog.
QString QtFilter(const QString &filter);
