#pragma once

namespace Platform {

class Scene;

/// Work that an engine system of a floor above content does for a scene loaded over frames,
/// between the build of its objects and its wake: the renderer makes the GPU copies of what the
/// scene will draw, so that its first drawn frame makes none. The scene manager finds every
/// system that implements this (Engine::SystemsImplementing) when a build ends, begins each, and
/// then continues them one frame at a time, in creation order, until all are done; the load's
/// progress follows their fraction. Every preparer is begun before any continues, so work done
/// in BeginPreparing (glyphs rasterised) is there for what another sends later (the atlas).
///
/// Main thread only. The scene's objects all exist with their fields set, and nothing of the
/// scene has woken.
class ScenePreparer {
public:
    virtual ~ScenePreparer() = default;

    /// Takes stock of the work `scene` needs; the scene outlives the preparation or is unloaded,
    /// and then the preparation is dropped without another call.
    virtual void BeginPreparing(Scene& scene) = 0;
    /// Does one frame's share; true once nothing remains.
    virtual bool ContinuePreparing() = 0;
    /// Share of the work done since BeginPreparing, from 0 to 1.
    [[nodiscard]] virtual float PreparedFraction() const = 0;

protected:
    ScenePreparer() = default;
    ScenePreparer(const ScenePreparer&) = default;
    ScenePreparer& operator=(const ScenePreparer&) = default;
};

}  // namespace Platform
