// The raw results of one shard of a study, as `farm sim --shard K/N` leaves them in its out
// folder (shard.json): which share of the installs it played, what it played them on (the
// study's numbers and seed, the farm file, the sandbox profile and the program, each by its
// content) and every install's result. `farm sim merge` takes the shards of one study and
// writes the report the whole study played in one run would have written, to the byte.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

namespace ShardResults {

using Json = nlohmann::ordered_json;

inline constexpr const char* FILE_NAME = "shard.json";

// What the installs were played on, `program` being the file that played them; shards merge
// only when theirs are the same.
Json Study(const SimOptions& options, const std::filesystem::path& program);
// Writes shard.json into the out folder: the results of the installs of the options' shard
// (null for an install that did not finish), played by `program`. Returns the number of those.
int Write(const SimOptions& options, const std::filesystem::path& program);
// Merges the shards in `folders` into the report in `outFolder`. An error in words naming the
// shard at fault (missing, given twice, of another study), else empty.
std::string Merge(const std::vector<std::filesystem::path>& folders,
                  const std::filesystem::path& outFolder);

}  // namespace ShardResults
