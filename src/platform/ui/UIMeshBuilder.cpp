/*
 * Collects one graphic's quads in a scratch buffer and passes them to the frame as one overlay
 * batch per run of equal textures. AddQuad flushes when the texture changes and Finish flushes the
 * last run, so quads added after the last Finish never reach the frame.
 */
#include "platform/ui/UIMeshBuilder.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace Platform {

UIMeshBuilder::UIMeshBuilder(FrameBuilder& frame, const glm::mat4& localToScreen,
                             const glm::vec4& color, const Component* source,
                             std::vector<QuadVertex>& scratch)
    : _frame(frame), _toScreen(localToScreen), _color(color), _source(source), _pending(scratch) {
    // The buffer belongs to the caller and must outlive the builder. Two builders must not use it
    // at the same time, as this clear would drop the other's pending quads.
    _pending.clear();
}

void UIMeshBuilder::AddQuad(const UIRect& area, const UIRect& uv, const Texture* texture,
                            const glm::vec4& color) {
    if (color.a <= 0.0f || area.Size().x == 0.0f || area.Size().y == 0.0f) {
        return;  // nothing to see, and no draw to pay for
    }
    // Using the white texture for null lets plain quads take the same path, and keeps
    // _pendingTexture non-null whenever quads are pending.
    const Texture* sampled = texture ? texture : Texture::White().get();
    if (sampled != _pendingTexture) {
        // The old run must go out before the switch, because Finish sends it with _pendingTexture.
        Finish();
        _pendingTexture = sampled;
    }
    const auto corner = [&](float x, float y, float u, float v) {
        const glm::vec4 p = _toScreen * glm::vec4(x, y, 0.0f, 1.0f);
        _pending.push_back({glm::vec3(p.x, p.y, 0.0f), {u, v}, color});
    };
    corner(area.min.x, area.min.y, uv.min.x, uv.min.y);
    corner(area.max.x, area.min.y, uv.max.x, uv.min.y);
    corner(area.max.x, area.max.y, uv.max.x, uv.max.y);
    corner(area.min.x, area.max.y, uv.min.x, uv.max.y);
}

void UIMeshBuilder::Finish() {
    if (_pending.empty()) {
        return;
    }
    // Four vertices make a quad, so 12 pending vertices ask for 3 quads.
    const auto quads = _frame.AddOverlayQuads(*_pendingTexture, _pending.size() / 4, _source);
    std::copy(_pending.begin(), _pending.end(), quads.begin());
    _pending.clear();
}

}  // namespace Platform
