/*
 * Finds assets by type and name and remembers those it hands out. Resolve scans the kind's list
 * and turns to Ask on a miss; what Ask finds joins the list, where later lookups, NameOf and AllOf
 * see the same object. The public lookups, Insert and Clear take the one mutex, and Ask runs under
 * the lock Resolve holds.
 */
#include "platform/content/AssetTable.h"

#include <algorithm>

namespace Platform {

std::string AssetTable::KindName(std::type_index type) const {
    const std::scoped_lock lock(_mutex);
    const auto it = _kinds.find(type);
    // A kind created by an added resolver or asset has an empty name until it is declared.
    return it != _kinds.end() && !it->second.name.empty() ? it->second.name : type.name();
}

std::shared_ptr<void> AssetTable::Resolve(std::type_index type, std::string_view name) {
    const std::scoped_lock lock(_mutex);
    const auto it = _kinds.find(type);
    if (it == _kinds.end()) {
        return nullptr;
    }
    Kind& kind = it->second;
    for (const auto& [known, asset] : kind.assets) {
        if (known == name) {
            return asset;
        }
    }
    // A resolver may re-enter the table here and even create another kind: unordered_map does not
    // relocate its elements, so `kind` stays valid. A miss is not recorded, so an unknown name is
    // asked again each time.
    std::shared_ptr<void> resolved = Ask(kind, name);
    if (resolved) {
        kind.assets.emplace_back(std::string(name), resolved);
    }
    return resolved;
}

std::shared_ptr<void> AssetTable::Ask(const Kind& kind, std::string_view name) {
    if (kind.resolve) {
        if (std::shared_ptr<void> asset = kind.resolve(name)) {
            return asset;
        }
    }
    for (const ErasedResolver& resolve : kind.added) {
        if (std::shared_ptr<void> asset = resolve(name)) {
            return asset;
        }
    }
    return nullptr;
}

// The returned pointer leads into the kind's list, so use it before that list changes. An asset
// listed under two names reports the earlier entry.
const std::string* AssetTable::NameOf(std::type_index type, const void* asset) const {
    const std::scoped_lock lock(_mutex);
    const auto it = _kinds.find(type);
    if (it == _kinds.end() || !asset) {
        return nullptr;
    }
    for (const auto& [name, known] : it->second.assets) {
        if (known.get() == asset) {
            return &name;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<void>> AssetTable::AllOf(std::type_index type) const {
    const std::scoped_lock lock(_mutex);
    std::vector<std::shared_ptr<void>> assets;
    const auto it = _kinds.find(type);
    if (it != _kinds.end()) {
        for (const auto& [name, asset] : it->second.assets) {
            assets.push_back(asset);
        }
    }
    return assets;
}

void AssetTable::Insert(std::type_index type, std::string name, std::shared_ptr<void> asset) {
    const std::scoped_lock lock(_mutex);
    auto& assets = _kinds[type].assets;
    const auto it = std::find_if(assets.begin(), assets.end(),
                                 [&name](const auto& entry) { return entry.first == name; });
    // A replaced asset keeps its place in the order.
    if (it != assets.end()) {
        it->second = std::move(asset);
    } else {
        assets.emplace_back(std::move(name), std::move(asset));
    }
}

// Drops only the table's share of each asset: one held elsewhere lives on, but NameOf no longer
// knows it.
void AssetTable::Clear() {
    const std::scoped_lock lock(_mutex);
    for (auto& [type, kind] : _kinds) {
        kind.assets.clear();
    }
}

}  // namespace Platform
