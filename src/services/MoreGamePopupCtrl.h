// The popup of one other game: its description image and text in the player's language, and a store link.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "services/MoreGameInfo.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class MoreGamePopupCtrl : public engine::Component {
public:
    // Set in the scene.
    engine::Image* descImage = nullptr;
    engine::Text* text = nullptr;
    engine::Button* confirmBtn = nullptr;
    engine::Text* confirmText = nullptr;
    engine::Button* cancelBtn = nullptr;
    engine::Text* cancelText = nullptr;
    engine::Object* backkeyLocker = nullptr;
    engine::Object* frameRt = nullptr;
    engine::Image* darkPanel = nullptr;

    bool isInit = false;
    bool isHide = true;
    std::shared_ptr<const MoreGameInfo> info;

    // Opens the popup for an entry; does nothing while it is open.
    void Show(std::shared_ptr<const MoreGameInfo> entry);
    void Show(const MoreGameInfo& entry) { Show(std::make_shared<MoreGameInfo>(entry)); }
    void Hide();

    void OnEnable() override;
    void OnDisable() override;

    // The popup's objects under a full-screen parent; starts inactive.
    static MoreGamePopupCtrl* Build(engine::Object* parent);

private:
    void OnCancel();
    void OnConfirm();
    float panelAlpha_ = -1;  // the dark panel's full alpha, read once
};
