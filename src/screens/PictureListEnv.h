// What the picture lists need from the scene that shows them; each scene's controller fills its own entry.
#pragma once

#include <functional>
#include <memory>

#include "data/IngData.h"
#include "data/Types.h"

namespace engine {
class Object;
class Sprite;
class SpriteAtlas;
}  // namespace engine
struct MoreGameInfo;

struct PictureListEnv {
    // Starts picture num (with the unfinished record to resume, or none).
    std::function<void(int num, std::shared_ptr<IngStageInfo> ing)> startStage;
    // Opens the other-games popup with an entry.
    std::function<void(const MoreGameInfo& info)> showMoreGame;
    // The entry's picture and the other-game entries available now (main scene only).
    std::function<std::shared_ptr<engine::Sprite>(const MoreGameInfo& info)> moreGameSprite;
    std::function<std::vector<std::shared_ptr<const MoreGameInfo>>()> moreGames;
    // The interface atlas for the grade frames.
    std::shared_ptr<engine::SpriteAtlas> atlas;
    // Shown by the cleared list while nothing is cleared.
    engine::Object* noCompleteText = nullptr;

    // The entry of a scene; an empty entry for the title scene.
    static PictureListEnv& For(SCENE scene);
    // The entry of the data manager's current scene.
    static PictureListEnv& Current();
};
