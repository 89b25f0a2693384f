#pragma once

#include "platform/plattform.h"
#include "register/posttabell.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QProgressBar;
class QTimer;

// A colour sample on the export dialog: the colour it shows, and whether that
// is one of the system's colours, which the page takes as the system gives it
// at the moment of the export.
struct Färgprov {
    QColor färg;
    std::optional<Plattform::Systemfärg> system;
    QColor nu(Plattform &p) const { return system ? p.systemfärg(*system) : färg; }
};

// What the export dialog chose for the page: text size, title and the three colours.
struct Sidformat {
    int storlek = 1;
    QString titel;
    Färgprov bakgrund, text, länk;
};

// The progress window of the HTML export. It appears with an empty bar, and
// its one-shot timer then builds the page from the records of these slots,
// in this order, writes it to sökväg, tells the user and closes the window.
// The user cannot close it.
class HTMLMätare : public QDialog {
public:
    HTMLMätare(Plattform &plattform, const PostTabell &tabell, std::vector<int> platser, Sidformat format,
               QString sökväg, QWidget *ägare);

    QProgressBar *Progress = nullptr;
    QTimer *Timer1 = nullptr;

    void Timer1_Timer();
    void SkapaDokument();

    // Whether the last export wrote its file.
    bool skapat() const { return m_skapat; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    Plattform &m_plattform;
    const PostTabell &m_tabell;
    const std::vector<int> m_platser;
    const Sidformat m_format;
    const QString m_sökväg;
    bool m_klar = false;
    bool m_skapat = false;
};
