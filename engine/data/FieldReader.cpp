/*
 * Turns the members of a JSON object into checked C++ values. A required read fetches its value
 * through At and an optional one through Find, on which At itself rests, so both leave the name in
 * known_; the value is then tested for type and range before it is converted. A failed test ends
 * in Raise, which throws a Fault with the full path. Readers of nested objects refer to values
 * inside the parent's JSON and keep their own known_, so each needs its own Finish, called after
 * its last read.
 */
#include "engine/data/FieldReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"
#include "engine/text/ShortText.h"

namespace {

// The throw sits in one function marked noreturn, as is Fail, so callers need no return after a
// failed check. A null `found` stands for a missing field and gives an empty found text.
[[noreturn]] void Raise(const std::string& path, std::string_view what,
                        const nlohmann::json* found) {
    throw FieldReader::Fault(path, std::string(what), found ? JsonText::Shown(*found) : "");
}

const nlohmann::json& EmptyObject() {
    // Static because readers keep a reference to their object: the one ObjectOrEmpty returns for a
    // missing field still refers to this value after the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

float ReadNumber(const nlohmann::json& value, const std::string& path) {
    if (!value.is_number()) Raise(path, "must be a number", &value);
    double number = value.get<double>();
    // The range is tested on the double, before narrowing: 1e39 is a finite double but lies beyond
    // the largest float (about 3.4e38), and converting it would be undefined. The isfinite test is
    // needed as well, because a NaN compares false with the limit.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Raise(path, "must be a finite number", &value);
    return static_cast<float>(number);
}

glm::vec3 ReadVec3(const nlohmann::json& value, const std::string& path) {
    // The braces below evaluate left to right, so with several bad components the first is the one
    // named, such as "pos[0]".
    if (!value.is_array() || value.size() != 3) Raise(path, "must be a list of 3 numbers", &value);
    return {ReadNumber(value[0], path + "[0]"), ReadNumber(value[1], path + "[1]"),
            ReadNumber(value[2], path + "[2]")};
}

glm::vec3 ReadPoint(const nlohmann::json& value, const std::string& path,
                    const FieldReader::Box& box) {
    glm::vec3 point = ReadVec3(value, path);
    // Both bounds are inclusive, and the fault names the single component that is out: with low 0
    // and high 10 on each axis, [3, 12, 4] fails as "pos[1]" and shows 12.
    for (int axis = 0; axis < 3; ++axis)
        if (!(point[axis] >= box.low[axis] && point[axis] <= box.high[axis]))
            Raise(
                path + "[" + std::to_string(axis) + "]",
                fmt::format("must be from {} to {}, {}", box.low[axis], box.high[axis], box.where),
                &value[axis]);
    return point;
}

// "a" or "b", or "a", "b" or "c": the names as a message lists them.
std::string Listed(std::span<const std::string_view> names, std::string_view separator,
                   std::string_view last) {
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Of three names, the second is preceded by `separator` and the third by `last`; a single
        // name gets neither.
        if (i > 0) listed += i + 1 == names.size() ? last : separator;
        listed += "\"" + std::string(names[i]) + "\"";
    }
    return listed;
}

}  // namespace

// The base class is initialised first, so the message is built from the parameters before the
// members below move them away. An empty path leaves out the field and its space.
FieldReader::Fault::Fault(std::string field, std::string what, std::string found)
    : std::runtime_error(field.empty() ? what : field + " " + what),
      field(std::move(field)),
      problem(std::move(what)),
      found(std::move(found)) {}

FieldReader::FieldReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
    // Checks through the members, since `path` has already been moved from here.
    if (!object_.is_object()) Raise(path_, "must be an object", &object_);
}

