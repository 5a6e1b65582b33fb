#pragma once

#include <functional>
#include <string>

#include "core/IInit.h"
#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/scene/Routine.h"
#include "platform/sdk/SdkReport.h"
#include "services/Event.h"

namespace Trellis {

/// The advertising facade. No advertising SDK is integrated, so it shows no adverts; what it
/// does is pace: from Init() on, a routine on game time asks for an interstitial every
/// LoopInterstitial seconds (remote configuration), and every show request saves the game. In
/// practice it is the game's periodic autosave.
///
/// The routine lives as long as the behaviour is active (the singleton survives scene loads);
/// it holds while the time scale is 0. Its saves are written off the frame
/// (Save::TrySaveGameInBackground, reported as every save is); one that fails is also logged as
/// "periodic save failed" when its outcome is known, and the pacing goes on, so one full disk
/// does not end every later autosave.
class AdsManager final : public Singleton<AdsManager>, public IInit {
public:
    /// Seconds between interstitials; LoopInterstitial, made at Init().
    static inline float _loopInterstitial = 0.0f;
    /// Seconds between interstitials after a rewarded advert; LoopAfterRW, made at Init().
    static inline float _loopAfterRW = 0.0f;
    /// The first wait after an interstitial was skipped; IgnoredInterstitial, made at Init().
    static inline float _loopIgnored = 0.0f;
    /// The application key of the advert-mediation service: a setting of the deployment, set in
    /// the facade's content (nine lower-case hexadecimal characters), never built in.
    std::string _appKey;

    /// Declared for the advert SDK to come; nothing raises them yet.
    static inline Platform::Event<> OnShownAd;
    static inline Platform::Event<> OnAdIsNotReady;

    /// Reads LoopAfterRW, LoopInterstitial and IgnoredInterstitial (in that order; throws when
    /// remote configuration was not fetched, and then starts nothing), then starts
    /// Interstitial(false, false). The first save comes one full interval later, never at once.
    void Init() override;
    void OnDestroy() override;

    /// The pacing loop: after `_loopIgnored` first when `ignored`, then for ever, every
    /// `_loopAfterRW` (when `fromRW`) or `_loopInterstitial` seconds of game time, one
    /// interstitial request.
    Platform::Routine Interstitial(bool fromRW, bool ignored);

    /// A request to show an interstitial: saves the game (Save::SaveGame, whose SaveError
    /// reaches the caller) and nothing else.
    static void PlayInterstitial();
    /// A request to show a rewarded advert for placement `name`: saves the game and nothing
    /// else; neither callback is called.
    static void PlayRewarded(Integration::RewardedEventType name,
                             const std::function<void()>& Finished,
                             const std::function<void()>& Failed,
                             const Platform::SdkParameters& paramaters);
    /// A message from the publisher's advert wrapper; there is nothing to do with it yet.
    static void OnHalyardAds(const std::string& obj);

    /// Refuses, naming the object, an `_appKey` that is not nine lower-case hexadecimal
    /// characters.
    void OnValidate() override;

private:
    // One interstitial request from the pacing loop: a save started in the background.
    void PacedInterstitial(float nextWait);
    void OnPacedSaved();
    void OnPacedSaveFailed(const std::string& error);

    // A save of the pacing loop is being written; the wait after it, for its failure's message.
    bool _pacedPending = false;
    float _pacedWait = 0.0f;
};

}  // namespace Trellis
