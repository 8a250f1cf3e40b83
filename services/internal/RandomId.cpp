/*
 * Builds an identifier from 16 random bytes and writes it as hexadecimal text. NewBytes draws the
 * bytes and sets the fixed version and variant bits; Digits formats them for both public
 * functions.
 */
#include "services/internal/RandomId.h"

#include <array>
#include <cstdint>
#include <random>

namespace Orvane::SDK::RandomId {
namespace {

std::array<std::uint8_t, 16> NewBytes() {
    // Each thread has its own generator, seeded once on its first call, so no lock is needed.
    thread_local std::mt19937_64 source{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = source();
        for (std::size_t j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Only the upper four bits are replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits are replaced: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    return bytes;
}

std::string Digits(bool hyphens) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::array<std::uint8_t, 16> bytes = NewBytes();
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A byte gives two digits, so the hyphen before byte 4 follows the eighth digit.
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
        text += HEX[bytes[i] >> 4];
        text += HEX[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string NewUuid() { return Digits(true); }
std::string NewUuidDigits() { return Digits(false); }

}  // namespace Orvane::SDK::RandomId
