/*
 * Reads typed, bounded values out of one JSON object and turns the first thing wrong into a thrown
 * Problem that names the place and the rule broken. A public read looks its field up with At,
 * checks the type or shape, then the bounds, and only then converts. Object and Objects hand out
 * readers for nested objects whose path extends this one, so a message deep in the tree still
 * gives the full way from the root. The read methods are const and share just the node and its
 * path, so fields can be read in any order.
 */
#include "content/LayoutReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/text/ShortText.h"

namespace {

// Never returns, which callers rely on: the code after a failed check runs only when the check
// passed.
[[noreturn]] void Throw(const std::string& path, std::string_view what) {
    throw LayoutReader::Problem(path + " " + std::string(what));
}

}  // namespace

LayoutReader::LayoutReader(const nlohmann::json& node, std::string path)
    : node_(node), path_(std::move(path)) {}

// The root reader has an empty path, so its fields have no leading dot: "player" at the root, then
// "player.radius" inside it.
std::string LayoutReader::PathOf(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

void LayoutReader::Fail(std::string_view field, std::string_view what) const {
    Throw(PathOf(field), what);
}

// Turns a misspelt field into an error instead of passing over it. It only looks for extra names;
// a missing field is reported by At when it is read.
void LayoutReader::OnlyFields(std::initializer_list<std::string_view> fields) const {
    for (const auto& [key, value] : node_.items()) {
        bool known = false;
        for (std::string_view field : fields) known = known || key == field;
        // The key comes from the file and can be of any length, so it goes through ShortText
        // before it enters the message.
        if (!known) Fail(ShortText::Of(key), "is not a field of this object");
    }
}

// The result refers into the JSON node and is not a copy. A field set to null counts as present
// and fails later, at the caller's type check.
const nlohmann::json& LayoutReader::At(std::string_view field) const {
    auto found = node_.find(std::string(field));
    if (found == node_.end()) Fail(field, "is missing");
    return *found;
}

// Items count from 0, as in "lines[2]" for the third line.
std::string LayoutReader::ItemPathOf(std::string_view field, std::size_t index) const {
    return PathOf(field) + "[" + std::to_string(index) + "]";
}

LayoutReader LayoutReader::Object(std::string_view field) const {
    const nlohmann::json& value = At(field);
    if (!value.is_object()) Fail(field, "must be an object");
    return LayoutReader(value, PathOf(field));
}

std::vector<LayoutReader> LayoutReader::Objects(std::string_view field, std::size_t most) const {
    const nlohmann::json& value = At(field);
    // The size is checked before the loop, so an oversized list fails without a reader being made
    // for its items. An empty list passes and gives no readers.
    if (!value.is_array() || value.size() > most)
        Fail(field, "must be a list of at most " + std::to_string(most) + " objects");
    std::vector<LayoutReader> readers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string path = ItemPathOf(field, i);
        if (!value[i].is_object()) Throw(path, "must be an object");
        readers.emplace_back(value[i], path);
    }
    return readers;
}

// The list must hold exactly `count` texts; both a shorter and a longer one fail.
std::vector<std::string> LayoutReader::Texts(std::string_view field, std::size_t count) const {
    const nlohmann::json& value = At(field);
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        // The type test comes first because get<std::string>() throws the library's own error,
        // without the path, on any other type.
        if (!value[i].is_string() || value[i].get<std::string>().empty())
            Throw(ItemPathOf(field, i), "must be a text that is not empty");
        texts.push_back(value[i].get<std::string>());
    }
    return texts;
}

float LayoutReader::ReadNumber(const nlohmann::json& value, const std::string& path) const {
    if (!value.is_number()) Throw(path, "must be a number");
    // Read as a double first, so that a value such as 1e39, which is finite but beyond the largest
    // float (about 3.4e38), is caught before the cast.
    double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Throw(path, "must be a finite number");
    return static_cast<float>(number);
}

int LayoutReader::Int(std::string_view field, int minimum, int most) const {
    const nlohmann::json& value = At(field);
    // Goes by how the number is written: 5 passes, while 5.0 is stored as a floating-point number
    // and fails.
    if (!value.is_number_integer()) Fail(field, "must be a whole number");
    // Unsigned numbers past the largest signed one read as negative: compare them as doubles.
    const double number = value.get<double>();
    if (number < minimum) Fail(field, "must be at least " + std::to_string(minimum));
    if (number > most) Fail(field, "must be at most " + std::to_string(most));
    // Both bounds are ints and have been checked, so the value fits.
    return value.get<int>();
}

int LayoutReader::Count(std::string_view field, int minimum, int most) const {
    const nlohmann::json& value = At(field);
    // Checks the upper bound ahead of Int to give the fuller message. Anything else, a wrong type
    // or a value below the minimum, falls through to Int and its messages.
    if (value.is_number_integer() && value.get<double>() > most)
        Fail(field, "must be at most " + std::to_string(most) + ", the most the game can hold");
    return Int(field, minimum, most);
}

// Hands the number back unchanged when it is within the bound, so that callers can return the call
// directly. The bound itself is allowed.
float LayoutReader::AtMost(std::string_view field, float number, float most) const {
    if (number > most) Fail(field, fmt::format("must be at most {}", most));
    return number;
}

