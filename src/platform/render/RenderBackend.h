#pragma once

#include <optional>
#include <string>

#include "platform/render/FramePacket.h"
#include "platform/render/Image.h"

namespace Platform {

/// What turns a frame packet into pixels. The OpenGL backend draws into a window (or the
/// offscreen driver's framebuffer); the null backend draws nothing, for tests and tools.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Draws the frame into the back buffer.
    virtual void Draw(const FramePacket& frame) = 0;
    /// Shows the back buffer (swap). Reading pixels must happen before this.
    virtual void Present() = 0;
    /// The back buffer as drawn by the last Draw, top row first; nullopt with `error` when this
    /// backend has no pixels.
    [[nodiscard]] virtual std::optional<Image> ReadPixels(std::string& error) = 0;
    /// Frames drawn so far.
    [[nodiscard]] virtual long FramesDrawn() const = 0;
};

/// Draws nothing and keeps no pixels; every component still keeps its state.
class NullRenderBackend final : public RenderBackend {
public:
    void Draw(const FramePacket& /*frame*/) override { ++_frames; }
    void Present() override {}
    [[nodiscard]] std::optional<Image> ReadPixels(std::string& error) override {
        error = "the null renderer has no pixels: open a window (GlRenderBackend) to read them";
        return std::nullopt;
    }
    [[nodiscard]] long FramesDrawn() const override { return _frames; }

private:
    long _frames = 0;
};

}  // namespace Platform
