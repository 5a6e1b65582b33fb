#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <limits>
#include <tuple>

namespace Platform {
namespace {

// Draws group by the identity of their mesh and texture; batches are then ordered by depth and
// by when they were added, so the order of addresses never shows in a frame.
bool PointerBefore(const void* a, const void* b) {
    return std::less<const void*>()(a, b);
}

bool SameTransparentState(const FramePacket& packet, const TransparentDraw& a,
                          const TransparentDraw& b) {
    if (a.kind != b.kind) {
        return false;
    }
    if (a.kind == TransparentDraw::Kind::Mesh) {
        const MeshDraw& x = packet.transparentMeshes[a.index];
        const MeshDraw& y = packet.transparentMeshes[b.index];
        return x.mesh == y.mesh && x.texture == y.texture && x.unlit == y.unlit &&
               x.twoSided == y.twoSided;
    }
    const QuadDraw& x = packet.quads[a.index];
    const QuadDraw& y = packet.quads[b.index];
    return x.texture == y.texture && x.firstVertex + x.vertexCount == y.firstVertex;
}

// Neighbours of `list` for which `joins(previous, next)` holds, as batches in list order.
template <typename T, typename Joins>
void JoinNeighbours(const std::vector<T>& list, Joins joins, std::vector<DrawBatch>& batches) {
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        if (batches.empty() || !joins(list[i - 1], list[i])) {
            batches.push_back({i, 0});
        }
        ++batches.back().count;
    }
}

}  // namespace

void DrawBatcher::Batch(FramePacket& packet) {
    MarkOutlinedDraws(packet);
    BatchOpaque(packet);
    BatchOutlines(packet, false, packet.outlineOrder, packet.outlineBatches);
    BatchOutlines(packet, true, packet.outlineMaskOrder, packet.outlineMaskBatches);
    JoinNeighbours(
        packet.transparent,
        [&packet](const TransparentDraw& a, const TransparentDraw& b) {
            return SameTransparentState(packet, a, b);
        },
        packet.transparentBatches);
    BatchOverlay(packet);
}

