// The kinds of product the chain makes (hay bales, milk crates, milk packs), one per producer:
// the producers by the names the scene gives them, resolved once when a producer or an input
// station wakes, so a misspelt name is found at build time; and one value per kind, as a
// carrier's stacks hold them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// In the order of the chain: hay bales, then milk crates, then milk packs.
enum class ProducerKind { Hay, MilkCrate, MilkPack };

// Every kind, in the chain's order.
inline constexpr std::array<ProducerKind, 3> PRODUCER_KINDS = {
    ProducerKind::Hay, ProducerKind::MilkCrate, ProducerKind::MilkPack};

// The name the scene gives each kind's producer, in the chain's order.
inline constexpr std::array<std::string_view, PRODUCER_KINDS.size()> PRODUCER_NAMES = {
    "HayProducer", "MilkCrateProducer", "MilkPackProducer"};

// One value for each product kind, looked up by the kind.
template <typename T>
struct PerProduct {
    std::array<T, PRODUCER_KINDS.size()> byKind{};

    T& operator[](ProducerKind kind) { return byKind[static_cast<std::size_t>(kind)]; }
    const T& operator[](ProducerKind kind) const { return byKind[static_cast<std::size_t>(kind)]; }
};

// "HayProducer", "MilkCrateProducer" or "MilkPackProducer"; nullopt for any other name.
std::optional<ProducerKind> ProducerKindNamed(std::string_view name);
