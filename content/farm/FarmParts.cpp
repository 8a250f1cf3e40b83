/*
 * Creates the sound player and the level manager as world objects and gathers them, with the
 * product prefabs, into one Shared value. The line, pay-in and player builders take that value by
 * reference, so it has to exist before they run. The two box helpers put a collider on an object
 * the caller already has and return it, so that the caller can move it or hand it on to a game
 * component.
 */
#include "content/farm/FarmParts.h"

#include "content/farm/FarmModels.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/LevelManager.h"

namespace FarmParts {
namespace {

Ref<SoundControl> AddSoundPlayer(World& world) {
    GameObject& object = world.CreateObject("SoundPlayer");
    SoundControl& sound = object.AddComponent<SoundControl>();
    sound._audio = object.AddComponent<AudioSource>();
    sound.open = {"open", 0.6f};
    sound.collect = {"collect", 0.2f};
    sound.send = {"send", 0.3f};
    sound.moneyCollect = {"moneyCollect", 0.5f};
    return sound;
}

}  // namespace

Shared AddShared(World& world, const FarmLayout::Products& products, Looks looks) {
    namespace Palette = FarmModels::Palette;
    using FarmModels::ProductPrefab;
    Shared shared;
    shared.sound = AddSoundPlayer(world);
    shared.levels = world.CreateObject("LevelManager").AddComponent<LevelManager>();
    // Filled by position, so the order must follow the fields of Templates. On a farm that is not
    // drawn the last place holds a default-constructed Prefab.
    shared.templates = {
        ProductPrefab("HayBale", products.hayBale.size, Palette::HAY, Palette::WOOD, looks),
        ProductPrefab("MilkCrate", products.milkCrate.size, Palette::CRATE, Palette::PACK, looks),
        ProductPrefab("MilkPack", products.milkPack.size, Palette::PACK, Palette::CRATE, looks),
        ProductPrefab("Money", products.money.size, Palette::MONEY, Palette::PACK, looks),
        looks == Looks::Drawn ? FarmModels::ConfettiPrefab() : Prefab()};
    shared.looks = looks;
    return shared;
}

BoxCollider& AddTrigger(GameObject& object, glm::vec2 size) {
    BoxCollider& trigger = object.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetStatic(true);
    // The size lies on the ground, so its y becomes the depth along z: {3, 4} makes a box 3 wide,
    // 2 high and 4 deep.
    trigger.SetSize({size.x, 2.0f, size.y});
    return trigger;
}

BoxCollider& AddBlocker(GameObject& object, glm::vec2 size, glm::vec3 center) {
    BoxCollider& blocker = object.AddComponent<BoxCollider>();
    blocker.SetStatic(true);
    blocker.SetSize({size.x, 2.0f, size.y});
    blocker.SetCenter(center);
    return blocker;
}

}  // namespace FarmParts
