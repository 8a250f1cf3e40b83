/*
 * Maintains the links between parents and children and converts between local and world placement,
 * which is worked out through the parents. followedBelow_ counts the followers on a transform and
 * in its whole subtree, so a change of followers or of parent has to reach every ancestor's count.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the transform itself, so it counts as its own child; SetParent thereby
    // also refuses a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

const std::vector<Transform*>& Transform::children() const { return children_.closed(); }

void Transform::AddFollower(Component& follower) {
    followers_.push_back(&follower);
    CountFollowers(1);
}

void Transform::RemoveFollower(Component& follower) {
    auto found = std::find(followers_.begin(), followers_.end(), &follower);
    if (found == followers_.end()) return;
    followers_.erase(found);
    CountFollowers(-1);
}

void Transform::CountFollowers(int count) {
    for (Transform* t = this; t; t = t->parent_) t->followedBelow_ += count;
}

void Transform::TellFollowers() {
    if (followedBelow_ == 0) return;
    // Indexed: a follower may stop following when told.
    for (std::size_t i = 0; i < followers_.size(); ++i) followers_[i]->OnTransformChanged();
    // Equal counts mean no follower sits further down. With 2 here and a count of 5, the
    // children's branches hold the other 3.
    if (followedBelow_ == static_cast<int>(followers_.size())) return;
    for (Transform* child : children_.entries())
        if (child) child->TellFollowers();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // The branch takes its followers along: a count of 3 is subtracted from every ancestor, which
    // needs parent_ still set.
    if (followedBelow_ > 0) parent_->CountFollowers(-followedBelow_);
    parent_->children_.Remove(*this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
    // Taken before the links change, because it depends on the old parent.
    Placement world = placement();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.Add(this);
        if (followedBelow_ > 0) newParent->CountFollowers(followedBelow_);
    }
    TellFollowers();
    if (worldPositionStays) {
        SetPosition(world.position);
        SetRotation(world.rotation);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        SetLocalScale(world.scale / parentScale);
    }
    // Comes last, so callbacks caused by a change of active state see the final placement.
    owner_->OnParentChanged();
}

glm::vec3 Transform::PositionUnderParent() const {
    Placement above = parent_->placement();
    // Scale, then rotation, then offset: local 3 under an unrotated parent at 10 with scale 2
    // lands at 16.
    return above.position + above.rotation * (above.scale * localPosition_);
}

Transform::Placement Transform::PlacementUnderParent() const {
    Placement above = parent_->placement();
    return {above.position + above.rotation * (above.scale * localPosition_),
            above.rotation * localRotation_, above.scale * localScale_};
}

void Transform::SetPosition(glm::vec3 worldPosition) {
    if (!parent_) {
        SetLocalPosition(worldPosition);
        return;
    }
    Placement above = parent_->placement();
    // Undoes PositionUnderParent in reverse order: world 16 gives offset 6, and dividing by scale
    // 2 gives local 3.
    glm::vec3 offset = glm::inverse(above.rotation) * (worldPosition - above.position);
    SetLocalPosition(offset / above.scale);
}

void Transform::SetRotation(glm::quat worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    // Multiplying whole matrices keeps the shear of a rotated child under an unevenly scaled
    // parent, which a separate position, rotation and scale cannot express.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
