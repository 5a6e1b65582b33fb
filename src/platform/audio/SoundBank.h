#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynth.h"

namespace Platform {

/// Named clips synthesised from a set of recipes: all of them when the bank is made (a few
/// milliseconds for a handful of short sounds, so no sound file ships), shared after. The
/// engine's built-in sounds are one bank (AudioClips); a game keeps its own and offers it to
/// content's "audio clip" kind with AssetTable::AddResolver.
class SoundBank {
public:
    /// Recipe names must be distinct.
    explicit SoundBank(std::vector<SoundRecipe> recipes);

    /// The clip of the recipe named `name`, or null.
    [[nodiscard]] AudioClipPtr Find(std::string_view name) const;
    /// The recipes, in the order given.
    [[nodiscard]] const std::vector<SoundRecipe>& Recipes() const { return _recipes; }

private:
    std::vector<SoundRecipe> _recipes;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
};

}  // namespace Platform