std::string FieldReader::PathOf(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

std::string FieldReader::ItemPathOf(std::string_view field, std::size_t index) const {
    return PathOf(field) + "[" + std::to_string(index) + "]";
}

const nlohmann::json* FieldReader::Find(std::string_view field) const {
    // Marks the name before the lookup, so a missing field is recorded too. That does no harm:
    // UnknownFields walks the object's own keys and only asks whether each is in this set. The set
    // is mutable, so const reads change it.
    known_.emplace(field);
    const auto found = object_.find(std::string(field));
    return found == object_.end() ? nullptr : &*found;
}

const nlohmann::json& FieldReader::At(std::string_view field) const {
    const nlohmann::json* value = Find(field);
    // Fail does not return, so the pointer is not null below.
    if (!value) Fail(field, "is missing");
    return *value;
}

void FieldReader::Fail(std::string_view field, std::string_view what) const {
    // Looks the field up directly and not through Find, so reporting a field does not mark it
    // known. A field that is not there is reported without a value.
    const auto found = object_.find(std::string(field));
    Raise(PathOf(field), what, found == object_.end() ? nullptr : &*found);
}

std::vector<std::string> FieldReader::UnknownFields() const {
    std::vector<std::string> unknown;
    // Looks at this object's own keys only; unread fields deeper down are found by the readers of
    // those nested objects.
    for (const auto& [key, value] : object_.items())
        if (!known_.contains(key)) unknown.push_back(key);
    return unknown;
}

void FieldReader::Finish(std::string_view what) const {
    // The first pass throws, so at most one unknown field is reported, and an empty list returns
    // normally. The key comes from the file and may be long, so its path uses a short form, while
    // the value is looked up by the full key. Fail would search by the short form and could miss
    // it.
    for (const std::string& key : UnknownFields())
        Raise(PathOf(ShortText::Of(key)), what, &object_.at(key));
}

// At refuses a missing field and the constructor a value that is not an object. The new reader
// refers into this reader's JSON, so the same object must outlive both.
FieldReader FieldReader::Object(std::string_view field) const { return {At(field), PathOf(field)}; }

std::vector<FieldReader> FieldReader::Objects(std::string_view field, std::size_t most) const {
    const nlohmann::json& value = At(field);
    // The length is checked before any reader is built. An empty list passes and gives no readers.
    if (!value.is_array() || value.size() > most)
        Fail(field, "must be a list of at most " + std::to_string(most) + " objects");
    std::vector<FieldReader> readers;
    // The constructor checks that each item is an object, so a bad one is named by its index, such
    // as "stations[2]".
    for (std::size_t i = 0; i < value.size(); ++i)
        readers.emplace_back(value[i], ItemPathOf(field, i));
    return readers;
}

std::vector<std::string> FieldReader::Texts(std::string_view field, std::size_t count) const {
    const nlohmann::json& value = At(field);
    // The array test must come first: size() is 1 for a plain text or number and the member count
    // for an object, so size alone would let other types through.
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        // The type is tested before get, which would otherwise throw the JSON library's own
        // exception in place of a Fault.
        if (!value[i].is_string() || value[i].get<std::string>().empty())
            Raise(ItemPathOf(field, i), "must be a text that is not empty", &value[i]);
        texts.push_back(value[i].get<std::string>());
    }
    return texts;
}

int FieldReader::Int(std::string_view field, int minimum, int most) const {
    const nlohmann::json& value = At(field);
    // Goes by how the number is stored, so 3.0 is refused although its value is whole.
    if (!value.is_number_integer()) Fail(field, "must be a whole number");
    // Unsigned numbers past the largest signed one read as negative: compare them as doubles.
    const double number = value.get<double>();
    // A double holds each int exactly, so these comparisons are exact near the bounds, and once
    // both pass, the conversion to int cannot overflow.
    if (number < minimum) Fail(field, "must be at least " + std::to_string(minimum));
    if (number > most) Fail(field, "must be at most " + std::to_string(most));
    return value.get<int>();
}

int FieldReader::Count(std::string_view field, int minimum, int most) const {
    const nlohmann::json& value = At(field);
    // Tests the upper bound ahead of Int only to give a fuller message. Anything else falls
    // through to Int, which words the fault: with most 100, 101 fails here and 2.5 fails there as
    // not a whole number.
    if (value.is_number_integer() && value.get<double>() > most)
        Fail(field, "must be at most " + std::to_string(most) + ", the most the game can hold");
    return Int(field, minimum, most);
}

float FieldReader::Positive(std::string_view field, float most) const {
    const float number = ReadNumber(At(field), PathOf(field));
    // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0, is refused
    // as well.
    if (!(number > 0.0f)) Fail(field, "must be above 0");
    if (number > most) Fail(field, fmt::format("must be at most {}", most));
    return number;
}

float FieldReader::NotNegative(std::string_view field, float most) const {
    const float number = ReadNumber(At(field), PathOf(field));
    // Minus zero passes, since it does not compare below 0.
    if (number < 0.0f) Fail(field, "must be 0 or more");
    if (number > most) Fail(field, fmt::format("must be at most {}", most));
    return number;
}

glm::vec3 FieldReader::Vec3(std::string_view field, const Box& box) const {
    return ReadPoint(At(field), PathOf(field), box);
}

