#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace Platform {
class AsyncOperation;
class SlicedFilledImage;
class UIText;
}  // namespace Platform

namespace Trellis {

/// The loading screen's behaviour: an animated "Loading" caption and a bar, while the next scene
/// of the build order loads on top of this one; once it has loaded, this scene unloads.
///
/// Placeholder mode fills the bar on a one-second animation, then loads (the bar stays full);
/// real-time mode loads at once and the bar follows the load's progress, which never falls and
/// ends at exactly 1.
class LoadingController final : public Platform::Behaviour {
public:
    enum class LoadingMode : std::uint8_t { PlaceHolder = 0, Realtime = 1 };
    static constexpr std::array<std::pair<const char*, LoadingMode>, 2> kLoadingModeNames{{
        {"PlaceHolder", LoadingMode::PlaceHolder},
        {"Realtime", LoadingMode::Realtime},
    }};

    /// Seconds between the caption's steps.
    static constexpr float kCaptionStep = 0.4f;
    /// Placeholder mode: the bar's fill animation, and when the load starts after the first frame.
    static constexpr float kPlaceholderFill = 1.0f;
    static constexpr float kPlaceholderLoadDelay = 1.25f;

    /// Designer-set; either may be unset (that part of the screen then shows nothing).
    Platform::UIText* text = nullptr;
    Platform::SlicedFilledImage* loadingBarFill = nullptr;
    LoadingMode loadingMode = LoadingMode::PlaceHolder;
    /// The load in progress; null before it starts.
    std::shared_ptr<Platform::AsyncOperation> loadingOperation;

    /// Loads the scene after the active one in the build order.
    void LoadNextScene();
    /// Starts loading `sceneIndex` on top of the loaded scenes and unloads this one when done.
    void LoadScene(int sceneIndex);
    /// Unloads the scene active now: still the loading scene.
    void OnTargetSceneLoaded(Platform::AsyncOperation& operation);
    /// The caption's routine: "Loading", "Loading.", "Loading..", "Loading...", again, for ever.
    Platform::Routine TextAnimation();

    void Start() override;
    void Update() override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;

private:
    void SetFill(float amount);
};

}  // namespace Trellis
