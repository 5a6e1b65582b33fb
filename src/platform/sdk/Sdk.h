#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/sdk/RemoteConfigSource.h"
#include "platform/sdk/SdkReport.h"

namespace Platform {

/// The publisher's analytics SDK: level progress and custom events. Fire-and-forget; every call
/// becomes one SdkReport with sdk "analytics" and the fields named below.
class AnalyticsSdk {
public:
    explicit AnalyticsSdk(std::function<ReportBackend&()> backend) : _backend(std::move(backend)) {}

    /// kind "level_started", fields {level, parameters?}.
    void LevelStarted(int level, const SdkParameters& parameters = {});
    /// kind "level_completed", fields {level, parameters?}.
    void LevelCompleted(int level, const SdkParameters& parameters = {});
    /// kind "level_failed", fields {level, parameters?}.
    void LevelFailed(int level, const SdkParameters& parameters = {});
    /// kind "custom_event", fields {name, level, parameters?}.
    void CustomEvent(std::string_view name, int level, const SdkParameters& parameters = {});

private:
    void Report(const char* kind, nlohmann::ordered_json fields, const SdkParameters& parameters);
    std::function<ReportBackend&()> _backend;
};

/// A social network's app-events SDK (advertising attribution). Every call becomes one
/// SdkReport with sdk "social".
class SocialSdk {
public:
    explicit SocialSdk(std::function<ReportBackend&()> backend) : _backend(std::move(backend)) {}

    [[nodiscard]] bool IsInitialized() const { return _initialized; }
    /// Brings the SDK up (kind "initialize"), then calls `onInitialized` (may be empty). The
    /// embedded SDK has nothing to wait for, so the callback runs before this returns, on the
    /// caller's (main) thread. A second call only calls the callback.
    void Initialize(const std::function<void()>& onInitialized);
    /// The app-launch report: kind "activate_app", no fields.
    void ActivateApp();
    /// kind "app_event", fields {name, value?, parameters?}; `valueToSum` absent means no value.
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                     const SdkParameters& parameters = {});

private:
    std::function<ReportBackend&()> _backend;
    bool _initialized = false;
};

/// Where game code reaches the outside SDKs. Created on first use, back to defaults by
/// StaticReset::ResetAll (reports still buffered are flushed then).
///
/// Defaults: reports go to JsonLinesReportBackend on `analytics.jsonl` in the persistent data
/// folder, flushed when the application pauses or quits; remote configuration is
/// JsonRemoteConfig::FromPersistentData(), read once at first use. Tests put a
/// RecordingReportBackend or their own RemoteConfigSource in place.
class Sdk {
public:
    [[nodiscard]] static AnalyticsSdk& Analytics();
    [[nodiscard]] static SocialSdk& Social();
    /// The analytics SDK's remote-configuration object.
    [[nodiscard]] static const RemoteConfigSource& RemoteConfig();

    [[nodiscard]] static ReportBackend& Reports();
    /// Replaces the report back end (the old one is flushed and dropped).
    static void SetReportBackend(std::unique_ptr<ReportBackend> backend);
    /// Installs a RecordingReportBackend and returns it (valid until the next replacement).
    static RecordingReportBackend& RecordReports();
    static void SetRemoteConfig(std::unique_ptr<RemoteConfigSource> source);

    /// Flushes buffered reports (also done at pause and quit).
    static void Flush();
};

}  // namespace Platform
