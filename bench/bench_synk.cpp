// CardDAV sync against a local Radicale: the first upload of a register of
// 10,000 records, and an incremental sync of a 32,767-record register with one
// change on each side, each with its number of HTTP requests (skipped when
// radicale is not installed); and the sync state of a full register, written
// with every save and read at every open.
#include "generator.h"
#include "radicale.h"

#include "kontakter/core/vcard.h"
#include "synk/motor.h"
#include "synk/tillstand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The ids of the slots: the record in slot i has id i + 1 unless the sync said otherwise.
Synk::Synkindata indata(const Radicale &server, const QString &bok, const std::vector<Post> &platser,
                        const Synk::Synktillstånd *tillstånd = nullptr, const std::vector<PostId> *ider = nullptr,
                        PostId nästaId = 0) {
    Synk::Synkindata in;
    if (tillstånd)
        in.tillstånd = *tillstånd;
    in.tillstånd.bindning.server = server.bas().toString();
    in.tillstånd.bindning.adressbok = server.bok(bok);
    in.tillstånd.bindning.användare = server.användare;
    in.platser = platser;
    for (Post &p : in.platser)
        p.Aktiv = -1;
    if (ider) {
        in.ider = *ider;
        in.nästaId = nästaId;
    } else {
        for (size_t i = 0; i < platser.size(); ++i)
            in.ider.push_back(PostId(i + 1));
        in.nästaId = PostId(platser.size() + 1);
    }
    in.lösenord = server.lösenord;
    in.tidsgräns = 600000;
    return in;
}

void räkna(benchmark::State &state, const Synk::Synkresultat &r) {
    state.counters["requests"] = r.förfrågningar;
    state.counters["writing"] = r.skrivande;
    state.counters["fetched"] = r.hämtade;
    state.counters["sent"] = r.skickade;
}

void BM_SynkForstaUppladdning(benchmark::State &state) {
    if (!Radicale::finns()) {
        state.SkipWithError("radicale is not installed");
        return;
    }
    const int antal = int(state.range(0));
    const std::vector<Post> poster = Generator::poster(antal);
    int varv = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Radicale server;
        if (!server.starta() || !server.skapaAdressbok(QStringLiteral("b%1").arg(varv))) {
            state.SkipWithError("radicale did not start");
            return;
        }
        Synk::Synkindata in = indata(server, QStringLiteral("b%1").arg(varv++), poster);
        state.ResumeTiming();
        const Synk::Synkresultat r = Synk::synkronisera(std::move(in));
        state.PauseTiming();
        if (r.fel || r.skickade != antal) {
            state.SkipWithError("the upload failed");
            return;
        }
        räkna(state, r);
        state.ResumeTiming();
    }
}

// A full book and a register in step with it, made once: the cards are written
// straight into Radicale's storage, and a first sync pairs them with the
// register's records (the last sync it took is kept for the benchmark below).
struct FullBok {
    Radicale server;
    std::vector<Post> platser;
    std::vector<PostId> ider;
    PostId nästaId = 1;
    Synk::Synktillstånd tillstånd;
    bool ok = false;
    double parningMs = 0;
    Synk::Synkresultat parning;
};

FullBok &fullBok(int antal) {
    static std::unique_ptr<FullBok> b;
    if (b)
        return *b;
    b = std::make_unique<FullBok>();
    if (!b->server.starta() || !b->server.skapaAdressbok(QStringLiteral("full")))
        return *b;
    b->platser = Generator::poster(antal);
    const QDir mapp(b->server.mapp() + QStringLiteral("/lagring/collection-root/") + b->server.användare +
                    QStringLiteral("/full"));
    for (int i = 0; i < antal; ++i) {
        const QString uid = QStringLiteral("kort-%1").arg(i);
        QFile f(mapp.filePath(uid + QStringLiteral(".vcf")));
        if (!f.open(QIODevice::WriteOnly))
            return *b;
        f.write(Vcard::nyttKort(b->platser[size_t(i)], uid));
    }
    QElapsedTimer klocka;
    klocka.start();
    Synk::Synkresultat r = Synk::synkronisera(indata(b->server, QStringLiteral("full"), b->platser));
    b->parningMs = double(klocka.nsecsElapsed()) / 1e6;
    if (r.fel || r.skickade != 0 || r.hämtade != 0)
        return *b;
    b->platser = r.platser;
    b->ider = r.ider;
    b->nästaId = r.nästaId;
    b->tillstånd = r.tillstånd;
    b->parning = r;
    b->ok = true;
    return *b;
}

