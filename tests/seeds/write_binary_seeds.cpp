// Writes the seed corpus of the binary reader's fuzz target from the
// generator's files: write_binary_seeds DIR. With --check first it writes
// nothing and answers 1 when a seed in DIR differs from what it would write.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/binary_samples.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: write_binary_seeds [--check] DIR\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    int differ = 0;
    for (const auto& [name, bytes] : bin_seed_files()) {
        const std::string path = folder + "/" + name;
        if (check) {
            std::ifstream in(path, std::ios::binary);
            const std::string kept{std::istreambuf_iterator<char>(in), {}};
            if (kept != bytes) {
                std::fprintf(stderr, "%s is not what the generator writes\n", path.c_str());
                differ = 1;
            }
        } else {
            std::ofstream(path, std::ios::binary) << bytes;
        }
    }
    return differ;
}
