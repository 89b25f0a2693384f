// Undoing and redoing "Importera alla" of a full file into a register of one
// record, so that the register holds 32,768 records after it: the table, the
// main list's model and its sorting proxy, as the Ctrl+Z and Ctrl+Shift+Z of
// the main window run them. The memory the history takes is measured too.
#include "angra/angring.h"
#include "generator.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "tystplattform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

// The bytes of records held as texts, as the import dialog holds them.
double textbytes(const std::vector<Post> &poster) {
    double n = double(poster.capacity() * sizeof(Post));
    for (const Post &p : poster)
        for (Fält f : FilOrdning)
            n += double((p.*f).capacity()) * sizeof(QChar);
    return n;
}

struct Ångermiljö {
    TystPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    QTemporaryDir tmp;
    QUndoStack &historik = Angring::historik(v.PostLista);
    double importbytes = 0;
    double filbytes = 0;

    explicit Ångermiljö(int antal) {
        const QString fil = tmp.filePath(QStringLiteral("import.rgr"));
        QFile ut(fil);
        ut.open(QIODevice::WriteOnly);
        ut.write(Generator::filbytes(Generator::poster(antal)));
        ut.close();
        v.PostLista.läsIn(Generator::poster(1));
        p.fil = fil;
        Importera d(p, v, &huvud);
        d.Öppna_Click();
        d.ImportAlla_Click();
        importbytes = textbytes(d.ImportPoster);
        filbytes = double(QFileInfo(fil).size());
        QCoreApplication::processEvents();
    }
};

void BM_AngraImporteraAlla(benchmark::State &state) {
    Ångermiljö m(int(state.range(0)));
    const int efter = m.v.AntalPoster();
    // The history keeps the records only while they are out of the table:
    // its bytes done and undone, beside the imported records' own and the file's.
    state.counters["historik_gjord_B"] = double(Angring::minne(m.v.PostLista));
    m.historik.undo();
    state.counters["historik_angrad_B"] = double(Angring::minne(m.v.PostLista));
    state.counters["importerade_B"] = m.importbytes;
    state.counters["fil_B"] = m.filbytes;
    m.historik.redo();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        m.historik.undo();
        state.PauseTiming();
        if (m.v.AntalPoster() != 1)
            state.SkipWithError("the undo left records");
        QCoreApplication::processEvents();
        m.historik.redo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["poster"] = efter;
}

void BM_GorOmImporteraAlla(benchmark::State &state) {
    Ångermiljö m(int(state.range(0)));
    // The generated register's first record is the one already there, which the import leaves out.
    const int efter = m.v.AntalPoster();
    for (auto _ : state) {
        state.PauseTiming();
        m.historik.undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        m.historik.redo();
        state.PauseTiming();
        if (m.v.AntalPoster() != efter)
            state.SkipWithError("the redo did not bring every record back");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["poster"] = m.v.AntalPoster();
}

} // namespace

BENCHMARK(BM_AngraImporteraAlla)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GorOmImporteraAlla)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
