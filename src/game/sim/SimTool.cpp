/*
 * Runs the command line of the simulator. RunSimTool picks a command by the first argument and
 * turns exceptions into exit codes; each command parses its options into a map and converts them
 * to typed settings. The commands that touch a save take a DataFolder first and, where they play
 * levels, build the GameSession after it, so that the session is destroyed while the folder is
 * still locked and in place. Results go to `out`, progress and errors to `err`.
 */
#include "game/sim/SimTool.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "economy/CurrencyManager.h"
#include "game/app/GameApp.h"
#include "game/sim/AnalyticsReport.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "game/sim/SceneShots.h"
#include "game/sim/SimReport.h"
#include "game/solver/ShippedLevels.h"
#include "levels/LevelManager.h"
#include "platform/base/Application.h"
#include "platform/base/FileRead.h"
#include "platform/prefs/FolderLock.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/JsonLinesReportBackend.h"
#include "save/Save.h"

namespace Brewline::Sim {
namespace {

constexpr const char* kUsage =
    "usage: brewline-sim play  [--data DIR] [--levels A-B] [--time-limit S] [--seed N]\n"
    "                          [--challenges A-B] [--boosters on|off] [--content DIR]\n"
    "                          (neither --levels nor --challenges: every one of both)\n"
    "       brewline-sim solve [--levels A-B] [--games N] [--states N] [--seconds S]\n"
    "                          [--json FILE] [--bot] [--verdicts] [--data DIR] [--seed N]\n"
    "                          [--content DIR]\n"
    "       brewline-sim shots --out DIR [--frames F,F,...] [--level N] [--script FILE]\n"
    "                          [--size WxH] [--data DIR] [--seed N] [--content DIR]\n"
    "       brewline-sim shots --scene NAME --out DIR [--frames F,F,...] [--tap OBJECT]\n"
    "                          [--size WxH] [--seed N] [--content DIR]\n"
    "       brewline-sim report [--data DIR] [--chart FILE]\n"
    "       brewline-sim progress --data DIR\n";
constexpr const char* kDefaultFrames = "0,30,60,120,240";
// While the joystick is held, and once the tapped ragdoll has fallen.
constexpr const char* kDefaultSceneFrames = "60,200";

// A type of its own so that RunSimTool can answer a mistake in the arguments with the usage text
// and exit code 2, where other failures give 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "--name value" pairs after the command, and `flags` that take no value (read as "yes").
std::map<std::string, std::string> ParseOptions(const std::vector<std::string>& args,
                                                const std::vector<std::string>& known,
                                                const std::vector<std::string>& flags = {}) {
    std::map<std::string, std::string> options;
    // Starts at 1 because args[0] is the command. An option given twice keeps its last value.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            options[name] = "yes";
            // Takes back one of the two places the loop moves on by, as a flag has no value after
            // it: a flag at index 3 leads to index 4 next.
            --i;
            continue;
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            throw UsageError("unknown option \"" + name + "\"");
        }
        if (i + 1 >= args.size()) {
            throw UsageError(name + " needs a value");
        }
        // The next word is taken as the value whatever it looks like, even when it begins with
        // dashes.
        options[name] = args[i + 1];
    }
    return options;
}

// The whole text must be one number: "12x" fails because parsing stops before the end, a number
// too big for an int fails with an error code, and "-1" parses but is refused as negative.
// std::from_chars skips no leading spaces and takes no plus sign, so " 5" and "+5" are refused
// too.
int ParseCount(const std::string& text, const std::string& what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < 0) {
        throw UsageError(what + " must be a whole number from 0, not \"" + text + "\"");
    }
    return value;
}

// Both ends are included, so first equal to last means one level.
struct LevelRange {
    int first = 0;
    int last = 0;
};

