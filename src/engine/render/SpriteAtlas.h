// Sprites kept under their names (an interface sheet, a set of icons).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    std::string name;
    // Adds or replaces the sprite under its own name.
    void Add(std::shared_ptr<Sprite> sprite);
    // The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    bool Has(const std::string& spriteName) const { return sprites_.count(spriteName) > 0; }
    size_t Count() const { return sprites_.size(); }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
