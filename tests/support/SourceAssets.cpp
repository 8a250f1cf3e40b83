// Every test process reads the source tree's assets, wherever its executable stands.
#include "engine/platform/Assets.h"

namespace {

const bool SOURCE_ASSETS = [] {
    Assets::UseFolder(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
    return true;
}();

}  // namespace