// "A-B" or "A", the value of `option`.
LevelRange ParseRange(const std::string& text, const std::string& option = "--levels") {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        const int only = ParseCount(text, option);
        return {only, only};
    }
    // The split is at the first dash: "3-7" gives 3 and 7. With "-3" or "3-" one side is empty,
    // and with "3--1" the right side is "-1"; ParseCount refuses each of them.
    const LevelRange range{ParseCount(text.substr(0, dash), option),
                           ParseCount(text.substr(dash + 1), option)};
    if (range.last < range.first) {
        throw UsageError(option + " " + text + " ends before it starts");
    }
    return range;
}

// Keeps the order and the duplicates of the list. The result is never empty, which lets callers
// dereference std::max_element on it. An empty item inside the list, as in "10,,20", is refused by
// ParseCount, while a trailing comma adds no item.
std::vector<long> ParseFrames(const std::string& text) {
    std::vector<long> frames;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        frames.push_back(ParseCount(item, "--frames"));
    }
    if (frames.empty()) {
        throw UsageError("--frames names no frame");
    }
    return frames;
}

Platform::WindowDef ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        throw UsageError("--size must read WIDTHxHEIGHT, not \"" + text + "\"");
    }
    // The window stays hidden because its pictures go to files, and without vsync the run does not
    // wait for a display.
    Platform::WindowDef window{.title = "Brewline sim", .vsync = false, .hidden = true};
    // Everything after the first 'x' has to be the height, so "4x5x6" fails on "5x6".
    window.width = ParseCount(text.substr(0, x), "--size width");
    window.height = ParseCount(text.substr(x + 1), "--size height");
    if (window.width == 0 || window.height == 0) {
        throw UsageError("--size needs a width and a height above 0");
    }
    return window;
}

// A script is a line per tap; an analytics file a line per report over a player's whole life.
constexpr Platform::FileKind kTapScript{.name = "tap script", .maxBytes = 4u << 20};
// The shifts count in mebibytes: 4u << 20 is 4,194,304 bytes and 256u << 20 is 268,435,456.
constexpr Platform::FileKind kAnalyticsFile{.name = "analytics file", .maxBytes = 256u << 20};

// Turns a failed read into an exception, which RunSimTool prints before it returns 1. Report calls
// ReadRegularFile itself because it puts its own words before the error.
std::string ReadFile(const std::filesystem::path& path, Platform::FileKind kind) {
    Platform::FileReadResult read = Platform::ReadRegularFile(path, kind);
    if (!read.IsRead()) {
        throw std::runtime_error(read.error);
    }
    return std::move(read.bytes);
}

// The save and preferences of a run: the folder named, or a fresh temporary one that goes
// when the run ends, so the player's own progress is never touched by default.
class DataFolder {
public:
    explicit DataFolder(const std::optional<std::string>& named) {
        if (named) {
            _path = *named;
            std::filesystem::create_directories(_path);
        } else {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "brewline-sim-XXXXXX").string();
            // mkdtemp creates the folder and writes its final name over the X characters in
            // `pattern`, so _path can be set from it only afterwards.
            if (!::mkdtemp(pattern.data())) {
                throw std::runtime_error("cannot make a temporary folder for the save");
            }
            _path = pattern;
            _temporary = true;
        }
        std::string error;
        // The lock is taken before the folder becomes the application's data path, so a second run
        // on the same folder stops here without having pointed anything at it.
        _lock = Platform::FolderLock::Take(_path, error);
        if (!_lock) {
            throw std::runtime_error("another game or run is using the data folder " +
                                     _path.string() + " (" + error + ")");
        }
        Platform::Application::SetPersistentDataPath(_path);
    }
    // The order matters: the folder is settled while the data path still names it, the path is
    // cleared next, and a temporary folder is deleted last. _lock is released after this body has
    // run, so the lock object is held throughout the deletion.
    ~DataFolder() {
        SettleDataFolder();
        Platform::Application::SetPersistentDataPath({});
        if (_temporary) {
            // The overload with an error code reports a failed deletion without throwing, as an
            // exception leaving a destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove_all(_path, ignored);
        }
    }
    // A copy would clear the data path and delete the temporary folder while the other object
    // still relied on them.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::filesystem::path _path;
    bool _temporary = false;
    std::unique_ptr<Platform::FolderLock> _lock;
};

