/*
 * Turns the result files of one shard's installs into a single shard.json, and turns the
 * shard.json files of a whole study back into one report. Write() stores the share, the study's
 * fields and one result per install; Merge() loads each file, compares it with the first, orders
 * the shards by index and hands the joined results to BalanceReport. The file and program hashes
 * let shards played on different machines be compared by content, not by path. Write() reads each
 * install's result.json, so it must run after the installs have ended.
 */
#include "app/sim/ShardResults.h"

#ifndef __EMSCRIPTEN__
#include <link.h>
#endif
#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include "app/sim/BalanceReport.h"

namespace ShardResults {
namespace {

namespace fs = std::filesystem;

// The words an error uses for each field of the study.
const std::pair<const char*, const char*> STUDY_FIELDS[] = {
    {"players", "number of installs"},
    {"hours", "game hours"},
    {"sessions", "number of sessions"},
    {"seed", "seed"},
    {"frameTime", "frame time"},
    {"layout", "farm file"},
    {"layoutContent", "farm file content"},
    {"sandbox", "sandbox profile"},
    {"sandboxContent", "sandbox profile content"},
    {"program", "program version"},
};

// A file's content as a 64-bit FNV-1a hash in hex ("missing" when it cannot be read).
std::string ContentHash(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "missing";
    std::uint64_t hash = 0xcbf29ce484222325ull;
    char buffer[1 << 16];
    // The last block is usually shorter than the buffer: read() then reports failure, yet gcount()
    // still holds the tail's bytes. Without the second condition the end of the file would not be
    // hashed.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the
            // upper bits of the hash where char is signed.
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 0x100000001b3ull;
        }
    }
    // Padded to 16 digits, so the text has one length whatever the value. An empty file yields the
    // starting value, which differs from "missing".
    return fmt::format("{:016x}", hash);
}

#ifndef __EMSCRIPTEN__
// The build id among a program's notes, in hex; empty when they hold none.
std::string NotedBuildId(const std::vector<char>& notes) {
    std::size_t at = 0;
    while (at + sizeof(ElfW(Nhdr)) <= notes.size()) {
        ElfW(Nhdr) head;
        // Copied out because the bytes in the vector need not be aligned for the header type.
        std::memcpy(&head, notes.data() + at, sizeof head);
        const std::size_t name = at + sizeof head;
        // Name and content are each padded to a multiple of 4: a size of 4 stays 4, a size of 5
        // takes 8. With a 12-byte header at 0, a 4-byte name and 20 bytes of content, the content
        // starts at 16 and the next note at 36.
        const std::size_t desc = name + ((std::size_t{head.n_namesz} + 3) & ~std::size_t{3});
        // This bound also covers the name, which lies before the content, so the comparison and
        // the loop below stay inside the buffer.
        if (desc + head.n_descsz > notes.size()) return {};
        // The name's size of 4 counts its closing zero, which memcmp compares too.
        if (head.n_type == NT_GNU_BUILD_ID && head.n_namesz == 4 &&
            std::memcmp(notes.data() + name, "GNU", 4) == 0) {
            std::string id;
            for (std::size_t k = 0; k < head.n_descsz; ++k)
                id += fmt::format("{:02x}", static_cast<unsigned char>(notes[desc + k]));
            return id;
        }
        at = desc + ((std::size_t{head.n_descsz} + 3) & ~std::size_t{3});
    }
    return {};
}

// The linker's build id of a program file (a hash of the whole program), read from its notes;
// empty when it is no program of this machine's kind or was linked without one.
std::string BuildId(const fs::path& program) {
    constexpr std::size_t MOST_NOTES = 1 << 16;  // a program's notes are a few dozen bytes
    std::ifstream in(program, std::ios::binary);
    auto readAt = [&in](std::uint64_t offset, void* into, std::size_t bytes) {
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(
            in.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes)));
    };
    ElfW(Ehdr) head{};
    // A program of the other word size has program headers of another size, so the e_phentsize
    // test turns it away before the loop steps through the table with this machine's layout.
    if (!readAt(0, &head, sizeof head) || std::memcmp(head.e_ident, ELFMAG, SELFMAG) != 0 ||
        head.e_phentsize != sizeof(ElfW(Phdr)))
        return {};
    for (std::uint64_t i = 0; i < head.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!readAt(head.e_phoff + i * sizeof segment, &segment, sizeof segment)) return {};
        // The size comes from the file itself, so it is bounded before it decides how much memory
        // is allocated. A program can have several note segments; the search goes on until one
        // holds a build id.
        if (segment.p_type != PT_NOTE || segment.p_filesz > MOST_NOTES) continue;
        std::vector<char> notes(segment.p_filesz);
        if (!readAt(segment.p_offset, notes.data(), notes.size())) return {};
        if (std::string id = NotedBuildId(notes); !id.empty()) return id;
    }
    return {};
}
#endif

