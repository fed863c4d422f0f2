// One picture slot of a list: the picture (or an other game), its number, cover, grade frame, piece count, reward mark.
#pragma once

#include <memory>

#include "data/StageInfo.h"
#include "data/Types.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct MoreGameInfo;

class PictureItemCtrl : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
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

    // Loads the thumbnail once this frame's budget allows; drops a picture painted ahead for a press that
    // became a scroll.
    void Update() override;
    void OnDisable() override;
    // A press starts painting the picture ahead, so that opening it does not wait for the painting.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    // A slot's objects inside a cell of the given size.
    static PictureItemCtrl* Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);

private:
    void OnPictureTap(int num, bool isAd);
    int pictureNum_ = 0;
    int pendingThumb_ = 0;
    bool isAd_ = false;
    int prefetched_ = 0;  // the picture painted ahead for the press, until it is opened or let go
    bool released_ = false;
    void CancelPrefetch();
};