// An absent option gives nullopt, which lets the callers tell "not given" from any value and keep
// their defaults.
std::optional<std::string> Option(const std::map<std::string, std::string>& options,
                                  const std::string& name) {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Options that were not given leave SessionDef's own defaults in place. Of the commands that call
// this, only play accepts --time-limit; for the others ParseOptions has already refused it.
SessionDef SessionFrom(const std::map<std::string, std::string>& options) {
    SessionDef def;
    if (auto content = Option(options, "--content")) {
        def.contentRoot = *content;
    }
    if (auto seed = Option(options, "--seed")) {
        def.seed = static_cast<std::uint32_t>(ParseCount(*seed, "--seed"));
    }
    if (auto limit = Option(options, "--time-limit")) {
        def.levelTimeLimit = ParseCount(*limit, "--time-limit");
    }
    return def;
}

BotPlayer::Boosters ParseBoosters(const std::optional<std::string>& text) {
    // Leaving the option out means the same as "off".
    if (!text || *text == "off") {
        return BotPlayer::Boosters::Never;
    }
    if (*text == "on") {
        return BotPlayer::Boosters::Allowed;
    }
    throw UsageError("--boosters must be on or off, not \"" + *text + "\"");
}

// A run whose progress did not reach the disk has failed, whatever it played.
bool SavesHeld(std::ostream& err) {
    const int failed = Trellis::Save::FailedSaves();
    if (failed > 0) {
        err << "brewline-sim: " << failed << (failed == 1 ? " save" : " saves")
            << " failed; the last: " << Trellis::Save::LastFailure() << "\n";
    }
    return failed == 0;
}

// The normal levels and challenges a run plays: those chosen, every one when none is chosen.
struct PlayedLevels {
    // An unset range means that this kind is not played. Both unset is the request for everything,
    // which CompletePlayed replaces with real ranges once a session can give the counts.
    std::optional<LevelRange> normal;
    std::optional<LevelRange> challenges;
};

// Kept apart from CompletePlayed so that a badly written range is refused before Play takes a data
// folder or builds a session.
PlayedLevels ParsePlayed(const std::map<std::string, std::string>& options) {
    PlayedLevels played;
    if (const auto levels = Option(options, "--levels")) {
        played.normal = ParseRange(*levels);
    }
    if (const auto challenges = Option(options, "--challenges")) {
        played.challenges = ParseRange(*challenges, "--challenges");
    }
    return played;
}

// Neither chosen: every one of both.
void CompletePlayed(const GameSession& session, PlayedLevels& played) {
    // Choosing one kind leaves the other out: --levels alone plays no challenges.
    if (!played.normal && !played.challenges) {
        played.normal = LevelRange{0, session.ShippedLevelCount() - 1};
        // With no challenges the range stays unset; otherwise it would run from 0 to -1.
        if (session.ChallengeCount() > 0) {
            played.challenges = LevelRange{0, session.ChallengeCount() - 1};
        }
    }
    // Challenges count from 0, so with 10 of them the last one allowed is 9.
    if (played.challenges && played.challenges->last >= session.ChallengeCount()) {
        throw UsageError("--challenges " + std::to_string(played.challenges->last) +
                         ": there are " + std::to_string(session.ChallengeCount()) +
                         " challenges, from 0");
    }
}

int Count(const std::optional<LevelRange>& range) {
    // Both ends count: 3 to 7 is 5 levels.
    return range ? range->last - range->first + 1 : 0;
}

int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         bool redrawProgress) {
    const auto options = ParseOptions(args, {"--data", "--levels", "--challenges", "--time-limit",
                                             "--seed", "--boosters", "--content"});
    const SessionDef def = SessionFrom(options);
    const BotPlayer::Boosters boosters = ParseBoosters(Option(options, "--boosters"));
    PlayedLevels played = ParsePlayed(options);
    // Declared before the session so that it is destroyed after it.
    const DataFolder data(Option(options, "--data"));
    GameSession session(def);
    CompletePlayed(session, played);
    const int total = Count(played.normal) + Count(played.challenges);
    // A carriage return goes back to the start of the line, so that the next bar is drawn over
    // this one; with a newline each bar stays as a line of its own.
    const char* end = redrawProgress ? "\r" : "\n";
    std::vector<LevelResult> results;
    const auto progress = [&](const std::string& what) {
        // results.size() is the number of levels finished, as this runs before the next one is
        // played: the first bar reads 0 of the total.
        err << ProgressBar(static_cast<int>(results.size()), total, what) << end << std::flush;
    };
    // The condition checks the range again on each pass, so an unset range plays nothing and is
    // not dereferenced.
    for (int index = played.normal ? played.normal->first : 0;
         played.normal && index <= played.normal->last; ++index) {
        progress("level " + std::to_string(index));
        // A new bot for each level, because a BotPlayer keeps its tap times, planner and booster
        // counts between calls, and those belong to one level.
        BotPlayer bot({}, BotPlayer::kDefaultTapInterval, boosters);
        results.push_back(session.Play(index, bot));
    }
    // Where the normal levels have brought the player, with the coins they paid.
    const int reached = Trellis::LevelManager::LevelIndex;
    // `reached` was read after the normal levels and before the first challenge, so each challenge
    // is given the same value.
    for (int challenge = played.challenges ? played.challenges->first : 0;
         played.challenges && challenge <= played.challenges->last; ++challenge) {
        progress("challenge " + std::to_string(challenge));
        BotPlayer bot({}, BotPlayer::kDefaultTapInterval, boosters);
        results.push_back(session.PlayChallenge(challenge, reached, bot));
    }
    // Closed before SavesHeld asks for failures below, so that a save failing during the close is
    // counted as well.
    session.Close();
    err << ProgressBar(total, total, "done") << "\n";
    out << ResultTable(results);
    const bool allCompleted = std::all_of(results.begin(), results.end(), [](const auto& r) {
        return r.outcome == LevelOutcome::Completed;
    });
    // SavesHeld stands first so that its message is printed even when a level was not completed;
    // the other way round, && would skip it.
    return SavesHeld(err) && allCompleted ? 0 : 1;
}

