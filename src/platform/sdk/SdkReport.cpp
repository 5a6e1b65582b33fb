#include "platform/sdk/SdkReport.h"

namespace Platform {

nlohmann::ordered_json ToJson(const SdkParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) {
        // A named lambda capture: structured bindings cannot be captured before clang 16.
        std::visit([&entry = object[name]](const auto& v) { entry = v; }, value);
    }
    return object;
}

}  // namespace Platform
