#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Platform {

class Mesh;
class RenderBackend;
class Texture;

/// GPU copies made ahead of the draws that need them, a budget of bytes at a time, so that the
/// frame that first draws a scene makes none of them (the render system fills one for a scene
/// that loads over frames, see RenderSystem::BeginPreparing). After the copies, one last step
/// readies the draw states of every pass (RenderBackend::PrepareStates) with the queued meshes
/// and textures, so the first real frame compiles nothing either.
///
/// Keeps what it is given alive until it is sent or the queue is cleared. Main thread only (the
/// backend's context is there).
class UploadQueue {
public:
    /// Queues a GPU copy; null, and what was queued since the last Clear, are ignored.
    void Add(std::shared_ptr<const Mesh> mesh);
    void Add(std::shared_ptr<const Texture> texture);

    /// Sends queued copies through `backend`, textures first, until `byteBudget` bytes went out
    /// in this call; a copy already resident costs nothing, and the copy that crosses the budget
    /// is sent whole (one larger than the budget takes a call of its own). Once every copy is
    /// sent, the next call readies the draw states. True when nothing is left.
    bool Send(RenderBackend& backend, std::size_t byteBudget);
    /// Steps done out of the steps queued since the last Clear (one per copy, one for the draw
    /// states), from 0 to 1; 1 when nothing is queued.
    [[nodiscard]] float Fraction() const;
    [[nodiscard]] bool Done() const { return _statesReady; }
    /// Forgets everything queued, sent or not.
    void Clear();

private:
    void PrepareStates(RenderBackend& backend);

    std::vector<std::shared_ptr<const Texture>> _textures;
    std::vector<std::shared_ptr<const Mesh>> _meshes;
    std::unordered_set<const void*> _queued;
    std::size_t _texturesSent = 0;
    std::size_t _meshesSent = 0;
    bool _statesReady = true;  // nothing queued
};

}  // namespace Platform
