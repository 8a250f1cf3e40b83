// How the saved-state store opens its file, and what becomes of a file that cannot be used as
// it is: proven damage is salvaged into a fresh file and moved aside, a foreign database is
// moved aside, and anything else is left in place to be tried again.
#pragma once

#include <filesystem>
#include <string>

#include "engine/store/SaveStore.h"
#include "engine/store/internal/KeyMap.h"
#include "engine/store/internal/StoreDatabase.h"
#include "engine/store/internal/StoreWriter.h"

class StoreRecovery {
public:
    // How the store goes on: its writer's start, and whether every key in memory is to be
    // queued for a fresh file (and flushed, when that file is there).
    struct Opened {
        StoreWriter::Start start;
        bool queueAll = false;
        bool flush = false;
    };

    StoreRecovery(std::filesystem::path file, std::string name, const SaveStore::Settings& settings,
                  KeyMap& keys);
    // Opens the file into `keys`; never fails, and says in one error line what it did when
    // the file could not be used as it is.
    Opened Open();

private:
    StoreDatabase::Options DatabaseOptions() const;
    bool Load(StoreDatabase& database, StoreDatabase::Problem& problem);
    Opened Salvage(const StoreDatabase::Problem& problem);
    Opened SetAside(const StoreDatabase::Problem& problem);
    Opened OpenLater(const StoreDatabase::Problem& problem);

    const std::filesystem::path file_;
    const std::string name_;
    const SaveStore::Settings& settings_;
    KeyMap& keys_;
};
