// Any field text read as an identity number, on any day: a valid number has a
// real birthday that is not after that day, its check digit is right, and its
// form with the century written out reads back to the same birthday.
#include "fuzzstod.h"
#include "kontakter/core/personnummer.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    // The first two bytes pick today, from 1900 to about 2080; the rest is the
    // text, as Latin-1 (digits come often) or as UTF-16 (every code point).
    const QDate idag = QDate(1900, 1, 1).addDays((data[0] << 8 | data[1]) % 65536);
    const bool latin1 = data[2] & 1;
    const QString text = latin1 ? QString::fromLatin1(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3))
                                : Fuzzstod::utf16(data + 3, size - 3);
    const Personnummer::Tolkning t = Personnummer::tolka(text, idag);
    using Personnummer::Status;
    if (t.status == Status::Giltigt || t.status == Status::FelKontrollsiffra) {
        Fuzzstod::krav(t.födelsedag.isValid() && t.födelsedag <= idag);
        Fuzzstod::krav(t.tioSiffror.size() == 10);
        const int väntad = Personnummer::kontrollsiffra(QStringView(t.tioSiffror).left(9));
        Fuzzstod::krav(väntad >= 0);
        Fuzzstod::krav((väntad == t.tioSiffror[9].unicode() - u'0') == (t.status == Status::Giltigt));
        // YYYY, then MMDD as written (a samordningsnummer keeps its day + 60), then -NNNC.
        const QString tolv = QString::number(t.födelsedag.year()).rightJustified(4, u'0') + t.tioSiffror.mid(2, 4) +
                             u'-' + t.tioSiffror.mid(6);
        const Personnummer::Tolkning igen = Personnummer::tolka(tolv, idag);
        Fuzzstod::krav(igen.status == t.status && igen.födelsedag == t.födelsedag && igen.samordning == t.samordning &&
                       igen.tioSiffror == t.tioSiffror);
    } else {
        Fuzzstod::krav(!t.födelsedag.isValid());
    }
    if (t.status != Status::Tomt)
        Fuzzstod::krav(t.giltigt() == Personnummer::anmärkning(t.status).isEmpty());
    return 0;
}
