// Cost of one frame of a busy screen-space UI with the null renderer (layout, pointer, tweens,
// drawing into the frame's overlay), and heap allocations per frame once it runs (target: zero).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "platform/input/TapRouter.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UIPictures.h"
#include "platform/ui/UIText.h"

namespace {

using Platform::RectTransform;
using Platform::SceneObject;

SceneObject& Element(SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = parent.CreateChild("Element");
    auto& rect = RectTransform::Require(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

// 60 cards, each a sliced panel under a fading group with a button, two labels (one with an
// inline coin) and a bar whose fill is tweened back and forth: about 300 graphics.
void BuildScreen(Platform::Engine& engine) {
    const auto& atlas = Platform::SpriteAtlas::Default();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    auto& tweens = engine.GetSystem<Platform::TweenSystem>();
    for (int i = 0; i < 60; ++i) {
        const int column = i % 6;
        const int row = i / 6;
        const glm::vec2 at(static_cast<float>(column) * 130.0f - 325.0f,
                           static_cast<float>(row) * 170.0f - 765.0f);
        SceneObject& card = Element(canvas, at, {120, 160});
        card.AddComponent<Platform::SlicedFilledImage>().SetSprite(atlas.Find("Panel"));
        card.AddComponent<Platform::CanvasGroup>().SetAlpha(0.9f);
        SceneObject& button = Element(card, {0, -50}, {100, 40});
        button.AddComponent<Platform::SlicedFilledImage>().SetSprite(atlas.Find("Button"));
        button.AddComponent<Platform::Button>();
        Element(button, {0, 0}, {100, 40}).AddComponent<Platform::UIText>().SetText("OK");
        Element(card, {0, 50}, {110, 30})
            .AddComponent<Platform::UIText>()
            .SetText("关卡 " + std::to_string(i + 1));
        Element(card, {0, 15}, {110, 30}).AddComponent<Platform::UIText>().SetText("+14<sprite=0>");
        auto& bar = Element(card, {0, -10}, {100, 16}).AddComponent<Platform::SlicedFilledImage>();
        bar.SetSprite(atlas.Find("BarFill"));
        bar.SetFillAmount(0.0f);
        tweens.FillTo(bar, 1.0f, 1.0f,
                      {.loops = Platform::kInfiniteLoops, .loopType = Platform::LoopType::Yoyo});
    }
}

void BM_UIFrame(benchmark::State& state) {
    Platform::Engine engine;
    BuildScreen(engine);
    auto& pointer = engine.GetSystem<Platform::TapRouter>();
    for (int warm = 0; warm < 10; ++warm) {
        engine.Step(1.0f / 60.0f);
    }
    const std::size_t before = Bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A tap on a card's button every frame: the pointer's whole way, press to click.
        pointer.PointerDown({207.0f - 162.0f, 448.0f - 408.0f});
        pointer.PointerUp({207.0f - 162.0f, 448.0f - 408.0f});
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    const std::size_t allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildDefaultAtlas(benchmark::State& state) {
    for (auto _ : state) {
        Platform::SpriteAtlas atlas("Bench", Platform::DrawUIPictures(), 512);
        benchmark::DoNotOptimize(atlas.AtlasTexture());
    }
}
BENCHMARK(BM_BuildDefaultAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
