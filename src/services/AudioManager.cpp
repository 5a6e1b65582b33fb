#include "services/AudioManager.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"
#include "platform/base/StaticReset.h"
#include "platform/scene/SceneObject.h"
#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<AudioManager> savedFields{
    Saved(AudioManager::AudioEnabled, "AudioEnabled", {true}),
};

/// The pitch factors of the cycle: three semitones down, the clip's own, four up.
constexpr std::array<float, 3> _aMin{0.84f, 1.0f, 1.26f};

/// The item of each AudioItemType, indexed by its value; filled at Init.
std::array<Audio::AudioItem, AudioManager::kItemTypeCount> _audioDictionary{};
/// The pool. Channels destroyed since Init are skipped.
std::vector<Platform::Ref<Platform::AudioSource>> _audioSources;
/// Pitch-varied effects requested while sound was on; never reset while the process runs.
std::int32_t _counter = 0;

const Platform::StaticReset reset{"Trellis::AudioManager", [] {
                                      _audioDictionary = {};
                                      _audioSources.clear();
                                      _counter = 0;
                                  }};

float NextPitch(bool dontModifyPitch) {
    if (dontModifyPitch) {
        return 1.0f;
    }
    ++_counter;
    return _aMin[static_cast<std::size_t>(_counter) % _aMin.size()];
}

Platform::AudioSource* FirstIdleChannel() {
    for (const Platform::Ref<Platform::AudioSource>& ref : _audioSources) {
        Platform::AudioSource* source = ref.Get();
        if (source && !source->IsPlaying()) {
            return source;
        }
    }
    return nullptr;
}

}  // namespace

void AudioManager::Init() {
    _audioSources.clear();
    for (Platform::AudioSource* source : Object().GetComponents<Platform::AudioSource>()) {
        _audioSources.emplace_back(source);
    }
    // In AudioItemType value order.
    _audioDictionary = {_pop, _collect, _confetti, _levelComplete, _levelFail, _bomb, _bombDefuse};
}

void AudioManager::Play(Audio::AudioItemType itemType, float volume, bool dontModifyPitch) {
    if (!AudioEnabled) {
        return;
    }
    // The cycle advances even when the effect is then dropped for want of a channel.
    const float pitch = NextPitch(dontModifyPitch);
    Platform::AudioSource* channel = FirstIdleChannel();
    if (!channel) {
        return;
    }
    channel->SetPitch(pitch);
    channel->SetVolume(volume);
    _audioDictionary.at(static_cast<std::size_t>(itemType)).Play(*channel);
}

}  // namespace Trellis
