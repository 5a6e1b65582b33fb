#include "platform/render/UploadQueue.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/FramePacket.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

// Shrinks a mesh to a speck at the origin: its triangles cover no pixel, but unlike a zero
// matrix it keeps w and the normal matrix finite, so every stage of the pass still runs.
const glm::mat4 kSpeck = glm::scale(glm::mat4(1.0f), glm::vec3(1e-30f));

void AddQuad(std::vector<QuadDraw>& draws, std::vector<QuadVertex>& vertices,
             const Texture& texture) {
    draws.push_back({&texture, static_cast<std::uint32_t>(vertices.size()), 4, nullptr});
    vertices.resize(vertices.size() + 4);  // all corners at the origin: no area
}

// Every pass of a frame once per texture kind, as the real frames will draw them.
FramePacket StatesFrame(const Mesh* mesh, const std::vector<const Texture*>& textures) {
    FramePacket frame;
    frame.view.hasCamera = true;
    frame.view.viewport = {0.0f, 0.0f, static_cast<float>(Screen::Width()),
                           static_cast<float>(Screen::Height())};
    for (const Texture* texture : textures) {
        if (mesh) {
            frame.opaque.push_back({.mesh = mesh, .model = kSpeck, .texture = texture});
            frame.opaque.push_back(
                {.mesh = mesh, .model = kSpeck, .texture = texture, .twoSided = true});
            frame.transparent.push_back({TransparentDraw::Kind::Mesh,
                                         static_cast<std::uint32_t>(frame.transparentMeshes.size()),
                                         0.0f,
                                         static_cast<std::uint32_t>(frame.transparent.size())});
            frame.transparentMeshes.push_back({.mesh = mesh, .model = kSpeck, .texture = texture});
        }
        frame.transparent.push_back({TransparentDraw::Kind::Quads,
                                     static_cast<std::uint32_t>(frame.quads.size()), 0.0f,
                                     static_cast<std::uint32_t>(frame.transparent.size())});
        AddQuad(frame.quads, frame.quadVertices, *texture);
        AddQuad(frame.overlay, frame.overlayVertices, *texture);
    }
    if (mesh) {
        frame.opaque.push_back({.mesh = mesh, .model = kSpeck});  // the untextured program
        frame.outlines.push_back({.mesh = mesh, .model = kSpeck});
    }
    DrawBatcher().Batch(frame);  // the backend draws batches, as it does every frame
    return frame;
}

}  // namespace

void UploadQueue::Add(std::shared_ptr<const Mesh> mesh) {
    if (mesh && _queued.insert(mesh.get()).second) {
        _meshes.push_back(std::move(mesh));
        _statesReady = false;
    }
}

void UploadQueue::Add(std::shared_ptr<const Texture> texture) {
    if (texture && _queued.insert(texture.get()).second) {
        _textures.push_back(std::move(texture));
        _statesReady = false;
    }
}

bool UploadQueue::Send(RenderBackend& backend, std::size_t byteBudget) {
    std::size_t sent = 0;
    while (sent < byteBudget && _texturesSent < _textures.size()) {
        sent += backend.Prepare(*_textures[_texturesSent++]);
    }
    while (sent < byteBudget && _meshesSent < _meshes.size()) {
        sent += backend.Prepare(*_meshes[_meshesSent++]);
    }
    const bool copiesSent = _texturesSent == _textures.size() && _meshesSent == _meshes.size();
    // The states want a call of their own unless the copies cost nothing (no GPU, all resident).
    if (copiesSent && !_statesReady && (sent == 0 || byteBudget == 0)) {
        PrepareStates(backend);
    }
    return _statesReady;
}

void UploadQueue::PrepareStates(RenderBackend& backend) {
    // One texture of each pixel format: drivers compile their sampling per format.
    std::vector<const Texture*> kinds{Texture::White().get()};
    const Texture* alpha = nullptr;
    for (const auto& texture : _textures) {
        if (!alpha && texture->PixelFormat() == Texture::Format::Alpha8) {
            alpha = texture.get();
        }
    }
    if (alpha) {
        kinds.push_back(alpha);
    }
    backend.PrepareStates(StatesFrame(_meshes.empty() ? nullptr : _meshes.front().get(), kinds));
    _statesReady = true;
}

float UploadQueue::Fraction() const {
    const std::size_t steps = _textures.size() + _meshes.size() + 1;
    const std::size_t done = _texturesSent + _meshesSent + (_statesReady ? 1 : 0);
    return static_cast<float>(done) / static_cast<float>(steps);
}

void UploadQueue::Clear() {
    _textures.clear();
    _meshes.clear();
    _queued.clear();
    _texturesSent = 0;
    _meshesSent = 0;
    _statesReady = true;
}

}  // namespace Platform