// The first sync of a full register with a full book holding the same
// contacts: every card is fetched once and paired, nothing is written.
void BM_SynkForstaParning(benchmark::State &state) {
    if (!Radicale::finns()) {
        state.SkipWithError("radicale is not installed");
        return;
    }
    for (auto _ : state) {
        FullBok &b = fullBok(int(state.range(0)));
        if (!b.ok) {
            state.SkipWithError("the full book could not be made");
            return;
        }
        state.SetIterationTime(b.parningMs / 1000);
        räkna(state, b.parning);
    }
}

void BM_SynkInkrementell(benchmark::State &state) {
    if (!Radicale::finns()) {
        state.SkipWithError("radicale is not installed");
        return;
    }
    FullBok &b = fullBok(int(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("the full book could not be made");
        return;
    }
    int varv = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One card changed by another client, one record changed here.
        ++varv;
        const Post &serverns = b.platser[10];
        Post ändrad = serverns;
        ändrad.Mobil = QStringLiteral("070-%1").arg(varv);
        QString href;
        for (const Synk::Kortpost &k : b.tillstånd.kort)
            if (k.post == b.ider[10])
                href = k.href;
        if (b.server.put(href.section(QLatin1Char('/'), -1),
                         Vcard::uppdatera(b.server.hämta(href), ändrad).value_or(""), QStringLiteral("full")) >= 300) {
            state.SkipWithError("the other client's change failed");
            return;
        }
        b.platser[20].Ort = QStringLiteral("Ort %1").arg(varv);
        Synk::Synkindata in = indata(b.server, QStringLiteral("full"), b.platser, &b.tillstånd, &b.ider, b.nästaId);
        state.ResumeTiming();
        Synk::Synkresultat r = Synk::synkronisera(std::move(in));
        state.PauseTiming();
        if (r.fel || r.hämtade != 1 || r.skickade != 1) {
            state.SkipWithError("the incremental sync did not do one change each way");
            return;
        }
        räkna(state, r);
        b.platser = std::move(r.platser);
        b.ider = std::move(r.ider);
        b.nästaId = r.nästaId;
        b.tillstånd = std::move(r.tillstånd);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SynkForstaUppladdning)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SynkForstaParning)->Arg(32767)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SynkInkrementell)->Arg(32767)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The sync state of a full register, written with every save and read at every open.
Synk::Synktillstånd fulltTillstånd(int antal) {
    const std::vector<Post> poster = Generator::poster(antal);
    Synk::Synktillstånd t;
    t.bindning.adressbok = QUrl(QStringLiteral("https://moln.example.se/dav/anna/kontakter/"));
    t.bindning.användare = QStringLiteral("anna");
    t.parad = true;
    for (int i = 0; i < antal; ++i) {
        const QString uid = QStringLiteral("kort-%1").arg(i);
        t.kort.push_back({PostId(i + 1), QStringLiteral("/dav/anna/kontakter/") + uid + QStringLiteral(".vcf"),
                          "\"etag\"", uid, Vcard::posthash(poster[size_t(i)]),
                          Vcard::nyttKort(poster[size_t(i)], uid)});
    }
    return t;
}

void BM_SynkTillstandSpara(benchmark::State &state) {
    const int antal = int(state.range(0));
    const Synk::Synktillstånd t = fulltTillstånd(antal);
    // The record with id i + 1 stands at place i of the file.
    const auto ordning = [](PostId id) { return int(id) - 1; };
    QTemporaryDir mapp;
    const QString regfil = mapp.filePath(QStringLiteral("full.rgr"));
    qputenv("XDG_DATA_HOME", mapp.path().toUtf8());
    for (auto _ : state)
        if (!Synk::Synkfil::skriv(regfil, "hash", t, ordning))
            state.SkipWithError("the state could not be written");
    state.counters["bytes"] = double(QFileInfo(Synk::Synkfil::sökvägFör(regfil)).size());
}

void BM_SynkTillstandLas(benchmark::State &state) {
    const int antal = int(state.range(0));
    QTemporaryDir mapp;
    const QString regfil = mapp.filePath(QStringLiteral("full.rgr"));
    qputenv("XDG_DATA_HOME", mapp.path().toUtf8());
    // The record with id i + 1 stands at place i of the file.
    const auto ordning = [](PostId id) { return int(id) - 1; };
    if (!Synk::Synkfil::skriv(regfil, "hash", fulltTillstånd(antal), ordning)) {
        state.SkipWithError("the state could not be written");
        return;
    }
    for (auto _ : state) {
        const auto t = Synk::Synkfil::läs(regfil, "hash", [](int plats) { return PostId(plats + 1); });
        if (!t || int(t->kort.size()) != antal)
            state.SkipWithError("the state did not read back");
    }
}

} // namespace

BENCHMARK(BM_SynkTillstandSpara)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SynkTillstandLas)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();
