// Feeds any bytes to the register reader: it must never crash, hang or grow
// without bound, and whatever it reads must write out and read back the same.
#include "register/registerfil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Registerfil::Läsning l = Registerfil::läs(bytes, 64);
    if (l.poster.size() > 64)
        std::abort();
    QByteArray ut;
    for (const Post &p : l.poster)
        if (!Registerfil::kodaPost(p, ut))
            std::abort(); // every byte read has its character in the code page
    const Registerfil::Läsning igen = Registerfil::läs(ut, 64);
    if (!igen.ok || igen.poster != l.poster)
        std::abort();
    return 0;
}
