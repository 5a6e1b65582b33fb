/*
 * Merges the outlines of a list into one set of world-space triangles, and leaves the buffers
 * untouched when the newly gathered sources equal those kept.
 */
#include "platform/render/OutlineHulls.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Mesh.h"

namespace Platform {

bool OutlineHulls::Refresh(std::span<const OutlineDraw> outlines,
                           std::span<const std::uint32_t> order, bool pushedOut) {
    _asked.clear();
    for (const std::uint32_t index : order) {
        const OutlineDraw& draw = outlines[index];
        _asked.push_back({draw.mesh->Id(), draw.model, draw.color, pushedOut ? draw.width : 0.0f});
    }
    if (_asked == _sources) {
        return false;
    }
    // The new list becomes the kept one, and the old one's storage serves the next comparison.
    std::swap(_asked, _sources);
    _vertices.clear();
    _indices.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Mesh& mesh = *outlines[order[k]].mesh;
        const Source& source = _sources[k];
        // Shifts indices past the vertices already placed: after a mesh of 24 vertices, the next
        // one's index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(source.model)));
        for (std::size_t i = 0; i < mesh.Vertices().size(); ++i) {
            const glm::vec4 world = source.model * glm::vec4(mesh.Vertices()[i].position, 1.0f);
            _vertices.push_back({glm::vec3(world), normalMatrix * mesh.OutlineNormals()[i],
                                 source.color, source.width});
        }
        for (const std::uint32_t index : mesh.Indices()) {
            _indices.push_back(base + index);
        }
    }
    return true;
}

}  // namespace Platform
