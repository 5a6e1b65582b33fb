#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include <glm/geometric.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "toolkit/ExtensionErrors.h"

namespace Trellis::Extension {

/// Operations on a transform and its children. Main thread only (they touch the hierarchy).
class TransformExtensions {
public:
    TransformExtensions() = delete;

    enum class GraphSearchType : std::int32_t { BreadFirstSearch = 0, DepthFirstSearch = 1 };

    /// The first transform of the subtree whose object is named exactly `aName`, or null.
    /// - BreadFirstSearch: `aParent` itself first, then level by level in child order.
    /// - DepthFirstSearch: each direct child in order, then that child's subtree breadth-first,
    ///   before the next child; `aParent` itself is never tested.
    /// With repeated names the two orders may find different transforms.
    [[nodiscard]] static Platform::Transform* FindDeepChild(
        Platform::Transform& aParent, std::string_view aName,
        GraphSearchType type = GraphSearchType::BreadFirstSearch);

    /// The element nearest to `from` by straight-line world distance; of equally near ones the
    /// first. Throws ArgumentNullError("closest") when the sequence is empty or holds only
    /// null elements.
    template <typename Sequence>
    [[nodiscard]] static Platform::Transform* Closest(const Platform::Transform& from,
                                                      const Sequence& enumarable) {
        return ClosestBy(from, enumarable, [](Platform::Transform* t) { return t; });
    }

    /// As Closest, for components (`Closest<Coffee>(from, cups)`): the one whose transform is
    /// nearest to `from`.
    template <typename T, typename Sequence>
    [[nodiscard]] static T* Closest(const Platform::Transform& from, const Sequence& enumarable) {
        return ClosestBy(from, enumarable, [](T* c) { return c ? &c->GetTransform() : nullptr; });
    }

    /// Schedules every child's object for destruction at the end of the frame; until then they
    /// are still counted and enumerable.
    static void DestroyAllChildren(Platform::Transform& transform);
    /// Destroys every child's object at once.
    static void DestroyImmediateAllChildren(Platform::Transform& transform);
    /// Deactivates every child's object; the parent and grandchildren keep their own flags.
    static void DisableAllChildren(Platform::Transform& transform);
    /// A child chosen uniformly at random; throws std::out_of_range when there is none.
    [[nodiscard]] static Platform::Transform& GetRandomChild(Platform::Transform& transform);

private:
    template <typename Sequence, typename ToTransform>
    static auto ClosestBy(const Platform::Transform& from, const Sequence& enumarable,
                          ToTransform toTransform) {
        using Element = std::remove_cvref_t<decltype(*std::begin(enumarable))>;
        Element closest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Element element : enumarable) {
            Platform::Transform* transform = toTransform(element);
            if (!transform) {
                continue;
            }
            const float distance = glm::distance(transform->Position(), from.Position());
            if (distance < best) {
                best = distance;
                closest = element;
            }
        }
        if (!closest) {
            throw ArgumentNullError("closest");
        }
        return closest;
    }
};

}  // namespace Trellis::Extension
