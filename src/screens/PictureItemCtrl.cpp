// One picture slot of a list: the picture (or an other game), its number, cover, grade frame, piece count, reward mark.
#include "screens/PictureItemCtrl.h"

#include "audio/SoundMgr.h"
#include "data/DataMgr.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/BoardPicture.h"
#include "screens/PictureListEnv.h"
#include "screens/PictureThumbs.h"
#include "screens/UiFactory.h"
#include "services/AdMgr.h"
#include "services/MoreGameInfo.h"

using uifactory::Place;
namespace Theme = ui::Theme;

namespace {
// Fills one list slot from either a picture record or an other-game entry, and turns touches on it
// into actions. Init can run again on the same slot for another row, so it first undoes what the
// former entry left behind. Update then finishes what Init and the pointer handlers leave open: it
// polls for a thumbnail that was not cached, and drops a picture painted ahead when the press
// ended without a click. What a tap leads to is looked up in the current PictureListEnv at tap
// time, not when the slot is filled.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void PictureItemCtrl::Init(const StageInfo* info, bool isAd, std::shared_ptr<const MoreGameInfo> moreGameInfo,
                           GameType t) {
    type = t;
    PictureListEnv& env = PictureListEnv::Current();
    // The slot may be refilled while a press on its former picture is still open; that prefetch
    // belongs to the old number.
    CancelPrefetch();
    isAd_ = isAd;
    // Listeners add up, so without this a tap would also act for each entry the slot showed
    // before.
    if (button) button->onClick.RemoveAllListeners();
    if (!info) {
        // Number 0 makes OnPointerDown ignore presses, and no pending thumbnail means Update
        // cannot replace the icon with a late picture.
        pictureNum_ = 0;
        pendingThumb_ = 0;
        // The entry's own icon when the current scene offers no other: the main scene's settings page is set up
        // while the data manager still names the title as the current scene.
        if (pictureImg)
            pictureImg->sprite = !moreGameInfo          ? nullptr
                                 : env.moreGameSprite ? env.moreGameSprite(*moreGameInfo)
                                                      : moreGameInfo->sprite;
        if (numSlot) numSlot->SetActive(false);
        if (numText) numText->text = "";
        if (blockText) blockText->text = "";
        if (progressImg) progressImg->fillAmount = 0;
        Show(gradeBar, false);
        Show(blockImg, false);
        Show(adIcon, false);
        // The listener holds its own shared reference, so the entry stays alive even if the list
        // model is rebuilt before the tap.
        if (button && moreGameInfo)
            button->onClick.AddListener([moreGameInfo] {
                PictureListEnv& e = PictureListEnv::Current();
                if (e.showMoreGame) e.showMoreGame(*moreGameInfo);
            });
        return;
    }
    const int num = info->num;
    pictureNum_ = num;
    // The thumbnail comes now when cached, else over the next frames (see Update).
    auto thumb = picturethumbs::Cached(num);
    // A null thumb is assigned as well, which clears the former row's picture while the new one is
    // loading.
    if (pictureImg) pictureImg->sprite = thumb;
    pendingThumb_ = thumb ? 0 : num;
    if (numSlot) numSlot->SetActive(true);
    if (numText) numText->text = std::to_string(num);
    // The fill drives the veil over the picture: 1 covers a picture still to be played, 0 uncovers
    // a completed one.
    if (progressImg) progressImg->fillAmount = info->isComplete ? 0.f : 1.f;
    Show(gradeBar, info->isComplete && info->grade != Grade::None);
    Show(blockImg, info->isComplete);
    Show(adIcon, isAd);
    if (info->isComplete) {
        if (blockText) blockText->text = "x" + std::to_string(info->blockCount);
        static const char* kBack[] = {"", "complete_ui_bronze_back", "complete_ui_silver_back", "complete_ui_gold_back"};
        const int g = static_cast<int>(info->grade);
        // Only 1 to 3 select a frame, for example 2 gives "complete_ui_silver_back"; the check
        // also keeps the index inside the table.
        if (gradeBar && g >= 1 && g <= 3) {
            auto atlas = env.atlas ? env.atlas : uifactory::UiAtlas();
            gradeBar->sprite = atlas->GetSprite(kBack[g]);
        }
    }
    // The number and flag are captured by value because info is only borrowed for this call.
    if (button) button->onClick.AddListener([this, num, isAd] { OnPictureTap(num, isAd); });
}

void PictureItemCtrl::OnPictureTap(int num, bool isAd) {
    DataMgr* d = DataMgr::instance;
    if (d) {
        if (isAd) {
            // The number is stored before the advertisement is requested, since the request
            // carries only the reward type and this branch does not start the picture itself.
            d->rewardPictureNum = num;
            if (AdMgr* ad = AdMgr::Ensure()) ad->ShowRewardedAd(AdRewardType::PLAY_PICTURE);
        } else {
            // Stays null, meaning nothing to resume, unless the slot's type is Ing and a record
            // has this number; with several matches the last one wins.
            std::shared_ptr<IngStageInfo> ing;
            if (type == GameType::Ing)
                for (const auto& e : d->ingData._list)
                    if (e && e->imageNum == num) ing = e;
            PictureListEnv& env = PictureListEnv::Current();
            if (env.startStage) env.startStage(num, ing);
        }
    }
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx("Click", false, 1.0f);
}

