#pragma once

namespace Platform {

/// Marks a component that keeps its object's local x and y in a field of its own, relative to
/// anchors (a UI rectangle's anchored position). The content writer leaves x and y out of such
/// an object's placement: written in both places, the next load would place the object twice.
class IAnchoredPlacement {
public:
    virtual ~IAnchoredPlacement() = default;
};

}  // namespace Platform
