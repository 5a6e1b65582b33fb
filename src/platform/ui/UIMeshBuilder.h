#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FramePacket.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class Component;
class FrameBuilder;
class Texture;

/// Adds one graphic's quads to the frame's screen overlay: quads are given in the graphic's
/// local space (canvas units) and leave in screen pixels, one overlay batch per run of quads that
/// share a texture. Call Finish() when the graphic is done.
class UIMeshBuilder {
public:
    UIMeshBuilder(FrameBuilder& frame, const glm::mat4& localToScreen, const glm::vec4& color,
                  const Component* source, std::vector<QuadVertex>& scratch);
    UIMeshBuilder(const UIMeshBuilder&) = delete;
    UIMeshBuilder& operator=(const UIMeshBuilder&) = delete;

    /// The graphic's drawn colour (tint and group alpha applied).
    [[nodiscard]] const glm::vec4& Color() const { return _color; }

    /// A quad covering `area` that samples `uv` (texture coordinates, v up) of `texture` (null:
    /// plain colour) in the graphic's drawn colour.
    void AddQuad(const UIRect& area, const UIRect& uv, const Texture* texture) {
        AddQuad(area, uv, texture, _color);
    }
    /// As above, in `color` as given (say, an inline picture that keeps its own colours).
    void AddQuad(const UIRect& area, const UIRect& uv, const Texture* texture,
                 const glm::vec4& color);
    /// Hands the pending quads to the frame.
    void Finish();

private:
    FrameBuilder& _frame;
    glm::mat4 _toScreen;
    glm::vec4 _color;
    const Component* _source;
    std::vector<QuadVertex>& _pending;
    const Texture* _pendingTexture = nullptr;
};

}  // namespace Platform
