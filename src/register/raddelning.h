#pragma once

#include "register/post.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

// How register file data splits into records: 17 lines each; a line ends at
// CR, CR LF is one line end, a lone LF belongs to the value, the last line
// may lack its end. The end of the data is tested only before a record, so
// data that ends inside one (an empty line at the end included) fails.
namespace Raddelning {

// How many records the data can hold, for reserving room: a record takes at
// least 17 line ends.
inline qsizetype högstaAntal(const char *data, qsizetype längd, int maxPoster) {
    const auto radslut = std::count(data, data + längd, '\r');
    return std::min<qsizetype>(radslut / AntalFält + 1, maxPoster);
}

// Calls början(n) before record n (from 0) and rad(fält, start, längd) for
// each of its lines, fält in the file's order and start an offset into the
// data. False when the data ends inside a record or holds more than
// maxPoster records; the calls made until then are not taken back.
template <class Början, class Rad>
bool dela(const char *data, qsizetype längd, int maxPoster, Början &&början, Rad &&rad) {
    qsizetype pos = 0;
    for (int n = 0; pos < längd; ++n) {
        if (n >= maxPoster)
            return false;
        början(n);
        for (int f = 0; f < AntalFält; ++f) {
            if (pos >= längd)
                return false;
            const qsizetype start = pos;
            const void *cr = std::memchr(data + pos, '\r', size_t(längd - pos));
            qsizetype radLängd;
            if (cr) {
                radLängd = static_cast<const char *>(cr) - (data + pos);
                pos += radLängd + 1;
                if (pos < längd && data[pos] == '\n')
                    ++pos;
            } else {
                radLängd = längd - pos;
                pos = längd;
            }
            rad(f, start, radLängd);
        }
    }
    return true;
}

} // namespace Raddelning
