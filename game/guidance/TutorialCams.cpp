/*
 * Plays each camera view as a timed routine. Awake either removes the finished tour or starts the
 * opening view; after that the player's reports go through Report, which starts a view only when
 * picking and delivering alternate. StepTimer holds the player, switches camera and caption and
 * gives control back, and after the pack delivery view it saves the key that Awake tests.
 */
#include "game/guidance/TutorialCams.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "game/guidance/GuideArrow.h"
#include "game/player/PlayerMove.h"

namespace {

constexpr float OPENING_DELAY = 0.5f;   // before the opening view
constexpr float VIEW_SECONDS = 2.5f;    // a tour view shows this long
constexpr float RETURN_SECONDS = 2.1f;  // the player's camera returns before the player walks
constexpr int PLAYER_CAM = 0;
constexpr int OPENING_CAM = 1;

}  // namespace

void TutorialCams::Awake() {
    if (world().store().HasKey(SaveKeys::TUTORIAL)) {
        RemoveTour();
        return;
    }
    StartRoutine(StepTimer(OPENING_CAM, OPENING_DELAY));
}

void TutorialCams::GetHay() { Report(true, GET_HAY_CAM); }
void TutorialCams::HaySend() { Report(false, HAY_SEND_CAM); }
void TutorialCams::GetCreate() { Report(true, GET_CREATE_CAM); }
void TutorialCams::SendCreate() { Report(false, SEND_CREATE_CAM); }
void TutorialCams::GetPack() { Report(true, GET_PACK_CAM); }
void TutorialCams::SendPack() { Report(false, SEND_PACK_CAM); }

void TutorialCams::Report(bool picked, int cam) {
    // Taking three bales in a row plays one view: the first sets the flag and the next two match
    // it. The first delivery flips it back and plays its own.
    if (isChange == picked) return;
    isChange = picked;
    StartRoutine(StepTimer(cam));
}

void TutorialCams::ChangeCam(int openIndex) {
    // Counting from 1 leaves the player's camera on, so opening index 0 simply ends a view.
    for (std::size_t i = 1; i < cams.size(); ++i)
        if (GameObject* cam = cams[i].get()) cam->SetActive(false);
    if (openIndex >= 0 && openIndex < static_cast<int>(cams.size()))
        if (GameObject* cam = cams[static_cast<std::size_t>(openIndex)].get()) cam->SetActive(true);
}

void TutorialCams::ShowCaption(int cam) {
    Text* text = caption.get();
    if (!text) return;
    const bool known = cam > PLAYER_CAM && cam < static_cast<int>(captions.size());
    text->text = known ? captions[static_cast<std::size_t>(cam)] : "";
}

void TutorialCams::HoldPlayer(bool held) {
    if (PlayerMove* move = playerMove.get()) move->isEnable = !held;
}

void TutorialCams::RemoveTour() {
    if (GuideArrow* arrow = world().FindObjectOfType<GuideArrow>())
        world().Destroy(arrow->gameObject());
    world().Destroy(gameObject());
}

Routine TutorialCams::StepTimer(int cam, float delay) {
    HoldPlayer(true);
    if (delay > 0.0f) co_await Wait{delay};
    ChangeCam(cam);
    ShowCaption(cam);
    // The player stays held for 4.6 s in all, or 5.1 s for the opening view with its delay.
    co_await Wait{VIEW_SECONDS};
    ChangeCam(PLAYER_CAM);
    co_await Wait{RETURN_SECONDS};
    HoldPlayer(false);
    ShowCaption(PLAYER_CAM);
    if (cam != SEND_PACK_CAM) co_return;
    world().store().SetString(SaveKeys::TUTORIAL, SaveKeys::TUTORIAL);
    RemoveTour();
}