// What names the program that played the installs: its linker's build id, or its file's content
// hash when it was linked without one.
std::string ProgramVersion(const fs::path& program) {
#ifdef __EMSCRIPTEN__
    // The browser build's command line (for its figures) has no program notes to read.
    return ContentHash(program);
#else
    const std::string id = BuildId(program);
    return id.empty() ? ContentHash(program) : id;
#endif
}

// The farm file and the sandbox profile by the names the report gives them.
std::string LayoutName(const SimOptions& o) {
    // Only the file name is kept, so the same farm file in different folders gives the same field;
    // its content is compared through the separate hash.
    return o.layout.empty() ? std::string("shipped") : o.layout.filename().string();
}
std::string SandboxName(const SimOptions& o) {
    return o.sandbox.empty() ? std::string("shipped") : fs::path(o.sandbox).filename().string();
}

// The options a study's report is made with, back from its fields.
SimOptions OptionsOf(const Json& study) {
    // Needs a study that passed the checks in Load(): the fields are read here without testing
    // that they exist or have the right type. "shipped" turns back into an empty path, and other
    // names come back without their folder, so the options serve for labelling a report and not
    // for finding the files.
    SimOptions options;
    options.players = study["players"].get<int>();
    options.hours = study["hours"].get<double>();
    options.sessions = study["sessions"].get<int>();
    options.seed = study["seed"].get<unsigned>();
    options.frameTime = study["frameTime"].get<float>();
    const std::string layout = study["layout"].get<std::string>();
    const std::string sandbox = study["sandbox"].get<std::string>();
    if (layout != "shipped") options.layout = layout;
    if (sandbox != "shipped") options.sandbox = sandbox;
    return options;
}

// One loaded shard.json with the folder it came from, which the error messages name.
struct Shard {
    fs::path folder;
    SimShard share;
    Json study = Json::object();
    Json results = Json::array();
};

// Reads a shard's file and checks it is whole; an error in words, else empty.
std::string Load(const fs::path& folder, Shard& shard) {
    std::ifstream in(folder / FILE_NAME, std::ios::binary);
    if (!in) return "There is no " + std::string(FILE_NAME) + " in " + folder.string();
    // With exceptions off, broken JSON gives a discarded value, which is reported as damage below.
    Json file = Json::parse(in, nullptr, false);
    std::string damaged = (folder / FILE_NAME).string() + " is damaged";
    if (file.is_discarded() || !file.is_object()) return damaged;
    const Json& share = file.value("shard", Json());
    const Json& study = file.value("study", Json());
    const Json& results = file.value("results", Json());
    if (!share.is_object() || !share.value("index", Json()).is_number_integer() ||
        !share.value("count", Json()).is_number_integer() || !study.is_object() ||
        !results.is_array())
        return damaged;
    for (const auto& [field, words] : STUDY_FIELDS)
        if (!study.contains(field)) return damaged + " (it has no " + words + ")";
    if (!study["players"].is_number_integer() || !study["hours"].is_number() ||
        !study["sessions"].is_number_integer() || !study["seed"].is_number_unsigned() ||
        !study["frameTime"].is_number() || !study["layout"].is_string() ||
        !study["sandbox"].is_string())
        return damaged;
    shard = {folder, {share["index"].get<int>(), share["count"].get<int>()}, study, results};
    const int players = study["players"].get<int>();
    // Must come before First() and End(), which divide by the count. As index is at least 1 and at
    // most count, the count cannot be 0 here.
    if (shard.share.index < 1 || shard.share.index > shard.share.count ||
        shard.share.count > players)
        return damaged + " (it names no share of the study)";
    // Unfinished installs are stored as null, so a whole file has exactly one entry per install of
    // its share.
    const int installs = shard.share.End(players) - shard.share.First(players);
    if (static_cast<int>(results.size()) != installs)
        return damaged + fmt::format(" (it holds {} results, not {})", results.size(), installs);
    return {};
}

