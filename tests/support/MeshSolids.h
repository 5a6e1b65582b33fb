#pragma once

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

namespace Testing {

// Measures of a mesh as a solid: closed, and wound so that its triangles face outwards.
namespace MeshSolids {

using Key = std::tuple<long, long, long>;

inline Key KeyOf(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

/// Directed edges by position that have no reverse twin: 0 for a closed, consistently wound
/// surface (hard edges repeat positions with other normals, so indices cannot be compared).
inline int UnmatchedEdges(const Platform::Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = KeyOf(v[idx[t + e]].position);
            const Key b = KeyOf(v[idx[t + (e + 1) % 3]].position);
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        unmatched += std::abs(count - (reverse == edges.end() ? 0 : reverse->second));
    }
    return unmatched;
}

/// Positive when the triangles face outwards (divergence theorem).
inline float SignedVolume(const Platform::Mesh& mesh) {
    float volume = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        volume += glm::dot(v[idx[t]].position,
                           glm::cross(v[idx[t + 1]].position, v[idx[t + 2]].position));
    }
    return volume / 6.0f;
}

/// Checks that `mesh` is called `name` and is a closed solid whose triangles face outwards.
inline void ExpectSolid(const Platform::Mesh& mesh, std::string_view name) {
    EXPECT_EQ(mesh.Name(), name);
    EXPECT_EQ(UnmatchedEdges(mesh), 0) << name << " is not closed";
    EXPECT_GT(SignedVolume(mesh), 0.0f) << name << " faces inwards";
}

/// Checks the mesh's bounds against the documented ones, to a thousandth.
inline void ExpectBounds(const Platform::Mesh& mesh, const glm::vec3& min, const glm::vec3& max) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.BoundsMin()[axis], min[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(mesh.BoundsMax()[axis], max[axis], 1e-3f) << "axis " << axis;
    }
}

}  // namespace MeshSolids
}  // namespace Testing