// The screen rectangle round a draw's quads.
DrawBatcher::Bounds DrawBatcher::OverlayBounds(const FramePacket& packet, const QuadDraw& draw) {
    Bounds bounds{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
    for (std::uint32_t k = draw.firstVertex; k < draw.firstVertex + draw.vertexCount; ++k) {
        const glm::vec2 corner(packet.overlayVertices[k].position);
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

// A draw goes into the earliest batch of its picture that nothing it overlaps is drawn after
// (no batch after that one holds a draw under or over it), else into a new batch at the end:
// what covers what stays as the UI painted it, and quads apart from each other gather by
// picture however the UI interleaves them.
void DrawBatcher::BatchOverlay(FramePacket& packet) {
    _overlayBounds.clear();
    _overlayBatchOf.clear();
    _overlayPictures.clear();
    for (std::uint32_t i = 0; i < packet.overlay.size(); ++i) {
        const QuadDraw& draw = packet.overlay[i];
        const Bounds bounds = OverlayBounds(packet, draw);
        std::size_t lowest = 0;  // the first batch it may join
        for (std::uint32_t k = 0; k < i; ++k) {
            if (bounds.Overlaps(_overlayBounds[k])) {
                lowest = std::max<std::size_t>(lowest, _overlayBatchOf[k]);
            }
        }
        const auto batch = static_cast<std::uint32_t>(
            std::find(_overlayPictures.begin() + static_cast<std::ptrdiff_t>(lowest),
                      _overlayPictures.end(), draw.texture) -
            _overlayPictures.begin());
        if (batch == _overlayPictures.size()) {
            _overlayPictures.push_back(draw.texture);
        }
        _overlayBounds.push_back(bounds);
        _overlayBatchOf.push_back(batch);
    }
    EmitOverlayBatches(packet);
}

// The batches in order, each one's draws in the order the UI painted them.
void DrawBatcher::EmitOverlayBatches(FramePacket& packet) const {
    for (std::uint32_t batch = 0; batch < _overlayPictures.size(); ++batch) {
        packet.overlayBatches.push_back(
            {static_cast<std::uint32_t>(packet.overlayOrder.size()), 0});
        for (std::uint32_t i = 0; i < _overlayBatchOf.size(); ++i) {
            if (_overlayBatchOf[i] == batch) {
                packet.overlayOrder.push_back(i);
                ++packet.overlayBatches.back().count;
            }
        }
    }
}

// An opaque draw marks the stencil when an outline names its renderer; an outline that no
// opaque draw names is left to be marked on its own.
void DrawBatcher::MarkOutlinedDraws(FramePacket& packet) {
    _outlined.clear();
    for (std::uint32_t i = 0; i < packet.outlines.size(); ++i) {
        _outlined.push_back({packet.outlines[i].source, i});
    }
    const auto sourceBefore = [](const Outlined& a, const Outlined& b) {
        return PointerBefore(a.source, b.source);
    };
    std::sort(_outlined.begin(), _outlined.end(), sourceBefore);
    _markedByOpaque.assign(packet.outlines.size(), 0);
    for (MeshDraw& draw : packet.opaque) {
        const auto [first, last] = std::equal_range(_outlined.begin(), _outlined.end(),
                                                    Outlined{draw.source, 0}, sourceBefore);
        draw.marksOutline = first != last;
        for (auto it = first; it != last; ++it) {
            _markedByOpaque[it->index] = 1;
        }
    }
}

// Members carry their draw's state, so that sorting reads no draw.
void DrawBatcher::BatchOpaque(FramePacket& packet) {
    _members.clear();
    for (std::uint32_t i = 0; i < packet.opaque.size(); ++i) {
        const MeshDraw& draw = packet.opaque[i];
        const auto flags = static_cast<std::uint8_t>(
            (draw.unlit ? 1 : 0) | (draw.twoSided ? 2 : 0) | (draw.marksOutline ? 4 : 0));
        _members.push_back({draw.mesh, draw.texture, flags, draw.depth, i});
    }
    SortAndEmit(
        [](const Run& a, const Run& b) {
            return std::tie(a.nearest, a.firstAdded) < std::tie(b.nearest, b.firstAdded);
        },
        packet.opaqueOrder, packet.opaqueBatches);
}

// The backend draws the hulls of any meshes in one call, in the order they were added.
void DrawBatcher::BatchOutlines(const FramePacket& packet, bool onlyUnmasked,
                                std::vector<std::uint32_t>& order,
                                std::vector<DrawBatch>& batches) const {
    const auto first = static_cast<std::uint32_t>(order.size());
    for (std::uint32_t i = 0; i < packet.outlines.size(); ++i) {
        if (!onlyUnmasked || _markedByOpaque[i] == 0) {
            order.push_back(i);
        }
    }
    if (order.size() > first) {
        batches.push_back({first, static_cast<std::uint32_t>(order.size()) - first});
    }
}

template <typename Before>
void DrawBatcher::SortAndEmit(Before before, std::vector<std::uint32_t>& order,
                              std::vector<DrawBatch>& batches) {
    std::sort(_members.begin(), _members.end(), [](const Member& a, const Member& b) {
        if (!SameState(a, b)) {
            if (a.mesh != b.mesh) {
                return PointerBefore(a.mesh, b.mesh);
            }
            return a.texture != b.texture ? PointerBefore(a.texture, b.texture) : a.flags < b.flags;
        }
        return std::tie(a.depth, a.index) < std::tie(b.depth, b.index);
    });
    _runs.clear();
    for (std::uint32_t i = 0; i < _members.size(); ++i) {
        const Member& member = _members[i];
        if (_runs.empty() || !SameState(_members[i - 1], member)) {
            _runs.push_back({i, 0, member.depth, member.index});
        }
        Run& run = _runs.back();
        ++run.count;
        run.nearest = std::min(run.nearest, member.depth);
        run.firstAdded = std::min(run.firstAdded, member.index);
    }
    std::sort(_runs.begin(), _runs.end(), before);
    for (const Run& run : _runs) {
        batches.push_back({static_cast<std::uint32_t>(order.size()), run.count});
        for (std::uint32_t k = 0; k < run.count; ++k) {
            order.push_back(_members[run.start + k].index);
        }
    }
}

}  // namespace Platform
