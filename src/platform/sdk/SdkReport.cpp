#include "platform/sdk/SdkReport.h"

namespace Platform {

nlohmann::ordered_json ToJson(const SdkParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) {
        std::visit([&object, &name](const auto& v) { object[name] = v; }, value);
    }
    return object;
}

}  // namespace Platform
