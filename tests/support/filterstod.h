#pragma once

#include "register/posttabell.h"
#include "search/core/filtrering.h"

#include <vector>

namespace Testhjalp {

// The slots in use that the filter lets through, in slot order.
inline std::vector<int> släpps(const RecordTable &t, const Sokning::Filtrering &f) {
    std::vector<int> ut;
    for (int plats = 0; plats < t.antalPlatser(); ++plats)
        if (t.iBruk(plats) && f.släpperIgenom(t, plats))
            ut.push_back(plats);
    return ut;
}

} // namespace Testhjalp
