/*
 * Holds the process's SDK objects in one State, made on first use, and turns calls on them into
 * SdkReport records for a replaceable back end. Current() makes the State and hooks Flush() to
 * pause and quit. The analytics and social objects ask Sdk::Reports() for the back end at each
 * report, so one set with SetReportBackend takes over from the next report on. A reset destroys
 * the whole State, and with it whatever the accessors returned by reference; the next access
 * builds a new one.
 */
#include "platform/sdk/Sdk.h"

#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"
#include "platform/sdk/JsonLinesReportBackend.h"

namespace Platform {
namespace {

// A null `reports` or `remoteConfig` means that none is chosen yet; Reports() and RemoteConfig()
// then fill in the default.
struct State {
    std::unique_ptr<ReportBackend> reports;
    std::unique_ptr<RemoteConfigSource> remoteConfig;
    // The look-up is deferred on purpose: while this State is being built CurrentState() is still
    // null, so calling Sdk::Reports() directly would enter Current() again.
    AnalyticsSdk analytics{[]() -> ReportBackend& { return Sdk::Reports(); }};
    SocialSdk social{[]() -> ReportBackend& { return Sdk::Reports(); }};
};

std::unique_ptr<State>& CurrentState() {
    static std::unique_ptr<State> state;
    return state;
}

// Subscribed once per process: the listeners outlive every State, so they look it up each time.
void FlushAtPauseAndQuit() {
    static const bool subscribed = [] {
        (void)Application::PauseChanged().Subscribe([](bool) { Sdk::Flush(); });
        (void)Application::Quitting().Subscribe([] { Sdk::Flush(); });
        return true;
    }();
    (void)subscribed;
}

State& Current() {
    std::unique_ptr<State>& state = CurrentState();
    if (!state) {
        FlushAtPauseAndQuit();
        state = std::make_unique<State>();
    }
    return *state;
}

// Destroying the State destroys its report back end too, and JsonLinesReportBackend makes its last
// flush at that point.
const StaticReset resetSdk{"Platform::Sdk", [] { CurrentState().reset(); }};

}  // namespace

// AnalyticsSdk ---------------------------------------------------------------------------------

void AnalyticsSdk::Report(const char* kind, nlohmann::ordered_json fields,
                          const SdkParameters& parameters) {
    // Parameters go under a key of their own, so one named "level" cannot overwrite the report's
    // level.
    if (!parameters.empty()) {
        fields["parameters"] = ToJson(parameters);
    }
    _backend().Write(SdkReport{"analytics", kind, std::move(fields)});
}

void AnalyticsSdk::LevelStarted(int level, const SdkParameters& parameters) {
    // The nested braces make a JSON object with one field, because nlohmann::json reads a list of
    // pairs that start with strings as an object.
    Report("level_started", {{"level", level}}, parameters);
}

void AnalyticsSdk::LevelCompleted(int level, const SdkParameters& parameters) {
    Report("level_completed", {{"level", level}}, parameters);
}

void AnalyticsSdk::LevelFailed(int level, const SdkParameters& parameters) {
    Report("level_failed", {{"level", level}}, parameters);
}

void AnalyticsSdk::CustomEvent(std::string_view name, int level, const SdkParameters& parameters) {
    Report("custom_event", {{"name", name}, {"level", level}}, parameters);
}

// SocialSdk ------------------------------------------------------------------------------------

void SocialSdk::Initialize(const std::function<void()>& onInitialized) {
    if (!_initialized) {
        // Set before the callback runs, so a nested Initialize writes no second report.
        _initialized = true;
        _backend().Write(SdkReport{"social", "initialize"});
    }
    // The callback runs on every call, before Initialize returns, even when the report was written
    // earlier.
    if (onInitialized) {
        onInitialized();
    }
}

void SocialSdk::ActivateApp() {
    _backend().Write(SdkReport{"social", "activate_app"});
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                            const SdkParameters& parameters) {
    nlohmann::ordered_json fields{{"name", name}};
    // An absent value leaves the field out, whereas a value of 0 is written as 0.
    if (valueToSum) {
        fields["value"] = *valueToSum;
    }
    if (!parameters.empty()) {
        fields["parameters"] = ToJson(parameters);
    }
    _backend().Write(SdkReport{"social", "app_event", std::move(fields)});
}

// Sdk ------------------------------------------------------------------------------------------

AnalyticsSdk& Sdk::Analytics() {
    return Current().analytics;
}

SocialSdk& Sdk::Social() {
    return Current().social;
}

const RemoteConfigSource& Sdk::RemoteConfig() {
    State& state = Current();
    if (!state.remoteConfig) {
        // The file is read at the first request only; later edits to it stay unseen until the
        // source is replaced by null or the State is reset.
        state.remoteConfig = JsonRemoteConfig::FromPersistentData();
    }
    return *state.remoteConfig;
}

ReportBackend& Sdk::Reports() {
    State& state = Current();
    if (!state.reports) {
        state.reports =
            std::make_unique<JsonLinesReportBackend>(JsonLinesReportBackend::DefaultFile());
    }
    return *state.reports;
}

void Sdk::SetReportBackend(std::unique_ptr<ReportBackend> backend) {
    State& state = Current();
    // Waiting reports belong to the old back end and are flushed before it is destroyed. A null
    // `backend` is accepted and brings the default back at the next Reports() call.
    if (state.reports) {
        state.reports->Flush();
    }
    state.reports = std::move(backend);
}

RecordingReportBackend& Sdk::RecordReports() {
    auto recording = std::make_unique<RecordingReportBackend>();
    // Moving the unique_ptr leaves the object where it is, so this reference holds until the back
    // end is replaced or the State is reset.
    RecordingReportBackend& kept = *recording;
    SetReportBackend(std::move(recording));
    return kept;
}

void Sdk::SetRemoteConfig(std::unique_ptr<RemoteConfigSource> source) {
    Current().remoteConfig = std::move(source);
}

void Sdk::Flush() {
    // Goes through CurrentState() because Current() would create a State, and a quit without any
    // SDK use should create nothing.
    if (const auto& state = CurrentState(); state && state->reports) {
        state->reports->Flush();
    }
}

}  // namespace Platform
