#include "content/view/FarmViewSetup.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/view/FarmView.h"

namespace FarmViewSetup {
namespace {

// A little wider than the tour's views, so that a pad beside the station is not cut off.
constexpr float FIELD_OF_VIEW = 45.0f;

}  // namespace

void Add(World& world, GameObject& camera, GameObject& player) {
    GameObject& focus = world.CreateObject("ViewFocus");
    focus.transform().SetLocalPosition(player.transform().position());
    VirtualCamera& view = *camera.GetComponent<VirtualCamera>();
    view.follow = focus;
    view.lookAt = focus;
    view.fieldOfView = FIELD_OF_VIEW;
    FarmView& framing = camera.AddComponent<FarmView>();
    framing.player = player;
    framing.camera = view;
    framing.focus = focus;
    for (ProduceObject* producer : world.FindObjectsOfType<ProduceObject>())
        framing.stations.emplace_back(producer);
    for (ProducePermit* station : world.FindObjectsOfType<ProducePermit>())
        framing.stations.emplace_back(station);
}

}  // namespace FarmViewSetup
