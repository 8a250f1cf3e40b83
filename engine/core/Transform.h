// Placement of a game object: parent, ordered children, and local position, rotation and
// scale; world placement is derived through the parents.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

class GameObject;

class Transform {
public:
    // World position, rotation and scale together, found in one walk up the parents.
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    // `clock` counts the placement changes of every transform of the owner's world.
    Transform(GameObject& owner, std::uint64_t& clock) : owner_(&owner), clock_(&clock) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 position) { Change(localPosition_, position); }
    void SetLocalRotation(glm::quat rotation) { Change(localRotation_, rotation); }
    void SetLocalScale(glm::vec3 scale) { Change(localScale_, scale); }

    // Stays the same exactly while neither this transform nor any of its parents changed its
    // local placement or parent, so a reader of the world placement (a collider's footprint)
    // can keep what it worked out until the stamp moves on.
    std::uint64_t placementStamp() const;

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
        Touch();
    }
    void Touch() { stamp_ = ++*clock_; }
    void DetachFromParent();
    void CloseHoles() const;
    glm::vec3 PositionUnderParent() const;
    Placement PlacementUnderParent() const;

    GameObject* owner_;
    std::uint64_t* clock_;
    std::uint64_t stamp_ = 0;  // the clock's count at this transform's last change
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    // In order. A child that leaves leaves a hole, closed at the next look at the list or once
    // holes are half of it, so that children leaving one by one cost a step each, not a walk.
    mutable std::vector<Transform*> children_;
    mutable std::size_t holes_ = 0;
    std::size_t siblingIndex_ = 0;  // this transform's place in its parent's list
};
