// The benchmark program: runs every benchmark, then prints each path's time
// beside the baseline measured in the same run, as a ratio.
#include "generator.h"
#include "grund/atomiskfil.h"
#include "minne_import.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Collects the results so that the ratios can be printed after the run.
class Insamlare : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tider; // name -> real time in the reported unit

    // With --benchmark_repetitions the median of the repetitions counts.
    void ReportRuns(const std::vector<Run> &körningar) override {
        ConsoleReporter::ReportRuns(körningar);
        for (const Run &r : körningar) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration && !medianer.count(r.run_name.str()))
                tider[r.benchmark_name()] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medianer.insert(r.run_name.str());
                tider[r.run_name.str()] = r.GetAdjustedRealTime();
            }
        }
    }

private:
    std::set<std::string> medianer;
};

} // namespace

int main(int argc, char **argv) {
    // "--skriv-register N FILE" writes the generated register of N records to
    // FILE and stops, so that other measurements use the same contacts.
    if (argc == 4 && std::strcmp(argv[1], "--skriv-register") == 0) {
        const int antal = std::atoi(argv[2]);
        if (antal < 1 || antal > Registerfil::MaxPoster) {
            std::fprintf(stderr, "between 1 and %d records\n", Registerfil::MaxPoster);
            return 2;
        }
        QString fel;
        if (!sparaAtomiskt(QString::fromLocal8Bit(argv[3]), Generator::filbytes(Generator::poster(antal)), &fel)) {
            std::fprintf(stderr, "%s\n", qPrintable(fel));
            return 1;
        }
        return 0;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // "--minne-import FILE": the memory of importing all of FILE, its undo and redo.
    if (argc == 3 && std::strcmp(argv[1], "--minne-import") == 0)
        return minneImport(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    Insamlare rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();

    // Every benchmark named BM_Something/N is compared with the baseline of
    // its own file: the export's with BM_HTMLBaslinje/N, the others with BM_Baslinje/N.
    auto tid = [&](const std::string &namn) {
        const auto it = rapport.tider.find(namn);
        return it == rapport.tider.end() ? 0.0 : it->second;
    };
    auto delar = [](const std::string &namn) {
        const auto snedstreck = namn.find('/');
        if (snedstreck == std::string::npos)
            return std::pair<std::string, std::string>{namn, {}};
        return std::pair<std::string, std::string>{
            namn.substr(0, snedstreck), namn.substr(snedstreck + 1, namn.find('/', snedstreck + 1) - snedstreck - 1)};
    };
    std::printf("\nRatios to the baseline (read, split and decode the same file) in this run:\n");
    for (const auto &[namn, t] : rapport.tider) {
        const auto [familj, arg] = delar(namn);
        if (arg.empty() || familj == "BM_Baslinje" || familj == "BM_HTMLBaslinje" || familj.rfind("BM_Golv", 0) == 0)
            continue;
        const std::string bas = (familj.rfind("BM_HTML", 0) == 0 ? "BM_HTMLBaslinje/" : "BM_Baslinje/") + arg;
        if (tid(bas) > 0)
            std::printf("  %-40s %10.3f ms  %6.2f x %s\n", namn.c_str(), t, t / tid(bas), bas.c_str());
    }

    // The open and the re-sort beside the floors of this machine.
    std::printf("\nRatios to the floors in this run:\n");
    for (const char *arg : {"1000", "10000", "32767"}) {
        const std::pair<const char *, const char *> par[] = {{"BM_Oppna/", "BM_GolvAvkoda/"},
                                                             {"BM_SorteraOm/", "BM_GolvRang/"}};
        for (const auto &[namn, golv] : par)
            if (tid(namn + std::string(arg)) > 0 && tid(golv + std::string(arg)) > 0)
                std::printf("  %-40s %6.2f x %s%s\n", (namn + std::string(arg)).c_str(),
                            tid(namn + std::string(arg)) / tid(golv + std::string(arg)), golv, arg);
    }

    // The cost per record at each size, and how it grows from the smallest
    // register to the largest.
    std::printf("\nCost per record (microseconds) at 1000, 10000 and 32767 records; growth from 1000 to 32767:\n");
    std::map<std::string, std::map<int, double>> perPost;
    for (const auto &[namn, t] : rapport.tider) {
        const auto [familj, arg] = delar(namn);
        if (!arg.empty() && namn.find("iterations") == std::string::npos)
            perPost[familj][std::atoi(arg.c_str())] = t * 1000.0 / std::atof(arg.c_str());
    }
    for (const auto &[familj, kostnad] : perPost) {
        std::printf("  %-24s", familj.c_str());
        for (int n : {1000, 10000, 32767}) {
            const auto it = kostnad.find(n);
            if (it == kostnad.end())
                std::printf("  %10s", "-");
            else
                std::printf("  %10.3f", it->second);
        }
        if (kostnad.count(1000) && kostnad.count(32767) && kostnad.at(1000) > 0)
            std::printf("  x%.2f", kostnad.at(32767) / kostnad.at(1000));
        std::printf("\n");
    }
    return 0;
}
