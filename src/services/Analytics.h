#pragma once

#include <functional>
#include <string>

namespace Trellis {

/// The analytics back ends the framework knows. Names them only; no operation consults it.
enum class AnalyticSdkType : int { Osprey = 1, GameAnalytics = 2 };

/// Level-progress reports to the publisher's analytics SDK and the advert-shown app events to
/// the social-network SDK (Platform::Sdk). Fire-and-forget: nothing waits for a result or reads
/// one back. Main thread only.
///
/// Level numbers are the callers' counters as they are: the main counter LevelIndex (0-based)
/// for every normal report and for a challenge level's start and failure, the challenge level's
/// own index for its completion.
class Analytics {
public:
    Analytics() = delete;

    /// Level started, with `levelIndex`.
    static void SendLevelStartEvent(int levelIndex);
    /// Level completed, with `levelIndex`.
    static void SendLevelCompleteEvent(int levelIndex);
    /// Level failed, with `levelIndex`.
    static void SendLevelFailEvent(int levelIndex);
    /// Custom event "hard_level_started" with `levelIndex` as its level number.
    static void SendHardLevelStartEvent(int levelIndex);
    /// Custom event "hard_level_completed" with `levelIndex` as its level number.
    static void SendHardLevelCompleteEvent(int levelIndex);
    /// Custom event "hard_level_failed" with `levelIndex` as its level number.
    static void SendHardLevelFailEvent(int levelIndex);

    /// App event "rewarded_show", no value to sum.
    static void SendRewardedEvent();
    /// App event "ads_show", no value to sum.
    static void SendInterstitialEvent();
    /// App event `eventLog`, no value to sum, with the one parameter
    /// `eventParameterName` = `eventParameter`.
    static void SendFacebookEvent(const std::string& eventLog,
                                  const std::string& eventParameterName,
                                  const std::string& eventParameter);

    /// Brings the social-network SDK up, then calls `initAction` (may be empty). When the SDK
    /// is up already, calls it at once and reports no app activation; otherwise the app
    /// activation is reported when the SDK has come up, before `initAction`.
    static void Initialize(const std::function<void()>& initAction);
};

}  // namespace Trellis
