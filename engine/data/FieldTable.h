// A record of a data file described by one table: each entry names a field once, with the
// member it fills and the rule (the reader's check and its bounds) it is read by, so reading,
// checking and refusing unknown fields all follow from the one list.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/FieldReader.h"

// The entries of one record's table, read in order.
template <typename Record>
using FieldTable = std::vector<std::function<void(const FieldReader&, Record&)>>;

namespace Fields {

// Reads every entry of `table` into `into`, leaving the object's other fields unread.
template <typename Record>
void ReadEntries(const FieldReader& reader, const FieldTable<Record>& table, Record& into) {
    for (const auto& entry : table) entry(reader, into);
}

// Reads the record and then refuses every field of the object no entry read.
template <typename Record>
void Read(const FieldReader& reader, const FieldTable<Record>& table, Record& into) {
    ReadEntries(reader, table, into);
    reader.Finish();
}

// A reader's method with its bounds, as a rule: Rule(&FieldReader::Count, 1, 100).
template <typename Method, typename... Bounds>
auto Rule(Method method, Bounds... bounds) {
    return [method, bounds...](const FieldReader& reader, std::string_view name) {
        return (reader.*method)(name, bounds...);
    };
}

// The field `name`, read by `rule(reader, name)` into `member`.
template <typename Record, typename T, typename ReadRule>
auto Of(std::string_view name, T Record::*member, ReadRule rule) {
    return [name, member, rule](const FieldReader& reader, Record& into) {
        into.*member = rule(reader, name);
    };
}

// The fields of the part `member`, written in the file among the record's own fields.
template <typename Record, typename Part>
auto Among(Part Record::*member, FieldTable<Part> table) {
    return [member, table = std::move(table)](const FieldReader& reader, Record& into) {
        ReadEntries(reader, table, into.*member);
    };
}

// The object `name`, read by its own table into `member`.
template <typename Record, typename Part>
auto Nested(std::string_view name, Part Record::*member, FieldTable<Part> table) {
    return [name, member, table = std::move(table)](const FieldReader& reader, Record& into) {
        Read(reader.Object(name), table, into.*member);
    };
}

// The list `name` of at most `most` objects, each read by `table` into an item of `member`.
template <typename Record, typename Item>
auto List(std::string_view name, std::vector<Item> Record::*member, std::size_t most,
          FieldTable<Item> table) {
    return [name, member, most, table = std::move(table)](const FieldReader& reader, Record& into) {
        for (const FieldReader& item : reader.Objects(name, most))
            Read(item, table, (into.*member).emplace_back());
    };
}

// A check of fields already read: fails naming the field `name` with `what` unless
// `holds(record)`.
template <typename Record, typename Holds>
auto Check(std::string_view name, std::string_view what, Holds holds) {
    return [name, what, holds](const FieldReader& reader, const Record& into) {
        if (!holds(into)) reader.Fail(name, what);
    };
}

}  // namespace Fields
