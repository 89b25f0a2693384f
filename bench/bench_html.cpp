// Exporting the register as an HTML page, beside a baseline of the same run:
// reading the register file's bytes, splitting them at CR LF and decoding
// every line.
#include "generator.h"
#include "html/core/htmlsida.h"
#include "html/htmlmatare.h"
#include "html/skapahtml.h"
#include "mainwindow/interface.h"
#include "platform/plattform.h"
#include "register/cp1252.h"
#include "register/postlager.h"
#include "register/registerfil.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>

namespace {

struct HtmlFil {
    QTemporaryDir tmp;
    QString sökväg;
    std::vector<Post> poster;
    std::optional<Postlager> lager; // the records as the open register keeps them
};

HtmlFil &htmlFil(int antal) {
    static std::map<int, std::unique_ptr<HtmlFil>> filer;
    auto &f = filer[antal];
    if (!f) {
        f = std::make_unique<HtmlFil>();
        f->poster = Generator::poster(antal);
        f->sökväg = f->tmp.filePath(QStringLiteral("bench.rgr"));
        QFile ut(f->sökväg);
        const QByteArray bytes = Generator::filbytes(f->poster);
        if (ut.open(QIODevice::WriteOnly))
            ut.write(bytes);
        f->lager = Postlager::frånFil(bytes, Registerfil::MaxPoster);
    }
    return *f;
}

// A desktop that answers every question at once and shows nothing.
class TystPlattform : public Plattform {
public:
    Svar meddelande(QWidget *, const QString &, const QString &, Ikon, Knappar) override { return Svar::Ok; }
    Val<QString> filDialog(QWidget *, const FilFråga &) override { return {}; }
    Val<QColor> färgDialog(QWidget *, const QColor &c) override { return {Utfall::Avbrutet, c}; }
    Val<QFont> typsnittDialog(QWidget *, const QFont &f) override { return {Utfall::Avbrutet, f}; }
    QString mappDialog(QWidget *, const QString &) override { return {}; }
    bool öppnaUrl(const QUrl &) override { return true; }
    bool startaProgram(const QString &, const QStringList &) override { return true; }
    bool skrivUtSida(const QStringList &, QString *) override { return true; }
    bool skrivardialog(QWidget *, QPrinter &) override { return false; }
    void förhandsgranska(QWidget *, QPrinter &, const std::function<void(QPrinter *)> &) override {}
    QString läsInställning(const QString &, const QString &, const QString &, const QString &s) override { return s; }
    void sparaInställning(const QString &, const QString &, const QString &, const QString &) override {}
    void registreraFiltyp(const QString &, const QString &, const QString &, const QString &) override {}
    QColor systemfärg(Systemfärg v) override { return v == Systemfärg::Knappyta ? QColor(212, 208, 200) : Qt::black; }
    QString dagensDatumKort() override { return QStringLiteral("2026-12-22"); }
    void avsluta() override {}
};

// The baseline: the register file's bytes, split at CR LF, every line decoded.
void BM_HTMLBaslinje(benchmark::State &state) {
    const HtmlFil &f = htmlFil(int(state.range(0)));
    for (auto _ : state) {
        QFile in(f.sökväg);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the register file");
        const QByteArray data = in.readAll();
        std::vector<QString> rader;
        rader.reserve(size_t(data.count('\n')));
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype slut = data.indexOf("\r\n", start);
            if (slut < 0)
                slut = data.size();
            rader.push_back(Cp1252::avkoda(data.constData() + start, slut - start));
            start = slut + 2;
        }
        benchmark::DoNotOptimize(rader.data());
    }
}

// The page made from the records as the open register keeps them (the
// bytes of their lines), in rounds on several threads as the export makes
// it, streamed to its file in Windows-1252 blocks and put in place atomically.
void BM_HTMLSida(benchmark::State &state) {
    const HtmlFil &f = htmlFil(int(state.range(0)));
    if (!f.lager)
        state.SkipWithError("cannot read the register");
    HTMLSida::Format format;
    format.titel = QStringLiteral("Mina kontakter");
    const QString ut = f.tmp.filePath(QStringLiteral("sida.html"));
    const auto hämta = [&f](int i, HTMLSida::Sidskrivare::Källpost &post) {
        post.somBytes = f.lager->bytes(i, post.bytes);
        if (!post.somBytes)
            f.lager->läsTill(i, post.post);
    };
    for (auto _ : state) {
        HTMLSida::Sidskrivare sida(ut, format);
        const int n = f.lager ? f.lager->antal() : 0;
        sida.läggTillPoster(n, hämta, HTMLSida::Sidskrivare::trådarFör(n), 4096, {});
        if (!sida.slutför())
            state.SkipWithError("cannot write the page");
    }
}

// The whole export as the user starts it: the progress window over the
// export dialog, the list's order, the bar, the page written, the message.
void BM_HTMLExport(benchmark::State &state) {
    const HtmlFil &f = htmlFil(int(state.range(0)));
    TystPlattform p;
    Variabler v;
    Interface huvud(v, p, QStringLiteral("vikanto7"));
    v.PostLista.läsIn(f.poster);
    SkapaHTML formulär(p, v, huvud, &huvud);
    formulär.Filnamn->setText(QStringLiteral("sida"));
    formulär.Mapp->setText(f.tmp.path());
    formulär.Sidtitel->setText(QStringLiteral("Mina kontakter"));
    for (auto _ : state) {
        HTMLMätare mätare(p, v.PostLista, huvud.platserIListordning(), formulär.format(), formulär.sökväg(), &formulär);
        mätare.exec();
        if (!mätare.skapat())
            state.SkipWithError("the page was not written");
    }
}

} // namespace

BENCHMARK(BM_HTMLBaslinje)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLSida)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLExport)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
