// A record read by its field table: each field fills its member by its rule, a part's fields
// read among the record's own, nested objects and lists name their paths, a check names its
// field, and a field nothing read is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/FieldTable.h"

namespace {

struct Spot {
    glm::vec3 at{0.0f};
    int count = 0;
};

// Holds the same part in three ways, so one table for Spot is tried inline, as a nested object and
// as list elements.
struct Pen {
    std::string name;
    Spot gate;               // its fields stand among the pen's own
    Spot trough;             // an object of its own
    std::vector<Spot> hens;  // a list
    int least = 0;
    int most = 0;
};

// The text becomes the end of the range fault, as in "must be from -10 to 10, in the yard".
const FieldReader::Box YARD{glm::vec3(-10.0f), glm::vec3(10.0f), "in the yard"};

FieldTable<Spot> SpotFields() {
    return {Fields::Of("at", &Spot::at, Fields::Rule(&FieldReader::Vec3, YARD)),
            Fields::Of("count", &Spot::count, Fields::Rule(&FieldReader::Count, 1, 9))};
}

// Among puts the gate's "at" and "count" at the pen's own level, so those names are taken there.
// The check compares two members and so needs both filled: with the defaults, 0 >= 0 would pass.
// Its first argument is the field that gets the blame.
FieldTable<Pen> PenFields() {
    return {Fields::Of("name", &Pen::name, Fields::Rule(&FieldReader::Text)),
            Fields::Among(&Pen::gate, SpotFields()),
            Fields::Nested("trough", &Pen::trough, SpotFields()),
            Fields::List("hens", &Pen::hens, 2, SpotFields()),
            Fields::Of("least", &Pen::least, Fields::Rule(&FieldReader::Int, 0, 100)),
            Fields::Of("most", &Pen::most, Fields::Rule(&FieldReader::Int, 0, 100)),
            Fields::Check<Pen>("most", "must be at least least",
                               [](const Pen& pen) { return pen.most >= pen.least; })};
}

// Valid in every field, so a test can spoil one place and know the cause of the fault. The two
// hens are exactly the most the list allows. The library turns a braced list of pairs that start
// with a string into an object, and other braced lists into arrays.
nlohmann::json AGoodPen() {
    return {{"name", "North"},
            {"at", {1, 0, 2}},
            {"count", 3},
            {"trough", {{"at", {0, 0, 5}}, {"count", 1}}},
            {"hens", {{{"at", {1, 0, 1}}, {"count", 2}}, {{"at", {2, 0, 2}}, {"count", 4}}}},
            {"least", 2},
            {"most", 5}};
}

// The fault that reading `document` throws; empty when it reads.
std::string FaultOf(const nlohmann::json& document) {
    // Only a reader's fault becomes text; another exception escapes and fails the test.
    try {
        Pen pen;
        Fields::Read(FieldReader(document, "pen"), PenFields(), pen);
        return "";
    } catch (const FieldReader::Fault& fault) {
        return fault.what();
    }
}

TEST(FieldTable, EachFieldFillsItsMemberByItsRule) {
    Pen pen;
    // With an empty path the fields carry no prefix, unlike the "pen" used in FaultOf.
    Fields::Read(FieldReader(AGoodPen(), ""), PenFields(), pen);
    EXPECT_EQ(pen.name, "North");
    EXPECT_EQ(pen.gate.at, glm::vec3(1, 0, 2));
    EXPECT_EQ(pen.gate.count, 3);
    EXPECT_EQ(pen.trough.at, glm::vec3(0, 0, 5));
    ASSERT_EQ(pen.hens.size(), 2u);
    EXPECT_EQ(pen.hens[1].count, 4);
    EXPECT_EQ(pen.most, 5);
}

TEST(FieldTable, EachFaultNamesItsFieldsPath) {
    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    } cases[] = {
        {"/count", 0, "pen.count must be at least 1"},
        {"/at/2", 11, "pen.at[2] must be from -10 to 10, in the yard"},
        {"/trough/count", "two", "pen.trough.count must be a whole number"},
        {"/trough", 3, "pen.trough must be an object"},
        {"/hens/1/at", {0, 0}, "pen.hens[1].at must be a list of 3 numbers"},
        {"/hens/1/cuont", 2, "pen.hens[1].cuont is not a field of this object"},
        {"/hens", {1, 2, 3}, "pen.hens must be a list of at most 2 objects"},
        {"/most", 1, "pen.most must be at least least"},
        {"/colour", "red", "pen.colour is not a field of this object"},
    };
    for (const auto& c : cases) {
        nlohmann::json document = AGoodPen();
        // Indexing by pointer replaces a value that exists and creates a key that doesn't, which
        // is how "cuont" and "colour" get in. Setting "most" to 1 passes its own 0 to 100 rule and
        // fails only the check, as "least" is 2.
        document[nlohmann::json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(FaultOf(document), c.message) << c.pointer;
    }
    // Assigning through a pointer can't take a key away, so the missing field has its own case.
    nlohmann::json missing = AGoodPen();
    missing["trough"].erase("at");
    EXPECT_EQ(FaultOf(missing), "pen.trough.at is missing");
}

TEST(FieldTable, AFaultCarriesItsFieldAndTheValueFoundThereAndUnreadFieldsAreListed) {
    nlohmann::json document = AGoodPen();
    document["count"] = std::string(100, 'x');
    try {
        Pen pen;
        Fields::Read(FieldReader(document, ""), PenFields(), pen);
        // Reached only if the read throws nothing; without it the test would pass with no fault
        // checked.
        FAIL() << "read a text as a count";
    } catch (const FieldReader::Fault& fault) {
        EXPECT_EQ(fault.field, "count");
        EXPECT_EQ(fault.problem, "must be a whole number");
        // The value is quoted as JSON text and cut after 40 characters: the opening quote and 39
        // of the 100 letters, then dots in place of the rest.
        EXPECT_EQ(fault.found, "\"" + std::string(39, 'x') + "...");
    }

    const nlohmann::json settings = {{"seen", 1}, {"typo", 2}, {"other", 3}};
    const FieldReader reader(settings, "section");
    EXPECT_EQ(reader.IntegerOr("seen", 0, 0, 9), 1);
    EXPECT_EQ(reader.IntegerOr("absent", 7, 0, 9), 7);
    // Must come after the reads, since having been asked for is what takes "seen" off the list.
    // "absent" gave its fallback 7 and isn't listed, as the document doesn't hold it. The names
    // come out sorted, not in the order written above.
    EXPECT_EQ(reader.UnknownFields(), (std::vector<std::string>{"other", "typo"}));
}

}  // namespace