float LayoutReader::Positive(std::string_view field, float most) const {
    float number = ReadNumber(At(field), PathOf(field));
    // Zero fails here, unlike in NotNegative.
    if (!(number > 0.0f)) Fail(field, "must be above 0");
    return AtMost(field, number, most);
}

float LayoutReader::NotNegative(std::string_view field, float most) const {
    float number = ReadNumber(At(field), PathOf(field));
    if (number < 0.0f) Fail(field, "must be 0 or more");
    return AtMost(field, number, most);
}

glm::vec3 LayoutReader::ReadVec3(const nlohmann::json& value, const std::string& path) const {
    if (!value.is_array() || value.size() != 3) Throw(path, "must be a list of 3 numbers");
    // Braces evaluate from left to right, so the first bad component is the one reported.
    return {ReadNumber(value[0], path + "[0]"), ReadNumber(value[1], path + "[1]"),
            ReadNumber(value[2], path + "[2]")};
}

glm::vec3 LayoutReader::ReadPoint(const nlohmann::json& value, const std::string& path,
                                  const Box& box) const {
    // Both ends of the box are allowed on each axis. The message names the axis by its index, so a
    // y out of range is reported at "[1]" of the point, together with the box's own words for
    // where it must be.
    glm::vec3 point = ReadVec3(value, path);
    for (int axis = 0; axis < 3; ++axis)
        if (!(point[axis] >= box.low[axis] && point[axis] <= box.high[axis]))
            Throw(
                path + "[" + std::to_string(axis) + "]",
                fmt::format("must be from {} to {}, {}", box.low[axis], box.high[axis], box.where));
    return point;
}

glm::vec3 LayoutReader::Vec3(std::string_view field, const Box& box) const {
    return ReadPoint(At(field), PathOf(field), box);
}

// The bounds apply to all three components together, so the message names the field and not the
// component.
glm::vec3 LayoutReader::PositiveVec3(std::string_view field, float most) const {
    glm::vec3 value = ReadVec3(At(field), PathOf(field));
    if (!(value.x > 0.0f && value.y > 0.0f && value.z > 0.0f))
        Fail(field, "must hold 3 numbers above 0");
    if (!(value.x <= most && value.y <= most && value.z <= most))
        Fail(field, fmt::format("must hold 3 numbers of at most {}", most));
    return value;
}

glm::vec2 LayoutReader::Size(std::string_view field, glm::vec2 most) const {
    // Numbers is given the widest upper bound because the limit can differ per axis; the loop
    // below applies it and names the item. Its minimum of 0 still lets 0 through, which the next
    // check refuses.
    std::vector<float> numbers = Numbers(field, 2, 0.0f, std::numeric_limits<float>::max());
    if (!(numbers[0] > 0.0f && numbers[1] > 0.0f)) Fail(field, "must hold 2 numbers above 0");
    for (int axis = 0; axis < 2; ++axis)
        if (numbers[axis] > most[axis])
            Throw(ItemPathOf(field, axis), fmt::format("must be at most {}", most[axis]));
    return {numbers[0], numbers[1]};
}

std::string LayoutReader::Text(std::string_view field) const {
    const nlohmann::json& value = At(field);
    if (!value.is_string() || value.get<std::string>().empty())
        Fail(field, "must be a text that is not empty");
    return value.get<std::string>();
}

std::vector<glm::vec3> LayoutReader::Points(std::string_view field, std::size_t minimum,
                                            std::size_t most, const Box& box) const {
    const nlohmann::json& value = At(field);
    // A value that is not a list gets this message too. The size is tested only after the type,
    // and the upper limit has its own message.
    if (!value.is_array() || value.size() < minimum)
        Fail(field, "must be a list of at least " + std::to_string(minimum) + " points");
    if (value.size() > most)
        Fail(field, "must be a list of at most " + std::to_string(most) + " points");
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < value.size(); ++i)
        points.push_back(ReadPoint(value[i], ItemPathOf(field, i), box));
    return points;
}

std::vector<float> LayoutReader::Numbers(std::string_view field, std::size_t count, float minimum,
                                         float most) const {
    const nlohmann::json& value = At(field);
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = ItemPathOf(field, i);
        float number = ReadNumber(value[i], path);
        // Both limits are inclusive, and the item is named with its index, so the second number of
        // a list fails at "[1]".
        if (number < minimum) Throw(path, fmt::format("must be at least {}", minimum));
        if (number > most) Throw(path, fmt::format("must be at most {}", most));
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<int> LayoutReader::Ints(std::string_view field, std::size_t count, int minimum,
                                    int most) const {
    const nlohmann::json& value = At(field);
    if (!value.is_array() || value.size() != count)
        Fail(field, "must be a list of " + std::to_string(count) + " whole numbers");
    std::vector<int> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = ItemPathOf(field, i);
        if (!value[i].is_number_integer()) Throw(path, "must be a whole number");
        // Compared as a double for the same reason as in Int: a huge unsigned value must fail the
        // upper bound and not wrap round to a negative number. Only after both checks is it
        // narrowed to int.
        const double number = value[i].get<double>();
        if (number < minimum)
            Throw(path, "must be a whole number of at least " + std::to_string(minimum));
        if (number > most)
            Throw(path, "must be at most " + std::to_string(most) + ", the most the game can hold");
        numbers.push_back(value[i].get<int>());
    }
    return numbers;
}
