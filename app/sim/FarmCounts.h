// What the game counts of one install's progress, read from its saved state as the store
// holds it: wallet, level, open pay-in areas, workers, upgrade levels and the lifetime-value
// totals of the services.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class SaveStore;
namespace Sdk {
class Journal;
}

// A pay-in area as the farm file names it: its saved-state key and its price.
struct AreaEntry {
    std::string id;
    long long price = 0;
};

struct FarmCounts {
    int money = 0;
    int level = 1;
    int areas = 0;  // open: the key holds the id itself (a paid area not yet open does not)
    int workers = 0;
    int hayLevel = 1;
    int increaseLevel = 1;
    int interstitials = 0;
    int rewarded = 0;
    double revenue = 0.0;
    long long cheapestClosed = 0;  // the price of the cheapest area not yet open; 0: all open

    // `areas` are the farm file's pay-in areas (Areas below).
    static FarmCounts Read(const SaveStore& store, const std::vector<AreaEntry>& areas);
    // Upgrades bought: both upgrade stations start at level 1.
    int upgrades() const { return hayLevel - 1 + increaseLevel - 1; }
};

// The pay-in areas a farm file names: every object with a text field "id" (and its "price"),
// but for the area that opens at every start ("Start"). A file that cannot be read has none.
std::vector<AreaEntry> Areas(const std::string& farmFileText);
// Their keys alone.
std::vector<std::string> AreaIds(const std::string& farmFileText);

// The value reports of levels 1 to 10 in the journal, as the attribution service received
// them: the partner parameters of each event that carries the lifetime-value totals, by name
// ("level_name", "interstitial_count", "rewarded_count", "completion_time", "total_revenue").
std::vector<nlohmann::ordered_json> ValueReports(const Sdk::Journal& journal);
