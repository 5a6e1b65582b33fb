/*
 * Tells the component registry which UI types content can use and which fields it can set on them,
 * pairing each field name with a getter and a setter. Three templates layer the shared fields:
 * RegisterGraphic adds colour and raycasting, RegisterImage builds on it with the sprite, and
 * RegisterSelectable covers controls. Each returns its builder, so RegisterUIComponents can chain
 * a type's own fields after the shared ones. Sprite names are resolved through FindSprite.
 */
#include "platform/ui/UIComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIText.h"

namespace Platform {
namespace {

// The engine's pictures keep their own names (render content names them too); the atlas adds
// the UI's.
std::shared_ptr<const Sprite> FindSprite(std::string_view name) {
    // The atlas is asked only when the engine has no such picture, so "Coin" gives the engine's
    // sprite although the atlas packs a copy, while "Gear" goes on to the atlas. A name that
    // neither knows gives null.
    auto sprite = Sprites::Find(name);
    return sprite ? sprite : SpriteAtlas::Default().Find(name);
}

// T must derive from Graphic, as the accessors bound here are Graphic's own.
template <typename T>
ComponentTypeBuilder<T> RegisterGraphic(ComponentRegistry& registry) {
    auto builder = registry.Register<T>();
    builder.Property("color", &Graphic::Color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    return builder;
}

template <typename T>
ComponentTypeBuilder<T> RegisterImage(ComponentRegistry& registry) {
    // Starting from the Graphic fields gives an image color, raycastTarget and sprite. T must
    // derive from UIImage.
    auto builder = RegisterGraphic<T>(registry);
    builder.Property("sprite", &UIImage::GetSprite, &UIImage::SetSprite);
    return builder;
}

// Controls do not go through RegisterGraphic: a control points at a graphic through targetGraphic
// and gets no colour field of its own.
template <typename T>
ComponentTypeBuilder<T> RegisterSelectable(ComponentRegistry& registry) {
    auto builder = registry.Register<T>();
    builder.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Property("targetGraphic", &Selectable::ChosenTargetGraphic, &Selectable::SetTargetGraphic);
    return builder;
}

}  // namespace

void RegisterUIComponents(ComponentRegistry& registry) {
    // Replaces the render module's "sprite" kind (registered before this) with a wider one.
    registry.Assets().DeclareKind<const Sprite>("sprite", &FindSprite);
    // The quoted names are the spelling content uses, so renaming an enumerator in code should
    // leave its string alone.
    registry.RegisterEnum<HorizontalAlignment>({{"Left", HorizontalAlignment::Left},
                                                {"Center", HorizontalAlignment::Center},
                                                {"Right", HorizontalAlignment::Right}});
    registry.RegisterEnum<VerticalAlignment>({{"Top", VerticalAlignment::Top},
                                              {"Middle", VerticalAlignment::Middle},
                                              {"Bottom", VerticalAlignment::Bottom}});
    using Direction = SlicedFilledImage::FillDirection;
    registry.RegisterEnum<Direction>({{"Right", Direction::Right},
                                      {"Left", Direction::Left},
                                      {"Up", Direction::Up},
                                      {"Down", Direction::Down}});

    // Each setter keeps the anchored position, so the fields may come in any order.
    registry.Register<RectTransform>()
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition,
                  &RectTransform::SetAnchoredPosition);
    registry.Register<Canvas>()
        .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
        .Property("referenceResolution", &Canvas::ReferenceResolution,
                  &Canvas::SetReferenceResolution);
    registry.Register<CanvasGroup>()
        .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);

    RegisterImage<UIImage>(registry);
    // The sprite field comes from RegisterImage, so only the two fill fields are added here.
    RegisterImage<SlicedFilledImage>(registry)
        .Property("fillAmount", &SlicedFilledImage::FillAmount, &SlicedFilledImage::SetFillAmount)
        .Property("fillDirection", &SlicedFilledImage::Direction, &SlicedFilledImage::SetDirection);
    RegisterGraphic<UIText>(registry)
        .Property("text", &UIText::Text, &UIText::SetText)
        .Property("fontSize", &UIText::FontSize, &UIText::SetFontSize)
        .Property("horizontalAlignment", &UIText::Horizontal, &UIText::SetHorizontal)
        .Property("verticalAlignment", &UIText::Vertical, &UIText::SetVertical)
        .Property("wrapsLines", &UIText::WrapsLines, &UIText::SetWrapsLines);

    RegisterSelectable<Button>(registry);
    // A toggle starts on, so isOn set to true changes nothing, while false passes through SetIsOn
    // and raises OnValueChanged. The two fields may come in either order, since attaching the
    // graphic and changing the value both refresh the check.
    RegisterSelectable<Toggle>(registry)
        .Property("checkGraphic", &Toggle::CheckGraphic, &Toggle::SetCheckGraphic)
        .Property("isOn", &Toggle::IsOn, &Toggle::SetIsOn);
}

}  // namespace Platform
