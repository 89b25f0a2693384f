// The window's stored place comes from a text file anyone may edit: any eight
// texts read without harm, give sizes within their bounds, write back as they
// were read, and are kept on the screen.
#include "fuzzstod.h"
#include "mainwindow/core/fonsterlage.h"

#include <QHash>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList texter = Fuzzstod::texter(data, size, int(Fonsterlage::nycklar().size()));
    QHash<QString, QString> lagrat;
    for (qsizetype i = 0; i < Fonsterlage::nycklar().size(); ++i)
        lagrat.insert(Fonsterlage::nycklar().at(i), texter.value(i));
    const Fonsterlage::Läge l = Fonsterlage::läs([&lagrat](const QString &n) { return lagrat.value(n); });
    if (l.ram) {
        Fuzzstod::krav(l.ram->width() >= Fonsterlage::MinstaFönstersida && l.ram->width() <= Fonsterlage::StörstaSida);
        Fuzzstod::krav(l.ram->height() >= Fonsterlage::MinstaFönstersida &&
                       l.ram->height() <= Fonsterlage::StörstaSida);
        // On a 1280 by 1024 screen with a frame of 8 by 32, the whole frame is on it.
        const QRect skärm(0, 0, 1280, 1024);
        const QRect r = Fonsterlage::klämd(*l.ram, QSize(8, 32), skärm);
        Fuzzstod::krav(skärm.contains(QRect(r.topLeft(), r.size() + QSize(8, 32))));
    }
    for (const auto &k : {l.kolumn1, l.kolumn2})
        Fuzzstod::krav(!k || (*k >= Fonsterlage::MinstaKolumn && *k <= Fonsterlage::StörstaSida));
    Fuzzstod::krav(!l.delning || *l.delning >= 0);
    // Written and read again, the same place.
    QHash<QString, QString> skrivet;
    Fonsterlage::skriv(l, [&skrivet](const QString &n, const QString &t) { skrivet.insert(n, t); });
    Fuzzstod::krav(Fonsterlage::läs([&skrivet](const QString &n) { return skrivet.value(n); }) == l);
    return 0;
}
