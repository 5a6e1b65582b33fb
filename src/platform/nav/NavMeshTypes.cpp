#include "platform/nav/NavMeshTypes.h"

#include <array>
#include <utility>

namespace Platform {

void NavMeshGeometry::AddBox(const glm::mat4& localToWorld, const glm::vec3& center,
                             const glm::vec3& size) {
    const int first = static_cast<int>(vertices.size());
    const glm::vec3 half = size * 0.5f;
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        vertices.emplace_back(localToWorld * glm::vec4(center + sign * half, 1.0f));
    }
    const glm::vec3 worldCenter(localToWorld * glm::vec4(center, 1.0f));
    // Each face as a loop of corners; its winding is fixed below from where the face lies, which
    // also covers transforms that mirror the box.
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 2, 6, 4},
        {1, 3, 7, 5},  // -x, +x
        {0, 1, 5, 4},
        {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2},
        {4, 5, 7, 6},  // -z, +z
    }};
    for (const auto& face : kFaces) {
        std::array<int, 4> loop{first + face[0], first + face[1], first + face[2], first + face[3]};
        const glm::vec3 a = vertices[loop[0]];
        const glm::vec3 normal = glm::cross(vertices[loop[1]] - a, vertices[loop[2]] - a);
        const glm::vec3 faceCenter = (a + vertices[loop[2]]) * 0.5f;
        if (glm::dot(normal, faceCenter - worldCenter) < 0.0f) {
            std::swap(loop[1], loop[3]);
        }
        triangles.insert(triangles.end(), {loop[0], loop[1], loop[2], loop[0], loop[2], loop[3]});
    }
}

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < _corners.size(); ++i) {
        length += glm::distance(_corners[i - 1], _corners[i]);
    }
    return length;
}

void NavMeshPath::ClearCorners() {
    _status = NavMeshPathStatus::PathInvalid;
    _corners.clear();
}

void NavMeshPath::Assign(NavMeshPathStatus status, std::span<const glm::vec3> corners) {
    _status = status;
    _corners.assign(corners.begin(), corners.end());
}

}  // namespace Platform
