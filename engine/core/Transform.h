// Placement of a game object: parent, ordered children, and local position, rotation and
// scale; world placement is derived through the parents.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/OrderedList.h"

class Component;
class GameObject;

class Transform {
public:
    // World position, rotation and scale together, found in one walk up the parents.
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 position) { Change(localPosition_, position); }
    void SetLocalRotation(glm::quat rotation) { Change(localRotation_, rotation); }
    void SetLocalScale(glm::vec3 scale) { Change(localScale_, scale); }

    // A follower hears OnTransformChanged whenever this object's world placement may have
    // changed: its own or a parent's local placement or parent was set to something new. The
    // physics' colliders follow their objects so, instead of looking at every one each step.
    void AddFollower(Component& follower);
    void RemoveFollower(Component& follower);

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    Transform& root();
    const std::vector<Transform*>& children() const;
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const { return children().at(static_cast<std::size_t>(index)); }

    // Moves this transform under a new parent (null: to the top), appended as its last child.
    // With worldPositionStays the world placement is kept and the local one recomputed.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    glm::vec3 position() const { return parent_ ? PositionUnderParent() : localPosition_; }
    Placement placement() const {
        return parent_ ? PlacementUnderParent()
                       : Placement{localPosition_, localRotation_, localScale_};
    }
    void SetPosition(glm::vec3 worldPosition);
    glm::quat rotation() const {
        return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    }
    void SetRotation(glm::quat worldRotation);
    glm::vec3 lossyScale() const {
        return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    }
    glm::mat4 localToWorldMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

private:
    friend class GameObject;
    friend class World;
    template <typename T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        TellFollowers();
    }
    // Tells the followers of this object and of its children, down to the last one.
    void TellFollowers();
    // Adds `count` followers to this transform's and its parents' counts.
    void CountFollowers(int count);
    void DetachFromParent();
    glm::vec3 PositionUnderParent() const;
    Placement PlacementUnderParent() const;

    GameObject* owner_;
    std::vector<Component*> followers_;
    int followedBelow_ = 0;  // followers of this object and its children
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::size_t siblingIndex_ = 0;  // this transform's place in its parent's list
    // In order. A child that leaves leaves a hole, closed at the next look at the list or once
    // holes are half of it, so that children leaving one by one cost a step each, not a walk.
    mutable OrderedList<Transform*, &Transform::siblingIndex_> children_;
};
