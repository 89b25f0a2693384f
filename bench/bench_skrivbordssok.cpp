// One question from the desktop's search with a full favourite register,
// once read: the hits of the words (GetInitialResultSet, KRunner's Match) and
// what the first five show (GetResultMetas), as the provider answers them
// without the bus. The first reading of the register (its file, its
// telephone numbers through libphonenumber) is measured apart.
#include "generator.h"
#include "sokleverantor/core/skrivbordssok.h"
#include "telefon/telefon.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Sökmiljö {
    QTemporaryDir tmp;
    QString fil = tmp.filePath(QStringLiteral("alla.rgr"));
    explicit Sökmiljö(int antal) {
        QFile f(fil);
        if (f.open(QIODevice::WriteOnly))
            f.write(Generator::filbytes(Generator::poster(antal)));
    }
};

void fråga(benchmark::State &state, const QStringList &ord) {
    Sökmiljö m(int(state.range(0)));
    Skrivbordssok::Sökare s(&Telefon::inrikesSiffror, [&m] { return QStringList{m.fil}; });
    s.sök(ord); // read once
    qsizetype träffar = 0;
    for (auto _ : state) {
        const QStringList ids = s.sök(ord);
        for (qsizetype i = 0; i < ids.size() && i < 5; ++i)
            benchmark::DoNotOptimize(s.visning(ids[i]));
        träffar = ids.size();
    }
    if (träffar == 0 || s.läsningar() != 1)
        state.SkipWithError("no hit, or the register was read again");
    state.counters["träffar"] = double(träffar);
}

// One e-mail address: every record asked, one hit.
void BM_SkrivbordssokEnTraff(benchmark::State &state) { fråga(state, {QStringLiteral("20000@example")}); }
// A common beginning: the 50 hits found early.
void BM_SkrivbordssokVanligt(benchmark::State &state) { fråga(state, {QStringLiteral("an")}); }
// A mobile number of the register typed with +46 and blanks: every record's
// numbers asked.
void BM_SkrivbordssokNummer(benchmark::State &state) {
    const QString mobil = Generator::poster(int(state.range(0)))[size_t(state.range(0) / 2)].Mobil;
    fråga(state, {QStringLiteral("+46"), mobil.mid(1, 2), mobil.mid(4, 3), mobil.mid(7)});
}

void BM_SkrivbordssokForstaLasning(benchmark::State &state) {
    Sökmiljö m(int(state.range(0)));
    for (auto _ : state) {
        Skrivbordssok::Sökare s(&Telefon::inrikesSiffror, [&m] { return QStringList{m.fil}; });
        benchmark::DoNotOptimize(s.sök({QStringLiteral("x")}));
    }
}

} // namespace

BENCHMARK(BM_SkrivbordssokEnTraff)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkrivbordssokVanligt)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkrivbordssokNummer)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkrivbordssokForstaLasning)->Arg(32767)->Unit(benchmark::kMillisecond);
