// Replays a seed corpus through a fuzz target's entry point without libFuzzer,
// so that every build runs the corpus as an ordinary test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    int filer = 0;
    for (int i = 1; i < argc; ++i)
        for (const auto &post : std::filesystem::directory_iterator(argv[i])) {
            if (!post.is_regular_file())
                continue;
            std::ifstream in(post.path(), std::ios::binary);
            const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.data()), data.size());
            ++filer;
        }
    std::printf("%d filer\n", filer);
    return filer > 0 ? 0 : 1;
}
