// Frames of the headless bot playing every shipped level from a fresh save, one level after the
// other as a player would: the time of a frame (the engine's step plus the bot's look and tap)
// at the median and the 99th percentile, and the heap allocations per frame of play, the game's
// (step and tap) apart from the bot's own look at the board. A level's build (its first quarter
// second, to the start of the navigation bake) and its last frame (completion and save) are left
// out of the allocation counts: the goal is zero for everything in between. The frames of the
// level-complete screen between two levels (the reward's coins landing while the next level is
// built ahead, a slice a frame) belong to no level and are not recorded. The counts are the main
// thread's: the workers beside it (a bake, a save being written) hold up no frame. Beside the
// allocations through operator new, those that the C libraries beneath (Bullet, Detour) make
// from malloc directly are counted apart. Those libraries take their memory from the engine's
// BlockHeaps, which go to malloc, and so count here, only when they must grow: the blocks a
// collider's switch-on takes are reserved as the collider is built, with its level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FreshGameData.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"

namespace {

// A level's build: its copy woken (frame 0), its pieces wiring themselves on their first frames
// and the navigation bake started on a worker at 0.25 s (frame 14). Everything after counts,
// the cups' pop-in and the first box's arrival included.
constexpr long kBuildFrames = 15;

// The thread's allocations so far: through operator new, and from malloc directly.
struct Allocations {
    std::size_t made = 0;
    std::size_t ofLibraries = 0;

    static Allocations Now() {
        return {Bench::ThreadAllocationCount(), Bench::ThreadLibraryAllocationCount()};
    }
    Allocations operator-(const Allocations& earlier) const {
        return {made - earlier.made, ofLibraries - earlier.ofLibraries};
    }
    Allocations& operator+=(const Allocations& more) {
        made += more.made;
        ofLibraries += more.ofLibraries;
        return *this;
    }
};

struct FrameRecord {
    long frame = 0;
    Allocations game;
    Allocations bot;
    double micros = 0.0;
};

// The bot, with the allocations of its looks at the board counted apart.
class CountingPlayer final : public Brewline::Sim::Player {
public:
    [[nodiscard]] const Platform::SceneObject* NextTap(
        long frame, double seconds, const Platform::SceneObject& level) override {
        const Allocations before = Allocations::Now();
        const auto start = std::chrono::steady_clock::now();
        const Platform::SceneObject* target = _bot.NextTap(frame, seconds, level);
        micros +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        allocations += Allocations::Now() - before;
        return target;
    }

    Allocations allocations;
    double micros = 0.0;

private:
    Brewline::Sim::BotPlayer _bot;
};

// Records one entry per frame into `records`, reserved beforehand so that recording allocates
// nothing itself.
void PlayShippedLevels(std::vector<FrameRecord>& records, std::vector<std::size_t>& levelEnds,
                       double& botMicros) {
    using Clock = std::chrono::steady_clock;
    Brewline::Sim::GameSession session;
    for (int index = 0; index < session.ShippedLevelCount(); ++index) {
        CountingPlayer bot;
        Allocations allocations = Allocations::Now();
        Allocations botAllocations;
        Clock::time_point last = Clock::now();
        (void)session.Play(index, bot, [&](long frame) {
            const Clock::time_point now = Clock::now();
            const Allocations count = Allocations::Now();
            const Allocations ofBot = bot.allocations - botAllocations;
            records.push_back({frame, count - allocations - ofBot, ofBot,
                               std::chrono::duration<double, std::micro>(now - last).count()});
            allocations = count;
            botAllocations = bot.allocations;
            last = now;
            return true;
        });
        levelEnds.push_back(records.size());
        botMicros += bot.micros;
    }
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

void BM_BotPlayFrames(benchmark::State& state) {
    std::vector<FrameRecord> records;
    std::vector<std::size_t> levelEnds;
    double botMicros = 0.0;
    records.reserve(std::size_t{1} << 21);
    levelEnds.reserve(1024);
    for (auto _ : state) {
        const Bench::FreshGameData data;
        PlayShippedLevels(records, levelEnds, botMicros);
    }
    std::vector<double> micros;
    std::size_t playFrames = 0;
    Allocations game;
    Allocations bot;
    std::size_t allocatingFrames = 0;
    std::size_t begin = 0;
    for (const std::size_t end : levelEnds) {
        // The first entry's time includes the level's build outside the loop: leave it out.
        for (std::size_t i = begin + 1; i < end; ++i) {
            micros.push_back(records[i].micros);
        }
        for (std::size_t i = begin; i + 1 < end; ++i) {
            if (records[i].frame >= kBuildFrames) {
                ++playFrames;
                game += records[i].game;
                bot += records[i].bot;
                allocatingFrames += records[i].game.made > 0 ? 1 : 0;
            }
        }
        begin = end;
    }
    const auto frames = static_cast<double>(std::max<std::size_t>(playFrames, 1));
    // The frames of a level's build and bake, which the median hides and the speed does not.
    double total = 0.0;
    double overMillisecond = 0.0;
    for (const double each : micros) {
        total += each;
        overMillisecond += each > 1000.0 ? each : 0.0;
    }
    state.counters["share_in_frames_over_1ms"] = total > 0.0 ? overMillisecond / total : 0.0;
    state.counters["frame_us_mean"] =
        micros.empty() ? 0.0 : total / static_cast<double>(micros.size());
    state.counters["bot_us_per_frame"] =
        records.empty() ? 0.0 : botMicros / static_cast<double>(records.size());
    state.counters["frame_us_p50"] = Percentile(micros, 0.50);
    state.counters["frame_us_p99"] = Percentile(micros, 0.99);
    state.counters["allocs_per_frame"] = static_cast<double>(game.made) / frames;
    state.counters["library_allocs_per_frame"] = static_cast<double>(game.ofLibraries) / frames;
    state.counters["bot_allocs_per_frame"] = static_cast<double>(bot.made) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["play_frames"] = static_cast<double>(playFrames);
}
BENCHMARK(BM_BotPlayFrames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
