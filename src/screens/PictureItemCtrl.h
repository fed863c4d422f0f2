// One picture slot of a list: the picture (or an other game), its number, cover, grade frame, piece count, reward mark.
#pragma once

#include <memory>

#include "data/StageInfo.h"
#include "data/Types.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct MoreGameInfo;

class PictureItemCtrl : public engine::Component {
public:
    GameType type = GameType::New;
    engine::Object* numSlot = nullptr;
    engine::Text* numText = nullptr;
    engine::Image* pictureImg = nullptr;
    engine::Image* progressImg = nullptr;
    engine::Button* button = nullptr;
    engine::Image* gradeBar = nullptr;
    engine::Image* blockImg = nullptr;
    engine::Text* blockText = nullptr;
    engine::Image* adIcon = nullptr;

    // Exactly one of info and moreGameInfo is given.
    void Init(const StageInfo* info, bool isAd, std::shared_ptr<const MoreGameInfo> moreGameInfo, GameType type);
    // The picture number shown, 0 for an other-game entry.
    int PictureNum() const { return pictureNum_; }

    // Loads the thumbnail once this frame's budget allows.
    void Update() override;

    // A slot's objects inside a cell of the given size.
    static PictureItemCtrl* Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);

private:
    void OnPictureTap(int num, bool isAd);
    int pictureNum_ = 0;
    int pendingThumb_ = 0;
};
