/*
 * Packs a list of pictures into one texture and makes a named sprite for each. Pack only decides
 * positions and the height needed; the constructor then copies the pixels, creates the texture and
 * derives each sprite's texture coordinates from the same placements. Positions count from the top
 * of the image while texture coordinates count from the bottom, so the two are converted once,
 * when the sprites are made.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/ui/UIPictures.h"

namespace Platform {
namespace {

// Clear pixels between pictures, so filtering at a sprite's edge never picks up its neighbour.
constexpr int kPadding = 2;
// A picture 64 pixels wide becomes a sprite 0.64 units wide.
constexpr float kPixelsPerUnit = 100.0f;

struct Placement {
    // Points into the caller's list, which must stay unchanged while placements are in use.
    const SpriteAtlas::Picture* picture;
    int x;
    int y;  // from the top of the atlas
};

// Shelves, tallest pictures first: simple, and tight enough for a few dozen small pictures.
std::vector<Placement> Pack(const std::vector<SpriteAtlas::Picture>& pictures, int width,
                            int& height) {
    std::vector<const SpriteAtlas::Picture*> order;
    for (const auto& picture : pictures) {
        assert(picture.image.width + 2 * kPadding <= width &&
               "SpriteAtlas: a picture is wider than the atlas; make the atlas wider");
        order.push_back(&picture);
    }
    // With heights falling, the first picture on a shelf sets its height. The stable sort keeps
    // equal heights in the order given.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        return a->image.height > b->image.height;
    });
    std::vector<Placement> placed;
    int x = kPadding;
    int shelfTop = kPadding;
    int shelfHeight = 0;
    for (const auto* picture : order) {
        // At width 512, three pictures 200 wide go to x = 2 and x = 204; the third would need 406
        // + 200 + 2 = 608, so it opens a new shelf.
        if (x + picture->image.width + kPadding > width) {
            shelfTop += shelfHeight + kPadding;
            x = kPadding;
            shelfHeight = 0;
        }
        placed.push_back({picture, x, shelfTop});
        x += picture->image.width + kPadding;
        shelfHeight = std::max(shelfHeight, picture->image.height);
    }
    // One shelf of 64-pixel pictures gives 2 + 64 + 2 = 68; an empty list gives 4.
    height = shelfTop + shelfHeight + kPadding;
    return placed;
}

// Copies whole rows of four bytes a pixel with no bounds check or blending, relying on Pack for
// room.
void Blit(const Image& from, Image& to, int x, int y) {
    const auto row = static_cast<std::size_t>(from.width) * 4;
    for (int line = 0; line < from.height; ++line) {
        std::memcpy(&to.rgba[(static_cast<std::size_t>(y + line) * to.width + x) * 4],
                    &from.rgba[static_cast<std::size_t>(line) * row], row);
    }
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string textureName, const std::vector<Picture>& pictures, int width) {
    int height = 0;
    const std::vector<Placement> placed = Pack(pictures, width, height);
    Image atlas{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (const Placement& p : placed) {
        Blit(p.picture->image, atlas, p.x, p.y);
    }
    _texture = std::make_shared<const Texture>(std::move(textureName), atlas);

    const glm::vec2 atlasSize(static_cast<float>(width), static_cast<float>(height));
    for (const Placement& p : placed) {
        const glm::vec2 size(static_cast<float>(p.picture->image.width),
                             static_cast<float>(p.picture->image.height));
        // The atlas image's top row is sampled at v = 1.
        const glm::vec2 min(static_cast<float>(p.x),
                            atlasSize.y - static_cast<float>(p.y) - size.y);
        // In an atlas 68 high, a 64-high picture at y = 2 has its bottom at 68 - 2 - 64 = 2, so v
        // runs from 2/68 to 66/68.
        const glm::vec2 uvMin = min / atlasSize;
        const glm::vec2 uvMax = (min + size) / atlasSize;
        auto sprite = std::make_shared<const Sprite>(Sprite{.name = p.picture->name,
                                                            .texture = _texture,
                                                            .uvRect = {uvMin, uvMax},
                                                            .size = size / kPixelsPerUnit,
                                                            .border = p.picture->border});
        const bool added = _sprites.emplace(p.picture->name, std::move(sprite)).second;
        assert(added && "SpriteAtlas: two pictures share a name; names must be unique");
        (void)added;
    }
    // Find reads the map filled above, so this must follow the loop; a name without a picture
    // yields null.
    _richText = SpriteSet({Find("Coin"), Find("Star"), Find("Gem"), Find("Heart")});
}

const SpriteAtlas& SpriteAtlas::Default() {
    // Painted and packed on the first call, then shared until the program ends.
    static const SpriteAtlas atlas("UI Sprites", DrawUIPictures(), 512);
    return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Platform
