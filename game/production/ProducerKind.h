// The three producers of the chain by the names the scene gives them, resolved once when a
// producer or an input station wakes, so a misspelt name is found at build time.
#pragma once

#include <optional>
#include <string_view>

// In the order of the product kinds: 0 hay bale, 1 milk crate, 2 milk pack.
enum class ProducerKind { Hay, MilkCrate, MilkPack };

// "HayProducer", "MilkCrateProducer" or "MilkPackProducer"; nullopt for any other name.
std::optional<ProducerKind> ProducerKindNamed(std::string_view name);
