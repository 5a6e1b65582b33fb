#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/RenderBackend.h"

namespace Platform {

/// How the game window opens. Portrait by default; the scene is letterboxed to the reference
/// aspect whatever the window's shape (see Screen).
struct WindowDef {
    std::string title = "Brewline";
    int width = 414;   // window points
    int height = 896;  // window points
    bool resizable = true;
    /// Waits for the display's refresh on swap where the driver allows it.
    bool vsync = true;
    bool hidden = false;
    /// Where the window's top-left corner goes (desktop points); centred when unset, and centred
    /// with a warning when the point lies on none of the displays or the size does not fit the
    /// desktop (a remembered place after a display was unplugged).
    std::optional<glm::ivec2> position{};
};

/// Where a window stands on the desktop and its size in points (not in full screen).
struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
};

/// The real renderer: an SDL2 window with an OpenGL 3.3 core context, drawing frame packets.
///
/// With SDL_VIDEODRIVER=offscreen the same code draws into the offscreen driver's framebuffer,
/// with no display server (CI, tools, screenshots). One window at a time. SDL's video subsystem
/// (whose events the input system reads) and the GL driver start with the first window and stay
/// up until the process ends, so a window can be closed and opened again cheaply.
class GlRenderBackend final : public RenderBackend {
public:
    /// Opens the window and its context; null with `error` saying what failed.
    static std::unique_ptr<GlRenderBackend> Open(const WindowDef& def, std::string& error);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void Draw(const FramePacket& frame) override;
    void Present() override;
    [[nodiscard]] std::optional<Image> ReadPixels(std::string& error) override;
    [[nodiscard]] long FramesDrawn() const override;
    std::size_t Prepare(const Mesh& mesh) override;
    std::size_t Prepare(const Texture& texture) override;
    void PrepareStates(const FramePacket& frame) override;
    /// GPU copies made so far, in frames and ahead of them: meshes sent, and textures sent or
    /// refreshed (the glyph atlas after it grew).
    [[nodiscard]] long CopiesMade() const;
    /// The GL draw calls the last Draw made.
    [[nodiscard]] long DrawCallsLastFrame() const;
    /// Returns once the driver has drawn everything asked of it so far: a frame's time measured
    /// up to here is the time it takes to draw, not just to ask for (benchmarks).
    void WaitUntilDrawn() const;

    /// The framebuffer size in pixels (also given to Screen on every frame).
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    /// The window's place and size as last seen out of full screen, so that a game closed in full
    /// screen remembers its window.
    [[nodiscard]] WindowPlacement Placement() const;
    /// SDL's id of the window (the windowID of its events).
    [[nodiscard]] std::uint32_t WindowId() const;
    /// The GL renderer and version strings, e.g. "llvmpipe ... / 4.5 (Core Profile) Mesa 22.3.6".
    [[nodiscard]] const std::string& Description() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
