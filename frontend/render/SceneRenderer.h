// Draws the models of a world: every enabled MeshRenderer, as instanced batches (one draw call
// per solid and detail for the opaque models, one more for see-through ones, and the same again
// for the sun's shadow map; a round solid small on screen is cut with fewer sides), flat shaded
// with one sun, soft sky and ground light and a haze towards the sky colour in the distance (the
// first frame without shadows, so that it shows sooner; should the shadows' programs or map not be
// made, every frame). A model that shows through is drawn after the other opaque ones, first as a
// flat silhouette wherever they hide it, then lit where they do not. It keeps its per-object state
// (a figure's stride, its animator) in arrays indexed by the objects' handles, so drawing calls no
// game code.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "frontend/render/FigurePose.h"
#include "frontend/render/Gl.h"
#include "frontend/render/ShaderProgram.h"
#include "frontend/render/SolidMeshes.h"

class Animator;
class MeshRenderer;
class World;

// Where the frame is seen from.
struct SceneCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 focus{0.0f};  // the point on the ground the camera looks at
};

class SceneRenderer {
public:
    static constexpr glm::vec3 SKY_COLOR{0.56f, 0.80f, 0.97f};
    // What shows of a model that shows through where others hide it.
    static constexpr glm::vec4 SILHOUETTE_COLOR{0.55f, 0.85f, 1.0f, 0.8f};
    using Planes = std::array<glm::vec4, 6>;  // a view's box, as inward-facing planes

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Makes the solids' buffers and the first frame's program; false with the reason when the
    // context cannot run it. The shadows' programs and map are made at the second frame.
    bool Init(std::string& error);
    // Draws the world's models into the bound framebuffer of `size` pixels.
    void Draw(World& world, const SceneCamera& camera, glm::ivec2 size, float deltaTime);

    int drawCalls() const { return drawCalls_; }
    int instances() const { return instanceCount_; }
    // The triangles the last frame's lit pass drew: what the picture is made of.
    long triangles() const { return triangles_; }

private:
    static constexpr int SOLIDS = static_cast<int>(SolidMeshes::Solid::Count);
    static constexpr int DETAILS = static_cast<int>(SolidMeshes::Detail::Count);
    static constexpr int MESHES = SOLIDS * DETAILS;  // each solid at each detail

    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct Queued {
        Instance instance;
        float reach;  // how far from the camera the solid ends: the opaque ones go near first
    };
    // Five lists per mesh: opaque casting shadows from outside the view, opaque showing
    // through (casting shadows too), opaque casting shadows in view, opaque without, see-through.
    // Models that neither show nor shadow what is seen are left out.
    struct Batch {
        std::vector<Queued> shadowOnly, through, casting, plain, clear;
    };
    // The lit pass's program, and where the uniforms that change every frame are.
    struct LitProgram {
        ShaderProgram program;
        GLint viewProjectionAt = -1, lightAt = -1, cameraAt = -1;
        // Links it, with or without the shadow map's lookup; false with the reason.
        bool Build(bool shadows, std::string& error);
    };
    struct ObjectState {
        std::uint32_t generation = 0;
        float walkPhase = 0.0f;
        Ref<Animator> animator;
    };

    void Gather(World& world, float deltaTime);
    void AddModel(MeshRenderer& renderer, float deltaTime);
    void AddFigure(MeshRenderer& renderer, const glm::mat4& model, float deltaTime);
    void Add(SolidMeshes::Solid solid, const glm::mat4& model, glm::vec4 color, bool casts,
             bool through = false);
    ObjectState& StateOf(MeshRenderer& renderer);
    // The lists of a solid cut for `pixels`, how far its round middle reaches from its centre on
    // screen (or in the shadow map).
    Batch& BatchOf(SolidMeshes::Solid solid, float pixels);
    void Upload();
    void Append(std::vector<Queued>& list, bool nearFirst);
    void PointInstances(int mesh, std::size_t first);
    bool ShadowsReady();
    // The sun's depth map and its framebuffer; false with the reason.
    bool MakeShadowMap(std::string& error);
    void DrawShadows(const glm::mat4& lightViewProjection);
    void DrawLit(const LitProgram& lit, const SceneCamera& camera,
                 const glm::mat4& lightViewProjection, glm::ivec2 size);
    // The models that show through: their silhouettes where the others hide them (once the
    // shadow map's program is made, which draws them), then the models themselves, lit, where
    // they do not.
    void DrawThrough(const LitProgram& lit, const glm::mat4& viewProjection);
    // Every mesh's showing-through instances, with the program bound now.
    void DrawThroughLists();
    // One instanced draw of a mesh's `instances` queued from `first`; `seen` counts its
    // triangles among those drawn on screen (the shadow map's are not).
    void DrawRun(int mesh, std::size_t first, std::size_t instances, bool seen);

    LitProgram inSun_;     // the first frame's, without the shadow map
    LitProgram shadowed_;  // every later frame's, made at the second
    ShaderProgram depth_;  // the shadow map's and the silhouettes', made at the second frame
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;  // made at the second frame too
    bool shadowsTried_ = false, shadowsReady_ = false;
    GLint depthLightAt_ = -1, depthColorAt_ = -1;
    std::array<GLuint, MESHES> vertexArrays_{};
    std::array<GLuint, MESHES> vertexBuffers_{};
    std::array<GLsizei, MESHES> vertexCounts_{};
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;

    std::array<Batch, MESHES> batches_;
    std::vector<Instance> upload_;
    // Where each mesh's lists start in the uploaded buffer.
    std::array<std::size_t, MESHES> shadowOnlyAt_{}, throughAt_{}, castingAt_{}, plainAt_{},
        clearAt_{};
    std::vector<ObjectState> objects_;  // by the object's handle slot
    FigurePose::Parts figure_{};
    glm::vec3 eye_{0.0f};             // the camera's position this frame
    float pixelsPerMetre_ = 0.0f;     // on screen, a metre from the camera, this frame
    float sunTexelsPerMetre_ = 0.0f;  // in the shadow map, this frame
    Planes seen_{};                   // what the camera sees this frame
    Planes sunlit_{};                 // what the shadow map covers this frame
    float time_ = 0.0f;
    long framesDrawn_ = 0;
    int drawCalls_ = 0;
    int instanceCount_ = 0;
    long triangles_ = 0;
};
