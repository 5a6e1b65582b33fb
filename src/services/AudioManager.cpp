#include "services/AudioManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<AudioManager> savedFields{
    Saved(AudioManager::AudioEnabled, "AudioEnabled", {true}),
};

}  // namespace

// The channels and clips come with the audio services; until then effects are silent.
void AudioManager::Play(Audio::AudioItemType /*itemType*/, float /*volume*/,
                        bool /*dontModifyPitch*/) {}
}  // namespace Trellis
