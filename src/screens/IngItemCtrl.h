// One slot of the unfinished-puzzle row: picture, progress in percent with its cover, piece count; a tap resumes.
#pragma once

#include <memory>

#include "data/IngData.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class IngItemCtrl : public engine::Component {
public:
    engine::Text* progressText = nullptr;
    engine::Text* pieceText = nullptr;
    engine::Image* pictureImg = nullptr;
    engine::Image* progressImg = nullptr;
    engine::Button* button = nullptr;

    // Fills the slot, or hides it when info is none or isActive false.
    void SetActive(bool isActive, std::shared_ptr<IngStageInfo> info);
    void Update() override;

    static IngItemCtrl* Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);
    // "37%" for 0.374.
    static std::string ProgressText(float progress);

private:
    int pendingThumb_ = 0;
};
