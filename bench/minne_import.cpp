// "--minne-import FILE": the memory of "Importera alla" of FILE into an empty
// register, the import window closed, then an undo and a redo, as the main
// window runs them, in a process of its own. Prints one line of key=value:
// the resident memory of the empty program (bas_kib), the peak above it
// (VmHWM, topp_kib), what is resident after the import window closed, after
// the undo and after the redo (efter_*_kib), the history's own bytes after
// the redo and the file's size. Nothing here asserts a figure.
#include "minne_import.h"

#include "angra/angring.h"
#include "import/importera.h"
#include "mainwindow/interface.h"
#include "tystplattform.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long statusKib(const char *namn) {
    std::ifstream f("/proc/self/status");
    std::string rad;
    const size_t n = std::strlen(namn);
    while (std::getline(f, rad))
        if (rad.compare(0, n, namn) == 0 && rad.size() > n && rad[n] == ':')
            return std::stol(rad.substr(n + 1));
    return -1;
}

// From here VmHWM counts from what is resident now.
bool nollställTopp() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    return bool(f);
}

} // namespace

int minneImport(const QString &fil) {
    TystPlattform p;
    Variabler v;
    Interface huvud{v, p, QStringLiteral("vikanto7")};
    huvud.efterStarten();
    QCoreApplication::processEvents();
    const long bas = statusKib("VmRSS");
    if (!nollställTopp()) {
        std::fprintf(stderr, "minne-import: /proc/self/clear_refs cannot be written\n");
        return 1;
    }
    // The menu's own commands: the import window (modal, driven from its
    // event loop as the user's clicks would), then Ctrl+Z and Ctrl+Shift+Z.
    auto kommando = [&huvud](const char *namn) {
        QAction *a = huvud.findChild<QAction *>(QString::fromUtf8(namn));
        if (a)
            a->trigger();
        return a != nullptr;
    };
    p.fil = fil;
    bool drevs = false;
    QTimer::singleShot(0, &huvud, [&drevs] {
        auto *d = dynamic_cast<Importera *>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->Öppna_Click();
        d->ImportAlla_Click();
        d->Avbryt_Click();
        drevs = true;
    });
    if (!kommando("MnuImportera") || !drevs) {
        std::fprintf(stderr, "minne-import: the import window did not run\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const long efterImport = statusKib("VmRSS");
    const int poster = v.AntalPoster();
    kommando("MnuÅngra");
    QCoreApplication::processEvents();
    const long efterÅngra = statusKib("VmRSS");
    if (v.AntalPoster() != 0) {
        std::fprintf(stderr, "minne-import: the undo left %d records\n", v.AntalPoster());
        return 1;
    }
    kommando("MnuGörOm");
    QCoreApplication::processEvents();
    const long efterGörOm = statusKib("VmRSS");
    const long topp = statusKib("VmHWM");
    if (v.AntalPoster() != poster) {
        std::fprintf(stderr, "minne-import: the redo brought back %d of %d records\n", v.AntalPoster(), poster);
        return 1;
    }
    std::printf("poster=%d fil_b=%lld bas_kib=%ld topp_kib=%ld efter_import_kib=%ld efter_angra_kib=%ld "
                "efter_gorom_kib=%ld historik_b=%zu\n",
                poster, static_cast<long long>(QFileInfo(fil).size()), bas, topp - bas, efterImport - bas,
                efterÅngra - bas, efterGörOm - bas, Angring::minne(v.PostLista));
    return 0;
}
