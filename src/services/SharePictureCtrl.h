// The share screen: the stage's picture in a frame with an editable message; "share" captures the framed
// picture from the screen as a PNG and hands file and message to the share sheet, then closes.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class InputField;
}  // namespace engine

class SharePictureCtrl : public engine::Component {
public:
    static constexpr float kFrameHeight = 1317;
    static constexpr float kFrameWidth = 1010;
    // The frame's edge around the picture, the same on every side of the captured part (canvas units).
    static constexpr float kMargin = 35;
    // The message field below the picture, not captured.
    static constexpr float kMessageHeight = 250;
    static constexpr const char* kFileName = "sharedImg.png";

    // Set in the scene.
    engine::Image* backPanel = nullptr;
    engine::Object* frameRt = nullptr;
    engine::Image* white = nullptr;
    engine::InputField* input = nullptr;
    engine::Image* picture = nullptr;
    engine::Object* canvasRt = nullptr;
    engine::Button* editBtn = nullptr;
    engine::Button* shareBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Object* backkeyLocker = nullptr;

    float wRatio = 1, hRatio = 1;
    bool isInit = false;
    bool isHide = false;

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine Show();
    engine::Routine Share();
    engine::Routine TakeSSAndShare();
    engine::Routine Hide();

    // The screen rectangle (pixels, lower-left origin) captured: the picture as drawn on screen with a margin of
    // `margin` pixels (rounded down) on every side, the picture's edges rounded inwards to whole pixels, so the
    // capture holds the frame's edge evenly and nothing from behind the frame.
    static engine::Rect CaptureRect(engine::Rect pictureOnScreen, float margin);
    // The side of the square picture inside a frame of the given size (canvas units).
    static float PictureSide(engine::Vec2 frameSize);
    // The file the capture is written to.
    static std::string SharedImagePath();

    // The share screen's objects on their own canvas (matched to the screen's width); starts inactive.
    static SharePictureCtrl* Build();

private:
    void SetUp();
};
