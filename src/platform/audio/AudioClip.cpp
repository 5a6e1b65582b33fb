/*
 * Takes over the name and samples and stamps each newly built clip with the next number from one
 * shared counter.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cassert>

namespace Platform {
namespace {

std::uint64_t NextClipId() {
    // Atomic, so clips built on different threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate),
      _id(NextClipId()) {
    assert(sampleRate > 0 && "AudioClip: the sample rate must be positive");
}

}  // namespace Platform
