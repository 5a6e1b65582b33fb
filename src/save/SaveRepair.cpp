/*
 * Mends a list of decoded records in place and tells whether it had to. Duplicates go first, then
 * each remaining record is dispatched on the type of its value to a check for numbers or for
 * arrays. A check returns nothing when the value may stay, or the new value with the text for the
 * log. The types must already match the fields, since the array check takes the default as the
 * same array type.
 */
#include "save/SaveRepair.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/base/Log.h"

namespace Trellis {
namespace {

struct Repair {
    SaveValue value;
    std::string what;  // "was -1, set to 0"
};

// A default that cannot be converted to the field's type falls back to that type's zero; for an
// array that is the empty one, which RepairLength reads as having no set size.
SaveValue DefaultOf(const SaveField& field) {
    return ConvertTo(field.Attribute().DefaultValue, field.FieldType())
        .value_or(ZeroValue(field.FieldType()));
}

Repair Replacement(SaveValue value, const SaveValue& old) {
    // The text is built before the value is moved from.
    std::string what = "was " + ToText(old) + ", set to " + ToText(value);
    return {std::move(value), std::move(what)};
}

template <typename T>
std::optional<Repair> RepairNumber(T value, const SaveField& field) {
    if constexpr (std::is_floating_point_v<T>) {
        // Tested before the limits because NaN compares false with both of them and would pass as
        // being in range.
        if (!std::isfinite(value)) {
            return Replacement(DefaultOf(field), SaveValue{value});
        }
    }
    const std::optional<SaveLimits>& limits = field.Attribute().Limits;
    if (!limits) {
        return std::nullopt;
    }
    const auto number = static_cast<double>(value);
    if (number < limits->Min || number > limits->Max) {
        return Replacement(SaveValue{static_cast<T>(std::clamp(number, limits->Min, limits->Max))},
                           SaveValue{value});
    }
    return std::nullopt;
}

template <typename T>
std::optional<Repair> RepairLength(const std::vector<T>& value, const SaveField& field) {
    // Starts as the default and is overwritten from the front, so what the saved array lacks keeps
    // the default's entries: with default [1, 0, 0], a saved [0, 5] becomes [0, 5, 0].
    std::vector<T> fitted = std::get<std::vector<T>>(DefaultOf(field));
    if (fitted.empty() || value.size() == fitted.size()) {
        return std::nullopt;
    }
    std::string what = "held " + std::to_string(value.size()) + " entries, its size is " +
                       std::to_string(fitted.size());
    std::copy_n(value.begin(), std::min(value.size(), fitted.size()), fitted.begin());
    return Repair{SaveValue{std::move(fitted)}, std::move(what)};
}

std::optional<Repair> Repaired(const SaveData& record) {
    const SaveField& field = record.FieldInfo();
    return std::visit(
        [&field](const auto& value) -> std::optional<Repair> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, bool>) {
                return std::nullopt;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return RepairNumber(value, field);
            } else {
                return RepairLength(value, field);
            }
        },
        record.GetValue());
}

void Report(std::string_view file, const SaveField& field, std::string_view what) {
    Platform::Log::Warning("save file " + std::string(file) + ": " + field.QualifiedName() + " " +
                           std::string(what));
}

// Assigned in file order, the last record of a field is the one that counted: it stays.
bool DropEarlierDuplicates(std::vector<SaveData>& records, std::string_view file) {
    std::set<const SaveField*> seen;
    std::vector<SaveData> kept;
    // Walking backwards meets the last record of a field first. For A1, B, A2 this keeps A2, B,
    // and the reversed assignment below restores file order: B, A2.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (seen.insert(&it->FieldInfo()).second) {
            kept.push_back(*it);
        } else {
            Report(file, it->FieldInfo(), "has more than one record; the last one is kept");
        }
    }
    if (kept.size() == records.size()) {
        return false;
    }
    records.assign(kept.rbegin(), kept.rend());
    return true;
}

}  // namespace

bool RepairForPlay(std::vector<SaveData>& records, std::string_view file) {
    // Run first, so that a record about to be dropped is neither repaired nor reported as such.
    bool changed = DropEarlierDuplicates(records, file);
    for (SaveData& record : records) {
        if (std::optional<Repair> repair = Repaired(record)) {
            Report(file, record.FieldInfo(), repair->what);
            record = SaveData(record.FieldInfo(), std::move(repair->value));
            changed = true;
        }
    }
    return changed;
}

}  // namespace Trellis
