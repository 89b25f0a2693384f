// Opening, sorting and saving a register, each beside the baseline of the
// same run: reading the file's bytes, splitting its lines and decoding them.
#include "generator.h"
#include "grund/atomiskfil.h"
#include "register/cp1252.h"
#include "register/posttabell.h"
#include "register/registerfil.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

struct Fil {
    QTemporaryDir tmp;
    QString sökväg;
    QByteArray data;
};

Fil &fil(int antal) {
    static std::map<int, std::unique_ptr<Fil>> filer;
    auto &f = filer[antal];
    if (!f) {
        f = std::make_unique<Fil>();
        f->sökväg = f->tmp.filePath(QStringLiteral("bench.rgr"));
        f->data = Generator::filbytes(Generator::poster(antal));
        QFile ut(f->sökväg);
        ut.open(QIODevice::WriteOnly);
        ut.write(f->data);
    }
    return *f;
}

// The file read into the table as the program opens a register.
void läsIn(RecordTable &tabell, const Fil &f) {
    tabell.läsInLager(*Postlager::frånFil(*Registerfil::läsBytes(f.sökväg), Registerfil::MaxPoster));
}

// The baseline: the file's bytes, split at CR LF, every line decoded.
void BM_Baslinje(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    for (auto _ : state) {
        QFile in(f.sökväg);
        in.open(QIODevice::ReadOnly);
        const QByteArray data = in.readAll();
        std::vector<QString> rader;
        rader.reserve(size_t(data.count('\n')));
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype slut = data.indexOf("\r\n", start);
            if (slut < 0)
                slut = data.size();
            rader.push_back(QString::fromLatin1(data.constData() + start, slut - start));
            start = slut + 2;
        }
        benchmark::DoNotOptimize(rader.data());
    }
}

// The floor of reading: the file's bytes decoded into one text, nothing split.
void BM_GolvAvkoda(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    for (auto _ : state) {
        QFile in(f.sökväg);
        in.open(QIODevice::ReadOnly);
        const QByteArray data = in.readAll();
        const QString text = Cp1252::avkoda(data);
        benchmark::DoNotOptimize(text.constData());
    }
}

// The floor of sorting: the rows ordered by an integer rank per row made
// beforehand (the surname's place among the distinct surnames), ties by row.
void BM_GolvRang(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    const auto poster = Registerfil::läs(f.data).poster;
    QStringList namn;
    for (const Post &p : poster)
        namn << p.Efternamn;
    QStringList distinkta = namn;
    distinkta.removeDuplicates();
    const QCollator k = SvenskKollator();
    std::sort(distinkta.begin(), distinkta.end(),
              [&](const QString &a, const QString &b) { return k.compare(a, b) < 0; });
    QHash<QString, int> rangFör;
    for (int i = 0; i < distinkta.size(); ++i)
        rangFör.insert(distinkta[i], i);
    std::vector<int> rang;
    for (const QString &n : namn)
        rang.push_back(rangFör.value(n));
    std::vector<int> ordning(rang.size());
    for (auto _ : state) {
        for (size_t i = 0; i < ordning.size(); ++i)
            ordning[i] = int(i);
        std::sort(ordning.begin(), ordning.end(), [&](int a, int b) {
            return rang[size_t(a)] != rang[size_t(b)] ? rang[size_t(a)] < rang[size_t(b)] : a < b;
        });
        benchmark::DoNotOptimize(ordning.data());
    }
}

// Reading the file into the table and the sorted list model, ready to show.
void BM_Oppna(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    for (auto _ : state) {
        RecordTable tabell;
        RecordSortProxy sortering(tabell);
        sortering.sort(0);
        läsIn(tabell, f);
        benchmark::DoNotOptimize(sortering.index(0, 0));
    }
}

// Sorting the open list by the other column.
void BM_SorteraOm(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    RecordTable tabell;
    RecordSortProxy sortering(tabell);
    sortering.sort(0);
    läsIn(tabell, f);
    int kolumn = 0;
    for (auto _ : state) {
        kolumn = 1 - kolumn;
        sortering.sort(kolumn);
        benchmark::DoNotOptimize(sortering.index(0, 0));
    }
}

// Writing the table to its file.
void BM_Spara(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    RecordTable tabell;
    läsIn(tabell, f);
    QTemporaryDir tmp;
    const QString ut = tmp.filePath(QStringLiteral("ut.rgr"));
    for (auto _ : state) {
        QByteArray data;
        for (int i = 0; i <= tabell.övreGräns(); ++i)
            tabell.kodaPost(i, data);
        benchmark::DoNotOptimize(sparaAtomiskt(ut, data));
    }
}

// The memory an open register holds: table, model and sort keys.
void BM_Minne(benchmark::State &state) {
    const Fil &f = fil(int(state.range(0)));
    double mib = 0;
    for (auto _ : state) {
        malloc_trim(0);
        // Both the heap's blocks in use and the large ones malloc maps on their own.
        auto iBruk = [] {
            const struct mallinfo2 m = mallinfo2();
            return double(m.uordblks) + double(m.hblkhd);
        };
        const double före = iBruk();
        auto *tabell = new RecordTable;
        auto *sortering = new RecordSortProxy(*tabell);
        sortering->sort(0);
        läsIn(*tabell, f);
        mib = (iBruk() - före) / (1024.0 * 1024.0);
        delete sortering;
        delete tabell;
    }
    state.counters["MiB"] = mib;
}

} // namespace

BENCHMARK(BM_Baslinje)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GolvAvkoda)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GolvRang)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Oppna)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SorteraOm)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spara)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Minne)->Arg(32767)->Iterations(1)->Unit(benchmark::kMillisecond);
