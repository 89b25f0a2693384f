// Finding duplicates in a full register: the generated contacts (namesakes
// by the hundred, each with numbers of their own), and the same with every
// tenth contact there twice, once typed and once imported with its mobile
// number written the international way; and those pairs again with every
// copy imported from a card with a UID, so that every other record is
// compared by the UID the export derives for it.
#include "dubbletter/core/matchning.h"
#include "generator.h"
#include "register/posttabell.h"

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

std::vector<Post> medDubbletter(int antal) {
    std::vector<Post> poster = Generator::poster(antal - antal / 11);
    for (size_t i = 0; poster.size() < size_t(antal); i += 10) {
        Post kopia = poster[i];
        kopia.Mobil = QStringLiteral("+46 ") + kopia.Mobil.mid(1);
        kopia.Email = kopia.Email.toUpper();
        poster.push_back(kopia);
    }
    return poster;
}

void hitta(benchmark::State &state, const std::vector<Post> &poster, int medUidFrån = -1) {
    RecordTable tabell;
    tabell.läsIn(poster);
    QHash<PostId, QString> kända;
    for (int plats = std::max(medUidFrån, 0); medUidFrån >= 0 && plats < tabell.antalPlatser(); ++plats)
        kända.insert(tabell.id(plats), QStringLiteral("kort-%1").arg(plats));
    size_t säkra = 0, grupper = 0;
    for (auto _ : state) {
        const std::vector<Matchning::Grupp> g = Matchning::hitta(tabell, kända);
        grupper = g.size();
        säkra = size_t(std::count_if(g.begin(), g.end(), [](const Matchning::Grupp &x) { return x.säker; }));
        benchmark::DoNotOptimize(grupper);
    }
    state.counters["sakra"] = double(säkra);
    state.counters["grupper"] = double(grupper);
}

// The whole command's work before the window shows: every record's keys
// read from the table and the groups made.
void BM_HittaDubbletter(benchmark::State &state) { hitta(state, Generator::poster(int(state.range(0)))); }

void BM_HittaDubbletterMedPar(benchmark::State &state) { hitta(state, medDubbletter(int(state.range(0)))); }

void BM_HittaDubbletterMedUid(benchmark::State &state) {
    const int antal = int(state.range(0));
    hitta(state, medDubbletter(antal), antal - antal / 11);
}

} // namespace

// The keys are made on several threads: the time that counts is the wall clock's.
BENCHMARK(BM_HittaDubbletter)->Arg(1000)->Arg(10000)->Arg(32767)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HittaDubbletterMedPar)->Arg(32767)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HittaDubbletterMedUid)->Arg(32767)->UseRealTime()->Unit(benchmark::kMillisecond);
