// Keeps the player's camera on what matters now, from the genre's high three-quarter view: the
// player, the station at hand (the nearest open one; before any opens, the first area to open)
// and the closed area nearest to it, when that is near, all stand inside the picture. How far
// back it stands follows the picture's narrower side (the width on a phone held upright), so a
// tall phone shows as much of the farm sideways as a wide screen shows upwards. The more
// stations are open, the more it shows; a pinch or the mouse wheel brings it closer or farther
// within limits. Looks only: it moves nothing but the camera's target and offset.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

class PayInArea;
class VirtualCamera;

class FarmView : public Component {
public:
    Ref<GameObject> player;
    Ref<VirtualCamera> camera;  // the player's camera: it follows and looks at `focus`
    Ref<GameObject> focus;      // moved here to the middle of what is framed
    // Every station (a producer, an input station, the truck): it counts as open while enabled.
    std::vector<Ref<Component>> stations;
    float pitchDegrees = 50.0f;  // how far the view looks down
    // Metres of farm the picture's narrower side spans at the focus: at least `nearestSpan` with
    // one station open and `spanPerStation` more for each further one; at most `widestSpan`
    // (farther out the farmer looks too small), whatever it takes to frame what matters.
    float nearestSpan = 12.0f;
    float spanPerStation = 0.6f;
    float widestSpan = 20.0f;
    float reach = 12.0f;  // the next area is framed only this close to the station at hand
    float zoomIn = 0.6f;  // the player's zoom: the view's distance times 0.6 to 1.6
    float zoomOut = 1.6f;

    // The camera's distance from its focus now, in metres.
    float distance() const { return distance_; }
    // How far back the camera stands for the picture's narrower side to span `span` metres at
    // its focus.
    float DistanceSpanning(float span) const;
    // Whether a point on the farm shows inside the picture's framed part (the HUD's row and the
    // banner left out) when the camera stands `distance` back from `at`.
    bool Frames(glm::vec3 at, float distance, glm::vec3 point) const;

    void Start() override;
    void Update() override;

private:
    struct Aim {
        glm::vec3 focus{0.0f};
        float distance = 0.0f;
    };
    // Where the view should stand, between `closest` and `farthest`, to frame the `count` first
    // of `points`, or false when even the farthest view cannot.
    bool Fit(const glm::vec3* points, int count, float closest, float farthest, Aim& aim) const;
    Aim Wanted() const;
    float TanHalfFieldOfView() const;
    // The nearest open station to `from`, or false when none is open.
    bool StationAtHand(glm::vec3 from, glm::vec3& at) const;
    // The pad of the closed area nearest to `from` (else of the cheapest, when `cheapest`),
    // leaving out a pad at `from` itself; false when none is closed.
    bool ClosedArea(glm::vec3 from, bool cheapest, glm::vec3& at) const;
    int OpenStations() const;

    struct Area {
        Ref<PayInArea> area;
        glm::vec3 pad{0.0f};  // where the player pays
    };
    std::vector<Area> areas_;  // every pay-in area of the farm, found at start
    glm::vec3 focus_{0.0f};
    float distance_ = 0.0f;
    float zoom_ = 1.0f;
    bool placed_ = false;
};
