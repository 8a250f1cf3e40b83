// [SECTION] index
// - Shaders and solids
// - Views: the camera's seen corners, the culling planes, the sun's view
// - Set-up: Init and the GL objects
// - Gathering: models, figures and their instances
// - Drawing: upload, shadows and the lit pass
#include "frontend/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace {

using SolidMeshes::Solid;

constexpr int SHADOW_SIZE = 512;
constexpr float SHADOW_REACH = 16.0f;  // metres around the camera's focus that get shadows
constexpr float SHADOW_ROOF = 5.0f;    // the tallest models' height: their tops get shadows too
// Models whose top is no higher above the ground than this (the land, paths, fields and pads)
// cast no shadow that shows: the shadow test's bias is taller. Left out of the shadow map,
// they spare it a fill of the whole ground every frame.
constexpr float FLAT_TOP = 0.05f;
const glm::vec3 SUN_DIRECTION = glm::normalize(glm::vec3(0.40f, -1.0f, 0.55f));
constexpr glm::vec3 EYE_COLOR{0.12f, 0.10f, 0.10f};
constexpr float STRIDE_SPEED = 10.0f;  // radians of the walk cycle per second
// How far a round solid's outline may stray from its true round outline, in pixels, when it is
// cut with fewer sides: under a pixel's width the coarser cut draws the same picture.
constexpr float FACET_ERROR = 0.6f;

constexpr GLuint POSITION = 0, NORMAL = 1, MODEL = 2, COLOR = 6;

// The solids are flat shaded (one normal per face), so a face's light is the same at its three
// corners: it is worked out here, per corner, and handed on without interpolation.
const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uCamera;
flat out vec4 vShade;  // the colour in the sky's and the ground's light, with its alpha
flat out vec3 vSun;    // what the sun adds where it reaches
out vec3 vLight;       // the point in the shadow map, its depth less the bias
out vec3 vView;        // from the camera to the point
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For a turn times a scale, dividing by the squared scale gives the inverse transpose.
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                       dot(aModel2.xyz, aModel2.xyz));
    vec3 normal = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
    float sun = max(dot(normal, -uSunDirection), 0.0);
    vec3 sky = vec3(0.80, 0.85, 0.95);
    vec3 ground = vec3(0.62, 0.56, 0.46);
    vec3 ambient = mix(ground, sky, normal.y * 0.5 + 0.5) * 0.74;
    vShade = vec4(aColor.rgb * ambient, aColor.a);
    vSun = aColor.rgb * vec3(1.0, 0.96, 0.86) * 0.5 * sun;
    vec4 light = uLightViewProjection * world;
    float bias = 0.002 + 0.005 * (1.0 - sun);
    vLight = vec3(light.xy / light.w * 0.5 + 0.5, (light.z / light.w * 0.5 + 0.5) - bias);
    vView = world.xyz - uCamera;
    gl_Position = uViewProjection * world;
}
)";

const char* LIT_FRAGMENT = R"(
flat in vec4 vShade;
flat in vec3 vSun;
in vec3 vLight;
in vec3 vView;
uniform sampler2DShadow uShadow;
uniform vec3 uSkyColor;
layout(location = 0) out vec4 fragColor;
void main() {
#if SHADOWS
    // Outside the map, in the sun; inside, the map's linear comparison filter softens the edge
    // over two texels.
    bool mapped = all(greaterThan(vLight.xy, vec2(0.0))) && all(lessThan(vLight, vec3(1.0)));
    float light = mapped ? texture(uShadow, vLight) : 1.0;
#else
    float light = 1.0;
#endif
    vec3 color = vShade.rgb + vSun * light;
    float haze = clamp((length(vView) - 38.0) / 70.0, 0.0, 0.85);
    fragColor = vec4(mix(color, uSkyColor, haze), vShade.a);
}
)";

const char* DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) *
                  vec4(aPosition, 1.0);
}
)";

// Also the silhouettes' program: one flat colour, seen through the camera's matrix.
const char* DEPTH_FRAGMENT = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";

