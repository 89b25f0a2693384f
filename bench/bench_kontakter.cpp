// vCard with a full register, beside the baseline of the same run (reading,
// splitting and decoding the register file of the same records): listing a
// vCard file in the import dialog, and exporting the register as vCard.
#include "generator.h"
#include "grund/atomiskfil.h"
#include "import/importera.h"
#include "kontakter/core/kontaktfil.h"
#include "kontakter/exportera.h"
#include "mainwindow/interface.h"
#include "search/core/traffmodell.h"
#include "tystplattform.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct Vcardfil {
    QTemporaryDir tmp;
    QString sökväg;
};

const QString &vcardfil(int antal) {
    static std::map<int, std::unique_ptr<Vcardfil>> filer;
    auto &f = filer[antal];
    if (!f) {
        f = std::make_unique<Vcardfil>();
        f->sökväg = f->tmp.filePath(QStringLiteral("kontakter.vcf"));
        sparaAtomiskt(f->sökväg, Kontaktfil::somVcard(Generator::poster(antal)));
    }
    return f->sökväg;
}

// "&Öppna..." in the import dialog on a vCard file: reading, parsing and
// mapping every card, and filling the sorted list.
void BM_VcardLista(benchmark::State &state) {
    TystPlattform p;
    p.fil = vcardfil(int(state.range(0)));
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    Importera d(p, v, &huvud);
    for (auto _ : state) {
        d.Öppna_Click();
        benchmark::DoNotOptimize(d.Modell->rowCount());
    }
    if (d.Modell->rowCount() != int(state.range(0)))
        state.SkipWithError("not every card was listed");
}

// Every record as vCard 3.0, written atomically to a file.
void BM_ExportVcard(benchmark::State &state) {
    const std::vector<Post> poster = Generator::poster(int(state.range(0)));
    QTemporaryDir tmp;
    const QString sökväg = tmp.filePath(QStringLiteral("export.vcf"));
    qsizetype storlek = 0;
    for (auto _ : state) {
        const QByteArray data = Export::data(poster, Export::Format::Vcard);
        storlek = data.size();
        if (!sparaAtomiskt(sökväg, data))
            state.SkipWithError("the export could not be written");
    }
    state.counters["MB"] = double(storlek) / (1 << 20);
}

} // namespace

BENCHMARK(BM_VcardLista)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportVcard)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
