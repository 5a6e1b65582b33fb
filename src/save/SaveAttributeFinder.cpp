/*
 * Keeps the registry of persisted statics and decides which of them are saved, in what order and
 * with what default. Owners add handles through RegisterSaveFields; the first call of
 * PersistedFields checks, filters and sorts them into one list, which capture, refresh and the
 * default setters then walk. That list is built once, so a field registered after the first call
 * stays out of it. Resolve searches the registry itself instead, which is how it also finds
 * retired fields.
 */
#include "save/SaveAttributeFinder.h"

#include <algorithm>
#include <array>
#include <deque>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"

namespace Trellis {
namespace {

// The classes that own persisted fields, in the order the program declares them. A class that
// starts persisting a field takes its place here; the file's record order follows this list.
constexpr std::array<std::string_view, 9> kOwnerDeclarationOrder{
    "Trellis::AudioManager",    "Trellis::CurrencyManager", "Trellis::EXPManager",
    "Trellis::LevelManager",    "Trellis::MultiStageLevel", "Trellis::QuestManager",
    "Trellis::SouvenirManager", "Trellis::HapticManager",   "Trellis::Core::FrameWork",
};

// Registration runs from static initialisers in other files; a function-local static exists
// before the first of them. A deque keeps the handles where they are as it grows.
std::deque<SaveField>& Registry() {
    static std::deque<SaveField> registry;
    return registry;
}

bool IsMemberOwner(const SaveField& field) {
    const std::string_view space = field.DeclaringNamespace();
    return field.IsOnBehaviour() && (space == "Trellis" || space == "Trellis::Core");
}

// An owner's position in the list is its rank: "Trellis::LevelManager" gives 3. For an unlisted
// owner std::find returns the end, so the rank is 9 and it sorts after the listed ones.
std::size_t DeclarationRank(const SaveField& field) {
    const auto* at = std::find(kOwnerDeclarationOrder.begin(), kOwnerDeclarationOrder.end(),
                               field.DeclaringTypeQualifiedName());
    return static_cast<std::size_t>(at - kOwnerDeclarationOrder.begin());
}

// Compares addresses, not names, over each pair in the registry, including retired fields and
// owners that are not saved. The cost grows with the square of the field count, but a successful
// scan runs it only once.
void RejectDoubleRegistration(const std::deque<SaveField>& registry) {
    for (auto a = registry.begin(); a != registry.end(); ++a) {
        for (auto b = std::next(a); b != registry.end(); ++b) {
            if (a->Address() == b->Address()) {
                throw std::logic_error("the static " + a->QualifiedName() +
                                       " is registered for saving twice (also as " +
                                       b->QualifiedName() + "); register it once, with its owner");
            }
        }
    }
}

std::vector<const SaveField*> FindPersistedFields() {
    const std::deque<SaveField>& registry = Registry();
    RejectDoubleRegistration(registry);
    std::vector<const SaveField*> fields;
    for (const SaveField& field : registry) {
        if (IsMemberOwner(field) && !field.IsDeprecated()) {
            fields.push_back(&field);
        }
    }
    // Stable: fields of one owner keep their declaration order.
    std::stable_sort(fields.begin(), fields.end(), [](const SaveField* a, const SaveField* b) {
        // Unlisted owners tie on rank 9, so the name comparison separates them and keeps each
        // owner's fields together. Two fields of one owner compare equal, which leaves their order
        // to the stable sort.
        const auto rankA = DeclarationRank(*a);
        const auto rankB = DeclarationRank(*b);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        return a->DeclaringTypeQualifiedName() < b->DeclaringTypeQualifiedName();
    });
    return fields;
}

}  // namespace

void RegisterSaveFields(const SaveOwner& owner, std::initializer_list<SavedStatic> fields) {
    std::deque<SaveField>& registry = Registry();
    // The reset remembers an index range, not the handles: three fields added to a registry of
    // five are entries 5 to 7. Entries are only appended here, so the range keeps naming the same
    // fields; removing or reordering entries would break it.
    const std::size_t first = registry.size();
    for (const SavedStatic& field : fields) {
        registry.emplace_back(owner, field);
    }
    const std::size_t count = fields.size();
    // A new process holds the zero value in every persisted field, not its default.
    const Platform::StaticReset reset{owner.qualifiedName, [first, count] {
                                          for (std::size_t i = first; i < first + count; ++i) {
                                              const SaveField& field = Registry()[i];
                                              field.Write(ZeroValue(field.FieldType()));
                                          }
                                      }};
}

const std::vector<const SaveField*>& SaveAttributeFinder::PersistedFields() {
    // If the scan throws, the static stays uninitialised and the next call scans again. The stored
    // pointers stay valid because appending to a deque does not move its elements.
    static const std::vector<const SaveField*> fields = FindPersistedFields();
    return fields;
}

std::vector<SaveData> SaveAttributeFinder::GetSaveFields() {
    std::vector<SaveData> records;
    records.reserve(PersistedFields().size());
    for (const SaveField* field : PersistedFields()) {
        records.emplace_back(*field, field->Read());
    }
    return records;
}

void SaveAttributeFinder::RefreshSaveFields(std::vector<SaveData>& records) {
    const auto& fields = PersistedFields();
    // Records are matched by handle identity, position by position. A list decoded from a file may
    // lack a field, hold a retired one or be in another order; any such difference leads to a full
    // rebuild.
    const bool inScanOrder = records.size() == fields.size() &&
                             std::equal(records.begin(), records.end(), fields.begin(),
                                        [](const SaveData& record, const SaveField* field) {
                                            return &record.FieldInfo() == field;
                                        });
    if (!inScanOrder) {
        records = GetSaveFields();
        return;
    }
    for (SaveData& record : records) {
        record.UpdateValue();
    }
}

void SaveAttributeFinder::SetDefaultValue(const SaveField& field) {
    if (auto converted = ConvertTo(field.Attribute().DefaultValue, field.FieldType())) {
        field.Write(*converted);
        return;
    }
    Platform::Log::Warning("the default " + ToText(field.Attribute().DefaultValue) + " of " +
                           field.QualifiedName() + " does not convert to " +
                           std::string(TypeName(field.FieldType())) +
                           "; it starts at its zero value");
    field.Write(ZeroValue(field.FieldType()));
}

void SaveAttributeFinder::SetDefaultValues() {
    for (const SaveField* field : PersistedFields()) {
        SetDefaultValue(*field);
    }
}

std::map<std::string, SaveAttribute, std::less<>> SaveAttributeFinder::GetDefaultValues() {
    std::map<std::string, SaveAttribute, std::less<>> defaults;
    // Maps each name to the field that took it first, so the error can name both fields. The
    // string_view keys point into the handles, which outlive this map.
    std::map<std::string_view, const SaveField*> owners;
    for (const SaveField* field : PersistedFields()) {
        const auto [at, added] = owners.emplace(field->Name(), field);
        if (!added) {
            throw std::logic_error("the persisted fields " + at->second->QualifiedName() + " and " +
                                   field->QualifiedName() +
                                   " share a name; persisted field names must be unique");
        }
        defaults.emplace(field->Name(), field->Attribute());
    }
    return defaults;
}

const SaveField* SaveAttributeFinder::Resolve(std::string_view qualifiedClassName,
                                              std::string_view fieldName) {
    // Retired fields are not filtered out here, unlike in FindPersistedFields. The first match in
    // registration order wins.
    for (const SaveField& field : Registry()) {
        if (IsMemberOwner(field) && field.DeclaringTypeQualifiedName() == qualifiedClassName &&
            field.Name() == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace Trellis
