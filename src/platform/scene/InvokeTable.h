#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class Behaviour;

/// The methods of one behaviour type that can be called later by name (Behaviour::Invoke).
///
/// A behaviour type lists them once and hands the table out from Invokables():
///
///     const Platform::InvokeTable& Invokables() const override {
///         static const auto table = Platform::InvokeTable::Of<LevelController>({
///             {"CompleteWithDelay", &LevelController::CompleteWithDelay},
///         });
///         return table;
///     }
class InvokeTable {
public:
    struct Entry {
        std::string name;
        std::function<void(Behaviour&)> call;
    };

    InvokeTable() = default;

    template <typename T>
    static InvokeTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> methods) {
        InvokeTable table;
        for (const auto& [name, method] : methods) {
            // A named capture: clang 14 cannot capture a structured binding.
            table._entries.push_back(
                {name, [m = method](Behaviour& b) { (static_cast<T&>(b).*m)(); }});
        }
        return table;
    }

    /// The entry for `name`, or null.
    [[nodiscard]] const Entry* Find(std::string_view name) const {
        for (const Entry& entry : _entries) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    }

    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace Platform
