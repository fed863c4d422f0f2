// The share screen: the stage's picture in a frame with an editable message; "share" captures the framed
// picture from the screen as a PNG and hands file and message to the share sheet, then closes.
#include "services/SharePictureCtrl.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundMgr.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/input/Camera.h"
#include "engine/platform/Paths.h"
#include "engine/render/ColorTweens.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/BoardPicture.h"
#include "screens/UiFactory.h"
#include "services/FirebaseMgr.h"
#include "services/ShareSheet.h"
#include "ui/BackKeyLockerCtrl.h"
#include "ui/CloseBtnCtrl.h"
#include "ui/LocalLabels.h"
#include "ui/SafeAreaCtrl.h"

using engine::Vec2;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace {

// The canvas size in canvas units: 1080 x 1920 when there is no canvas object, the Canvas
// component's own size when there is one, else the size the layout works out for the object.
Vec2 CanvasSize(engine::Object* canvasRt) {
    if (!canvasRt) return {1080, 1920};
    if (auto* c = canvasRt->GetComponent<engine::Canvas>()) return c->Size();
    return engine::UiLayout::Size(canvasRt);
}

}  // namespace

// Works on edges, not on position and size, so rounding cannot shift one side alone. For a picture
// at x 100.4 and 300 wide with a margin of 35.9: the margin becomes 35, the left edge 101 - 35 =
// 66, the right edge 400 + 35 = 435, and the width 369.
engine::Rect SharePictureCtrl::CaptureRect(engine::Rect pic, float margin) {
    const float m = std::floor(std::max(0.f, margin));
    // Each edge of the picture rounded inwards, so the margin added stays on the frame.
    const float x0 = std::ceil(pic.x) - m, y0 = std::ceil(pic.y) - m;
    const float x1 = std::floor(pic.xMax()) + m, y1 = std::floor(pic.yMax()) + m;
    // A picture too small for its rounded edges gives a size of 0, not a negative one;
    // TakeSSAndShare refuses such a rectangle.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float SharePictureCtrl::PictureSide(Vec2 frame) {
    return std::max(0.f, std::min(frame.x - 2 * kMargin, frame.y - kMessageHeight - 2 * kMargin));
}

std::string SharePictureCtrl::SharedImagePath() { return engine::Paths::TemporaryCachePath() + "/" + kFileName; }

