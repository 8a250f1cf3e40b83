// Reads one object of a JSON data or settings file field by field, checking each value: reading
// a field marks it known, so a field nothing read (a misspelt name) is refused at the end, and
// every fault names the field by its full path, such as "truck.moneyPile.pos[2]".
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FieldReader {
public:
    // What a reader throws: the field's path, what is wrong with it and the value found there
    // in short form (empty when the field is missing). The caller words the message.
    struct Fault : std::runtime_error {
        Fault(std::string field, std::string what, std::string found);
        std::string field;
        std::string problem;
        std::string found;
    };

    // `object` must outlive the reader; `path` is empty for the file's top level. Fails when
    // `object` is not a JSON object.
    FieldReader(const nlohmann::json& object, std::string path);

    const std::string& path() const { return path_; }
    // The full path of `field` of this object.
    std::string PathOf(std::string_view field) const;

    // The field's value (marking it known), or null when it is missing.
    const nlohmann::json* Find(std::string_view field) const;
    // The field's value; fails when it is missing.
    const nlohmann::json& At(std::string_view field) const;
    // Fails naming this object's field, with the value found there.
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

    // The fields that nothing has read, in the file's order.
    std::vector<std::string> UnknownFields() const;
    // Fails on the first field that nothing has read, saying `what` of it.
    void Finish(std::string_view what = "is not a field of this object") const;

    // Fields that must be there.
    FieldReader Object(std::string_view field) const;
    // A list of objects, at most `most` of them.
    std::vector<FieldReader> Objects(std::string_view field, std::size_t most) const;
    // A list of exactly `count` texts that are not empty.
    std::vector<std::string> Texts(std::string_view field, std::size_t count) const;
    // The most points a list may hold (a station's slots per layer, a route's stops).
    static constexpr std::size_t MOST_POINTS = 64;

    // Where points may lie: from `low` to `high` in each of x, y and z, with the words that
    // say so in a message ("on the farm's ground").
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
        std::string where;
    };

    // A whole number from `minimum` to `most`.
    int Int(std::string_view field, int minimum, int most) const;
    // A count of things the game makes (characters, a capacity): a whole number from `minimum`
    // to `most`, the most the game can hold.
    int Count(std::string_view field, int minimum, int most) const;
    // A finite number above 0 (positive) or of at least 0 (not negative), at most `most`.
    float Positive(std::string_view field, float most) const;
    float NotNegative(std::string_view field, float most) const;
    // A point in `box`.
    glm::vec3 Vec3(std::string_view field, const Box& box) const;
    // Three numbers above 0 and at most `most`.
    glm::vec3 PositiveVec3(std::string_view field, float most) const;
    // A size on the ground: two numbers above 0, at most `most` (x, z).
    glm::vec2 Size(std::string_view field, glm::vec2 most) const;
    // A text that is not empty.
    std::string Text(std::string_view field) const;
    // One of the named texts, as its value; the message lists them ("must be "a" or "b"").
    template <typename E>
    E Choice(std::string_view field,
             std::initializer_list<std::pair<std::string_view, E>> options) const;
    // Which of `names` the field's text is (its index), as Choice reads it.
    std::size_t OneOf(std::string_view field, std::span<const std::string_view> names) const;
    // A list of at least `minimum` and at most `most` points, each in `box`.
    std::vector<glm::vec3> Points(std::string_view field, std::size_t minimum, std::size_t most,
                                  const Box& box) const;
    // A list of exactly `count` numbers from `minimum` to `most`.
    std::vector<float> Numbers(std::string_view field, std::size_t count, float minimum,
                               float most) const;
    std::vector<int> Ints(std::string_view field, std::size_t count, int minimum, int most) const;

    // Fields that may be left out, keeping `fallback` (null, where allowed, is "none").
    double NumberOr(std::string_view field, double fallback, double min, double max) const;
    std::optional<double> NumberOrNull(std::string_view field, std::optional<double> fallback,
                                       double min, double max) const;
    std::int64_t IntegerOr(std::string_view field, std::int64_t fallback, std::int64_t min,
                           std::int64_t max) const;
    std::uint64_t UnsignedOr(std::string_view field, std::uint64_t fallback) const;
    bool BoolOr(std::string_view field, bool fallback) const;
    std::string TextOr(std::string_view field, std::string fallback) const;
    std::optional<std::string> TextOrNull(std::string_view field,
                                          std::optional<std::string> fallback) const;
    std::vector<std::string> TextListOr(std::string_view field,
                                        std::vector<std::string> fallback) const;
    // An object whose values are all texts.
    std::map<std::string, std::string> TextMapOr(std::string_view field,
                                                 std::map<std::string, std::string> fallback) const;
    // One of the named texts; the message says "must be one of "a", "b"".
    template <typename E>
    E ChoiceOr(std::string_view field, E fallback,
               std::initializer_list<std::pair<std::string_view, E>> options) const;
    // The nested object; a missing one reads as empty, so all its fields keep their defaults.
    FieldReader ObjectOrEmpty(std::string_view field) const;
    // The nested object, or none when the field is missing or null.
    std::optional<FieldReader> ObjectOrNull(std::string_view field) const;

private:
    // The path of item `index` of the list `field`, as "field[index]".
    std::string ItemPathOf(std::string_view field, std::size_t index) const;
    std::optional<std::size_t> OneOfOr(std::string_view field,
                                       std::span<const std::string_view> names) const;

    const nlohmann::json& object_;
    std::string path_;
    mutable std::set<std::string, std::less<>> known_;
};

template <typename E>
E FieldReader::Choice(std::string_view field,
                      std::initializer_list<std::pair<std::string_view, E>> options) const {
    std::vector<std::string_view> names;
    for (const auto& option : options) names.push_back(option.first);
    return std::data(options)[OneOf(field, names)].second;
}

template <typename E>
E FieldReader::ChoiceOr(std::string_view field, E fallback,
                        std::initializer_list<std::pair<std::string_view, E>> options) const {
    std::vector<std::string_view> names;
    for (const auto& option : options) names.push_back(option.first);
    const std::optional<std::size_t> chosen = OneOfOr(field, names);
    return chosen ? std::data(options)[*chosen].second : fallback;
}
