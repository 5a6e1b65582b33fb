#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/render/FramePacket.h"
#include "platform/render/Image.h"

namespace Platform {

class Mesh;
class Texture;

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

    // Work ahead of drawing, so that a first draw does not carry it (see UploadQueue). A backend
    // without a GPU has none: these then do nothing and return 0.

    /// Makes the GPU copy of `mesh` now, unless it has one; the bytes sent.
    virtual std::size_t Prepare(const Mesh& /*mesh*/) { return 0; }
    /// Makes or refreshes the GPU copy of `texture` now, unless it is current; the bytes sent.
    virtual std::size_t Prepare(const Texture& /*texture*/) { return 0; }
    /// Draws `frame`, whose draws cover no pixels, into the back buffer, so that the driver
    /// readies the states of every pass (drivers compile state variants of their programs on
    /// first use). The next Draw clears it away; call between frames, not before a ReadPixels.
    virtual void PrepareStates(const FramePacket& /*frame*/) {}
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