// Runs once, from the first OnEnable: a second run would add the click listeners again, and one
// tap would then start two shares. The frame is therefore fitted to the canvas size found at that
// first opening.
void SharePictureCtrl::SetUp() {
    if (editBtn) editBtn->onClick.AddListener([this] {
        if (input) input->ActivateInputField();
    });
    if (shareBtn) shareBtn->onClick.AddListener([this] { StartRoutine(Share()); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { StartRoutine(Hide()); });
    // The default message is set only here, so what the player typed is still there when the
    // screen opens again.
    if (input) input->SetText(LocalFormat::Format(Common::GetLocalText("shareText_android"), {Common::GetLocalText("title")}));
    const Vec2 size = CanvasSize(canvasRt);
    if (frameRt && frameRt->rect) {
        // A canvas lower than 1920 shortens the frame in proportion: at a height of 1600 hRatio is
        // 0.833 and the frame 1097.5 high. A taller canvas keeps the full 1317. The frame's width
        // stays the same in both cases.
        if (size.y < 1920) {
            wRatio = size.x / 1080.f;
            hRatio = size.y / 1920.f;
            frameRt->rect->sizeDelta.y = hRatio * kFrameHeight;
        } else {
            frameRt->rect->sizeDelta.y = kFrameHeight;
        }
        // A square picture at the frame's top with the same edge on its three sides; the captured part ends
        // the same distance below it.
        if (picture && picture->rect()) picture->rect()->sizeDelta = Vec2{1, 1} * PictureSide(frameRt->rect->sizeDelta);
    }
    isInit = true;
}

// Undoes what an earlier Hide left behind (buttons off, panel faded out, frame moved aside) before
// Show starts. The back key locker goes on first and stays on until Show ends.
void SharePictureCtrl::OnEnable() {
    if (backkeyLocker) backkeyLocker->SetActive(true);
    if (!isInit) SetUp();
    // Without this, Hide would return at once after the first closing and the screen could not be
    // closed again.
    isHide = false;
    if (editBtn) editBtn->interactable = true;
    if (shareBtn) shareBtn->interactable = true;
    if (backPanel) backPanel->SetAlpha(1);
    if (frameRt && frameRt->rect) frameRt->rect->anchoredPosition.x = 0;
    if (picture) {
        // The stage on the board comes first, then the current stage from the saved data, and
        // stage 1 when neither manager exists.
        const int num = BlockMgr::instance ? BlockMgr::instance->stageNum
                                           : (DataMgr::instance ? DataMgr::instance->currentStageNum : 1);
        std::shared_ptr<engine::Texture> tex;
        // The board already holds this picture; loading it again would only repeat the work.
        if (BlockMgr::instance && BlockMgr::instance->stageNum == num && BlockMgr::instance->texture)
            tex = BlockMgr::instance->texture;
        else
            tex = boardpicture::Load(num);
        picture->sprite = tex ? engine::Sprite::Create(tex) : nullptr;
    }
    StartRoutine(Show());
}

// Stops the routines and the tweens on each object that Show and Hide animate, so none of them
// goes on changing a closed screen or carries over into the next opening.
void SharePictureCtrl::OnDisable() {
    StopAllRoutines();
    engine::Tweens::StopAll(gameObject());
    if (frameRt) engine::Tweens::StopAll(frameRt);
    if (backPanel) engine::Tweens::StopAll(backPanel->gameObject());
    if (white) engine::Tweens::StopAll(white->gameObject());
}

// The opening flash: full white fading out over one second with a sound. The wait is as long as
// the fade, so the white image is switched off only once it is invisible, and the back key is
// released last.
engine::Routine SharePictureCtrl::Show() {
    if (white) {
        white->gameObject()->SetActive(true);
        white->SetAlpha(1);
        engine::TweenArgs fade;
        fade.time = 1.0f;
        fade.ease = engine::Ease::Linear;
        engine::AlphaTween(white, 1.0f, 0.0f, fade);
    }
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("block_hint", false, 1.0f);
    co_await engine::Seconds(1.0);
    if (white) white->gameObject()->SetActive(false);
    if (backkeyLocker) backkeyLocker->SetActive(false);
}

// Locks the back key and the buttons, so the message cannot be opened for editing during the
// capture, then lets TakeSSAndShare run beside it. The half second before Hide keeps the frame in
// place while the picture is read. The screen closes even when the capture fails.
engine::Routine SharePictureCtrl::Share() {
    if (backkeyLocker) backkeyLocker->SetActive(true);
    if (editBtn) editBtn->interactable = false;
    if (shareBtn) shareBtn->interactable = false;
    StartRoutine(TakeSSAndShare());
    co_await engine::Seconds(0.5);
    StartRoutine(Hide());
}

// Waits for the end of the frame so that the picture is fully drawn before its pixels are read.
// Each failure after that is logged and ends the routine, so no request goes out without a written
// file.
engine::Routine SharePictureCtrl::TakeSSAndShare() {
    co_await engine::EndOfFrame();
    if (!picture) co_return;
    engine::UiSpace space;
    // kMargin is in canvas units and the capture in pixels. At a scale of 0.5 the margin is 17.5
    // pixels, which CaptureRect rounds down to 17. If the layout cannot be resolved, one unit
    // counts as one pixel.
    const float pixelsPerUnit = engine::UiLayout::Resolve(picture->gameObject(), space) ? space.PixelScale() : 1.f;
    const engine::Rect r = CaptureRect(engine::UiLayout::ScreenRect(picture->gameObject()), kMargin * pixelsPerUnit);
    // CaptureRect returns whole numbers, so the casts cut nothing off.
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    engine::RenderDevice* device = engine::RenderDevice::Current();
    std::vector<uint8_t> rgb;
    int gotW = 0, gotH = 0;
    // The size read must be exactly the size asked for, with three bytes per pixel, because the
    // texture below is made from this buffer with w and h. A 369 x 369 capture needs 408483 bytes.
    // The cast to size_t comes first so that the product is not worked out in int.
    if (!device || w <= 0 || h <= 0 || !device->ReadPixels({r.x, r.y, static_cast<float>(w), static_cast<float>(h)}, rgb, gotW, gotH) ||
        gotW != w || gotH != h || rgb.size() < static_cast<size_t>(w) * h * 3) {
        engine::Log::Error("Share Failed -> the screen could not be read");
        co_return;
    }
    auto tex = engine::Texture::Create(w, h, engine::PixelFormat::RGB24, rgb.data());
    tex->Apply();
    const std::vector<uint8_t> png = tex->EncodeToPNG();
    // The texture is needed only for the encoding and is let go before the file is written.
    tex.reset();
    const std::string path = SharedImagePath();
    engine::Paths::EnsureDir(engine::Paths::TemporaryCachePath());
    std::string error;
    // An empty PNG fails before any write, so the error text is then empty and the log shows the
    // path alone.
    if (png.empty() || !engine::WriteFileAtomic(path, std::string(png.begin(), png.end()), &error)) {
        engine::Log::Error("Share Failed -> " + path + (error.empty() ? "" : ": " + error));
        co_return;
    }
    // The market address goes on a line of its own after the message. It is added here and not in
    // the field, so it takes nothing from the field's character limit.
    ShareRequest req;
    req.filePath = path;
    req.subject = Common::GetLocalText("title");
    req.text = (input ? input->text() : std::string()) + "\n" + Common::GetMarketUrl();
    ShareSheet::ShareAndTell(req);
    // Counts shares whose picture was written and handed over, whatever the sheet then made of
    // them.
    FirebaseMgr::LogShare("SharePicture", "1");
}

// Both the close button and Share start this; isHide lets the first call through and turns later
// ones away, so the slide does not start over.
engine::Routine SharePictureCtrl::Hide() {
    if (isHide) co_return;
    isHide = true;
    if (editBtn) editBtn->interactable = false;
    if (shareBtn) shareBtn->interactable = false;
    if (frameRt && frameRt->rect) {
        engine::RectTransform* rt = frameRt->rect.get();
        engine::TweenArgs slide;
        slide.time = 0.5f;
        // Moves the frame far past the left edge: on a canvas 1080 wide, a centred frame of 1010
        // is out of sight after 1045 units. The lambda holds a plain pointer to the frame's
        // rectangle, so the tween must not outlive the frame.
        engine::Tweens::Float(frameRt, 0, -2000, slide, [rt](float x) { rt->anchoredPosition.x = x; });
    }
    if (backPanel) {
        engine::TweenArgs fade;
        fade.time = 0.5f;
        fade.ease = engine::Ease::Linear;
        engine::AlphaTween(backPanel, 0.0f, fade);
    }
    co_await engine::Seconds(0.5);
    // Comes after the wait of half a second, the length of both tweens; earlier, OnDisable would
    // cut them short.
    gameObject()->SetActive(false);
}

// Builds the objects and fills in the pointers that the other methods use. Texts and click
// handlers are left to SetUp, apart from the registered labels.
SharePictureCtrl* SharePictureCtrl::Build() {
    engine::Object* canvas = uifactory::MakeCanvas("ShareCanvas", 80, 0);
    engine::Object* root = uifactory::Node(canvas, "SharePicture", Place::Fill());
    auto* s = root->AddComponent<SharePictureCtrl>();
    s->canvasRt = canvas;
    s->backPanel = uifactory::MakeImage(root, "backPanel", Place::Fill(), "", Theme::kDarkPanel);
    engine::Image* frame = uifactory::MakeImage(root, "frame", Place::Centre({0, 0}, {kFrameWidth, kFrameHeight}), "",
                                                Theme::kSurface);
    s->frameRt = frame->gameObject();
    // The same calculation as in SetUp, here for the full frame. The side of 940 leaves (1010 -
    // 940) / 2 = 35 left and right, equal to the kMargin offset from the top.
    const float side = PictureSide({kFrameWidth, kFrameHeight});
    s->picture = uifactory::MakeImage(s->frameRt, "picture", Place{{0.5f, 1}, {0.5f, 1}, {0, -kMargin}, {side, side}, {0.5f, 1}},
                                      "", Theme::kSurfaceAlt);
    s->picture->preserveAspect = true;
    s->picture->raycastTarget = false;
    // The field covers 10 to 230 units above the frame's bottom. The captured part ends at least
    // kMessageHeight (250) above it, so the message stays out of the picture.
    engine::Object* inputObj = uifactory::Node(s->frameRt, "input",
                                               Place{{0, 0}, {1, 0}, {0, 10}, {-100, kMessageHeight - 30}, {0.5f, 0}});
    s->input = inputObj->AddComponent<engine::InputField>();
    s->input->characterLimit = 140;
    engine::Text* text = uifactory::Label(inputObj, "Text", Place::Fill(), "", Theme::kFontBody, Theme::kBlackText,
                                          engine::TextAnchor::MiddleCenter);
    s->input->textComponent = text;
    // Registered labels: drawn once the table is there (a directly started scene) and again on a language change.
    engine::Text* hint = uifactory::Label(inputObj, "Placeholder", Place::Fill(), "", Theme::kFontBody,
                                          Theme::kGrayText, engine::TextAnchor::MiddleCenter);
    LocalLabels::SetLocalText(hint, "shareHint");
    s->input->placeholder = hint;
    // Its own image so that a tap on the message lands on the field.
    inputObj->AddComponent<engine::Image>()->color = {1, 1, 1, 0};

    engine::Text* editLabel = nullptr;
    engine::Text* shareLabel = nullptr;
    s->editBtn = uifactory::TextButton(root, "editBtn", Place::At(0.5f, 0, {-220, 150}, {400, 140}), "",
                                       uifactory::ButtonStyle::Normal, &editLabel);
    s->shareBtn = uifactory::TextButton(root, "shareBtn", Place::At(0.5f, 0, {220, 150}, {400, 140}), "",
                                        uifactory::ButtonStyle::Primary, &shareLabel);
    LocalLabels::SetLocalText(editLabel, "shareHint");
    LocalLabels::SetLocalText(shareLabel, "share");
    s->closeBtn = uifactory::IconButton(root, "closeBtn", Place::At(1, 1, {-90, -110}, {120, 120}), "icon_back",
                                        Theme::kBlackText, true);
    s->closeBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    s->white = uifactory::MakeImage(root, "white", Place::Fill(), "", Theme::kWhiteText);
    // The flash lies over the whole screen but takes no taps, so the buttons work while it fades.
    s->white->raycastTarget = false;
    s->white->gameObject()->SetActive(false);
    // Keeps out of a notch, like the scene's own interface.
    SafeAreaCtrl::WrapCanvasContent(canvas);
    // The locker is a child of the screen's root, so it goes inactive together with the screen,
    // even when Share has left it on.
    engine::Object* locker = uifactory::Node(root, "backkeyLocker", Place::Fill());
    locker->AddComponent<BackKeyLockerCtrl>();
    locker->SetActive(false);
    s->backkeyLocker = locker;
    root->SetActive(false);
    return s;
}
