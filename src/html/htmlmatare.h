#pragma once

#include <QDialog>
#include <QString>

class QProgressBar;
class QTimer;
class SkapaHTML;

// The progress window of the HTML export. It appears with an empty bar, and
// its one-shot timer then builds the page from the records in the order the
// main list shows them, writes it, tells the user and closes the window. The
// user cannot close it; the export dialog beneath it stays open.
class HTMLMätare : public QDialog {
public:
    explicit HTMLMätare(SkapaHTML &formulär);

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
    SkapaHTML &m_formulär;
    bool m_klar = false;
    bool m_skapat = false;
};