glm::vec3 FieldReader::PositiveVec3(std::string_view field, float most) const {
    const glm::vec3 value = ReadVec3(At(field), PathOf(field));
    // These two checks name the whole field and show the whole list, while a component that is not
    // a number is named by its index in ReadVec3.
    if (!(value.x > 0.0f && value.y > 0.0f && value.z > 0.0f))
        Fail(field, "must hold 3 numbers above 0");
    if (!(value.x <= most && value.y <= most && value.z <= most))
        Fail(field, fmt::format("must hold 3 numbers of at most {}", most));
    return value;
}

glm::vec2 FieldReader::Size(std::string_view field, glm::vec2 most) const {
    // Numbers already refuses negatives, and the line below then refuses 0. The upper bound is
    // left open here because `most` can differ per axis: with most (10, 20), [12, 15] fails in the
    // loop as item 0, though 12 would fit the second axis.
    std::vector<float> numbers = Numbers(field, 2, 0.0f, std::numeric_limits<float>::max());
    if (!(numbers[0] > 0.0f && numbers[1] > 0.0f)) Fail(field, "must hold 2 numbers above 0");
    for (int axis = 0; axis < 2; ++axis)
        if (numbers[axis] > most[axis])
            Raise(ItemPathOf(field, axis), fmt::format("must be at most {}", most[axis]),
                  &At(field)[axis]);
    return {numbers[0], numbers[1]};
}

std::string FieldReader::Text(std::string_view field) const {
    const nlohmann::json& value = At(field);
    if (!value.is_string() || value.get<std::string>().empty())
        Fail(field, "must be a text that is not empty");
    return value.get<std::string>();
}

std::size_t FieldReader::OneOf(std::string_view field,
                               std::span<const std::string_view> names) const {
    const nlohmann::json& value = At(field);
    // Names are compared exactly, and the first match wins. Choice uses the index to pick from its
    // options, so `names` must keep their order. A value that is not a text gets the same message
    // as an unlisted one.
    if (value.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (value.get<std::string>() == names[i]) return i;
    Fail(field, "must be " + Listed(names, ", ", " or "));
}

std::optional<std::size_t> FieldReader::OneOfOr(std::string_view field,
                                                std::span<const std::string_view> names) const {
    const nlohmann::json* value = Find(field);
    // None means only that the field is missing, which ChoiceOr turns into its fallback; a null or
    // unlisted value fails.
    if (!value) return std::nullopt;
    if (value->is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (value->get<std::string>() == names[i]) return i;
    Fail(field, "must be one of " + Listed(names, ", ", ", "));
}

std::vector<glm::vec3> FieldReader::Points(std::string_view field, std::size_t minimum,
                                           std::size_t most, const Box& box) const {
    const nlohmann::json& value = At(field);
    if (!value.is_array() || value.size() < minimum)
        Fail(field, "must be a list of at least " + std::to_string(minimum) + " points");
    if (value.size() > most)
        Fail(field, "must be a list of at most " + std::to_string(most) + " points");
    std::vector<glm::vec3> points;
    // The item's path is extended by the component's index, so a bad y in the third point is named
    // "stops[2][1]".
    for (std::size_t i = 0; i < value.size(); ++i)
        points.push_back(ReadPoint(value[i], ItemPathOf(field, i), box));
    return points;
}

std::vector<float> FieldReader::Numbers(std::string_view field, std::size_t count, float minimum,
                                        float most) const {
    const nlohmann::json& value = At(field);
    // Size indexes the result without looking at its length, relying on this exact count.
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = ItemPathOf(field, i);
        const float number = ReadNumber(value[i], path);
        if (number < minimum) Raise(path, fmt::format("must be at least {}", minimum), &value[i]);
        if (number > most) Raise(path, fmt::format("must be at most {}", most), &value[i]);
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<int> FieldReader::Ints(std::string_view field, std::size_t count, int minimum,
                                   int most) const {
    const nlohmann::json& value = At(field);
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " whole numbers");
    std::vector<int> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = ItemPathOf(field, i);
        if (!value[i].is_number_integer()) Raise(path, "must be a whole number", &value[i]);
        // Compared as a double for the same reason as in Int.
        const double number = value[i].get<double>();
        if (number < minimum)
            Raise(path, "must be a whole number of at least " + std::to_string(minimum), &value[i]);
        if (number > most)
            Raise(path, "must be at most " + std::to_string(most) + ", the most the game can hold",
                  &value[i]);
        numbers.push_back(value[i].get<int>());
    }
    return numbers;
}

double FieldReader::NumberOr(std::string_view field, double fallback, double min,
                             double max) const {
    const nlohmann::json* value = Find(field);
    // The fallback is returned as it is, without being held to `min` and `max`.
    if (!value) return fallback;
    if (value->is_number()) {
        const double number = value->get<double>();
        // NaN and numbers out of range fall through to the one message below, as does a value of
        // another type, null included.
        if (std::isfinite(number) && number >= min && number <= max) return number;
    }
    Fail(field, fmt::format("must be a number from {} to {}", min, max));
}

std::optional<double> FieldReader::NumberOrNull(std::string_view field,
                                                std::optional<double> fallback, double min,
                                                double max) const {
    const nlohmann::json* value = Find(field);
    // Missing and null differ: with a fallback of 60, a missing field gives 60 and an explicit
    // null gives none.
    if (!value) return fallback;
    if (value->is_null()) return std::nullopt;
    if (value->is_number()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && number >= min && number <= max) return number;
    }
    Fail(field, fmt::format("must be null or a number from {} to {}", min, max));
}

