#pragma once

#include <functional>
#include <string>

namespace Platform {

/// A registry of functions that bring static state back to its zero value.
///
/// Every owner of statics (managers, counters, persisted fields) registers a reset function once,
/// so a test, or a save test's "fresh process", starts from the state a new process has:
///
///     namespace { const Platform::StaticReset reset{"Brewline::Coffee", [] { ... }}; }
///
/// Construct these at namespace scope in the owner's own .cpp file.
class StaticReset {
public:
    StaticReset(std::string owner, std::function<void()> reset);

    /// Runs every registered reset, in registration order.
    static void ResetAll();

    /// How many resets are registered (for diagnostics).
    static std::size_t Count();
};

}  // namespace Platform
