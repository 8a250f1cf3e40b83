// The first-run camera tour of the farm: an opening view, then at each pick-up and delivery of
// the player a view of the place that matters next, with the player held still while a view
// shows and a caption under it says what to do there. The first milk-pack delivery ends it for
// good: "Tutorial" is saved and the tour and the guide arrow are removed. On later runs both are
// removed as soon as the tour is made.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class PlayerMove;

class TutorialCams : public Component {
public:
    // The tour's camera objects by index: 0 the player's own camera (never switched off here),
    // 1 the opening view, 2 to 7 the views after hay, crate and pack pick-ups and deliveries.
    std::vector<Ref<GameObject>> cams;
    Ref<PlayerMove> playerMove;  // held still while a view shows
    Ref<Text> caption;           // says what to do at the place shown
    // The caption of each view by camera index (0 unused); shown from the view's start until
    // the player walks again.
    std::vector<std::string> captions;

    // The player's reports. A pick-up view plays only after a delivery view (or at first), a
    // delivery view only after a pick-up view; other calls do nothing.
    void GetHay();
    void HaySend();
    void GetCreate();
    void SendCreate();
    void GetPack();
    void SendPack();

    void Awake() override;

private:
    // The view shown after each report.
    static constexpr int GET_HAY_CAM = 2;
    static constexpr int HAY_SEND_CAM = 3;
    static constexpr int GET_CREATE_CAM = 4;
    static constexpr int SEND_CREATE_CAM = 5;
    static constexpr int GET_PACK_CAM = 6;
    static constexpr int SEND_PACK_CAM = 7;

    bool isChange = false;  // between a pick-up view and the next delivery view

    // Starts the step sequence of camera `cam` when `isChange` is not yet `picked`.
    void Report(bool picked, int cam);
    // Switches off every tour view (1 and up), then switches on the one at `openIndex`.
    void ChangeCam(int openIndex);
    void HoldPlayer(bool held);
    void ShowCaption(int cam);
    // Removes the guide arrow and the tour itself.
    void RemoveTour();

    // One view, the opening one included: holds the player, after `delay` shows `cam` and its
    // caption for 2.5 s, then the player's camera, and frees the player (and clears the
    // caption) 2.1 s later; the last one (the
    // pack delivery) then ends the tour.
    Routine StepTimer(int cam, float delay = 0.0f);
};
