/*
 * Makes the service components known to the content system under the field names that content
 * uses. FieldCodec<AudioItem> hands reading, building and writing to the clip's own codec, and
 * AudioManager's seven fields rely on it.
 */
#include "services/ServiceComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"
#include "services/AdsManager.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "services/InputManager.h"
#include "services/LoadingController.h"

namespace Platform {

// An effect's item is nothing but its clip, so content names the clip.
template <>
struct FieldCodec<Trellis::Audio::AudioItem> {
    using ClipCodec = FieldCodec<AudioClipPtr>;
    using Stored = ClipCodec::Stored;
    static Stored Read(const FieldInput& in) { return ClipCodec::Read(in); }
    // Stored is the clip codec's own type, so the item is made by wrapping the built clip in its
    // one member; a second member would need its own stored form here and in Write.
    static Trellis::Audio::AudioItem Make(const Stored& stored, const BuildScope& scope) {
        return {ClipCodec::Make(stored, scope)};
    }
    static nlohmann::json Write(const Trellis::Audio::AudioItem& value, FieldOutput& out) {
        return ClipCodec::Write(value.Clip, out);
    }
};

}  // namespace Platform

namespace Trellis {

void RegisterServiceComponents(Platform::ComponentRegistry& registry) {
    registry.Register<AudioManager>()
        .Field("_pop", &AudioManager::_pop)
        .Field("_collect", &AudioManager::_collect)
        .Field("_confetti", &AudioManager::_confetti)
        .Field("_levelComplete", &AudioManager::_levelComplete)
        .Field("_levelFail", &AudioManager::_levelFail)
        .Field("_bomb", &AudioManager::_bomb)
        .Field("_bombDefuse", &AudioManager::_bombDefuse);
    registry.Register<HapticManager>();
    registry.Register<AdsManager>().Field("_appKey", &AdsManager::_appKey);
    // Registered through its getter and setter because the member is private, whereas the other
    // fields are public and bound directly.
    registry.Register<InputManager>().Property("_readPointer", &InputManager::ReadPointer,
                                               &InputManager::SetReadPointer);
    // The mode's names are registered ahead of the component whose loadingMode field has that
    // type.
    registry.RegisterEnum<LoadingController::LoadingMode>(
        std::span(LoadingController::kLoadingModeNames));
    registry.Register<LoadingController>()
        .Field("text", &LoadingController::text)
        .Field("loadingBarFill", &LoadingController::loadingBarFill)
        .Field("loadingMode", &LoadingController::loadingMode);
}

}  // namespace Trellis
