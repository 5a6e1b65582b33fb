/*
 * Turns save records into a framed CBOR image and back, and moves that image to and from disk.
 * Encode builds an array of record maps and passes its bytes to Frame, which puts a header in
 * front. Decode checks the header, parses the body and resolves each record to a registered field;
 * it returns the records without assigning any field. Bad content throws SaveError, while an I/O
 * error during reading throws the derived SaveReadError, so a caller can tell the two apart.
 */
#include "save/SaveFile.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/base/FileRead.h"
#include "platform/prefs/AtomicFile.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveError.h"

namespace Trellis {
namespace {

using Json = nlohmann::json;

// Header layout: the mark at byte 0, the format version at 4, the body length at 8, the CRC-32 of
// the body at 12, and the body from 16. Frame and CheckedBody both depend on these offsets and
// must change together.
constexpr std::array<std::uint8_t, 4> kMagic{'T', 'R', 'S', 'V'};
constexpr std::size_t kHeaderSize = 16;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Reverses PutUint32 by starting at the highest byte, at + 3. It does no bounds check; CheckedBody
// establishes the header's size before calling it.
std::uint32_t GetUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& problem) {
    throw SaveError("save file " + path.string() + ": " + problem);
}

// Forwards to the DOM builder but refuses nesting deeper than the cap, so a crafted file cannot
// exhaust the stack of the recursive CBOR reader.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DepthLimitedBuilder(Json& result) : json_sax_dom_parser(result) {}

    // These methods hide the base class's rather than override them. They take effect because
    // sax_parse is instantiated with this class. Enter runs first, so a refused container is not
    // built.
    bool start_object(std::size_t elements) {
        return Enter() && json_sax_dom_parser::start_object(elements);
    }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t elements) {
        return Enter() && json_sax_dom_parser::start_array(elements);
    }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }

    [[nodiscard]] bool TooDeep() const { return _tooDeep; }

private:
    // Counts the container before comparing, so nesting exactly at the cap passes and one level
    // more is refused. Returning false stops the parse, which leaves the flag set for TooDeep().
    bool Enter() {
        _tooDeep = ++_depth > SaveFile::kMaximumDepth;
        return !_tooDeep;
    }

    int _depth = 0;
    bool _tooDeep = false;
};

Json DecodeBody(std::span<const std::uint8_t> body, const std::filesystem::path& path) {
    Json root;
    DepthLimitedBuilder builder(root);
    bool complete = false;
    try {
        complete = Json::sax_parse(body.begin(), body.end(), &builder, Json::input_format_t::cbor);
    } catch (const Json::exception& error) {
        Fail(path, std::string("the body is not valid CBOR: ") + error.what());
    }
    // Tested before the general failure: a refused level also makes sax_parse return false, and
    // this message says why.
    if (builder.TooDeep()) {
        Fail(path,
             "the body nests deeper than " + std::to_string(SaveFile::kMaximumDepth) + " levels");
    }
    if (!complete) {
        Fail(path, "the body is not valid CBOR");
    }
    return root;
}

// The order of the checks matters. The size comes first because the later ones read header bytes,
// and the length precedes the checksum so that a cut-off file gets its own message. With 100 bytes
// announced, a 96-byte file has 80 after the header and is refused; extra bytes are refused too.
// The result is a view into `bytes` and is valid only while they are.
std::span<const std::uint8_t> CheckedBody(std::span<const std::uint8_t> bytes,
                                          const std::filesystem::path& path) {
    if (bytes.size() < kHeaderSize) {
        Fail(path, "only " + std::to_string(bytes.size()) + " bytes, too short for its header");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        Fail(path, "it does not start with the save file mark \"TRSV\"");
    }
    const std::uint32_t version = GetUint32(bytes, 4);
    if (version != SaveFile::kFormatVersion) {
        Fail(path, "format version " + std::to_string(version) + ", but this build reads version " +
                       std::to_string(SaveFile::kFormatVersion));
    }
    const std::uint32_t length = GetUint32(bytes, 8);
    const std::span<const std::uint8_t> body = bytes.subspan(kHeaderSize);
    if (body.size() != length) {
        Fail(path, "the header announces " + std::to_string(length) + " body bytes but " +
                       std::to_string(body.size()) + " follow (an interrupted write?)");
    }
    if (Crc32(body) != GetUint32(bytes, 12)) {
        Fail(path, "the checksum does not match: the body is damaged");
    }
    return body;
}