std::int64_t FieldReader::IntegerOr(std::string_view field, std::int64_t fallback, std::int64_t min,
                                    std::int64_t max) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    // Unsigned must be tested first, because is_number_integer is true for unsigned numbers too.
    // The parser stores whole numbers without a minus sign as unsigned.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        // Compares as integers, since a double cannot hold each 64-bit value exactly. A negative
        // `max` must be ruled out before the cast: -1 would become 18446744073709551615 and let
        // everything under it through. Testing against `max` first also ensures that the number
        // fits the signed type when it is compared with `min`.
        if (max >= 0 && number <= static_cast<std::uint64_t>(max) &&
            static_cast<std::int64_t>(number) >= min)
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= min && number <= max) return number;
    }
    Fail(field, fmt::format("must be a whole number from {} to {}", min, max));
}

std::uint64_t FieldReader::UnsignedOr(std::string_view field, std::uint64_t fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    // In parsed text, -1 is stored as signed and 2.0 as floating point, so both are refused.
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    Fail(field, "must be a whole number of 0 or more");
}

bool FieldReader::BoolOr(std::string_view field, bool fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    // The numbers 0 and 1 are not taken as booleans.
    if (value->is_boolean()) return value->get<bool>();
    Fail(field, "must be true or false");
}

std::string FieldReader::TextOr(std::string_view field, std::string fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    // An empty text is accepted here, unlike in Text.
    if (value->is_string()) return value->get<std::string>();
    Fail(field, "must be a text");
}

std::optional<std::string> FieldReader::TextOrNull(std::string_view field,
                                                   std::optional<std::string> fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    if (value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    Fail(field, "must be null or a text");
}

std::vector<std::string> FieldReader::TextListOr(std::string_view field,
                                                 std::vector<std::string> fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    // A list that is present replaces the fallback entirely, even when it is empty; the two are
    // not merged.
    if (!value->is_array()) Fail(field, "must be a list of texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& item = (*value)[i];
        if (!item.is_string()) Raise(ItemPathOf(field, i), "must be a text", &item);
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::map<std::string, std::string> FieldReader::TextMapOr(
    std::string_view field, std::map<std::string, std::string> fallback) const {
    const nlohmann::json* value = Find(field);
    if (!value) return fallback;
    if (!value->is_object()) Fail(field, "must be an object of texts");
    std::map<std::string, std::string> texts;
    for (const auto& [name, item] : value->items()) {
        // The keys are free names that are not recorded in known_; only the field itself is
        // marked, by Find. The path is built by hand because the key belongs to the inner object.
        if (!item.is_string()) Raise(PathOf(field) + "." + name, "must be a text", &item);
        texts.emplace(name, item.get<std::string>());
    }
    return texts;
}

FieldReader FieldReader::ObjectOrEmpty(std::string_view field) const {
    const nlohmann::json* value = Find(field);
    // Both branches are const lvalues, so the conditional yields a reference and copies nothing; a
    // temporary copy would leave the reader with a dangling reference. A null that is present is
    // not an object, so the constructor refuses it.
    return {value ? *value : EmptyObject(), PathOf(field)};
}

std::optional<FieldReader> FieldReader::ObjectOrNull(std::string_view field) const {
    const nlohmann::json* value = Find(field);
    // Null counts as missing here, unlike in ObjectOrEmpty; any other value that is not an object
    // fails in the constructor.
    if (!value || value->is_null()) return std::nullopt;
    return FieldReader(*value, PathOf(field));
}
