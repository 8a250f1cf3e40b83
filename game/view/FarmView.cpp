#include "game/view/FarmView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/expansion/PayInArea.h"

namespace {

// The part of the picture kept for the farm, in its -1 to 1 coordinates: the HUD's row at the
// top and the banner at the bottom are left out, and a margin on each side.
constexpr float FRAMED_X = 0.82f;
constexpr float FRAMED_TOP = 0.70f;
constexpr float FRAMED_BOTTOM = -0.72f;
// How quickly the view glides to a new aim: about a second to settle.
constexpr float GLIDE_RATE = 2.5f;
// The narrowest picture the view stands back for: a phone's. A window dragged narrower shows
// less across rather than sending the camera off past the far end of the view.
constexpr float NARROWEST_ASPECT = 0.4f;

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace

void FarmView::Start() {
    for (PayInArea* area : world().FindObjectsOfType<PayInArea>()) {
        glm::vec3 pad = area->transform().position();
        for (const Transform* child : area->transform().children())
            if (child && child->gameObject().name == "Pad") pad = child->position();
        areas_.push_back({area, pad});
    }
}

float FarmView::TanHalfFieldOfView() const {
    return std::tan(glm::radians(camera ? camera->fieldOfView : 40.0f) * 0.5f);
}

float FarmView::DistanceSpanning(float span) const {
    const float narrower = std::clamp(CameraBrain::Of(world()).aspect, NARROWEST_ASPECT, 1.0f);
    return span / (2.0f * TanHalfFieldOfView() * narrower);
}

bool FarmView::Frames(glm::vec3 at, float distance, glm::vec3 point) const {
    const float pitch = glm::radians(pitchDegrees);
    const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    const glm::vec3 up{0.0f, std::cos(pitch), std::sin(pitch)};
    const glm::vec3 seen = point - (at - forward * distance);
    const float depth = glm::dot(seen, forward);
    if (depth <= 0.0f) return false;
    const float tanHalf = TanHalfFieldOfView();
    const float x = seen.x / (depth * tanHalf * CameraBrain::Of(world()).aspect);
    const float y = glm::dot(seen, up) / (depth * tanHalf);
    return std::abs(x) <= FRAMED_X && y <= FRAMED_TOP && y >= FRAMED_BOTTOM;
}

bool FarmView::Fit(const glm::vec3* points, int count, float closest, float farthest,
                   Aim& aim) const {
    glm::vec3 low = points[0], high = points[0];
    for (int i = 1; i < count; ++i) {
        low = glm::min(low, points[i]);
        high = glm::max(high, points[i]);
    }
    aim.focus = (low + high) * 0.5f;
    aim.focus.y = 0.0f;
    auto fits = [&](float distance) {
        for (int i = 0; i < count; ++i)
            if (!Frames(aim.focus, distance, points[i])) return false;
        return true;
    };
    if (!fits(farthest)) return false;
    // The closest distance that frames them all, to a few centimetres.
    float near = closest, far = farthest;
    if (fits(near)) far = near;
    while (far - near > 0.05f) {
        const float middle = (near + far) * 0.5f;
        (fits(middle) ? far : near) = middle;
    }
    aim.distance = far;
    return true;
}

int FarmView::OpenStations() const {
    int open = 0;
    for (const Ref<Component>& station : stations)
        if (station && station->enabled()) ++open;
    return open;
}

bool FarmView::StationAtHand(glm::vec3 from, glm::vec3& at) const {
    float best = std::numeric_limits<float>::max();
    for (const Ref<Component>& station : stations) {
        if (!station || !station->enabled()) continue;
        const glm::vec3 place = station->transform().position();
        if (Flat(place, from) < best) {
            best = Flat(place, from);
            at = place;
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool FarmView::ClosedArea(glm::vec3 from, bool cheapest, glm::vec3& at) const {
    float best = std::numeric_limits<float>::max();
    for (const Area& entry : areas_) {
        const PayInArea* area = entry.area.get();
        if (!area || area->opened() || Flat(entry.pad, from) < 0.5f) continue;
        const float score = cheapest ? static_cast<float>(area->price) : Flat(entry.pad, from);
        if (score < best) {
            best = score;
            at = entry.pad;
        }
    }
    return best < std::numeric_limits<float>::max();
}

FarmView::Aim FarmView::Wanted() const {
    std::array<glm::vec3, 3> points{};
    points[0] = player->transform().position();
    int count = 1;
    if (StationAtHand(points[0], points[1]) || ClosedArea(points[0], true, points[1])) {
        count = 2;
        if (ClosedArea(points[1], false, points[2]) && Flat(points[1], points[2]) <= reach)
            count = 3;
    }
    const float span =
        nearestSpan + spanPerStation * static_cast<float>(std::max(OpenStations() - 1, 0));
    const float farthest = DistanceSpanning(widestSpan);
    const float closest = std::min(DistanceSpanning(span), farthest);
    Aim aim;
    // What matters most stays when not all of it fits: the next area goes first.
    for (; count > 0; --count)
        if (Fit(points.data(), count, closest, farthest, aim)) return aim;
    return {points[0], closest};
}

void FarmView::Update() {
    VirtualCamera* view = camera.get();
    GameObject* target = focus.get();
    if (!view || !target || !player) return;
    zoom_ = std::clamp(zoom_ * Input::Of(world()).zoom(), zoomIn, zoomOut);
    Aim aim = Wanted();
    // Closer than framed, the view keeps the player nearer its middle.
    const float towardsPlayer = std::clamp((1.0f - zoom_) / (1.0f - zoomIn), 0.0f, 1.0f);
    glm::vec3 playerAt = player->transform().position();
    playerAt.y = 0.0f;
    aim.focus = glm::mix(aim.focus, playerAt, towardsPlayer);
    aim.distance *= zoom_;
    if (!placed_) {
        focus_ = aim.focus;
        distance_ = aim.distance;
        placed_ = true;
    }
    const float glide = 1.0f - std::exp(-GLIDE_RATE * world().time().unscaledDeltaTime);
    focus_ += (aim.focus - focus_) * glide;
    distance_ += (aim.distance - distance_) * glide;
    target->transform().SetLocalPosition(focus_);
    const float pitch = glm::radians(pitchDegrees);
    view->followOffset = {0.0f, std::sin(pitch) * distance_, -std::cos(pitch) * distance_};
}