// Value <-> JSON -----------------------------------------------------------------------------

template <typename T>
Json ScalarJson(T value) {
    if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(value);  // written back as a 4-byte float: it fits exactly
    } else {
        return value;
    }
}

Json ValueJson(const SaveValue& value) {
    return std::visit(
        [](const auto& held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return ScalarJson(held);
            } else {
                Json array = Json::array();
                for (const auto element : held) {
                    // A vector of bool may hand out a proxy instead of a bool; the cast makes
                    // ScalarJson deduce the real element type.
                    array.push_back(ScalarJson(static_cast<typename T::value_type>(element)));
                }
                return array;
            }
        },
        value);
}

template <typename T>
std::optional<T> ScalarFrom(const Json& json) {
    // Has to precede the integral case, since bool is an integral type as well.
    if constexpr (std::is_same_v<T, bool>) {
        return json.is_boolean() ? std::optional<T>(json.get<bool>()) : std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        // is_number_integer() is also true for unsigned numbers, so they are handled first; read
        // as int64, one above that range would change its value. Out-of-range numbers are refused,
        // not wrapped: 300 does not load as a uint8, nor -1 as a uint32.
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            return number <= std::numeric_limits<T>::max()
                       ? std::optional<T>(static_cast<T>(number))
                       : std::nullopt;
        }
        if (json.is_number_integer()) {
            const auto number = json.get<std::int64_t>();
            const bool fits = number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                              number <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
            return fits ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
        }
        return std::nullopt;
    } else {
        if (!json.is_number_float()) {
            return std::nullopt;
        }
        const double number = json.get<double>();
        const T narrowed = static_cast<T>(number);
        // Narrowing must lose nothing: 0.5 loads as a float, but the double 0.1 does not, because
        // its nearest float differs. NaN is unequal even to itself and so needs its own test.
        const bool exact = static_cast<double>(narrowed) == number || std::isnan(number);
        return exact ? std::optional<T>(narrowed) : std::nullopt;
    }
}

template <typename T>
std::optional<SaveValue> TypedValueFrom(const Json& json) {
    if constexpr (std::is_same_v<T, std::monostate>) {
        return json.is_null() ? std::optional<SaveValue>(T{}) : std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
        const auto scalar = ScalarFrom<T>(json);
        return scalar ? std::optional<SaveValue>(*scalar) : std::nullopt;
    } else {
        if (!json.is_array()) {
            return std::nullopt;
        }
        T array;
        array.reserve(json.size());
        for (const Json& element : json) {
            const auto scalar = ScalarFrom<typename T::value_type>(element);
            // One unfit element refuses the whole array; an empty array gives an empty vector.
            if (!scalar) {
                return std::nullopt;
            }
            array.push_back(*scalar);
        }
        return SaveValue{std::move(array)};
    }
}

// The zero value serves only to select the C++ type; its content is ignored.
std::optional<SaveValue> ValueFrom(const Json& json, SaveValueType type) {
    return std::visit(
        [&json](const auto& zero) { return TypedValueFrom<std::decay_t<decltype(zero)>>(json); },
        ZeroValue(type));
}

// Records ------------------------------------------------------------------------------------

std::string StringMember(const Json& record, const char* key, const std::string& where,
                         const std::filesystem::path& path) {
    const auto member = record.find(key);
    if (member == record.end() || !member->is_string()) {
        Fail(path, where + " has no text \"" + key + "\"");
    }
    return member->get<std::string>();
}

