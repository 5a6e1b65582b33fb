#pragma once

#include <filesystem>
#include <string>

#include "platform/base/Event.h"

namespace Platform {

/// Application-wide settings and notifications.
class Application {
public:
    /// The version string of this build (the CMake project version, e.g. "0.1.0").
    static const std::string& Version();
    /// Overrides the version string (tests of version handling); an empty string restores the
    /// build's.
    static void SetVersion(std::string version);

    /// The folder for save files and preferences: $XDG_DATA_HOME/brewline, else
    /// ~/.local/share/brewline, unless overridden. Created on first use.
    static const std::filesystem::path& PersistentDataPath();
    /// Points the persistent data folder elsewhere (tests, tools, `--data DIR`); empty restores
    /// the default.
    static void SetPersistentDataPath(std::filesystem::path path);

    /// Frames per second the real-time driver aims at; 0 or less means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Whether the screen must stay awake (never sleep while playing).
    static bool KeepAwake();
    static void SetKeepAwake(bool keepAwake);

    /// Records the pause, then raises PauseChanging and PauseChanged, in that order.
    static void NotifyPause(bool paused);
    [[nodiscard]] static bool IsPaused();
    /// Raised first by NotifyPause: the live engine delivers OnApplicationPause(paused) to every
    /// awake behaviour of every scene here. Listeners are kept across StaticReset.
    [[nodiscard]] static Event<bool>& PauseChanging();
    /// Raised by NotifyPause after the behaviours were told; services that buffer output
    /// (analytics) flush here. Listeners are kept across StaticReset.
    [[nodiscard]] static Event<bool>& PauseChanged();

    /// Whether the window is minimised or hidden. The real-time driver then steps nothing (no
    /// game time passes, nothing is drawn) and only reads the window's events until it is shown.
    [[nodiscard]] static bool IsInBackground();
    static void SetInBackground(bool inBackground);

    /// Asks the real-time driver to stop after the current frame.
    static void Quit();
    /// Raised by Quit, before the last frame ends.
    [[nodiscard]] static Event<>& Quitting();
    [[nodiscard]] static bool IsQuitRequested();
    /// Ends the game because it cannot go on (a start-up that failed): logs `reason` as an error,
    /// asks the driver to stop after the current frame, and the process exits with ExitCode().
    static void QuitWithError(std::string reason);
    /// 0, or 1 once QuitWithError was called.
    [[nodiscard]] static int ExitCode();
    /// The reason given to QuitWithError; empty before.
    [[nodiscard]] static const std::string& ErrorReason();
};

}  // namespace Platform
