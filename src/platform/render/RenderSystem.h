#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/content/ScenePreparer.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/FramePacket.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/UploadQueue.h"
#include "platform/scene/Engine.h"

namespace Platform {

class Camera;
class Light;
class Mesh;
class Outline;
class Renderer;
class Texture;

/// What a renderer sees while it adds itself to a frame.
class FrameBuilder {
public:
    /// Reads the packet's view, which is set before the renderers add themselves.
    explicit FrameBuilder(FramePacket& packet)
        : _packet(packet), _viewProjection(packet.view.projection * packet.view.view) {}

    [[nodiscard]] const FrameView& View() const { return _packet.view; }
    /// Distance of a world point along the camera's forward.
    [[nodiscard]] float DepthOf(const glm::vec3& world) const;

    /// Opaque draws go straight in (sorted near to far by the depth of `centre`, world, when
    /// batched); transparent ones join the back-to-front list at that depth. A mesh whose
    /// bounds lie wholly outside the view is left out (a box waiting off screen): every vertex
    /// drawn costs, seen or not.
    void AddMesh(const MeshDraw& draw, bool transparent, const glm::vec3& centre);
    /// Left out as AddMesh, with the hull's width round the view.
    void AddOutline(const OutlineDraw& draw);
    /// Room for `quadCount` world-space quads (4 corners each) drawn with `texture` in the
    /// transparent list at `depth`. Fill the span at once: the next call may move it.
    std::span<QuadVertex> AddQuads(const Texture& texture, std::size_t quadCount, float depth,
                                   const Component* source);
    /// As AddQuads, in screen pixels over the whole frame (UI), drawn last in call order.
    std::span<QuadVertex> AddOverlayQuads(const Texture& texture, std::size_t quadCount,
                                          const Component* source);

private:
    // Whether `mesh` placed by `model` may cover a pixel of the view grown by `margin` pixels.
    [[nodiscard]] bool MayShow(const Mesh& mesh, const glm::mat4& model, float margin) const;

    FramePacket& _packet;
    glm::mat4 _viewProjection;
};

/// Draws the scene once a frame, in the Render phase: the main camera's view of every active,
/// enabled renderer; opaque meshes, then outlines, then see-through meshes, particles and
/// world text from back to front, then the screen overlay. The packet's draws are batched
/// (DrawBatcher) so that repeated meshes cost one draw call.
///
/// The backend is the null renderer until SetBackend installs another (the game installs
/// the OpenGL one with its window); the packet of the last frame is kept either way.
///
/// For a scene that loads over frames it makes, before the scene wakes, the GPU copies of every
/// mesh and picture the content read so far names (the scene's, its prefabs' and the level
/// templates it holds), the sprites' quad and the default font's glyph atlas,
/// kUploadBytesPerFrame a frame, then readies the draw states: the frame that first draws the
/// scene then sends and compiles nothing. Meshes made in code after the wake, and glyphs first
/// used then, are still sent on their first draw.
class RenderSystem final : public EngineSystem, public ScenePreparer {
public:
    /// GPU copies made per frame of a scene's preparation: a few milliseconds of upload on a
    /// software renderer, well inside a frame of play.
    static constexpr std::size_t kUploadBytesPerFrame = std::size_t{512} * 1024;

    RenderSystem();
    ~RenderSystem() override;

    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    void RunPhase(FramePhase phase) override;

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    [[nodiscard]] RenderBackend& Backend() const { return *_backend; }

    /// Whether the Render phase builds and draws a frame (default true). A headless run that
    /// nobody watches turns it off and saves the whole cost of drawing; CaptureFrame still
    /// draws on demand, and LastFrame keeps the last frame built.
    [[nodiscard]] bool DrawsEachFrame() const { return _drawsEachFrame; }
    void SetDrawsEachFrame(bool draws) { _drawsEachFrame = draws; }

    [[nodiscard]] Camera* MainCamera() const;
    [[nodiscard]] const Color& AmbientLight() const { return _ambient; }
    void SetAmbientLight(const Color& ambient) { _ambient = ambient; }

    /// The packet of the last drawn frame (or capture).
    [[nodiscard]] const FramePacket& LastFrame() const { return _packet; }

    /// Builds and draws the current state of the scene now, without presenting, and reads it
    /// back. nullopt with `error` on the null backend.
    [[nodiscard]] std::optional<Image> CaptureFrame(std::string& error);
    /// CaptureFrame written as a PNG; false with `error` naming the problem.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

    /// Raised while a frame is built, after the world: the UI adds its screen-space quads here.
    Event<FrameBuilder&> OnDrawOverlay;

    // Membership, called by the components from OnEnable / OnDisable.
    void Add(Renderer& renderer) { _renderers.push_back(&renderer); }
    void Remove(Renderer& renderer);
    void Add(Camera& camera) { _cameras.push_back(&camera); }
    void Remove(Camera& camera);
    void Add(Light& light) { _lights.push_back(&light); }
    void Remove(Light& light);
    // An outline was built or destroyed: the list of outlines switched on keeps room for all
    // that exist, so switching one on in play (a cup that can move) allocates nothing.
    void NoteOutlineMade();
    void NoteOutlineGone() { --_outlinesMade; }
    void Add(Outline& outline) { _outlines.push_back(&outline); }
    void Remove(Outline& outline);

    /// The live engine's render system (created on first use).
    static RenderSystem& Get();

    void BeginPreparing(Scene& scene) override;
    bool ContinuePreparing() override;
    [[nodiscard]] float PreparedFraction() const override { return _uploads.Fraction(); }

private:
    void BuildFrame();
    void SetUpView(const Camera* camera);
    void CollectOutlines(FrameBuilder& builder);
    void SortTransparent();

    std::unique_ptr<RenderBackend> _backend;
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<Outline*> _outlines;
    std::size_t _outlinesMade = 0;
    Color _ambient{0.4f, 0.4f, 0.42f, 1.0f};
    FramePacket _packet;
    UploadQueue _uploads;
    DrawBatcher _batcher;
    bool _drawsEachFrame = true;
};

}  // namespace Platform
