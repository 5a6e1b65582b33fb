#include "services/AudioManager.h"

#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<AudioManager> savedFields{
    Saved(AudioManager::AudioEnabled, "AudioEnabled", {true}),
};

}  // namespace
}  // namespace Trellis
