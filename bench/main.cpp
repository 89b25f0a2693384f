// The benchmark program: runs every benchmark, then prints each path's time
// beside the baseline measured in the same run, as a ratio.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Collects the results so that the ratios can be printed after the run.
class Insamlare : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tider; // name -> real time in the reported unit

    void ReportRuns(const std::vector<Run> &körningar) override {
        ConsoleReporter::ReportRuns(körningar);
        for (const Run &r : körningar)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                tider[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Insamlare rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();

    // Every benchmark named BM_Something/N is compared with BM_Baslinje/N.
    std::printf("\nRatios to the baseline (read, split and decode the same file) in this run:\n");
    for (const auto &[namn, tid] : rapport.tider) {
        const auto snedstreck = namn.find('/');
        if (snedstreck == std::string::npos || namn.rfind("BM_Baslinje", 0) == 0)
            continue;
        const std::string arg = namn.substr(snedstreck + 1, namn.find('/', snedstreck + 1) - snedstreck - 1);
        const auto bas = rapport.tider.find("BM_Baslinje/" + arg);
        if (bas == rapport.tider.end() || bas->second <= 0)
            continue;
        std::printf("  %-40s %10.3f ms  %6.2f x baseline\n", namn.c_str(), tid, tid / bas->second);
    }
    return 0;
}
