/*
 * Turns each visible quad into four screen-space vertices and extends the last draw while the
 * texture stays the same, so the order of calls decides both the layering and the number of draws.
 */
#include "platform/ui/UIDrawList.h"

namespace Platform {

void UIMeshBuilder::AddQuad(const UIRect& area, const UIRect& uv, const Texture* texture,
                            const glm::vec4& multiply) {
    const glm::vec4 color = _color * multiply;
    if (color.a <= 0.0f) {
        return;  // invisible quads cost a draw and change nothing
    }
    // A new run starts at the current vertex count: after two quads of one texture, a quad of
    // another begins a draw at firstVertex 8.
    if (_list.draws.empty() || _list.draws.back().texture != texture) {
        _list.draws.push_back(
            {texture, static_cast<std::uint32_t>(_list.vertices.size()), 0, _source});
    }
    const auto corner = [&](float x, float y, float u, float v) {
        const glm::vec4 p = _toScreen * glm::vec4(x, y, 0.0f, 1.0f);
        _list.vertices.push_back({glm::vec3(p.x, p.y, 0.0f), {u, v}, color});
    };
    corner(area.min.x, area.min.y, uv.min.x, uv.min.y);
    corner(area.max.x, area.min.y, uv.max.x, uv.min.y);
    corner(area.max.x, area.max.y, uv.max.x, uv.max.y);
    corner(area.min.x, area.max.y, uv.min.x, uv.max.y);
    _list.draws.back().vertexCount += 4;
}

}  // namespace Platform
