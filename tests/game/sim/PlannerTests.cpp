// The planner through the real game, on the board of the shipped Start 17: three cups are still
// covered when the Latte box waits for its last cup, which lies under one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/BoardReading.h"
#include "game/sim/GameSession.h"
#include "game/sim/Planner.h"
#include "game/sim/Player.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"

namespace Brewline::Sim {
namespace {

constexpr int kStart17 = 16;

// Taps `taps` one at each board at rest, played on a planner too, then offers the planner `offered`
// as the bot's own choice and keeps its answer. Asked along the way, the planner is offered each
// of `taps` before it is played, as the bot offers its choices, and keeps what it found.
class PlannerProbe final : public Player {
public:
    enum class Along : std::uint8_t { Silent, Asked };

    PlannerProbe(std::vector<std::string> taps, std::string offered, Along along = Along::Silent)
        : _taps(std::move(taps)), _offered(std::move(offered)), _along(along) {}

    [[nodiscard]] const Platform::SceneObject* NextTap(
        long /*frame*/, double seconds, const Platform::SceneObject& level) override {
        _parts.Follow(level);
        if (seconds < _nextTapAt || !_parts.AtRest() || !_planner.Follow(level)) {
            return nullptr;
        }
        _nextTapAt = seconds + BotPlayer::kDefaultTapInterval;
        if (_tapped < _taps.size()) {
            const Solver::Move move = TapOn(level, _taps[_tapped++]);
            if (move.cup < 0) {
                ADD_FAILURE() << "no cup at " << _taps[_tapped - 1] << " of " << level.Name();
                _asked = true;
                return nullptr;
            }
            if (_along == Along::Asked) {
                (void)_planner.Next({}, move);
            }
            _planner.Played(move);
            return &_planner.ObjectOf(move.cup);
        }
        const Solver::Move offer = TapOn(level, _offered);
        const int searchesBefore = _planner.Searches();
        _answer = _planner.Next({}, offer);
        _searchesToAnswer = _planner.Searches() - searchesBefore;
        _tookTheOffer = _answer == offer;
        _asked = true;
        _levelName = level.Name();
        return nullptr;
    }

    [[nodiscard]] bool Asked() const { return _asked; }
    [[nodiscard]] bool Answered() const { return _answer.has_value(); }
    [[nodiscard]] bool TookTheOffer() const { return _tookTheOffer; }
    [[nodiscard]] const std::string& LevelName() const { return _levelName; }
    [[nodiscard]] const std::optional<Solver::Move>& Answer() const { return _answer; }
    [[nodiscard]] int SearchesToAnswer() const { return _searchesToAnswer; }

private:
    [[nodiscard]] Solver::Move TapOn(const Platform::SceneObject& level,
                                     const std::string& path) const {
        const Platform::SceneObject* cup = level.Find(path);
        return {.kind = Solver::MoveKind::Tap, .cup = cup ? _planner.PieceOf(*cup) : -1};
    }

    std::vector<std::string> _taps;
    std::string _offered;
    Along _along;
    std::size_t _tapped = 0;
    double _nextTapAt = BotPlayer::kFirstLook;
    BoardParts _parts;
    Planner _planner;
    std::optional<Solver::Move> _answer;
    bool _asked = false;
    bool _tookTheOffer = false;
    std::string _levelName;
    int _searchesToAnswer = 0;
};

class PlannerTest : public ::testing::Test {
protected:
    ::Testing::DataFolder data;
};

const std::vector<std::string> kTenTaps{
    "Board/Cell 1 5/Cup", "Board/Cell 2 5/Cup", "Board/Cell 3 5/Cup", "Board/Cell 1 1/Cup",
    "Board/Cell 1 2/Cup", "Board/Cell 2 2/Cup", "Board/Cell 3 2/Cup", "Board/Cell 3 4/Cup",
    "Board/Cell 0 4/Cup", "Board/Cell 1 6/Cup"};
const std::vector<std::pair<std::string, bool>> kOffersAfterTenTaps{
    {"Board/Cell 4 4/Cup", false},  // the White Mocha
    {"Board/Cell 3 1/Cup", true},   // frees a covered cup
};

// Ten taps in, the row holds two cups the boxes do not want yet and two Lattes are in their box.
// Another White Mocha to the row wins if the Latte lies where the gloomy guess puts it, but not
// where it truly lies: digging for it then takes every slot left. The tap that frees a covered cup
// keeps a win on every guess.
TEST_F(PlannerTest, TakesTheBotsChoiceOnlyWhileItLosesNoGuessAtTheCoveredCups) {
    GameSession session;
    for (const auto& [offered, taken] : kOffersAfterTenTaps) {
        PlannerProbe probe(kTenTaps, offered);
        (void)session.Play(kStart17, probe, [&probe](long) { return !probe.Asked(); });
        ASSERT_TRUE(probe.Asked()) << offered;
        ASSERT_TRUE(probe.Answered()) << offered << ": the planner lost track";
        EXPECT_EQ(probe.LevelName(), "Start 17");
        EXPECT_EQ(probe.TookTheOffer(), taken) << offered;
    }
}

// Offered each of the ten taps on the way, the planner has settled the board before the last and
// the guesses after it: it answers with fewer searches, and as one that saw none of it.
TEST_F(PlannerTest, AnswersAsAFreshPlannerWithWhatItFoundOnTheWay) {
    GameSession session;
    for (const auto& offer : kOffersAfterTenTaps) {
        const std::string& offered = offer.first;
        PlannerProbe fresh(kTenTaps, offered);
        PlannerProbe along(kTenTaps, offered, PlannerProbe::Along::Asked);
        for (PlannerProbe* probe : {&fresh, &along}) {
            (void)session.Play(kStart17, *probe, [probe](long) { return !probe->Asked(); });
            ASSERT_TRUE(probe->Answered()) << offered << ": the planner lost track";
        }
        EXPECT_EQ(along.Answer(), fresh.Answer()) << offered;
        EXPECT_LT(along.SearchesToAnswer(), fresh.SearchesToAnswer()) << offered;
    }
}

}  // namespace
}  // namespace Brewline::Sim
