#pragma once

#include <cstdint>
#include <string>

#include "platform/sdk/SdkReport.h"

namespace Trellis::Integration {

/// Custom events sent by Event::Send; the event's name is the value's name in lower case.
enum class EventType : std::int32_t { Upgrade = 0 };

/// Rewarded-advert placements.
enum class RewardedEventType : std::int32_t { DoubleIncome = 0 };

/// The outcome of a rewarded advert.
enum class RWState : std::int32_t { Click = 0, Success = 1, Fail = 2 };

/// Custom analytics events whose names are built from the enumerations above, each with level
/// number 0 and the caller's parameter bag passed through untouched. Main thread only.
class Event {
public:
    Event() = delete;

    /// The event named after `eventType` in lower case ("upgrade").
    static void Send(EventType eventType, const Platform::SdkParameters& parameters = {});
    /// The event "rw_<placement>_<outcome>", both names in lower case
    /// ("rw_doubleincome_success").
    static void SendRW(RewardedEventType eventName, RWState result,
                       const Platform::SdkParameters& parameters = {});

    /// The values' names as written above ("DoubleIncome"); a value outside the enumeration
    /// answers its number.
    [[nodiscard]] static std::string Name(EventType eventType);
    [[nodiscard]] static std::string Name(RewardedEventType eventName);
    [[nodiscard]] static std::string Name(RWState result);
};

}  // namespace Trellis::Integration
