// Sprites by name.
#include "engine/render/SpriteAtlas.h"

namespace engine {

// Keeps shared sprites in a map under their names: a later sprite replaces one of the same name,
// null is ignored, and names are listed in sorted order.
void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

}  // namespace engine