Solver::AnalysisDef AnalysisFrom(const std::map<std::string, std::string>& options) {
    Solver::AnalysisDef def;
    if (auto games = Option(options, "--games")) {
        def.games = ParseCount(*games, "--games");
    }
    if (auto seed = Option(options, "--seed")) {
        // The same --seed also reaches the session through SessionFrom, so one option sets both.
        def.seed = static_cast<std::uint32_t>(ParseCount(*seed, "--seed"));
    }
    if (auto states = Option(options, "--states")) {
        def.budget.states = static_cast<std::size_t>(ParseCount(*states, "--states"));
    }
    if (auto seconds = Option(options, "--seconds")) {
        def.budget.seconds = ParseCount(*seconds, "--seconds");
    }
    // The flag works in reverse: giving --verdicts switches the figures off.
    def.figures = !options.contains("--verdicts");
    return def;
}

int Solve(const std::vector<std::string>& args, std::ostream& out) {
    const auto options = ParseOptions(
        args,
        {"--levels", "--games", "--states", "--seconds", "--json", "--data", "--seed", "--content"},
        {"--bot", "--verdicts"});
    const auto levels = Option(options, "--levels");
    std::optional<LevelRange> chosen;
    if (levels) {
        chosen = ParseRange(*levels);
    }
    // Challenges are solved only when no --levels range was given.
    Solver::SolveDef def{
        .challenges = !chosen, .bot = options.contains("--bot"), .analysis = AnalysisFrom(options)};
    const DataFolder data(Option(options, "--data"));
    GameSession session(SessionFrom(options));
    // Has to wait for the session, which knows how many levels there are: with 40 of them the
    // default range is 0 to 39.
    const LevelRange range = chosen.value_or(LevelRange{0, session.ShippedLevelCount() - 1});
    def.first = range.first;
    def.last = range.last;
    const std::vector<Solver::LevelReport> reports = Solver::SolveLevels(session, def);
    // Printed before the JSON file is opened, so a path that cannot be written still leaves the
    // table on `out`.
    out << Solver::SolveTable(reports);
    if (auto json = Option(options, "--json")) {
        std::ofstream file(*json, std::ios::binary);
        file << Solver::SolveJson(reports);
        if (!file) {
            throw std::runtime_error("cannot write " + *json);
        }
    }
    // The exit code is 0 only if each report passes IsProvenFit, so a script can use the command
    // as a check.
    return std::all_of(reports.begin(), reports.end(), Solver::IsProvenFit) ? 0 : 1;
}