Solid SolidOf(Mesh mesh) {
    switch (mesh) {
        case Mesh::Box:
            return Solid::Box;
        case Mesh::Cylinder:
            return Solid::Cylinder;
        case Mesh::Sphere:
            return Solid::Sphere;
        case Mesh::Capsule:
            return Solid::Capsule;
        case Mesh::Cone:
            return Solid::Cone;
        case Mesh::Figure:
        case Mesh::Beacon:
            break;  // models of several parts
    }
    return Solid::Box;
}

// The points that bound what the camera sees between the ground and the roofs: where the view's
// corner rays cross those two heights, kept within the shadows' reach of the focus.
std::array<glm::vec3, 9> SeenCorners(const SceneCamera& camera) {
    const glm::mat4 unproject = glm::inverse(camera.projection * camera.view);
    std::array<glm::vec3, 9> points;
    points.fill(camera.focus);
    std::size_t at = 0;
    for (glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        glm::vec4 far = unproject * glm::vec4(corner, 1.0f, 1.0f);
        const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - camera.position);
        for (float height : {0.0f, SHADOW_ROOF}) {
            float along = 2.0f * SHADOW_REACH + glm::distance(camera.position, camera.focus);
            if (ray.y < -1e-4f && camera.position.y > height)
                along = std::min(along, (height - camera.position.y) / ray.y);
            glm::vec3 point = camera.position + ray * along;
            glm::vec2 off(point.x - camera.focus.x, point.z - camera.focus.z);
            if (glm::length(off) > SHADOW_REACH) off *= SHADOW_REACH / glm::length(off);
            points[at++] = {camera.focus.x + off.x, point.y, camera.focus.z + off.y};
        }
    }
    // A camera low among the models sees receivers right in front of it.
    if (camera.position.y < SHADOW_ROOF) points[at] = camera.position;
    return points;
}

// The six planes of a view's box (left, right, bottom, top, near, far), facing inwards, from its
// view-projection matrix.
SceneRenderer::Planes PlanesOf(const glm::mat4& viewProjection) {
    const glm::mat4 rows = glm::transpose(viewProjection);
    SceneRenderer::Planes planes;
    for (int axis = 0; axis < 3; ++axis) {
        planes[2 * axis] = rows[3] + rows[axis];
        planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    return planes;
}

// Whether a ball reaches inside the first `count` planes of a view's box.
bool Touches(const SceneRenderer::Planes& planes, int count, glm::vec3 centre, float radius) {
    for (int i = 0; i < count; ++i)
        if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius) return false;
    return true;
}

// The sun's view, fitted to what the camera sees so that the map's texels land on screen.
glm::mat4 LightViewProjection(const SceneCamera& camera) {
    const glm::vec3 focus = camera.focus;
    const glm::mat4 view =
        glm::lookAt(focus - SUN_DIRECTION * 40.0f, focus, glm::vec3(0.0f, 0.0f, 1.0f));
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& point : SeenCorners(camera)) {
        const glm::vec2 seen(view * glm::vec4(point, 1.0f));
        low = glm::min(low, seen);
        high = glm::max(high, seen);
    }
    // Whole half metres of extent and whole texels of offset: the map's grid stays put on the
    // ground while the camera glides, so the shadows' edges do not crawl.
    const glm::vec2 extent = glm::ceil((high - low) / 0.5f + 1.0f) * 0.5f;
    const glm::vec2 texel = extent / static_cast<float>(SHADOW_SIZE);
    const glm::vec2 origin = glm::vec2(view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    low = origin + glm::floor((low - 0.25f - origin) / texel) * texel;
    high = low + extent;
    const glm::mat4 projection = glm::ortho(low.x, high.x, low.y, high.y, 1.0f, 90.0f);
    return projection * view;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!vertexArrays_[0]) return;  // never initialised: no GL objects, maybe no context
    glDeleteVertexArrays(MESHES, vertexArrays_.data());
    glDeleteBuffers(MESHES, vertexBuffers_.data());
    glDeleteBuffers(1, &instanceBuffer_);
    // The shadow map's names are still 0 if it was never made: GL passes over those.
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::LitProgram::Build(bool shadows, std::string& error) {
    const std::string fragment =
        std::string(shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n") + LIT_FRAGMENT;
    if (!program.Build(LIT_VERTEX, fragment.c_str(), error)) return false;
    // The sun, the sky and the shadow map's unit never change: set once, found once.
    glUseProgram(program.id());
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(SUN_DIRECTION));
    glUniform3fv(program.Uniform("uSkyColor"), 1, glm::value_ptr(SKY_COLOR));
    glUniform1i(program.Uniform("uShadow"), 0);
    glUseProgram(0);
    viewProjectionAt = program.Uniform("uViewProjection");
    lightAt = program.Uniform("uLightViewProjection");
    cameraAt = program.Uniform("uCamera");
    return true;
}

