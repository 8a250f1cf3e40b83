#include "game/production/ProducerKind.h"

std::optional<ProducerKind> ProducerKindNamed(std::string_view name) {
    if (name == "HayProducer") return ProducerKind::Hay;
    if (name == "MilkCrateProducer") return ProducerKind::MilkCrate;
    if (name == "MilkPackProducer") return ProducerKind::MilkPack;
    return std::nullopt;
}