// Must be called with --scene present, since its value is dereferenced without a check; Shots
// tests for it first. No DataFolder is taken here and no GameSession is built, as RunSceneShots
// works with an engine of its own.
int SceneShots(const std::map<std::string, std::string>& options, const std::string& outFolder,
               std::ostream& out, std::ostream& err) {
    const SessionDef session = SessionFrom(options);
    const SceneShotsDef def{
        .contentRoot = session.contentRoot,
        .scene = *Option(options, "--scene"),
        .outFolder = outFolder,
        .frames = ParseFrames(Option(options, "--frames").value_or(kDefaultSceneFrames)),
        .window = ParseSize(Option(options, "--size").value_or("414x896")),
        .tapObject = Option(options, "--tap").value_or(""),
        .seed = session.seed,
    };
    std::filesystem::create_directories(outFolder);
    // The last argument, 0, keeps a driver that the environment already names. It has to be set
    // before RunSceneShots opens the render backend.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return RunSceneShots(def, out, err);
}

int Shots(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"--out", "--frames", "--level", "--script", "--size",
                                             "--data", "--seed", "--content", "--scene", "--tap"});
    const auto outFolder = Option(options, "--out");
    if (!outFolder) {
        throw UsageError("shots needs --out DIR");
    }
    if (Option(options, "--scene")) {
        return SceneShots(options, *outFolder, out, err);
    }
    const std::vector<long> frames =
        ParseFrames(Option(options, "--frames").value_or(kDefaultFrames));
    const int level = ParseCount(Option(options, "--level").value_or("0"), "--level");
    const Platform::WindowDef window = ParseSize(Option(options, "--size").value_or("414x896"));
    std::unique_ptr<Player> player;
    if (auto script = Option(options, "--script")) {
        // The script is read and parsed before the output and data folders are touched, so a bad
        // one fails without leaving anything behind.
        player = std::make_unique<ScriptedPlayer>(ParseScript(ReadFile(*script, kTapScript)));
    } else {
        player = std::make_unique<BotPlayer>();
    }
    const SessionDef def = SessionFrom(options);
    std::filesystem::create_directories(*outFolder);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    const DataFolder data(Option(options, "--data"));
    GameSession session(def);
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(window, error);
    if (!backend) {
        err << "brewline-sim: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    auto& render = session.Engine().GetSystem<Platform::RenderSystem>();
    // Given to the session's own engine before Play starts, so that the first frame can already be
    // captured.
    render.SetBackend(std::move(backend));

    int written = 0;
    bool failed = false;
    const long lastFrame = *std::max_element(frames.begin(), frames.end());
    // The callback saves the frames asked for and returns false at the last of them, which ends
    // the level there. A frame that was not asked for returns true at once; it cannot be the last
    // one, since lastFrame is itself in the list.
    const LevelResult result = session.Play(level, *player, [&](long frame) {
        if (std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            return true;
        }
        const auto file =
            std::filesystem::path(*outFolder) /
            ("level-" + std::to_string(level) + "-frame-" + std::to_string(frame) + ".png");
        if (render.SaveScreenshot(file, error)) {
            out << file.string() << "\n";
            ++written;
        } else {
            err << "brewline-sim: " << file.string() << ": " << error << "\n";
            failed = true;
        }
        return frame < lastFrame;
    });
    // The frame count is worked out from the seconds played. Rounding is needed because a
    // floating-point division can land just below the whole number.
    out << result.name << " " << OutcomeName(result.outcome) << " after "
        << std::lround(result.simulatedSeconds / GameSession::kDt) << " frames; " << written
        << " of " << frames.size() << " shots written\n";
    // Only a shot that could not be saved makes the command fail. A level that ends before a later
    // chosen frame shows up just in the count of shots written.
    return failed ? 1 : 0;
}

