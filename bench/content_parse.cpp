// Time for the content loader to take in, or refuse, a file of many siblings (a million empty
// objects, refused by the object cap) and a deeply nested one (refused by the depth cap): both
// cost what their bytes cost, never the square of the sibling count.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Engine.h"

namespace {

std::string Siblings(long count) {
    std::string text = R"({"objects": [)";
    text.reserve(static_cast<std::size_t>(count) * 3 + 32);
    for (long i = 0; i < count; ++i) {
        text += i == 0 ? "{}" : ",{}";
    }
    return text + "]}";
}

std::string Nested(long depth) {
    const auto levels = static_cast<std::size_t>(depth);
    return R"({"objects": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

void Refuse(benchmark::State& state, const std::string& text) {
    Platform::Engine engine;
    Platform::ContentLibrary library(".");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(library.ParseText(text, "bench.json", 0));
        } catch (const Platform::ContentError& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_ManySiblings(benchmark::State& state) {
    Refuse(state, Siblings(state.range(0)));
}
BENCHMARK(BM_ManySiblings)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DeepNesting(benchmark::State& state) {
    Refuse(state, Nested(state.range(0)));
}
BENCHMARK(BM_DeepNesting)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