void PictureItemCtrl::OnPointerDown(engine::PointerEventData&) {
    // A reward picture first shows its advertisement; other games open no picture.
    if (pictureNum_ <= 0 || isAd_) return;
    // Overwriting prefetched_ directly would lose track of an earlier prefetch that is still open.
    CancelPrefetch();
    prefetched_ = pictureNum_;
    released_ = false;
    boardpicture::Prefetch(prefetched_);
}

// Only marks the release. A click that follows clears the mark, so Update cancels only if none has
// arrived by the time it runs.
void PictureItemCtrl::OnPointerUp(engine::PointerEventData&) { released_ = true; }

// Forgets the number without cancelling, so that a later Init or OnDisable does not cancel the
// picture being opened.
void PictureItemCtrl::OnPointerClick(engine::PointerEventData&) {
    // Opened: the game scene takes the picture from the worker.
    prefetched_ = 0;
    released_ = false;
}

// Can be called at any time: with prefetched_ at 0 it only resets the fields.
void PictureItemCtrl::CancelPrefetch() {
    if (prefetched_) boardpicture::CancelPrefetch(prefetched_);
    prefetched_ = 0;
    released_ = false;
}

void PictureItemCtrl::OnDisable() { CancelPrefetch(); }

void PictureItemCtrl::Update() {
    // Let go without a click (the press became a scroll, or slid off the slot).
    if (released_) CancelPrefetch();
    if (!pendingThumb_) return;
    // Null means not ready or no budget left, so the request is repeated each frame. With
    // background painting the repeats also keep the job queued: one last asked for in frame 10 is
    // no longer kept by the prune in frame 13.
    if (auto s = picturethumbs::Request(pendingThumb_)) {
        if (pictureImg && pictureNum_ == pendingThumb_) pictureImg->sprite = s;
        pendingThumb_ = 0;
    }
}

PictureItemCtrl* PictureItemCtrl::Build(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                                        engine::Vec2 size) {
    // The frame doubles as the tap target; the picture sits inside it with a small margin.
    engine::Image* frame = uifactory::MakeImage(parent, name, Place::Centre(pos, size), "popup_frame", Theme::kSurface);
    engine::Object* o = frame->gameObject();
    auto* item = o->AddComponent<PictureItemCtrl>();
    const float m = 14;
    item->pictureImg = uifactory::MakeImage(o, "picture", Place::Fill(), "", Theme::kSurfaceAlt);
    item->pictureImg->rect()->Stretch(m, m, m, m);
    // The picture and the layers added after it ignore touches, so that presses reach the frame,
    // which carries the button.
    item->pictureImg->raycastTarget = false;
    item->progressImg = uifactory::MakeImage(o, "progress", Place::Fill(), "", Theme::kDimPanel);
    item->progressImg->rect()->Stretch(m, m, m, m);
    item->progressImg->type = engine::Image::Type::Filled;
    item->progressImg->fillMethod = engine::Image::FillMethod::Vertical;
    item->progressImg->fillOrigin = 1;
    item->progressImg->raycastTarget = false;
    // A veil, not a blind: a picture still to be played stays recognisable under it.
    item->progressImg->color.a = 0.4f;
    item->gradeBar = uifactory::MakeImage(o, "gradeBar", Place::Fill(), "complete_ui_gold_back", Theme::kWhiteText);
    item->gradeBar->raycastTarget = false;
    // A fifth of the slot's width but at least 56: a width of 200 gives 56, 400 gives 80. Offsets
    // below are half the badge's size plus a gap of 4 or 6, so at 80 the number badge is 120 by
    // 80, placed at (64, -46) from its corner.
    const float badge = std::max(56.f, size.x * 0.2f);
    engine::Image* numBack = uifactory::MakeImage(o, "numSlot", Place::At(0, 1, {badge * 0.75f + 4, -badge * 0.5f - 6},
                                                                           {badge * 1.5f, badge}),
                                                  "piece_count_badge", Theme::kPrimary);
    numBack->raycastTarget = false;
    item->numSlot = numBack->gameObject();
    item->numText = uifactory::Label(item->numSlot, "numText", Place::Fill(), "", Theme::kFontBadge, Theme::kWhiteText,
                                     engine::TextAnchor::MiddleCenter, true);
    item->blockImg = uifactory::MakeImage(o, "blockImg", Place::At(1, 0, {-badge * 0.75f - 6, badge * 0.5f + 6},
                                                                   {badge * 1.5f, badge}),
                                          "piece_count_badge", Theme::kDarkPanel);
    item->blockImg->raycastTarget = false;
    item->blockText = uifactory::Label(item->blockImg->gameObject(), "blockText", Place::Fill(), "", Theme::kFontBadge,
                                       Theme::kWhiteText, engine::TextAnchor::MiddleCenter, true);
    item->adIcon = uifactory::MakeImage(o, "adIcon", Place::At(1, 1, {-badge * 0.6f - 6, -badge * 0.6f - 6},
                                                                 {badge * 1.2f, badge * 1.2f}),
                                        "reward_badge", Theme::kWhiteText);
    item->adIcon->raycastTarget = false;
    // Gets its listener from Init; until then a tap on the slot does nothing.
    item->button = o->AddComponent<engine::Button>();
    item->button->targetGraphic = frame;
    return item;
}
