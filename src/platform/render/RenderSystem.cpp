/*
 * Turns the live scene into a frame packet for the backend, and queues GPU copies ahead of time
 * while a scene loads. The Render phase and CaptureFrame share BuildFrame, which fixes the view,
 * lets renderers and outlines add themselves through FrameBuilder, sorts the transparent list,
 * raises the overlay event and batches last. Components register as raw pointers, so they must be
 * removed before they die. Registration order carries meaning: it decides the fallback camera and
 * the light that is used.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/text/Font.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Static storage, since Phases returns a span over it.
constexpr std::array kPhases{FramePhase::Render};

// Used when the scene has no light: from above, a little from the front-left.
const glm::vec3 kDefaultLightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));

// Keeps the order of the remaining items, which MainCamera and SetUpView rely on when they take
// the front one. An item that is not in the list changes nothing.
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Draws refer to their vertices by index, not by pointer, so they stay right when the vector
// grows; the returned span does not. With 12 vertices present, adding 2 quads records first = 12
// and count = 8.
std::span<QuadVertex> Append(std::vector<QuadDraw>& draws, std::vector<QuadVertex>& vertices,
                             const Texture& texture, std::size_t quadCount,
                             const Component* source) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const auto count = static_cast<std::uint32_t>(quadCount * 4);
    vertices.resize(vertices.size() + count);
    draws.push_back({&texture, first, count, source});
    return {vertices.data() + first, count};
}

}  // namespace

// Negative for a point behind the camera. It is a true distance only while the forward vector has
// unit length.
float FrameBuilder::DepthOf(const glm::vec3& world) const {
    return glm::dot(world - _packet.view.cameraPosition, _packet.view.cameraForward);
}

// In clip space a point is inside the view when -w <= x, y, z <= w. Each of those six tests is a
// plane through the bounds' own space (a row sum of the model's clip matrix); the bounds are
// outside when even their corner farthest inside a plane fails it. That corner's distance is the
// centre's plus the extents weighed by the plane's absolute normal, so no corner is transformed.
bool FrameBuilder::MayShow(const Mesh& mesh, const glm::mat4& model, float margin) const {
    const ScreenRect& viewport = _packet.view.viewport;
    // Clip space is 2 wide across the viewport, so a margin in pixels becomes 2 * margin / width:
    // 4 pixels on a width of 800 give 1.01. The lower bound of 1 keeps an empty viewport from
    // dividing by zero.
    const float grownX = 1.0f + 2.0f * margin / std::max(viewport.width, 1.0f);
    const float grownY = 1.0f + 2.0f * margin / std::max(viewport.height, 1.0f);
    // glm indexes by column, so after the transpose toClip[0] to toClip[3] are the x, y, z and w
    // rows of the clip matrix.
    const glm::mat4 toClip = glm::transpose(_viewProjection * model);
    const glm::vec4 centre((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f);
    const glm::vec3 extent = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
    // Left, right, bottom, top, then the two depth planes, which the margin does not widen.
    const std::array<glm::vec4, 6> planes{
        toClip[0] + grownX * toClip[3], grownX * toClip[3] - toClip[0],
        toClip[1] + grownY * toClip[3], grownY * toClip[3] - toClip[1],
        toClip[2] + toClip[3],          toClip[3] - toClip[2],
    };
    // The test errs towards drawing: a box near a corner of the view can pass all six planes and
    // still be outside, but one failed plane proves it is out. Bounds that just touch a plane, at
    // distance 0, are kept.
    return std::none_of(planes.begin(), planes.end(), [&](const glm::vec4& plane) {
        const float farthestInside =
            glm::dot(plane, centre) + glm::dot(glm::abs(glm::vec3(plane)), extent);
        return farthestInside < 0.0f;
    });
}

// Opaque draws carry their own depth, while a transparent one is split: a small sortable entry
// with kind, index, depth and order, and the full draw in transparentMeshes.
void FrameBuilder::AddMesh(const MeshDraw& draw, bool transparent, const glm::vec3& centre) {
    if (!MayShow(*draw.mesh, draw.model, 0.0f)) {
        return;
    }
    if (!transparent) {
        _packet.opaque.push_back(draw);
        _packet.opaque.back().depth = DepthOf(centre);
        return;
    }
    // The index is read before the mesh is pushed below, so it names the slot the mesh is about to
    // take. Swapping the two pushes would leave it one too high.
    _packet.transparent.push_back(
        {TransparentDraw::Kind::Mesh, static_cast<std::uint32_t>(_packet.transparentMeshes.size()),
         DepthOf(centre), static_cast<std::uint32_t>(_packet.transparent.size())});
    _packet.transparentMeshes.push_back(draw);
}

void FrameBuilder::AddOutline(const OutlineDraw& draw) {
    if (MayShow(*draw.mesh, draw.model, draw.width)) {
        _packet.outlines.push_back(draw);
    }
}

// Quads are not tested against the view. The entry's index is taken before Append adds the draw it
// refers to.
std::span<QuadVertex> FrameBuilder::AddQuads(const Texture& texture, std::size_t quadCount,
                                             float depth, const Component* source) {
    _packet.transparent.push_back({TransparentDraw::Kind::Quads,
                                   static_cast<std::uint32_t>(_packet.quads.size()), depth,
                                   static_cast<std::uint32_t>(_packet.transparent.size())});
    return Append(_packet.quads, _packet.quadVertices, texture, quadCount, source);
}

std::span<QuadVertex> FrameBuilder::AddOverlayQuads(const Texture& texture, std::size_t quadCount,
                                                    const Component* source) {
    return Append(_packet.overlay, _packet.overlayVertices, texture, quadCount, source);
}

// The null backend stands in from the start, and SetBackend puts it back when given null, so
// _backend can be used without a check.
RenderSystem::RenderSystem() : _backend(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

std::span<const FramePhase> RenderSystem::Phases() const {
    return kPhases;
}

RenderSystem& RenderSystem::Get() {
    return Engine::Get().GetSystem<RenderSystem>();
}

void RenderSystem::RunPhase(FramePhase /*phase*/) {
    if (!_drawsEachFrame) {
        return;
    }
    BuildFrame();
    _backend->Draw(_packet);
    _backend->Present();
}

