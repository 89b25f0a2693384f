// One keystroke in the main list's filter box with an open register: the
// match over every record and the list's update (the proxy's reset, the
// selection put back and the view's new layout), beside the baseline of the
// same run (reading, splitting and decoding the register file).
#include "editing/redigering.h"
#include "generator.h"
#include "mainwindow/interface.h"
#include "register/postlager.h"
#include "register/registerfil.h"
#include "search/core/filtrering.h"
#include "telefon/telefon.h"
#include "tystplattform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>

namespace {

// The main window over a register read as the program reads a file, so that
// the records stay in the file's bytes.
struct Filtermiljö {
    TystPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    QLineEdit *filter = huvud.findChild<QLineEdit *>(QStringLiteral("Filter"));
    QTreeView *lista = huvud.findChild<QTreeView *>(QStringLiteral("Lista"));
    explicit Filtermiljö(int antal) {
        v.PostLista.läsInLager(
            *Postlager::frånFil(Generator::filbytes(Generator::poster(antal)), Registerfil::MaxPoster));
    }
    // The text as typed, the match it starts, and the list laid out anew.
    void skriv(const QString &text) {
        filter->setText(text);
        QCoreApplication::processEvents();
        lista->doItemsLayout();
    }
};

// Each step replaces one text by the other; neither narrows the other, so
// every step asks every record, as the first key in the box does.
void filtrera(benchmark::State &state, const QString &a, const QString &b) {
    Filtermiljö m(int(state.range(0)));
    m.skriv(a);
    bool tillB = true;
    for (auto _ : state) {
        m.skriv(tillB ? b : a);
        tillB = !tillB;
        benchmark::DoNotOptimize(m.lista->model()->rowCount());
    }
    m.skriv(a);
    const int visade = m.lista->model()->rowCount();
    m.skriv(b);
    if (visade == 0 || m.lista->model()->rowCount() == 0)
        state.SkipWithError("a filter let nothing through");
    state.counters["visade"] = visade;
}

// Two words in the names and the towns.
void BM_Filtrera(benchmark::State &state) {
    filtrera(state, QStringLiteral("berg stockholm"), QStringLiteral("son göteborg"));
}
// Telephone numbers typed without their dash, and with +46.
void BM_FiltreraNummer(benchmark::State &state) { filtrera(state, QStringLiteral("0701"), QStringLiteral("+46 702")); }
// From a filter back to every record, and on to a word again.
void BM_FiltreraTom(benchmark::State &state) { filtrera(state, QString(), QStringLiteral("berg")); }

// The first number typed in the box: every telephone number of the register
// read once by libphonenumber. The mobile numbers are written with +46 and
// the work numbers with another country's code, so that each goes through
// the library's parse (a number written "070-..." does not).
void läsInUtländska(RecordTable &tabell, int antal) {
    std::vector<Post> poster = Generator::poster(antal);
    for (Post &p : poster) {
        p.Mobil = QStringLiteral("+46 ") + p.Mobil.mid(1);
        if (!ärTomt(p.Telarbete))
            p.Telarbete = QStringLiteral("+47 ") + p.Telarbete.mid(1);
    }
    tabell.läsInLager(*Postlager::frånFil(Generator::filbytes(poster), Registerfil::MaxPoster));
}

void BM_LasNummer(benchmark::State &state) {
    RecordTable tabell;
    läsInUtländska(tabell, int(state.range(0)));
    for (auto _ : state) {
        Sokning::Nummerminne minne(&Telefon::inrikesSiffror);
        minne.förbered(tabell);
        benchmark::DoNotOptimize(minne.innehåller(tabell, 0, "0"));
    }
}

// One step of the main window's filling after an open (4,096 slots) of the
// same numbers: how long the window waits between two of its events.
void BM_LasNummerSteg(benchmark::State &state) {
    RecordTable tabell;
    läsInUtländska(tabell, 32767);
    for (auto _ : state) {
        Sokning::Nummerminne minne(&Telefon::inrikesSiffror);
        benchmark::DoNotOptimize(minne.förberedNågra(tabell, 0, size_t(state.range(0))));
    }
}

// Deleting every record at once, as "Markera alla" and "Ta bort post" do:
// the command answered Ja, the records gone as one step, the list following.
struct JaPlattform : TystPlattform {
    Svar meddelande(QWidget *, const QString &, const QString &, Ikon, Knappar) override { return Svar::Ja; }
};

void BM_TaBortMarkerade(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        JaPlattform p;
        Variabler v;
        Interface huvud{v, p, QStringLiteral("vikanto7")};
        v.PostLista.läsInLager(
            *Postlager::frånFil(Generator::filbytes(Generator::poster(int(state.range(0)))), Registerfil::MaxPoster));
        huvud.findChild<QTreeView *>(QStringLiteral("Lista"))->selectAll();
        state.ResumeTiming();
        TaBortValdPost(p, v, huvud, &huvud);
        QCoreApplication::processEvents();
        if (v.PostLista.AntalPoster() != 0)
            state.SkipWithError("records were left");
    }
}

} // namespace

BENCHMARK(BM_TaBortMarkerade)->Arg(1000)->Arg(10000)->Arg(32767)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filtrera)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltreraNummer)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiltreraTom)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LasNummer)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LasNummerSteg)->Arg(4096)->Unit(benchmark::kMillisecond);
