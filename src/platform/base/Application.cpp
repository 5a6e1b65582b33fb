/*
 * Keeps the application's settings and its pause and quit state in one process-wide record, which
 * the static methods read and write without a lock. The three events live in statics of their own,
 * so replacing the record in a reset leaves their listeners in place. Pausing and quitting store
 * the new state first and raise the event afterwards, so a handler that asks back sees the state
 * it is told about.
 */
#include "platform/base/Application.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

struct State {
    std::string version = BREWLINE_VERSION;
    std::filesystem::path dataPathOverride;
    std::filesystem::path dataPath;
    int targetFrameRate = -1;
    bool keepAwake = false;
    bool paused = false;
    bool inBackground = false;
    bool quitRequested = false;
    bool failed = false;
    std::string errorReason;
};

// Built on the first call, so code that runs during static initialisation in another file can use
// it whatever the order.
State& Current() {
    static State state;
    return state;
}

// The data-folder override survives resets on purpose: a test points it at a temporary folder
// once and a "fresh process" inside that test must still find its files there.
const StaticReset resetApplication{"Platform::Application", [] {
                                       State& s = Current();
                                       // Taken out before the whole record is overwritten, since
                                       // the assignment below would wipe it.
                                       auto keepOverride = s.dataPathOverride;
                                       s = State{};
                                       s.dataPathOverride = std::move(keepOverride);
                                   }};

std::filesystem::path DefaultDataPath() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "brewline";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "brewline";
    }
    return std::filesystem::temp_directory_path() / "brewline";
}

}  // namespace

const std::string& Application::Version() {
    return Current().version;
}

void Application::SetVersion(std::string version) {
    Current().version = version.empty() ? std::string(BREWLINE_VERSION) : std::move(version);
}

const std::filesystem::path& Application::PersistentDataPath() {
    State& s = Current();
    // Worked out anew on each call, so a changed override or environment counts at once. The
    // caller gets a reference to this stored path, which the next call or a reset rewrites; copy
    // it to keep it.
    s.dataPath = s.dataPathOverride.empty() ? DefaultDataPath() : s.dataPathOverride;
    std::error_code error;
    // With an error code the call does not throw for a file-system failure: it is logged and the
    // path is returned all the same. A folder that already exists is no error.
    std::filesystem::create_directories(s.dataPath, error);
    if (error) {
        Log::Error("cannot create the data folder " + s.dataPath.string() + ": " + error.message());
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    Current().dataPathOverride = std::move(path);
}

int Application::TargetFrameRate() {
    return Current().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Current().targetFrameRate = fps;
}

bool Application::KeepAwake() {
    return Current().keepAwake;
}
void Application::SetKeepAwake(bool keepAwake) {
    Current().keepAwake = keepAwake;
}

void Application::NotifyPause(bool paused) {
    Current().paused = paused;
    PauseChanging().Raise(paused);
    PauseChanged().Raise(paused);
}

Event<bool>& Application::PauseChanging() {
    static Event<bool> pauseChanging;
    return pauseChanging;
}

Event<bool>& Application::PauseChanged() {
    static Event<bool> pauseChanged;
    return pauseChanged;
}

Event<>& Application::Quitting() {
    static Event<> quitting;
    return quitting;
}

bool Application::IsPaused() {
    return Current().paused;
}

bool Application::IsInBackground() {
    return Current().inBackground;
}
void Application::SetInBackground(bool inBackground) {
    Current().inBackground = inBackground;
}

void Application::Quit() {
    Current().quitRequested = true;
    Quitting().Raise();
}
bool Application::IsQuitRequested() {
    return Current().quitRequested;
}

void Application::QuitWithError(std::string reason) {
    // Logged before the move below may empty the string; later errors are logged too, though only
    // the first is stored.
    Log::Error(reason);
    State& state = Current();
    if (!state.failed) {
        state.failed = true;
        state.errorReason = std::move(reason);  // the first error, the one the others follow
    }
    Quit();
}

int Application::ExitCode() {
    return Current().failed ? 1 : 0;
}

const std::string& Application::ErrorReason() {
    return Current().errorReason;
}

}  // namespace Platform
