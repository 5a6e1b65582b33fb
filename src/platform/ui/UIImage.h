#pragma once

#include "platform/ui/Graphic.h"

namespace Platform {

/// A picture (or a plain coloured rectangle) stretched over its rectangle.
class UIImage final : public Graphic {
public:
    [[nodiscard]] std::string TypeName() const override { return "Platform::UIImage"; }

    void Populate(UIMeshBuilder& mesh) const override;
};

}  // namespace Platform
