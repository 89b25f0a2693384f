// Searching and importing with a full register, each beside the baseline of
// the same run (reading, splitting and decoding the register file).
#include "generator.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "register/registerfil.h"
#include "search/core/traffmodell.h"
#include "search/sok.h"
#include "tystplattform.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct Sökfil {
    QTemporaryDir tmp;
    QString sökväg;
};

const QString &sökfil(int antal) {
    static std::map<int, std::unique_ptr<Sökfil>> filer;
    auto &f = filer[antal];
    if (!f) {
        f = std::make_unique<Sökfil>();
        f->sökväg = f->tmp.filePath(QStringLiteral("import.rgr"));
        QFile ut(f->sökväg);
        ut.open(QIODevice::WriteOnly);
        ut.write(Generator::filbytes(Generator::poster(antal)));
    }
    return f->sökväg;
}

// The program's main window over an open register, and a search dialog on it.
struct Sökmiljö {
    TystPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    Sök dialog{p, v, &huvud};
    explicit Sökmiljö(int antal) { v.PostLista.läsIn(Generator::poster(antal)); }
};

void sök(benchmark::State &state, const QString &ord, bool allaTräffar) {
    Sökmiljö m(int(state.range(0)));
    m.dialog.Sökord->setText(ord);
    for (auto _ : state) {
        m.dialog.Sök_Click();
        benchmark::DoNotOptimize(m.dialog.Modell->rowCount());
    }
    const int träffar = m.dialog.Modell->rowCount();
    if (träffar != (allaTräffar ? int(state.range(0)) : 0))
        state.SkipWithError("unexpected number of hits");
    state.counters["traffar"] = träffar;
}

// "Sök" with a word no record holds.
void BM_SokIngenTraff(benchmark::State &state) { sök(state, QStringLiteral("qxzy"), false); }

// "Sök" with a word every record holds, in its country field near the end:
// every field before it is tested, then the hit list is filled and sorted.
void BM_SokAllaTraffar(benchmark::State &state) { sök(state, QStringLiteral("sverige"), true); }

struct Importmiljö {
    TystPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    explicit Importmiljö(int antal) { p.fil = sökfil(antal); }
};

// Opening a file in the import dialog: reading it and filling the sorted list.
void BM_ImportOppna(benchmark::State &state) {
    Importmiljö m(int(state.range(0)));
    Importera d(m.p, m.v, &m.huvud);
    for (auto _ : state) {
        d.Öppna_Click();
        benchmark::DoNotOptimize(d.Modell->rowCount());
    }
}

// "Importera alla" of a whole file into an empty register: the table, the main
// list's model and its sorting proxy.
void BM_ImporteraAlla(benchmark::State &state) {
    Importmiljö m(int(state.range(0)));
    Importera d(m.p, m.v, &m.huvud);
    d.Öppna_Click();
    for (auto _ : state) {
        d.ImportAlla_Click();
        state.PauseTiming();
        if (m.v.AntalPoster() != int(state.range(0)))
            state.SkipWithError("not every record was imported");
        m.v.PostLista.återställ();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Both: open the file in the dialog, then "Importera alla".
void BM_ImporteraFil(benchmark::State &state) {
    Importmiljö m(int(state.range(0)));
    for (auto _ : state) {
        Importera d(m.p, m.v, &m.huvud);
        d.Öppna_Click();
        d.ImportAlla_Click();
        state.PauseTiming();
        m.v.PostLista.återställ();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SokIngenTraff)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SokAllaTraffar)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOppna)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImporteraAlla)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImporteraFil)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
