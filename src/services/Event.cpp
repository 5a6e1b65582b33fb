/*
 * Turns enumeration values into event names and sends them through Platform::Sdk::Analytics().
 * Name gives the mixed-case text, Lower folds it, and Send or SendRW puts the result in a
 * CustomEvent call.
 */
#include "services/Event.h"

#include <algorithm>
#include <cctype>

#include "platform/sdk/Sdk.h"

namespace Trellis::Integration {
namespace {

// The one normalisation of event names: no spaces or separators are added or removed.
std::string Lower(std::string name) {
    // std::tolower is undefined for negative values other than EOF, so characters are taken as
    // unsigned char first.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

template <typename E>
std::string Number(E value) {
    return std::to_string(static_cast<int>(value));
}

}  // namespace

std::string Event::Name(EventType eventType) {
    switch (eventType) {
        case EventType::Upgrade:
            return "Upgrade";
    }
    // Reached only by a value cast from outside the enumeration; a 7 gives "7", and Send would
    // then report an event named 7.
    return Number(eventType);
}

std::string Event::Name(RewardedEventType eventName) {
    switch (eventName) {
        case RewardedEventType::DoubleIncome:
            return "DoubleIncome";
    }
    return Number(eventName);
}

std::string Event::Name(RWState result) {
    switch (result) {
        case RWState::Click:
            return "Click";
        case RWState::Success:
            return "Success";
        case RWState::Fail:
            return "Fail";
    }
    return Number(result);
}

void Event::Send(EventType eventType, const Platform::SdkParameters& parameters) {
    Platform::Sdk::Analytics().CustomEvent(Lower(Name(eventType)), 0, parameters);
}

void Event::SendRW(RewardedEventType eventName, RWState result,
                   const Platform::SdkParameters& parameters) {
    // DoubleIncome with Click gives "rw_doubleincome_click".
    Platform::Sdk::Analytics().CustomEvent(
        "rw_" + Lower(Name(eventName)) + "_" + Lower(Name(result)), 0, parameters);
}

}  // namespace Trellis::Integration
