/*
 * Synthesises every recipe up front and afterwards only looks clips up by name.
 */
#include "platform/audio/SoundBank.h"

#include <cassert>

namespace Platform {

SoundBank::SoundBank(std::vector<SoundRecipe> recipes) : _recipes(std::move(recipes)) {
    // Walks the member because the parameter has been moved from.
    for (const SoundRecipe& recipe : _recipes) {
        const bool added = _clips.emplace(recipe.name, Synthesise(recipe)).second;
        assert(added && "SoundBank: two recipes share a name; names must be distinct");
        (void)added;
    }
}

AudioClipPtr SoundBank::Find(std::string_view name) const {
    // The map's transparent comparison takes the string_view without building a string.
    const auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : found->second;
}

}  // namespace Platform
