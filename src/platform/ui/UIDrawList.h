#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace Platform {

class Component;
class Texture;

/// Corner of a UI quad in screen pixels (origin bottom-left, +y up; z unused).
struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

/// A run of quads that share one texture (null: plain colour). Four vertices a quad, in the
/// order bottom-left, bottom-right, top-right, top-left of the quad's own rectangle.
struct UIDraw {
    const Texture* texture = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    const Component* source = nullptr;  // the graphic that drew the first quad of the run
};

/// Everything the UI draws in one frame, back to front.
struct UIDrawList {
    std::vector<UIDraw> draws;
    std::vector<UIVertex> vertices;

    void Clear() {
        draws.clear();
        vertices.clear();
    }
};

/// Appends one graphic's quads to a draw list: quads are given in the graphic's local space
/// (canvas units) and leave in screen pixels.
class UIMeshBuilder {
public:
    UIMeshBuilder(UIDrawList& list, const glm::mat4& localToScreen, const glm::vec4& color,
                  const Component* source)
        : _list(list), _toScreen(localToScreen), _color(color), _source(source) {}

    /// The graphic's drawn colour (tint and group alpha applied).
    [[nodiscard]] const glm::vec4& Color() const { return _color; }

    /// A quad covering `area` that samples `uv` (texture coordinates, v up) of `texture`,
    /// coloured with the graphic's colour times `multiply`.
    void AddQuad(const UIRect& area, const UIRect& uv, const Texture* texture,
                 const glm::vec4& multiply = glm::vec4(1.0f));

private:
    UIDrawList& _list;
    glm::mat4 _toScreen;
    glm::vec4 _color;
    const Component* _source;
};

}  // namespace Platform
