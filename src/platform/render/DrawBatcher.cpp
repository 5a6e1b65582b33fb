#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace Platform {
namespace {

// Draws group by the identity of their mesh and texture; batches are then ordered by depth and
// by when they were added, so the order of addresses never shows in a frame.
template <typename T>
bool PointerBefore(const T* a, const T* b) {
    return std::less<const T*>()(a, b);
}

bool SameOpaqueState(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.unlit == b.unlit &&
           a.twoSided == b.twoSided && a.marksOutline == b.marksOutline;
}

// Any strict order that keeps draws of one state together.
bool OpaqueStateBefore(const MeshDraw& a, const MeshDraw& b) {
    if (a.mesh != b.mesh) {
        return PointerBefore(a.mesh, b.mesh);
    }
    if (a.texture != b.texture) {
        return PointerBefore(a.texture, b.texture);
    }
    return std::tie(a.unlit, a.twoSided, a.marksOutline) <
           std::tie(b.unlit, b.twoSided, b.marksOutline);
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
    JoinNeighbours(
        packet.overlay,
        [](const QuadDraw& a, const QuadDraw& b) {
            return a.texture == b.texture && a.firstVertex + a.vertexCount == b.firstVertex;
        },
        packet.overlayBatches);
}

void DrawBatcher::MarkOutlinedDraws(FramePacket& packet) {
    _outlined.clear();
    for (const OutlineDraw& outline : packet.outlines) {
        _outlined.push_back(outline.source);
    }
    std::sort(_outlined.begin(), _outlined.end(), PointerBefore<Component>);
    _drawnOpaque.clear();
    for (MeshDraw& draw : packet.opaque) {
        draw.marksOutline = std::binary_search(_outlined.begin(), _outlined.end(), draw.source,
                                               PointerBefore<Component>);
        _drawnOpaque.push_back(draw.source);
    }
    std::sort(_drawnOpaque.begin(), _drawnOpaque.end(), PointerBefore<Component>);
}

void DrawBatcher::BatchOpaque(FramePacket& packet) {
    const std::vector<MeshDraw>& draws = packet.opaque;
    _members.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i) {
        _members.push_back({i, draws[i].depth});
    }
    std::sort(_members.begin(), _members.end(), [&draws](const Member& a, const Member& b) {
        const MeshDraw& x = draws[a.index];
        const MeshDraw& y = draws[b.index];
        if (!SameOpaqueState(x, y)) {
            return OpaqueStateBefore(x, y);
        }
        return std::tie(a.depth, a.index) < std::tie(b.depth, b.index);
    });
    EmitRuns([&draws](const Member& a,
                      const Member& b) { return SameOpaqueState(draws[a.index], draws[b.index]); },
             [](const Run& a, const Run& b) {
                 return std::tie(a.nearest, a.firstAdded) < std::tie(b.nearest, b.firstAdded);
             },
             packet.opaqueOrder, packet.opaqueBatches);
}

void DrawBatcher::BatchOutlines(const FramePacket& packet, bool onlyUnmasked,
                                std::vector<std::uint32_t>& order,
                                std::vector<DrawBatch>& batches) {
    const std::vector<OutlineDraw>& outlines = packet.outlines;
    _members.clear();
    for (std::uint32_t i = 0; i < outlines.size(); ++i) {
        if (!onlyUnmasked || !std::binary_search(_drawnOpaque.begin(), _drawnOpaque.end(),
                                                 outlines[i].source, PointerBefore<Component>)) {
            _members.push_back({i, 0.0f});
        }
    }
    std::sort(_members.begin(), _members.end(), [&outlines](const Member& a, const Member& b) {
        const Mesh* x = outlines[a.index].mesh;
        const Mesh* y = outlines[b.index].mesh;
        return x != y ? PointerBefore(x, y) : a.index < b.index;
    });
    EmitRuns(
        [&outlines](const Member& a, const Member& b) {
            return outlines[a.index].mesh == outlines[b.index].mesh;
        },
        [](const Run& a, const Run& b) { return a.firstAdded < b.firstAdded; }, order, batches);
}

template <typename SameState, typename Before>
void DrawBatcher::EmitRuns(SameState same, Before before, std::vector<std::uint32_t>& order,
                           std::vector<DrawBatch>& batches) {
    _runs.clear();
    for (std::uint32_t i = 0; i < _members.size(); ++i) {
        const Member& member = _members[i];
        if (_runs.empty() || !same(_members[i - 1], member)) {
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
