#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/audio/SoundBank.h"

namespace Testing {

/// Normalised correlation of two clips over their common length: 1 for the same sound.
inline double Similarity(const Platform::AudioClip& a, const Platform::AudioClip& b) {
    const std::size_t n = std::min(a.Samples().size(), b.Samples().size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += a.Samples()[i] * b.Samples()[i];
        aa += a.Samples()[i] * a.Samples()[i];
        bb += b.Samples()[i] * b.Samples()[i];
    }
    return std::abs(ab) / std::sqrt(aa * bb);
}

/// Checks every sound of `bank`: named after its recipe, short, audible without clipping, free of
/// clicks and offset, made the same again from its recipe, and unlike every other sound of it.
inline void ExpectDistinctCleanSounds(const Platform::SoundBank& bank) {
    for (const Platform::SoundRecipe& recipe : bank.Recipes()) {
        SCOPED_TRACE(recipe.name);
        const Platform::AudioClipPtr clip = bank.Find(recipe.name);
        ASSERT_NE(clip, nullptr);
        const auto samples = clip->Samples();
        EXPECT_EQ(clip->Name(), recipe.name);
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 1.0);
        float peak = 0.0f;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 0.85f + 1e-6f) << "it would clip or be too loud";
        EXPECT_GE(peak, 0.7f);
        EXPECT_LT(std::abs(samples.front()), 0.05f) << "it starts with a click";
        EXPECT_LT(std::abs(samples.back()), 0.01f) << "it ends with a click";
        const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
        EXPECT_LT(std::abs(mean), 0.02) << "it has a DC offset";
        const Platform::AudioClipPtr again = Platform::Synthesise(recipe);
        ASSERT_EQ(again->Samples().size(), samples.size());
        EXPECT_TRUE(std::equal(again->Samples().begin(), again->Samples().end(), samples.begin()))
            << "synthesis is not deterministic";
    }
    const auto& recipes = bank.Recipes();
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        for (std::size_t j = i + 1; j < recipes.size(); ++j) {
            EXPECT_LT(Similarity(*bank.Find(recipes[i].name), *bank.Find(recipes[j].name)), 0.5)
                << recipes[i].name << " vs " << recipes[j].name;
        }
    }
}

}  // namespace Testing
