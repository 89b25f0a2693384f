#pragma once

#include "platform/plattform.h"

#include <QList>
#include <QMap>
#include <QPrinter>
#include <QStringList>
#include <deque>

// A scripted desktop for tests: every call is recorded, and the answers come
// from queues filled by the test. A call whose queue is empty gets the
// cautious answer (Cancel, or "not chosen") and is counted in oväntade, so a
// test can check that its script was complete.
class FalskPlattform : public Plattform {
public:
    struct Meddelande {
        QString text;
        QString titel;
        Ikon ikon;
        Knappar knappar;
    };
    QList<Meddelande> meddelanden;
    std::deque<Svar> svar;

    QList<FilFråga> filfrågor;
    std::deque<Val<QString>> filsvar;
    // The filter each answered save dialog reports as chosen (0 when none is queued).
    std::deque<int> filtersvar;

    QList<QColor> färgfrågor;
    std::deque<Val<QColor>> färgsvar;

    QList<QFont> typsnittsfrågor;
    std::deque<Val<QFont>> typsnittssvar;

    QStringList mappfrågor;
    std::deque<QString> mappsvar;

    QList<QUrl> öppnadeUrl;
    bool öppnaLyckas = true;
    // The address schemes no program of the desktop takes.
    QStringList utanProgram;

    QList<QPair<QString, QStringList>> startadeProgram;
    bool startaLyckas = true;

    QList<QStringList> utskrifter;
    bool utskriftLyckas = true;

    // The print dialog: each answer is the queue to print on, or empty to
    // cancel; the preview paints its pages onto a PDF file when one is set.
    std::deque<QString> skrivarsvar;
    int skrivardialoger = 0;
    int förhandsgranskningar = 0;
    QString förhandsgranskningsPdf;

    QMap<QString, QString> inställningar; // "app/sektion/nyckel" -> text
    QStringList inställningsläsningar;    // keys in the order they were read
    QStringList inställningsskrivningar;  // keys in the order they were written

    QList<QStringList> filtyper;

    QColor knappyta = QColor(212, 208, 200);
    QColor knapptext = QColor(0, 0, 0);
    QString datum = QStringLiteral("2026-12-22");

    int avslut = 0;
    int oväntade = 0;

    // Convenience for scripting answers.
    void svara(Svar s) { svar.push_back(s); }
    void väljFil(const QString &sökväg) { filsvar.push_back({Utfall::Valt, sökväg}); }
    void väljFil(const QString &sökväg, int filter) {
        filsvar.push_back({Utfall::Valt, sökväg});
        filtersvar.push_back(filter);
    }
    void avbrytFil() { filsvar.push_back({Utfall::Avbrutet, {}}); }

    Svar meddelande(QWidget *, const QString &text, const QString &titel, Ikon ikon, Knappar knappar) override {
        meddelanden.push_back({text, titel, ikon, knappar});
        if (knappar == Knappar::Ok && (svar.empty() || svar.front() != Svar::Ok))
            return Svar::Ok;
        if (svar.empty()) {
            ++oväntade;
            return knappar == Knappar::JaNejAvbryt ? Svar::Avbryt : Svar::Nej;
        }
        const Svar s = svar.front();
        svar.pop_front();
        return s;
    }

    Val<QString> filDialog(QWidget *, const FilFråga &fråga) override {
        filfrågor.push_back(fråga);
        if (fråga.valtFilter)
            *fråga.valtFilter = ta(filtersvar, 0);
        return ta(filsvar, Val<QString>{Utfall::Avbrutet, {}});
    }
    Val<QColor> färgDialog(QWidget *, const QColor &start) override {
        färgfrågor.push_back(start);
        return ta(färgsvar, Val<QColor>{Utfall::Avbrutet, start});
    }
    Val<QFont> typsnittDialog(QWidget *, const QFont &start) override {
        typsnittsfrågor.push_back(start);
        return ta(typsnittssvar, Val<QFont>{Utfall::Avbrutet, start});
    }
    QString mappDialog(QWidget *, const QString &titel) override {
        mappfrågor.push_back(titel);
        return ta(mappsvar, QString());
    }
    bool harProgramFör(const QString &schema) override { return !utanProgram.contains(schema); }
    bool öppnaUrl(const QUrl &adress) override {
        öppnadeUrl.push_back(adress);
        return öppnaLyckas;
    }
    bool startaProgram(const QString &program, const QStringList &argument) override {
        startadeProgram.push_back({program, argument});
        return startaLyckas;
    }
    bool skrivUtSida(const QStringList &rader, QString *fel) override {
        utskrifter.push_back(rader);
        if (!utskriftLyckas && fel)
            *fel = QStringLiteral("skrivaren vägrade");
        return utskriftLyckas;
    }
    bool skrivardialog(QWidget *, QPrinter &skrivare) override {
        ++skrivardialoger;
        if (skrivarsvar.empty()) {
            ++oväntade;
            return false;
        }
        const QString kö = skrivarsvar.front();
        skrivarsvar.pop_front();
        if (kö.isEmpty())
            return false;
        skrivare.setPrinterName(kö);
        return true;
    }
    void förhandsgranska(QWidget *, QPrinter &skrivare, const std::function<void(QPrinter *)> &rita) override {
        ++förhandsgranskningar;
        if (förhandsgranskningsPdf.isEmpty())
            return;
        skrivare.setOutputFormat(QPrinter::PdfFormat);
        skrivare.setOutputFileName(förhandsgranskningsPdf);
        rita(&skrivare);
    }
    QString läsInställning(const QString &app, const QString &sektion, const QString &nyckel,
                           const QString &standard) override {
        const QString k = app + QLatin1Char('/') + sektion + QLatin1Char('/') + nyckel;
        inställningsläsningar.push_back(nyckel);
        return inställningar.value(k, standard);
    }
    void sparaInställning(const QString &app, const QString &sektion, const QString &nyckel,
                          const QString &värde) override {
        inställningsskrivningar.push_back(nyckel);
        inställningar.insert(app + QLatin1Char('/') + sektion + QLatin1Char('/') + nyckel, värde);
    }
    void registreraFiltyp(const QString &programSökväg, const QString &ändelse, const QString &visningstext,
                          const QString &typnamn) override {
        filtyper.push_back({programSökväg, ändelse, visningstext, typnamn});
    }
    QColor systemfärg(Systemfärg vilken) override { return vilken == Systemfärg::Knappyta ? knappyta : knapptext; }
    QString dagensDatumKort() override { return datum; }
    void avsluta() override { ++avslut; }

    // Texts of the messages shown so far.
    QStringList meddelandetexter() const {
        QStringList ut;
        for (const auto &m : meddelanden)
            ut << m.text;
        return ut;
    }

private:
    template <typename T> T ta(std::deque<T> &kö, T standard) {
        if (kö.empty()) {
            ++oväntade;
            return standard;
        }
        T v = kö.front();
        kö.pop_front();
        return v;
    }
};