// Only fills the queue; ContinuePreparing sends it in slices. Clearing first drops whatever an
// earlier preparation left behind, and without a current library nothing is queued.
void RenderSystem::BeginPreparing(Scene& /*scene*/) {
    _uploads.Clear();
    ContentLibrary* library = ContentLibrary::Current();
    if (!library) {
        return;
    }
    const AssetTable& assets = library->Registry().Assets();
    for (const auto& mesh : assets.All<const Mesh>()) {
        _uploads.Add(mesh);
    }
    for (const auto& sprite : assets.All<const Sprite>()) {
        _uploads.Add(sprite->texture);
    }
    for (const auto& material : assets.All<const Material>()) {
        _uploads.Add(material->texture);
    }
    // Made in code rather than named by content: the sprites' quad and the labels' glyphs.
    _uploads.Add(Meshes::Find("Quad"));
    if (const Font* font = Font::Default()) {
        _uploads.Add(std::shared_ptr<const Texture>(font->Atlas()));
    }
}

bool RenderSystem::ContinuePreparing() {
    const bool done = _uploads.Send(*_backend, kUploadBytesPerFrame);
    if (done) {
        _uploads.Clear();  // holds the assets no longer than the load
    }
    return done;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

// The first registered camera with the main tag wins, otherwise the first registered one. Null
// when no camera is enabled, which BuildFrame allows for.
Camera* RenderSystem::MainCamera() const {
    for (Camera* camera : _cameras) {
        if (camera->Object().CompareTag(Camera::kMainCameraTag)) {
            return camera;
        }
    }
    return _cameras.empty() ? nullptr : _cameras.front();
}

void RenderSystem::Remove(Renderer& renderer) {
    Erase(_renderers, &renderer);
}
void RenderSystem::Remove(Camera& camera) {
    Erase(_cameras, &camera);
}
void RenderSystem::Remove(Light& light) {
    Erase(_lights, &light);
}
// Counts every outline that exists, not just those switched on. From empty, the first asks for
// room for 2, and if exactly that is granted, the third asks for 6.
void RenderSystem::NoteOutlineMade() {
    ++_outlinesMade;
    // Doubling, as a level wakes its outlines one by one.
    if (_outlines.capacity() < _outlinesMade) {
        _outlines.reserve(2 * _outlinesMade);
    }
}

void RenderSystem::Remove(Outline& outline) {
    Erase(_outlines, &outline);
}

// Works even when drawing each frame is turned off. It replaces the packet that LastFrame returns
// and raises OnDrawOverlay as a normal frame does.
std::optional<Image> RenderSystem::CaptureFrame(std::string& error) {
    BuildFrame();
    _backend->Draw(_packet);
    return _backend->ReadPixels(error);
}

// If the capture fails nothing is written, and `error` keeps the capture's message.
bool RenderSystem::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    const std::optional<Image> image = CaptureFrame(error);
    return image && SavePng(*image, path, error);
}

