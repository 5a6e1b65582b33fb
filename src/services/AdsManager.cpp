#include "services/AdsManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "config/RemoteConfig.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"

namespace Trellis {
namespace {

const Platform::StaticReset resetAdsManager{"Trellis::AdsManager", [] {
                                                AdsManager::_loopInterstitial = 0.0f;
                                                AdsManager::_loopAfterRW = 0.0f;
                                                AdsManager::_loopIgnored = 0.0f;
                                                AdsManager::OnShownAd.Clear();
                                                AdsManager::OnAdIsNotReady.Clear();
                                            }};

float Seconds(RemoteConfig::Key key) {
    return static_cast<float>(RemoteConfig::Get<int>(key));
}

bool IsAppKey(const std::string& key) {
    constexpr std::size_t kLength = 9;
    return key.size() == kLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

void AdsManager::OnValidate() {
    if (!IsAppKey(_appKey)) {
        throw std::invalid_argument("AdsManager on \"" + Object().Path() + "\": _appKey \"" +
                                    _appKey + "\" is not nine lower-case hexadecimal characters");
    }
}

void AdsManager::Init() {
    _loopAfterRW = Seconds(RemoteConfig::Key::LoopAfterRW);
    _loopInterstitial = Seconds(RemoteConfig::Key::LoopInterstitial);
    _loopIgnored = Seconds(RemoteConfig::Key::IgnoredInterstitial);
    Save::OnSaved.Subscribe(this, &AdsManager::OnPacedSaved);
    Save::OnSaveFailed.Subscribe(this, &AdsManager::OnPacedSaveFailed);
    StartCoroutine(Interstitial(false, false));
}

void AdsManager::OnDestroy() {
    Save::OnSaved.Unsubscribe(this, &AdsManager::OnPacedSaved);
    Save::OnSaveFailed.Unsubscribe(this, &AdsManager::OnPacedSaveFailed);
}

Platform::Routine AdsManager::Interstitial(bool fromRW, bool ignored) {
    const float loop = fromRW ? _loopAfterRW : _loopInterstitial;
    if (ignored) {
        co_await Platform::WaitForSeconds{_loopIgnored};
        PacedInterstitial(loop);
    }
    for (;;) {
        co_await Platform::WaitForSeconds{loop};
        PacedInterstitial(loop);
    }
}

// The file is written off the frame; its outcome is taken as the first one Save reports after
// the start. The outcomes of earlier writes that have ended are collected first, without waiting
// for one still on the disk (which would hold up the frame): in the rare overlap with a
// level-end write, that write's outcome stands for this one's.
void AdsManager::PacedInterstitial(float nextWait) {
    Save::CollectFinishedWrite();
    _pacedWait = nextWait;
    _pacedPending = true;
    Save::TrySaveGameInBackground();
}

void AdsManager::OnPacedSaved() {
    _pacedPending = false;
}

void AdsManager::OnPacedSaveFailed(const std::string& error) {
    if (!_pacedPending) {
        return;
    }
    _pacedPending = false;
    Platform::Log::Error("periodic save failed (" + error + "); the next one is in " +
                         std::to_string(static_cast<int>(_pacedWait)) + " s");
}

void AdsManager::PlayInterstitial() {
    Save::SaveGame();
}

void AdsManager::PlayRewarded(Integration::RewardedEventType /*name*/,
                              const std::function<void()>& /*Finished*/,
                              const std::function<void()>& /*Failed*/,
                              const Platform::SdkParameters& /*paramaters*/) {
    Save::SaveGame();
}

void AdsManager::OnHalyardAds(const std::string& /*obj*/) {}

}  // namespace Trellis
