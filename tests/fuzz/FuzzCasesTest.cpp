// Every seed of the fuzzers and every input they ever crashed on, run through the same
// targets in the normal build (and under the sanitizers): a fault fixed stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCasesTest, EverySeedAndEveryCrashFoundRunsClean) {
    const fs::path root = fs::path(FARM_SOURCE_DIR) / "tests" / "fuzz";
    for (const FuzzTargets::Named& named : FuzzTargets::ALL) {
        int inputs = 0;
        for (const char* kind : {"corpus", "cases"}) {
            const fs::path folder = root / kind / named.name;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                std::vector<std::uint8_t> bytes = Bytes(entry.path());
                named.target(bytes.data(), bytes.size());
                ++inputs;
            }
        }
        EXPECT_GT(inputs, 0) << named.name << " has no seeds";
    }
}

}  // namespace
