#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

/// One named value of an SDK parameter bag.
using SdkValue = std::variant<std::int64_t, double, bool, std::string>;
/// The SDKs' parameter bag (analytics) and parameter map (social app events): named values,
/// passed through untouched. Empty means "no parameters".
using SdkParameters = std::map<std::string, SdkValue, std::less<>>;

[[nodiscard]] nlohmann::ordered_json ToJson(const SdkParameters& parameters);

/// One report handed to an SDK, as the back end receives it.
struct SdkReport {
    /// "analytics" (the publisher's analytics SDK) or "social" (the app-events SDK).
    std::string sdk;
    /// analytics: "level_started", "level_completed", "level_failed", "custom_event";
    /// social: "initialize", "activate_app", "app_event".
    std::string kind;
    /// The report's own fields ("level", "name", "value", "parameters"), in that order.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

/// Where the SDKs' reports go.
class ReportBackend {
public:
    virtual ~ReportBackend() = default;
    virtual void Write(const SdkReport& report) = 0;
    /// Makes buffered reports durable; called at pause and quit.
    virtual void Flush() {}
};

/// Keeps every report in memory, in order (tests).
class RecordingReportBackend : public ReportBackend {
public:
    void Write(const SdkReport& report) override { _reports.push_back(report); }
    [[nodiscard]] const std::vector<SdkReport>& Reports() const { return _reports; }
    void Clear() { _reports.clear(); }

private:
    std::vector<SdkReport> _reports;
};

}  // namespace Platform
