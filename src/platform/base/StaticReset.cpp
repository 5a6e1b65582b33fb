#include "platform/base/StaticReset.h"

#include <utility>
#include <vector>

namespace Platform {
namespace {

struct Entry {
    std::string owner;
    std::function<void()> reset;
};

// A function-local static, so registrations from other translation units' static initialisers
// find the list constructed whatever the initialisation order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

StaticReset::StaticReset(std::string owner, std::function<void()> reset) {
    Entries().push_back({std::move(owner), std::move(reset)});
}

void StaticReset::ResetAll() {
    for (const Entry& entry : Entries()) {
        entry.reset();
    }
}

std::size_t StaticReset::Count() {
    return Entries().size();
}

}  // namespace Platform
