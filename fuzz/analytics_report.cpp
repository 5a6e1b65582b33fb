// The analytics report from untrusted bytes, as `brewline-sim report` reads a data folder's
// reports: any line, half-written or foreign, is skipped with a warning, never a crash, and the
// table is made from whatever was read.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "game/sim/AnalyticsReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream warnings;
    const Brewline::Sim::AnalyticsSummary summary =
        Brewline::Sim::SummariseAnalytics(in, "fuzz", warnings);
    (void)Brewline::Sim::FunnelTable(summary);
    return 0;
}
