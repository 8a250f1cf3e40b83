// The model an object shows: one of the window's solids, drawn with the object's world
// placement and its materials. Headless nothing draws it, but the data are the same.
//
// The solids are unit sized and centred on the object's origin (a box of 1 x 1 x 1 m, a
// cylinder, cone and capsule 1 m tall and 1 m across along the local y axis, a sphere 1 m
// across), so the object's scale gives the size. A "Figure" is a person about 1.8 m tall whose
// feet stand on the origin, facing +z; the window poses it from the "AS" value of the Animator
// on the same object (0 idle, 1 walking, 2 idle carrying, 3 walking carrying) and colours it
// with material 0 (shirt), 1 (trousers) and 2 (skin).
// A "Beacon" is a siren light: a short dark base (part 0) under a glass dome (part 1), 1 m across.
// A model with several parts draws part i with material i, or with the last material when
// there are fewer.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

enum class Mesh { Box, Cylinder, Sphere, Capsule, Cone, Figure, Beacon };

class MeshRenderer : public Component {
public:
    Mesh mesh = Mesh::Box;
    bool castShadows = true;
    // Where something in front hides it, the model still shows as a flat silhouette: the
    // farmer under a stack taller than he is.
    bool showThrough = false;
    // The materials as the scene set them; several objects may share one.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // This object's own copy of material `index`, made at the first call, so that changing it
    // changes no other object. Null when there is no such material.
    Material* MaterialAt(int index);
    // The colour part `index` is drawn with (white without materials).
    glm::vec4 ColorOf(int index) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawList;
    int drawIndex_ = -1;  // the place in the world's draw list, -1 when not in it
};