// Why two shards cannot be one study, else empty.
std::string Mismatch(const Shard& first, const Shard& other) {
    if (other.share.count != first.share.count)
        return fmt::format("{} is shard {} but {} is shard {}: they split the study differently",
                           other.folder.string(), other.share.Name(), first.folder.string(),
                           first.share.Name());
    // The table's order decides which difference is named when several fields differ.
    for (const auto& [field, words] : STUDY_FIELDS)
        if (other.study[field] != first.study[field])
            return fmt::format("{} was played with another {} ({}) than {} ({})",
                               other.folder.string(), words, other.study[field].dump(),
                               first.folder.string(), first.study[field].dump());
    return {};
}

}  // namespace

Json Study(const SimOptions& options, const fs::path& program) {
    return Json{{"players", options.players},
                {"hours", options.hours},
                {"sessions", options.sessions},
                {"seed", options.seed},
                {"frameTime", options.frameTime},
                {"layout", LayoutName(options)},
                {"layoutContent", ContentHash(options.LayoutFile())},
                {"sandbox", SandboxName(options)},
                {"sandboxContent", ContentHash(options.SandboxFile())},
                {"program", ProgramVersion(program)}};
}

// Results are stored in install order, and an install without a usable result keeps its place as
// null. That keeps the array as long as the share, which Load() checks.
int Write(const SimOptions& options, const fs::path& program) {
    const SimShard share = options.shard.value_or(SimShard{});
    Json results = Json::array();
    int failed = 0;
    for (int i = share.First(options.players); i < share.End(options.players); ++i) {
        std::ifstream in(options.InstallFolder(i) / "result.json", std::ios::binary);
        Json result = Json::parse(in, nullptr, false);
        // A file that is absent or cut short fails to parse and counts as unfinished, as does JSON
        // without a timeline.
        if (result.is_discarded() || !result.contains("timeline")) {
            result = nullptr;
            ++failed;
        }
        results.push_back(std::move(result));
    }
    Json file{{"shard", {{"index", share.index}, {"count", share.count}}},
              {"study", Study(options, program)},
              {"results", std::move(results)}};
    std::ofstream(options.out / FILE_NAME, std::ios::binary) << file.dump() << "\n";
    return failed;
}

std::string Merge(const std::vector<fs::path>& folders, const fs::path& outFolder) {
    if (folders.empty()) return "There are no shards to merge";
    std::map<int, Shard> shards;
    for (const fs::path& folder : folders) {
        Shard shard;
        if (std::string problem = Load(folder, shard); !problem.empty()) return problem;
        // Comparing with one loaded shard is enough, since equality with it makes all of them
        // equal. It comes before the duplicate test, so a shard of another study is reported as
        // such even when its index is already taken.
        if (!shards.empty()) {
            std::string problem = Mismatch(shards.begin()->second, shard);
            if (!problem.empty()) return "Cannot merge: " + problem;
        }
        auto known = shards.find(shard.share.index);
        if (known != shards.end())
            return fmt::format("Shard {} is given twice: {} and {}", shard.share.Name(),
                               known->second.folder.string(), folder.string());
        shards.emplace(shard.share.index, std::move(shard));
    }
    const int count = shards.begin()->second.share.count;
    // All shards share one count, and each index is unique and from 1 to count, so finding every
    // index here means the study is complete.
    for (int index = 1; index <= count; ++index)
        if (!shards.contains(index))
            return fmt::format("Shard {} is missing", SimShard{index, count}.Name());

    // The map runs by index and shards cover consecutive installs, so the results line up in
    // install order whatever the order of the folders on the command line. Nulls are only counted.
    std::vector<Json> results;
    int failed = 0;
    for (auto& [index, shard] : shards)
        for (Json& result : shard.results) {
            if (result.is_object() && result.contains("timeline")) {
                results.push_back(std::move(result));
            } else {
                ++failed;
            }
        }
    if (results.empty()) return "No install of the shards finished; there is no report";
    const SimOptions options = OptionsOf(shards.begin()->second.study);
    BalanceReport::Write(outFolder, BalanceReport::Figures(options, results, failed));
    return {};
}

}  // namespace ShardResults
