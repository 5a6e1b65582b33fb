#pragma once

namespace Trellis {

/// Level-progress reports to the analytics service. The level flow calls these at its moments;
/// the reports themselves arrive with the analytics facade, and until then a call reports
/// nothing.
class Analytics {
public:
    Analytics() = delete;

    static void SendLevelStartEvent(int /*levelIndex*/) {}
    static void SendLevelCompleteEvent(int /*levelIndex*/) {}
    static void SendLevelFailEvent(int /*levelIndex*/) {}
    static void SendHardLevelStartEvent(int /*levelIndex*/) {}
    static void SendHardLevelCompleteEvent(int /*levelIndex*/) {}
    static void SendHardLevelFailEvent(int /*levelIndex*/) {}
};

}  // namespace Trellis