bool SceneRenderer::Init(std::string& error) {
    if (!inSun_.Build(false, error)) return false;

    glGenVertexArrays(MESHES, vertexArrays_.data());
    glGenBuffers(MESHES, vertexBuffers_.data());
    glGenBuffers(1, &instanceBuffer_);
    for (int m = 0; m < MESHES; ++m) {
        std::vector<SolidMeshes::Vertex> vertices = SolidMeshes::Build(
            static_cast<Solid>(m / DETAILS), static_cast<SolidMeshes::Detail>(m % DETAILS));
        vertexCounts_[m] = static_cast<GLsizei>(vertices.size());
        glBindVertexArray(vertexArrays_[m]);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[m]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(SolidMeshes::Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(POSITION);
        glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(SolidMeshes::Vertex),
                              Gl::BufferOffset(offsetof(SolidMeshes::Vertex, position)));
        glEnableVertexAttribArray(NORMAL);
        glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(SolidMeshes::Vertex),
                              Gl::BufferOffset(offsetof(SolidMeshes::Vertex, normal)));
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(MODEL + i);
            glVertexAttribDivisor(MODEL + i, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

bool SceneRenderer::MakeShadowMap(std::string& error) {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map's framebuffer is not complete";
    return complete;
}

void SceneRenderer::Draw(World& world, const SceneCamera& camera, glm::ivec2 size,
                         float deltaTime) {
    time_ += deltaTime;
    drawCalls_ = 0;
    triangles_ = 0;
    eye_ = camera.position;
    pixelsPerMetre_ = camera.projection[1][1] * 0.5f * static_cast<float>(size.y);
    const glm::mat4 light = LightViewProjection(camera);
    // The sun's view is a turn and a box: its first row's length is the map's scale.
    sunTexelsPerMetre_ = 0.5f * static_cast<float>(SHADOW_SIZE) *
                         glm::length(glm::vec3(light[0][0], light[1][0], light[2][0]));
    seen_ = PlanesOf(camera.projection * camera.view);
    sunlit_ = PlanesOf(light);
    Gather(world, deltaTime);
    Upload();
    // The camera's left-handed view mirrors the solids' counter-clockwise front faces; both
    // passes draw with it, and the UI after them gets the default back.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The first frame is drawn in full sun by a smaller program: the shadows' programs are made
    // and readied from the second frame on, so that the start shows its first frame sooner.
    const bool shadows = framesDrawn_++ > 0 && ShadowsReady();
    if (shadows) DrawShadows(light);
    DrawLit(shadows ? shadowed_ : inSun_, camera, light, size);
    // The first frame's program is not drawn with again: the driver's code for it can go.
    if (shadows) inSun_.program.Release();
    // The farm's picture goes to the GL driver now rather than with the UI's: a software
    // renderer draws it on its own thread while the UI is laid out (about 2 ms of 21 on one
    // such thread).
    glFlush();
}

bool SceneRenderer::ShadowsReady() {
    if (shadowsTried_) return shadowsReady_;
    shadowsTried_ = true;
    std::string error;
    shadowsReady_ = shadowed_.Build(true, error) &&
                    depth_.Build(DEPTH_VERTEX, DEPTH_FRAGMENT, error) && MakeShadowMap(error);
    if (shadowsReady_) {
        depthLightAt_ = depth_.Uniform("uLightViewProjection");
        depthColorAt_ = depth_.Uniform("uColor");
    } else {
        Log::Error("The shadows cannot be drawn ({}); the farm is drawn in full sun", error);
    }
    return shadowsReady_;
}

void SceneRenderer::Gather(World& world, float deltaTime) {
    for (Batch& batch : batches_) {
        batch.shadowOnly.clear();
        batch.through.clear();
        batch.casting.clear();
        batch.plain.clear();
        batch.clear.clear();
    }
    for (MeshRenderer* renderer : DrawList::Of(world).meshRenderers())
        AddModel(*renderer, deltaTime);
}

void SceneRenderer::AddModel(MeshRenderer& renderer, float deltaTime) {
    const glm::mat4 model = renderer.transform().localToWorldMatrix();
    if (renderer.mesh == Mesh::Figure) {
        AddFigure(renderer, model, deltaTime);
        return;
    }
    if (renderer.mesh == Mesh::Beacon) {
        // A short base under a dome that fills the rest of the unit's height.
        const glm::mat4 base =
            glm::scale(glm::translate(model, {0.0f, -0.35f, 0.0f}), {1.0f, 0.3f, 1.0f});
        const glm::mat4 dome =
            glm::scale(glm::translate(model, {0.0f, 0.05f, 0.0f}), glm::vec3(0.8f));
        Add(Solid::Cylinder, base, renderer.ColorOf(0), renderer.castShadows);
        Add(Solid::Sphere, dome, renderer.ColorOf(1), renderer.castShadows);
        return;
    }
    Add(SolidOf(renderer.mesh), model, renderer.ColorOf(0), renderer.castShadows);
}

void SceneRenderer::AddFigure(MeshRenderer& renderer, const glm::mat4& model, float deltaTime) {
    ObjectState& state = StateOf(renderer);
    int animationState = 0;
    if (Animator* animator = state.animator.get()) animationState = animator->GetInteger("AS");
    const bool walking = animationState == 1 || animationState == 3;
    // The stride settles back to standing when the figure stops.
    if (walking)
        state.walkPhase += deltaTime * STRIDE_SPEED;
    else
        state.walkPhase = 0.0f;
    FigurePose::Pose(animationState, state.walkPhase, time_, figure_);
    for (const FigurePose::Part& part : figure_) {
        int material = FigurePose::MaterialOf(part.paint);
        glm::vec4 color = material < 0 ? glm::vec4(EYE_COLOR, 1.0f) : renderer.ColorOf(material);
        Add(part.solid, model * part.local, color, renderer.castShadows, renderer.showThrough);
    }
}

SceneRenderer::ObjectState& SceneRenderer::StateOf(MeshRenderer& renderer) {
    const ObjectHandle handle = renderer.gameObject().handle();
    if (handle.slot >= objects_.size()) objects_.resize(handle.slot + 1);
    ObjectState& state = objects_[handle.slot];
    if (state.generation != handle.generation) {
        // A new object in this slot: look its animator up once.
        state =
            ObjectState{handle.generation, 0.0f, Ref<Animator>(renderer.GetComponent<Animator>())};
    }
    return state;
}

SceneRenderer::Batch& SceneRenderer::BatchOf(Solid solid, float pixels) {
    const SolidMeshes::Detail detail = solid == Solid::Box
                                           ? SolidMeshes::Detail::Fine
                                           : SolidMeshes::DetailFor(pixels, FACET_ERROR);
    return batches_[static_cast<int>(solid) * DETAILS + static_cast<int>(detail)];
}

void SceneRenderer::Add(Solid solid, const glm::mat4& model, glm::vec4 color, bool casts,
                        bool through) {
    // The unit solids fit in a ball of half a metre around their centre, and in a unit box.
    const glm::vec3 centre(model[3]);
    const glm::vec3 squares(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
    const float radius = 0.5f * std::sqrt(squares.x + squares.y + squares.z);
    // Half its longest side: a round middle reaches no further.
    const float across = 0.5f * std::sqrt(std::max({squares.x, squares.y, squares.z}));
    const float top =
        centre.y + 0.5f * (std::abs(model[0].y) + std::abs(model[1].y) + std::abs(model[2].y));
    casts = casts && top > FLAT_TOP;
    const bool seen = Touches(seen_, 6, centre, radius);
    if (!seen) {
        // Out of the camera's view, but its shadow may fall on what the camera sees.
        if (casts && color.a >= 0.999f && Touches(sunlit_, 4, centre, radius))
            BatchOf(solid, across * sunTexelsPerMetre_)
                .shadowOnly.push_back({{model, color}, 0.0f});
        return;
    }
    // Seen from its nearest side, so a solid the camera is close to is cut finely enough.
    const float distance = glm::distance(centre, eye_);
    Batch& batch = BatchOf(solid, across * pixelsPerMetre_ / std::max(distance - radius, 0.1f));
    if (color.a < 0.999f) {
        batch.clear.push_back({{model, color}, 0.0f});
        return;
    }
    if (through) {
        batch.through.push_back({{model, color}, 0.0f});
        return;
    }
    // The far side of the solid's bounding ball: small things near the camera come first and
    // hide what is behind them before it is shaded; the ground, which is under everything,
    // comes last.
    const float reach = distance + radius;
    (casts ? batch.casting : batch.plain).push_back({{model, color}, reach});
}

void SceneRenderer::Append(std::vector<Queued>& list, bool nearFirst) {
    if (nearFirst)
        std::sort(list.begin(), list.end(),
                  [](const Queued& a, const Queued& b) { return a.reach < b.reach; });
    for (const Queued& queued : list) upload_.push_back(queued.instance);
}

void SceneRenderer::Upload() {
    upload_.clear();
    for (int m = 0; m < MESHES; ++m) {
        Batch& batch = batches_[m];
        shadowOnlyAt_[m] = upload_.size();
        Append(batch.shadowOnly, false);
        throughAt_[m] = upload_.size();
        Append(batch.through, false);
        castingAt_[m] = upload_.size();
        Append(batch.casting, true);
        plainAt_[m] = upload_.size();
        Append(batch.plain, true);
        clearAt_[m] = upload_.size();
        Append(batch.clear, false);
    }
    instanceCount_ = static_cast<int>(upload_.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = upload_.size() * sizeof(Instance);
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max<std::size_t>(upload_.size() * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                     nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
}

// Points a mesh's instance attributes at its lists in the instance buffer.
void SceneRenderer::PointInstances(int mesh, std::size_t first) {
    glBindVertexArray(vertexArrays_[mesh]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(MODEL + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Gl::BufferOffset(base + i * sizeof(glm::vec4)));
    glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Gl::BufferOffset(base + offsetof(Instance, color)));
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces into the map: the lit faces do not shadow themselves.
    glCullFace(GL_FRONT);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depthLightAt_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (int m = 0; m < MESHES; ++m) {
        const Batch& batch = batches_[m];
        DrawRun(m, shadowOnlyAt_[m],
                batch.shadowOnly.size() + batch.through.size() + batch.casting.size(), false);
    }
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawLit(const LitProgram& lit, const SceneCamera& camera,
                            const glm::mat4& lightViewProjection, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glClearColor(SKY_COLOR.r, SKY_COLOR.g, SKY_COLOR.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(lit.program.id());
    const glm::mat4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(lit.viewProjectionAt, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit.lightAt, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(lit.cameraAt, 1, glm::value_ptr(camera.position));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    for (int m = 0; m < MESHES; ++m) {
        const Batch& batch = batches_[m];
        DrawRun(m, castingAt_[m], batch.casting.size() + batch.plain.size(), true);
    }
    DrawThrough(lit, viewProjection);
    // See-through models last, blended over what is behind them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (int m = 0; m < MESHES; ++m) {
        DrawRun(m, clearAt_[m], batches_[m].clear.size(), true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void SceneRenderer::DrawThrough(const LitProgram& lit, const glm::mat4& viewProjection) {
    if (shadowsReady_) {
        // Only where a model in front is nearer; blended and leaving the depth as it is, so the
        // lit model drawn next is hidden by the others only.
        glUseProgram(depth_.id());
        glUniformMatrix4fv(depthLightAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4fv(depthColorAt_, 1, glm::value_ptr(SILHOUETTE_COLOR));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        DrawThroughLists();
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glUseProgram(lit.program.id());
    }
    DrawThroughLists();
}

void SceneRenderer::DrawThroughLists() {
    for (int m = 0; m < MESHES; ++m) {
        DrawRun(m, throughAt_[m], batches_[m].through.size(), true);
    }
}

void SceneRenderer::DrawRun(int mesh, std::size_t first, std::size_t instances, bool seen) {
    if (!instances) return;
    const auto count = static_cast<GLsizei>(instances);
    PointInstances(mesh, first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCounts_[mesh], count);
    ++drawCalls_;
    if (seen) triangles_ += static_cast<long>(count) * vertexCounts_[mesh] / 3;
}
