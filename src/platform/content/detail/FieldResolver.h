#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>

#include "platform/content/FieldCodec.h"

namespace Platform {

/// What the loader offers to field codecs while one file loads: reference resolution against
/// the file's tree, the template cache, the asset table and the enum names. Every failure
/// throws ContentError naming the file and `in`'s pointer.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    [[noreturn]] virtual void Fail(const FieldInput& in, const std::string& message) = 0;
    [[nodiscard]] virtual int ObjectNode(const FieldInput& in, std::string_view path) = 0;
    [[nodiscard]] virtual ComponentSlot ComponentAt(const FieldInput& in, std::string_view path,
                                                    std::string_view type,
                                                    const ComponentFilter& accepts) = 0;
    [[nodiscard]] virtual std::shared_ptr<const Template> TemplateNamed(const FieldInput& in,
                                                                        std::string_view file) = 0;
    [[nodiscard]] virtual std::shared_ptr<void> AssetNamed(const FieldInput& in,
                                                           std::type_index kind,
                                                           std::string_view name) = 0;
    [[nodiscard]] virtual std::int64_t EnumValue(const FieldInput& in, std::type_index type,
                                                 std::string_view name) = 0;
};

}  // namespace Platform
