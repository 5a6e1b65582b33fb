#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/FramePacket.h"

namespace Platform {

/// A vertex of the outline hulls, already placed in the world, so that the hulls of different
/// meshes draw in one call; `width` is the hull's push out in pixels (0 for a mask).
struct HullVertex {
    glm::vec3 position;
    glm::vec3 outlineNormal;  // in the world, not normalised
    glm::vec4 color;
    float width;
};

/// The placed triangles of one list of a frame's outlines (the hulls, or the marks made on
/// their own), kept from frame to frame and built again only when an outline of the list
/// changed: its mesh, placement, colour or width, or the list itself. An outline at rest, the
/// common case, then costs no vertex placing and no copy to the GPU.
class OutlineHulls {
public:
    /// Brings the triangles up to `order` (indices into `outlines`) drawn with their own widths
    /// (`pushedOut`) or at width 0; true when they were built again.
    bool Refresh(std::span<const OutlineDraw> outlines, std::span<const std::uint32_t> order,
                 bool pushedOut);

    [[nodiscard]] const std::vector<HullVertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }

private:
    // What an outline's triangles are made from.
    struct Source {
        std::uint64_t mesh;
        glm::mat4 model;
        Color color;
        float width;
        bool operator==(const Source&) const = default;
    };

    std::vector<Source> _sources;  // of the triangles kept
    std::vector<Source> _asked;    // scratch, kept so a warm frame allocates nothing
    std::vector<HullVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace Platform
