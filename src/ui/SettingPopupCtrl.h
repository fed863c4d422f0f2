// The game scene's settings popup: the settings screen in a frame that slides in from the right.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}
class ConfirmPopupCtrl;
class SettingCtrl;

class SettingPopupCtrl : public engine::Component {
public:
    engine::Object* frameRt = nullptr;
    engine::Button* closeBtn = nullptr;
    SettingCtrl* settingCtrl = nullptr;
    bool isInit = false;
    bool isHide = true;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Hide();

    // The popup under a full-screen parent, with the scene's confirmation popup for the cloud questions; starts
    // inactive. It also becomes the settings screen that the cloud store refreshes in this scene.
    static SettingPopupCtrl* Build(engine::Object* parent, ConfirmPopupCtrl* confirmPopup);

private:
    engine::Routine DeactivateLater();
};
