/*
 * Each sender is a single forwarding call that keeps no state: level reports go through
 * Platform::Sdk::Analytics(), advert and free-form app events through Platform::Sdk::Social().
 * Initialize is the one method with a branch, since the social SDK may already be up when it is
 * called.
 */
#include "services/Analytics.h"

#include "platform/sdk/Sdk.h"

namespace Trellis {

void Analytics::SendLevelStartEvent(int levelIndex) {
    Platform::Sdk::Analytics().LevelStarted(levelIndex);
}

void Analytics::SendLevelCompleteEvent(int levelIndex) {
    Platform::Sdk::Analytics().LevelCompleted(levelIndex);
}

void Analytics::SendLevelFailEvent(int levelIndex) {
    Platform::Sdk::Analytics().LevelFailed(levelIndex);
}

void Analytics::SendHardLevelStartEvent(int levelIndex) {
    Platform::Sdk::Analytics().CustomEvent("hard_level_started", levelIndex);
}

void Analytics::SendHardLevelCompleteEvent(int levelIndex) {
    Platform::Sdk::Analytics().CustomEvent("hard_level_completed", levelIndex);
}

void Analytics::SendHardLevelFailEvent(int levelIndex) {
    Platform::Sdk::Analytics().CustomEvent("hard_level_failed", levelIndex);
}

void Analytics::SendRewardedEvent() {
    Platform::Sdk::Social().LogAppEvent("rewarded_show");
}

void Analytics::SendInterstitialEvent() {
    Platform::Sdk::Social().LogAppEvent("ads_show");
}

void Analytics::SendFacebookEvent(const std::string& eventLog,
                                  const std::string& eventParameterName,
                                  const std::string& eventParameter) {
    // The std::nullopt fills the value-to-sum slot, and the nested braces build a parameter set
    // with a single name and value.
    Platform::Sdk::Social().LogAppEvent(eventLog, std::nullopt,
                                        {{eventParameterName, eventParameter}});
}

void Analytics::Initialize(const std::function<void()>& initAction) {
    Platform::SocialSdk& social = Platform::Sdk::Social();
    if (social.IsInitialized()) {
        if (initAction) {
            initAction();
        }
        return;
    }
    // initAction is captured by value because the callback may run after Initialize has returned,
    // when the caller's function object could be gone.
    social.Initialize([&social, initAction] {
        social.ActivateApp();
        if (initAction) {
            initAction();
        }
    });
}

}  // namespace Trellis
