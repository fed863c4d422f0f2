// The one modal message box: a question with confirm and cancel, or a notice with one button.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Sprite;
class Image;
class Text;
}  // namespace engine

class ConfirmPopupCtrl : public engine::Component {
public:
    // Set in the scene.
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
    std::function<void()> cb;
    engine::Color cancelTextColor, confirmTextColor;

    // noStr "" selects the single-button mode; cb may be empty. Dropped while the popup is active.
    void Show(const std::string& contentStr, const std::string& yesStr, const std::string& noStr,
              std::function<void()> cb);
    void Hide();
    bool IsSingleButton() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float panelAlpha_ = -1;  // the dark panel's full alpha, read at the first showing
    // The buttons' own looks, recorded at set-up: the one button of a notice wears the confirm button's.
    struct Look {
        std::shared_ptr<engine::Sprite> sprite;
        engine::Color color;
    };
    Look cancelLook_, confirmLook_;
    static Look LookOf(const engine::Button* b);
    static void Wear(engine::Button* b, const Look& look);
    void OnCancel();
    void OnConfirm();
};

// A waiting form of Show: waits until the popup is inactive, then shows it (a request is never lost).
engine::Routine ShowConfirmPopupWhenFree(ConfirmPopupCtrl* popup, std::string content, std::string yes, std::string no,
                                         std::function<void()> cb);
