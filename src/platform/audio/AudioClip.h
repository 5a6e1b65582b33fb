#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// A sound asset: mono samples in -1..1 at a sample rate. Immutable once made; shared by every
/// channel that plays it (hold it through std::shared_ptr<const AudioClip>).
class AudioClip {
public:
    /// `sampleRate` in samples per second (> 0).
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::span<const float> Samples() const { return _samples; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    /// Seconds at pitch 1.
    [[nodiscard]] double Length() const {
        return static_cast<double>(_samples.size()) / _sampleRate;
    }
    /// Unique for the process: the audio device keys its copies of clips by it.
    [[nodiscard]] std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    std::vector<float> _samples;
    int _sampleRate;
    std::uint64_t _id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Platform
