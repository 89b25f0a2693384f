#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Work over n items shared out over up to 8 threads, each a range of its own:
// del(från, till) is called once per range. Fewer than ensamUnder items run
// on the calling thread alone, where starting threads would cost more than
// the work. The calling thread takes the first range and waits for the others.
template <typename Del> void påTrådar(size_t n, Del &&del, size_t ensamUnder = 4096) {
    const size_t trådar = n < ensamUnder ? 1 : size_t(std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
    if (trådar == 1) {
        del(size_t(0), n);
        return;
    }
    std::vector<std::thread> arbetare;
    const size_t bit = (n + trådar - 1) / trådar;
    for (size_t t = 1; t < trådar; ++t)
        arbetare.emplace_back(
            [&del, från = std::min(n, t * bit), till = std::min(n, (t + 1) * bit)] { del(från, till); });
    del(size_t(0), std::min(n, bit));
    for (std::thread &t : arbetare)
        t.join();
}
