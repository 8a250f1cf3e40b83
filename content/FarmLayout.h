// The farm as the data file assets/farm.json describes it: where every station and trigger
// stands, its grid, capacity and timing, the player's stacks, the product templates, the start
// money and the save key of every producer and pile; the pay-in areas that open each station
// and the fences round the parts still closed, the upgrade stations, the hiring post with its
// workers and their routes, and the props. Loading checks every value.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/farm/PropKind.h"
#include "game/expansion/UpgradeKind.h"
#include "game/production/ProducerKind.h"

struct LoadedFarmLayout;

struct FarmLayout {
    // The character choice shows this many characters side by side at most.
    static constexpr int MOST_CHARACTERS = 8;
    // A station, producer or truck holds at most this many items (a saved producer count
    // beyond it is taken for a damaged save).
    static constexpr int MOST_HELD = 100000;

    // The look of one product object: the size of its model.
    struct Product {
        glm::vec3 size{1.0f};
    };
    struct Products {
        Product hayBale, milkCrate, milkPack, money;
    };

    // A station's area on the ground: its centre and the size (x, z) of its trigger box.
    struct Area {
        glm::vec3 position{0.0f};
        glm::vec2 trigger{1.0f};
    };

    // A station grid: slot offsets from the station's position (one layer) and layer height.
    struct Grid {
        std::vector<glm::vec3> pos;
        float yPos = 0.0f;
    };

    struct Player {
        glm::vec3 position{0.0f};
        float radius = 0.4f;
        float mSpeed = 5.0f;
        float minimumJoystick = 0.1f;
        int characters = 1;
        int charSelect = 0;
        PerProduct<float> yPos;
        PerProduct<glm::vec3> pos;
        PerProduct<int> maximumProducts;
        glm::vec3 milkPackScale{1.0f};
    };

    // A pay-in area: its saved key, its price and the pad the player pays on.
    struct PayIn {
        std::string id;
        int price = 0;
        Area pad;
    };

    struct Producer {
        Area area;
        Grid grid;
        int maxProduct = 1;
        std::string idForSave;
    };
    struct HayProducer {
        Producer producer;
        float timeToSpawn = 1.0f;
        glm::vec3 farmer{0.0f};
        PayIn payIn;
    };
    struct InputStation {
        Area area;
        Grid grid;
        float destroyTime = 1.0f;
        int max = 1;
        Producer producer;
        PayIn payIn;
    };
    struct MilkCrateStation {
        InputStation station;
        glm::vec3 farmer{0.0f};
    };
    struct MoneyPile {
        Area area;
        Grid grid;
        std::string moneyID;
    };
    struct Truck {
        Area area;
        Grid grid;
        int max = 1;
        MoneyPile moneyPile;
    };

    // One production line: hay, crates and packs, each opened by its own pay-in area.
    struct Line {
        HayProducer hayProducer;
        MilkCrateStation milkCrateStation;
        InputStation milkPackStation;
    };
    // A fence round a part still closed, removed when its pay-in area is paid.
    struct Fence {
        glm::vec3 position{0.0f};
        glm::vec2 size{1.0f};  // x and z extent
        PayIn payIn;
    };
    struct UpgradeStation {
        UpgradeKind kind = UpgradeKind::Hay;
        Area area;
    };
    struct Worker {
        std::vector<glm::vec3> route;  // waypoints, walked in order and round again
        glm::vec2 dwell{1.0f, 2.0f};   // least and most seconds at each waypoint
        float speed = 3.5f;
        std::vector<std::string> hireAfter;  // the three pay-in areas that must be open
    };
    struct HiringPost {
        Area area;
        std::vector<Worker> workers;
    };
    struct Prop {
        PropKind kind = PropKind::Tree;
        glm::vec3 position{0.0f};
    };
    struct Ground {
        glm::vec3 position{0.0f};
        glm::vec2 size{40.0f};
    };

    // What a farm can be: every number of the file stays inside these bounds, so that what
    // it builds takes bounded memory and time (the shipped farm is 48 x 46 m).
    static constexpr float MOST_GROUND = 200.0f;         // metres along a side of the ground
    static constexpr float MOST_GROUND_REACH = 1000.0f;  // of the ground's centre, each way
    static constexpr float FARM_MARGIN = 10.0f;    // a thing may stand this far off the ground
    static constexpr float MOST_HEIGHT = 20.0f;    // above or below the ground
    static constexpr float MOST_OFFSET = 10.0f;    // of a slot from its station or stack
    static constexpr float MOST_LAYER = 5.0f;      // between two layers of a grid or stack
    static constexpr float MOST_PRODUCT = 5.0f;    // metres of a product's model, or its scale
    static constexpr float MOST_RADIUS = 2.0f;     // the player's
    static constexpr float MOST_SPEED = 50.0f;     // metres a second, the player's or a worker's
    static constexpr float SHORTEST_TIME = 0.01f;  // seconds between two steps of a station
    static constexpr float LONGEST_TIME = 3600.0f;
    static constexpr int MOST_MONEY = 1'000'000'000;  // the start money or a price
    static constexpr int MOST_CARRIED = 100;          // of one kind on the player's stack

    // The most of each list a farm may hold.
    static constexpr int MOST_LINES = 8;
    static constexpr int MOST_FENCES = 16;
    static constexpr int MOST_UPGRADES = 8;
    static constexpr int MOST_WORKERS = 8;
    static constexpr int MOST_WAYPOINTS = 32;
    static constexpr int MOST_PROPS = 64;

    int startMoney = 0;
    Ground ground;
    Products products;
    Player player;
    std::vector<Line> lines;  // at least one; the first holds the pay-in area open from the start
    Truck truck;
    std::vector<Fence> fences;
    std::vector<UpgradeStation> upgrades;
    HiringPost hiringPost;
    std::vector<Prop> props;

    // The layout, or the first problem in words naming the file and the field.
    static LoadedFarmLayout Load(const std::filesystem::path& file);
    // The same from the file's text; `source` names it in messages.
    static LoadedFarmLayout Parse(std::string_view text, std::string_view source);
    // The shipped file, assets/farm.json.
    static std::filesystem::path DefaultFile();
};

// A layout as loaded: the farm, or (without it) what is wrong with the file.
struct LoadedFarmLayout {
    std::optional<FarmLayout> layout;
    std::string error;
};
