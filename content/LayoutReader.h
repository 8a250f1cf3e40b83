// Reads one object of a JSON data file field by field, checking each value, and names the
// field (its full path, such as "truck.moneyPile.pos[2]") in the message of anything wrong.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class LayoutReader {
public:
    // What a reader throws: the field's path and what is wrong with it.
    struct Problem : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // `node` must outlive the reader; `path` is empty for the file's top level.
    LayoutReader(const nlohmann::json& node, std::string path);

    // Fails on any field outside the list (a misspelt name would otherwise be ignored).
    void OnlyFields(std::initializer_list<std::string_view> fields) const;

    LayoutReader Object(std::string_view field) const;
    // A list of objects, at most `most` of them.
    std::vector<LayoutReader> Objects(std::string_view field, std::size_t most) const;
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
    // A list of at least `minimum` and at most `most` points, each in `box`.
    std::vector<glm::vec3> Points(std::string_view field, std::size_t minimum, std::size_t most,
                                  const Box& box) const;
    // A list of exactly `count` numbers from `minimum` to `most`.
    std::vector<float> Numbers(std::string_view field, std::size_t count, float minimum,
                               float most) const;
    std::vector<int> Ints(std::string_view field, std::size_t count, int minimum, int most) const;

    // Fails naming this object's field.
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

private:
    const nlohmann::json& At(std::string_view field) const;
    std::string PathOf(std::string_view field) const;
    // The path of item `index` of the list `field`, as "field[index]".
    std::string ItemPathOf(std::string_view field, std::size_t index) const;
    glm::vec3 ReadVec3(const nlohmann::json& value, const std::string& path) const;
    glm::vec3 ReadPoint(const nlohmann::json& value, const std::string& path, const Box& box) const;
    float ReadNumber(const nlohmann::json& value, const std::string& path) const;
    float AtMost(std::string_view field, float number, float most) const;

    const nlohmann::json& node_;
    std::string path_;
};
