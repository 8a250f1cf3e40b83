// What the fuzzers feed with outside input: the farm file, the sandbox and services files,
// remote setting values, number texts and the store's reading of a damaged file. Each takes
// one input and returns normally whatever the bytes are; a crash, a sanitizer report, an
// uncaught exception or a broken promise (checked with FUZZ_CHECK) is a fault. The libFuzzer
// targets call them, and so do the normal tests for every seed and every crash found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace FuzzTargets {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

void FarmFile(const std::uint8_t* data, std::size_t size);
void SandboxFile(const std::uint8_t* data, std::size_t size);
void ServicesFile(const std::uint8_t* data, std::size_t size);
void RemoteValue(const std::uint8_t* data, std::size_t size);
void NumberText(const std::uint8_t* data, std::size_t size);
void StoreFile(const std::uint8_t* data, std::size_t size);

struct Named {
    const char* name;  // also the folder of its seeds and cases
    Target target;
};
inline constexpr Named ALL[] = {{"farm_file", FarmFile},         {"sandbox_file", SandboxFile},
                                {"services_file", ServicesFile}, {"remote_value", RemoteValue},
                                {"number_text", NumberText},     {"store_file", StoreFile}};

}  // namespace FuzzTargets
