// Time to build one copy of a 200-object level template from the content cache (49 prefab
// cups in three rows, with enum, number, list and reference fields), and of the shipped cup (a
// model of primitives per coffee kind, a cover, detector volumes and effects; a level builds one
// per cell at load), and heap allocations per copy. Destroying the copy is not timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// Content names the types by their namespace: "Bench::Cup".
namespace Bench {

enum class Kind { Latte, Mocha };

// The fields are public so that the benchmark can register them by member pointer under the names
// the JSON uses. No content here sets speed, so it keeps its 1.0 in each copy.
class Cup : public Platform::Behaviour {
public:
    Kind kind = Kind::Latte;
    int order = 0;
    float speed = 1.0f;
    std::vector<int> steps;
    // Two kinds of reference: model is given as a bare object path, neighbour as a path plus a
    // component type.
    Platform::SceneObject* model = nullptr;
    Cup* neighbour = nullptr;
};

}  // namespace Bench

namespace {

using Bench::Cup;
using Bench::Kind;

// The sizes make exactly 200 objects: 17 + 16 + 16 = 49 cups of 4 objects each (Cup, Model, Latte,
// Mocha) are 196, and the root and its three rows add 4.
constexpr int kCupsPerRow[] = {17, 16, 16};

std::string CupPrefab() {
    return R"({"objects": [{"name": "Cup", "tag": "Coffee",
      "components": [{"type": "Bench::Cup", "fields": {"model": "Cup/Model", "steps": [1, 2, 3]}}],
      "children": [{"name": "Model", "children": [{"name": "Latte"}, {"name": "Mocha", "active": false}]}]}]})";
}

std::string Level() {
    std::ostringstream level;
    level << R"({"objects": [{"name": "Level", "children": [)";
    for (int row = 0; row < 3; ++row) {
        level << (row ? ", " : "") << R"({"name": "Row )" << row << R"(", "children": [)";
        for (int cup = 0; cup < kCupsPerRow[row]; ++cup) {
            // The neighbour is the next cup in the same row, wrapping at the end: in row 0, cup 3
            // names "Level/Row 0/Cup 4" and cup 16 names Cup 0. Most references therefore point at
            // a cup that comes later in the text. The empty override path addresses the prefab's
            // root, which holds the Bench::Cup.
            level
                << (cup ? ", " : "") << R"({"prefab": "Cup.json", "name": "Cup )" << cup
                << R"(", "position": [)" << cup
                << R"(, 0, 0], "overrides": [{"path": "", "components": {"Bench::Cup": {"kind": "Mocha", "order": )"
                << cup << R"(, "neighbour": {"path": "Level/Row )" << row << "/Cup "
                << (cup + 1) % kCupsPerRow[row] << R"(", "type": "Bench::Cup"}}}}]})";
        }
        level << "]}";
    }
    level << "]}]}";
    return level.str();
}

// The random suffix keeps runs at the same time out of each other's directory; the caller removes
// it.
std::filesystem::path WriteContent() {
    std::random_device seed;
    auto root = std::filesystem::temp_directory_path() /
                ("brewline-bench-content-" + std::to_string(seed()));
    std::filesystem::create_directories(root);
    // Each stream is a temporary, closed at the end of its statement, so both files are complete
    // before anything loads them. The name Cup.json must match the prefab entries in the level.
    std::ofstream(root / "Cup.json") << CupPrefab();
    std::ofstream(root / "Level.json") << Level();
    return root;
}

void MeasureCopies(benchmark::State& state, Platform::Engine& engine,
                   const Platform::Template& source) {
    Platform::SceneObject& parent = engine.CreateObject("Parent");
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::AllocationCount();
        Platform::SceneObject& copy = Platform::Instantiate(source, &parent);
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        // Destroying inside the pause, after the count is taken, keeps it out of both figures and
        // leaves the parent without earlier copies, so they don't pile up over the iterations.
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(source.ObjectCount());
    state.counters["allocs_per_copy"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
}

void BM_InstantiateTwoHundredObjectTemplate(benchmark::State& state) {
    const auto root = WriteContent();
    Platform::Engine engine;
    Platform::ContentLibrary library(root);
    // These strings must match the kind values in the JSON, as the field names below must match
    // its keys.
    library.Registry().RegisterEnum<Kind>({{"Latte", Kind::Latte}, {"Mocha", Kind::Mocha}});
    library.Registry()
        .Register<Cup>()
        .Field("kind", &Cup::kind)
        .Field("order", &Cup::order)
        .Field("speed", &Cup::speed)
        .Field("steps", &Cup::steps)
        .Field("model", &Cup::model)
        .Field("neighbour", &Cup::neighbour);
    const auto level = library.LoadTemplate("Level.json");
    std::filesystem::remove_all(root);  // built from the cache only
    MeasureCopies(state, engine, *level);
}
BENCHMARK(BM_InstantiateTwoHundredObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateShippedCup(benchmark::State& state) {
    Platform::Engine engine;
    Platform::ContentLibrary library(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content");
    Platform::RegisterPlatformComponents(library.Registry());
    Brewline::RegisterGameComponents(library.Registry());
    // The loaded template's handle is a temporary that lasts until this call returns, so the
    // reference holds for the whole measurement.
    MeasureCopies(state, engine, *library.LoadTemplate("prefabs/Cup.json"));
}
BENCHMARK(BM_InstantiateShippedCup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