// Reads the reports and adds only the chart beside them (or at --chart): the player's own data
// folder is safe to look at.
int Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"--data", "--chart"});
    const auto data = Option(options, "--data");
    // Without --data this reads the backend's default file. No DataFolder is taken, so the command
    // does not lock the folder or change the data path.
    const std::filesystem::path file =
        data ? std::filesystem::path(*data) / Platform::JsonLinesReportBackend::kDefaultFileName
             : Platform::JsonLinesReportBackend::DefaultFile();
    Platform::FileReadResult read = Platform::ReadRegularFile(file, kAnalyticsFile);
    if (!read.IsRead()) {
        err << "brewline-sim: no analytics to report: " << read.error << "\n";
        return 1;
    }
    std::istringstream in(std::move(read.bytes));
    const AnalyticsSummary summary = SummariseAnalytics(in, file.string(), err);
    // The table is out before the chart is drawn, so it is still printed when saving the chart
    // fails and the command returns 1.
    out << FunnelTable(summary);
    const std::filesystem::path chart =
        Option(options, "--chart").value_or((file.parent_path() / "funnel.png").string());
    std::string error;
    if (!Platform::SavePng(DrawFunnelChart(summary), chart, error)) {
        err << "brewline-sim: " << error << "\n";
        return 1;
    }
    out << "funnel chart: " << chart.string() << "\n";
    return 0;
}

// What a start would read from the folder's save, for the soak loop: "level N balance B", or
// exit 1 when the save does not load. Nothing is saved (a repair keeps its backup, as at a start).
int Progress(const std::vector<std::string>& args, std::ostream& out) {
    const auto options = ParseOptions(args, {"--data"});
    const auto folder = Option(options, "--data");
    // Required because a DataFolder without a name would be a new, empty temporary one, with no
    // progress to show.
    if (!folder) {
        throw UsageError("progress needs --data DIR");
    }
    const DataFolder data(folder);
    // Has to come before the level and the balance are read, so that they reflect the folder's
    // save.
    Trellis::Save::Load();
    out << "level " << Trellis::LevelManager::LevelIndex << " balance "
        << Trellis::CurrencyManager::Balance() << "\n";
    return 0;
}

}  // namespace

int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool redrawProgress) {
    try {
        // Each test checks for an empty list before it looks at args[0].
        if (!args.empty() && args[0] == "play") {
            return Play(args, out, err, redrawProgress);
        }
        if (!args.empty() && args[0] == "solve") {
            return Solve(args, out);
        }
        if (!args.empty() && args[0] == "progress") {
            return Progress(args, out);
        }
        if (!args.empty() && args[0] == "shots") {
            return Shots(args, out, err);
        }
        if (!args.empty() && args[0] == "report") {
            return Report(args, out, err);
        }
        // Thrown inside the try block so that a missing or unknown command gets the usage text as
        // well.
        throw UsageError(args.empty() ? "no command" : "unknown command \"" + args[0] + "\"");
    } catch (const UsageError& error) {
        // This handler must stay ahead of the one for std::exception: UsageError derives from it,
        // and the first handler that matches is the one that runs.
        err << "brewline-sim: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        err << "brewline-sim: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace Brewline::Sim
