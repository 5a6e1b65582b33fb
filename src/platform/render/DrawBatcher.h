#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/FramePacket.h"

namespace Platform {

class Component;
class Texture;

/// Turns a frame's lists into as few draws as give the same picture, in the packet's batch
/// lists:
/// - opaque draws of one mesh with the same texture, lighting, sidedness and outline marking
///   become one batch; batches run near to far (by their nearest draw), and so do the draws
///   inside one, so that hidden surfaces fail the depth test before they are shaded;
/// - opaque draws of outlined renderers mark the outline stencil; outlines whose renderer drew
///   no opaque draw (a see-through model) are batched in `outlineMaskBatches`, to be marked on
///   their own;
/// - all outline hulls become one batch, whatever their meshes, and so do the outlines marked
///   on their own;
/// - neighbours in the back-to-front list that share their state join, so their order, and with
///   it the blending, stays as it was;
/// - overlay draws of one picture join wherever no draw that overlaps them would change places
///   with them, so that what covers what stays as painted; each batch draws from one picture.
///
/// Per-draw values (placement, colour, picture rectangle, outline colour and width) stay per
/// draw: a batch draws each of its members with its own. Tie-breaks use the order in which the
/// draws were added, so the same scene always gives the same batches. Surfaces that coincide
/// exactly in depth no longer draw in adding order: which one shows there is not promised.
/// Keeps its scratch between frames: a warm frame allocates nothing.
class DrawBatcher {
public:
    /// Fills the packet's batch and order lists from its draw lists (the back-to-front list
    /// already sorted) and sets each opaque draw's `marksOutline`.
    void Batch(FramePacket& packet);

private:
    // A draw to batch, with the state it shares with its batch: mesh, texture and flags.
    struct Member {
        const void* mesh;
        const void* texture;
        std::uint8_t flags;
        float depth;
        std::uint32_t index;  // in its list
    };
    struct Run {
        std::uint32_t start;  // into _members
        std::uint32_t count;
        float nearest;
        std::uint32_t firstAdded;
    };
    // A screen rectangle, in pixels.
    struct Bounds {
        glm::vec2 min;
        glm::vec2 max;
        [[nodiscard]] bool Overlaps(const Bounds& other) const {
            return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
                   other.min.y < max.y;
        }
    };
    struct Outlined {
        const Component* source;
        std::uint32_t index;  // in the packet's outlines
    };

    static bool SameState(const Member& a, const Member& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.flags == b.flags;
    }

    void MarkOutlinedDraws(FramePacket& packet);
    static Bounds OverlayBounds(const FramePacket& packet, const QuadDraw& draw);
    void BatchOverlay(FramePacket& packet);
    void EmitOverlayBatches(FramePacket& packet) const;
    void BatchOpaque(FramePacket& packet);
    // The outlines (all, or only those whose renderer drew no opaque draw) in adding order.
    void BatchOutlines(const FramePacket& packet, bool onlyUnmasked,
                       std::vector<std::uint32_t>& order, std::vector<DrawBatch>& batches) const;
    // Sorts _members so that equal states are neighbours, near to far among them, cuts them
    // into runs and writes those to `order` and `batches` in the order of `Before`.
    template <typename Before>
    void SortAndEmit(Before before, std::vector<std::uint32_t>& order,
                     std::vector<DrawBatch>& batches);

    std::vector<Member> _members;
    std::vector<Run> _runs;
    std::vector<Outlined> _outlined;
    std::vector<std::uint8_t> _markedByOpaque;     // per outline
    std::vector<Bounds> _overlayBounds;            // per overlay draw
    std::vector<std::uint32_t> _overlayBatchOf;    // per overlay draw
    std::vector<const Texture*> _overlayPictures;  // per overlay batch
};

}  // namespace Platform
