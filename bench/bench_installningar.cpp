// The settings store at quit, beside a store that another program has grown
// to almost the 1 MB the program reads (a larger one is refused at once): the
// fourteen keys are read in one visit and written in one, with the write
// checked whole before it replaces the store.
#include "platform/qtplattform.h"
#include "register/variabler.h"
#include "settings/installningar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class TystQtPlattform : public QtPlattform {
public:
    Svar meddelande(QWidget *, const QString &, const QString &, Ikon, Knappar) override { return Svar::Ok; }
};

void BM_InstallningarStorFil(benchmark::State &state) {
    QTemporaryDir tmp;
    // The user's configuration folder, where the settings are read and written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path()));
    QDir().mkpath(tmp.filePath(QStringLiteral("Vikanto7")));
    {
        QFile f(tmp.filePath(QStringLiteral("Vikanto7/Vikanto7.ini")));
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no settings file");
            return;
        }
        f.write("[Annat]\nStor=");
        f.write(QByteArray(qsizetype(state.range(0)) << 10, 'x'));
        f.write("\n[Inst%E4llningar]\nFavorit=/a.rgr\n");
    }
    TystQtPlattform p;
    Variabler v;
    int n = 0;
    for (auto _ : state) {
        LasInstallningar(p, v);
        v.Favorit = QStringLiteral("/b%1.rgr").arg(++n);
        SparaInstallningar(p, v, nullptr);
    }
    if (p.läsInställning(QStringLiteral("Vikanto7"), QStringLiteral("Inställningar"), QStringLiteral("Favorit"),
                         QString()) != v.Favorit)
        state.SkipWithError("the favourite was not written");
}

} // namespace

// The store's size in KB; no baseline of its own, so no ratio.
BENCHMARK(BM_InstallningarStorFil)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
