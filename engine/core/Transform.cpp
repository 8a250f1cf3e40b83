#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

const std::vector<Transform*>& Transform::children() const {
    if (holes_ > 0) CloseHoles();
    return children_;
}

void Transform::CloseHoles() const {
    std::size_t kept = 0;
    for (Transform* child : children_) {
        if (!child) continue;
        child->siblingIndex_ = kept;
        children_[kept++] = child;
    }
    children_.resize(kept);
    holes_ = 0;
}

std::uint64_t Transform::placementStamp() const {
    std::uint64_t newest = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->stamp_);
    return newest;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    parent_->children_[siblingIndex_] = nullptr;
    if (++parent_->holes_ * 2 > parent_->children_.size()) parent_->CloseHoles();
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
    Placement world = placement();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        siblingIndex_ = newParent->children_.size();
        newParent->children_.push_back(this);
    }
    Touch();
    if (worldPositionStays) {
        SetPosition(world.position);
        SetRotation(world.rotation);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(world.scale / parentScale);
    }
    owner_->OnParentChanged();
}

glm::vec3 Transform::PositionUnderParent() const {
    Placement above = parent_->placement();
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
    glm::vec3 offset = glm::inverse(above.rotation) * (worldPosition - above.position);
    SetLocalPosition(offset / above.scale);
}

void Transform::SetRotation(glm::quat worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
