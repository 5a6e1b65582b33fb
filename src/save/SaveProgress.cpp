/*
 * Decides which of two sets of records stands for more progress. Each set is reduced to a map from
 * rank to summed amount, and the two maps are compared rank by rank until one differs. Nothing is
 * changed or kept between calls.
 */
#include "save/SaveProgress.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

namespace Trellis {
namespace {

double Amount(const SaveValue& value) {
    return std::visit(
        [](const auto& held) -> double {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0.0;
            } else if constexpr (std::is_arithmetic_v<T>) {
                // bool is arithmetic too, so true counts 1 and false 0.
                const auto number = static_cast<double>(held);
                return std::isfinite(number) ? number : 0.0;
            } else {
                return static_cast<double>(
                    std::count_if(held.begin(), held.end(), [](auto entry) { return entry != 0; }));
            }
        },
        value);
}

// Rank -> summed amount, over the last record of each ranked field.
std::map<int, double> ProgressByRank(std::span<const SaveData> records) {
    // Keyed by the field's address, so a later record of the same field overwrites the earlier one
    // before anything is summed.
    std::map<const SaveField*, const SaveValue*> last;
    for (const SaveData& record : records) {
        if (record.FieldInfo().Attribute().ProgressRank > 0) {
            last.insert_or_assign(&record.FieldInfo(), &record.GetValue());
        }
    }
    std::map<int, double> progress;
    for (const auto& [field, value] : last) {
        progress[field->Attribute().ProgressRank] += Amount(*value);
    }
    return progress;
}

}  // namespace

bool HoldsMoreProgress(std::span<const SaveData> candidate, std::span<const SaveData> current) {
    std::map<int, double> theirs = ProgressByRank(candidate);
    std::map<int, double> ours = ProgressByRank(current);
    // A rank that only one side names counts as 0 on the other.
    for (const auto& [rank, amount] : theirs) {
        ours.try_emplace(rank, 0.0);
    }
    // The map runs in ascending rank, so the first difference settles it: candidate {1: 5, 2: 0}
    // against current {1: 5, 2: 3} ties on rank 1 and returns false on rank 2.
    for (const auto& [rank, amount] : ours) {
        const double other = theirs[rank];
        if (other != amount) {
            return other > amount;
        }
    }
    return false;
}

}  // namespace Trellis
