// The libFuzzer entry of one fuzz target; FUZZ_FUNCTION names it (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTargets::FUZZ_FUNCTION(data, size);
    return 0;
}
