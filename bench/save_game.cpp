// Cost of the moments that save (pause, level end, the advert routine): capturing and encoding
// the 17 persisted fields, and a whole SaveGame with its durable write; and of decoding a file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "platform/base/Application.h"
#include "save/Save.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveFile.h"

namespace {

// A persistent data folder of its own for the benchmark's files.
class BenchFolder {
public:
    BenchFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("brewline-bench-save-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_path);
        Platform::Application::SetPersistentDataPath(_path);
        Trellis::Save::Load();
    }
    ~BenchFolder() {
        Platform::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(_path);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::filesystem::path _path;
};

void BM_CaptureAndEncode(benchmark::State& state) {
    const BenchFolder folder;
    for (auto _ : state) {
        const auto bytes = Trellis::SaveFile::Encode(Trellis::SaveAttributeFinder::GetSaveFields());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CaptureAndEncode);

void BM_Decode(benchmark::State& state) {
    const BenchFolder folder;
    const auto bytes = Trellis::SaveFile::Encode(Trellis::SaveAttributeFinder::GetSaveFields());
    state.counters["file bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        const auto records = Trellis::SaveFile::Decode(bytes, "bench");
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_Decode);

// Dominated by the two fsyncs of the durable write; depends on the disk.
void BM_SaveGame(benchmark::State& state) {
    const BenchFolder folder;
    for (auto _ : state) {
        Trellis::Save::SaveGame();
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