void RenderSystem::BuildFrame() {
    _packet.Clear();
    const Camera* camera = MainCamera();
    SetUpView(camera);
    // Must follow SetUpView: the constructor multiplies the view's matrices once and culls with
    // that product from then on.
    FrameBuilder builder(_packet);
    if (camera) {
        for (const Renderer* renderer : _renderers) {
            renderer->Collect(builder);
        }
        CollectOutlines(builder);
        SortTransparent();
    }
    // Raised even without a camera, so the UI still shows over an empty world. The transparent
    // list is already sorted by now, so listeners should add overlay quads only.
    OnDrawOverlay.Raise(builder);
    _batcher.Batch(_packet);
}

// Light, ambient and screen size are set in every case. Without a camera the matrices and axes
// stay as Clear left them.
void RenderSystem::SetUpView(const Camera* camera) {
    FrameView& view = _packet.view;
    view.screenSize = {Screen::Width(), Screen::Height()};
    view.viewport = Screen::ViewportRect();
    view.hasCamera = camera != nullptr;
    view.ambient = glm::vec3(_ambient);
    if (_lights.empty()) {
        view.lightDirection = kDefaultLightDirection;
        view.lightColor = glm::vec3(0.75f);
    } else {
        // Only the first registered light counts; its intensity is folded into the colour.
        const Light& light = *_lights.front();
        view.lightDirection = glm::normalize(light.GetTransform().Forward());
        view.lightColor = glm::vec3(light.LightColor()) * light.Intensity();
    }
    if (!camera) {
        return;
    }
    const Transform& t = camera->GetTransform();
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.cameraPosition = t.Position();
    view.cameraForward = t.Forward();
    view.cameraRight = t.Right();
    view.cameraUp = t.Up();
    view.background = camera->BackgroundColor();
}

void RenderSystem::CollectOutlines(FrameBuilder& builder) {
    for (const Outline* outline : _outlines) {
        outline->Collect(builder);
    }
}

// std::sort with the adding order as tie-break: as stable as stable_sort, without the
// temporary buffer that stable_sort allocates every frame.
void RenderSystem::SortTransparent() {
    // Farther draws come first. Depths 5, 2, 5 added in that order end up as first, third, second.
    // Each entry's order is its place in the list when added, so no two entries compare equal.
    std::sort(_packet.transparent.begin(), _packet.transparent.end(),
              [](const TransparentDraw& a, const TransparentDraw& b) {
                  return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
              });
}

}  // namespace Platform