SaveData RecordFrom(const Json& record, std::size_t index, const std::filesystem::path& path) {
    const std::string where = "record " + std::to_string(index);
    if (!record.is_object()) {
        Fail(path, where + " is not a map of the record's parts");
    }
    const std::string owner = StringMember(record, "class", where, path);
    const std::string name = StringMember(record, "field", where, path);
    const std::string typeName = StringMember(record, "type", where, path);
    const std::string named = where + " (" + owner + "." + name + ")";
    const auto type = ParseSaveValueType(typeName);
    if (!type) {
        Fail(path, named + " has the unknown value type \"" + typeName + "\"");
    }
    const auto value = record.find("value");
    // A missing value and one that does not fit the named type both end in the same error. The
    // type is the one the record states; whether it matches the field is checked later, when Write
    // assigns it.
    const auto decoded = value == record.end() ? std::nullopt : ValueFrom(*value, *type);
    if (!decoded) {
        Fail(path, named + " holds no valid " + typeName + " value");
    }
    // One unknown field fails the whole file. Deleting a registration therefore makes older files
    // that hold the field unloadable, while retiring it keeps them readable.
    const SaveField* field = SaveAttributeFinder::Resolve(owner, name);
    if (!field) {
        Fail(path, named + " names a field that this build does not persist");
    }
    return SaveData(*field, *decoded);
}

}  // namespace

std::vector<std::uint8_t> SaveFile::Encode(std::span<const SaveData> records) {
    Json array = Json::array();
    for (const SaveData& record : records) {
        const SaveField& field = record.FieldInfo();
        // The library turns a braced list of pairs that each start with a text into a map. "type"
        // describes the value and is what RecordFrom decodes by; "fieldType" is the declared type
        // and is not read back.
        array.push_back({{"class", field.DeclaringTypeQualifiedName()},
                         {"field", field.Name()},
                         {"fieldType", TypeName(field.FieldType())},
                         {"type", TypeName(TypeOf(record.GetValue()))},
                         {"value", ValueJson(record.GetValue())}});
    }
    return Frame(Json::to_cbor(array));
}

std::vector<std::uint8_t> SaveFile::Frame(std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    bytes.reserve(kHeaderSize + body.size());
    // The order of these three writes fixes the offsets that CheckedBody reads. An empty record
    // list encodes to a one-byte body, which makes a 17-byte file with length 1.
    PutUint32(bytes, kFormatVersion);
    PutUint32(bytes, static_cast<std::uint32_t>(body.size()));
    PutUint32(bytes, Crc32(body));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<SaveData> SaveFile::Decode(std::span<const std::uint8_t> bytes,
                                       const std::filesystem::path& path) {
    const Json root = DecodeBody(CheckedBody(bytes, path), path);
    if (!root.is_array()) {
        Fail(path, "the body is not an array of records");
    }
    std::vector<SaveData> records;
    records.reserve(root.size());
    // A bad record throws, so the caller gets the complete list or nothing. Record numbers in the
    // messages start at 0.
    for (std::size_t i = 0; i < root.size(); ++i) {
        records.push_back(RecordFrom(root[i], i, path));
    }
    return records;
}

void SaveFile::WriteAtomically(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes) {
    // The explicit size keeps zero bytes inside the image from ending the text early.
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string error = Platform::WriteFileAtomically(path, contents); !error.empty()) {
        throw SaveError("save file not written: " + error);
    }
}

std::vector<std::uint8_t> SaveFile::ReadAll(const std::filesystem::path& path) {
    const Platform::FileReadResult read =
        Platform::ReadRegularFile(path, {.name = "save file", .maxBytes = kMaximumSize});
    // Tested apart from the other failures so that an I/O error gets the type that protects the
    // existing file.
    if (read.status == Platform::FileReadStatus::IoError) {
        throw SaveReadError(read.error);
    }
    if (!read.IsRead()) {
        throw SaveError(read.error);
    }
    return {read.bytes.begin(), read.bytes.end()};
}

}  // namespace Trellis
