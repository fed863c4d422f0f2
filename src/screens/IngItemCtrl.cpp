// One slot of the unfinished-puzzle row: picture, progress in percent with its cover, piece count; a tap resumes.
#include "screens/IngItemCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundMgr.h"
#include "data/DataMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PictureListEnv.h"
#include "screens/PictureThumbs.h"
#include "screens/UiFactory.h"

using uifactory::Place;
namespace Theme = ui::Theme;

// Shows one saved, unfinished puzzle as a tappable slot that can be filled again and again with
// different entries. SetActive either hides the slot or writes picture, percentage, cover and
// piece count from the entry and replaces the tap action. A picture that is not ready yet leaves
// its number in pendingThumb_, and Update keeps asking for it until it arrives. A tap goes out
// through the current PictureListEnv, so the slot itself knows nothing of scenes.
std::string IngItemCtrl::ProgressText(float progress) {
    char buf[32];
    // Progress is read from a save file: anything not a finite number shows as 0%. Whole percents are
    // rounded down (less a float's rounding error, so 0.29 reads 29%), and only a solved puzzle reads 100%.
    const double raw = std::isfinite(progress) ? static_cast<double>(progress) * 100.0 : 0.0;
    // The float 0.29 gives 28.9999992, which a bare floor would turn into 28; the small addition
    // lifts it over 29. A progress of 0.999 still reads 99%. The clamp covers values outside 0 to
    // 1.
    const double v = std::clamp(std::floor(raw + 1e-4), 0.0, 100.0);
    std::snprintf(buf, sizeof buf, "%.0f%%", v);
    return buf;
}

void IngItemCtrl::SetActive(bool isActive, std::shared_ptr<IngStageInfo> info) {
    if (!info || !isActive) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const int num = info->imageNum;
    auto thumb = picturethumbs::Cached(num);
    if (pictureImg) pictureImg->sprite = thumb;
    // Zero means nothing is awaited. Setting it on every fill also drops the request of the entry
    // shown before, whose picture could otherwise land in this slot.
    pendingThumb_ = thumb ? 0 : num;
    if (progressText) progressText->text = ProgressText(info->progress);
    // The cover shows what is left to do: at progress 0.37 it fills 0.63 of the picture.
    if (progressImg) progressImg->fillAmount = 1.0f - info->progress;
    if (pieceText) pieceText->text = "x" + std::to_string(info->_block ? info->_block->Count() : 0);
    if (button) {
        // Slots are refilled, so the old action has to go first; otherwise one tap would start the
        // earlier puzzle as well.
        button->onClick.RemoveAllListeners();
        // Holding the shared pointer keeps the entry alive as long as the button can be tapped.
        button->onClick.AddListener([info] {
            PictureListEnv& env = PictureListEnv::Current();
            // An entry at exactly 1 is already solved, so it passes no saved state and the puzzle
            // starts afresh.
            if (env.startStage) env.startStage(info->imageNum, info->progress == 1.0f ? nullptr : info);
            if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click", false, 1.0f);
        });
    }
}

// Polls once per frame while a picture is awaited; an empty answer leaves the number in place for
// the next frame.
void IngItemCtrl::Update() {
    if (!pendingThumb_) return;
    if (auto s = picturethumbs::Request(pendingThumb_)) {
        if (pictureImg) pictureImg->sprite = s;
        pendingThumb_ = 0;
    }
}

IngItemCtrl* IngItemCtrl::Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::Image* frame = uifactory::MakeImage(parent, name, Place::Centre(pos, size), "popup_frame", Theme::kSurface);
    engine::Object* o = frame->gameObject();
    auto* item = o->AddComponent<IngItemCtrl>();
    const float m = 12;
    item->pictureImg = uifactory::MakeImage(o, "picture", Place::Fill(), "", Theme::kSurfaceAlt);
    // Picture and cover get the same 12 unit margin, so the cover lies exactly over the picture
    // and the frame stays visible around both.
    item->pictureImg->rect()->Stretch(m, m, m, m);
    // Picture, cover and badge let touches through to the frame, which is the button's target.
    item->pictureImg->raycastTarget = false;
    item->progressImg = uifactory::MakeImage(o, "progress", Place::Fill(), "", Theme::kDimPanel);
    item->progressImg->rect()->Stretch(m, m, m, m);
    item->progressImg->type = engine::Image::Type::Filled;
    item->progressImg->fillMethod = engine::Image::FillMethod::Vertical;
    item->progressImg->fillOrigin = 1;
    item->progressImg->raycastTarget = false;
    item->progressText = uifactory::Label(o, "progressText", Place::Centre({0, 0}, {size.x, size.y * 0.3f}), "",
                                          Theme::kFontHeading, Theme::kWhiteText, engine::TextAnchor::MiddleCenter, true);
    engine::Image* badge = uifactory::MakeImage(o, "pieceBadge", Place::At(1, 0, {-60, 36}, {110, 56}),
                                                "piece_count_badge", Theme::kDarkPanel);
    badge->raycastTarget = false;
    item->pieceText = uifactory::Label(badge->gameObject(), "pieceText", Place::Fill(), "", Theme::kFontBadge,
                                       Theme::kWhiteText, engine::TextAnchor::MiddleCenter, true);
    item->button = o->AddComponent<engine::Button>();
    item->button->targetGraphic = frame;
    return item;
}
