// The paged help screen: pages side by side on a strip, turned by buttons (wrapping) or by flicking and
// dragging the strip, with a row of dots for the page in view.
#include "screens/HelpCtrl.h"

#include <cmath>

#include "art/HelpPages.h"
#include "audio/SoundMgr.h"
#include "data/AtlasMgr.h"
#include "data/Common.h"
#include "data/LocalFormat.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "screens/UiFactory.h"
#include "ui/CloseBtnCtrl.h"

using engine::Vec2;
using uifactory::Place;
namespace Theme = ui::Theme;

namespace {

// Runs a help overlay whose pages lie side by side on one strip, with contentIdx as the page that
// strip, dots and illustrations all follow. Build creates everything hidden, and Show finishes the
// set-up on its first call, then jumps to a page. Buttons change contentIdx at once, while touches
// are collected in Update, handled at the end of the frame and settled by DecidePage. Both ways
// end in MoveToContent, which slides the strip. isIgnoreCheckTouch shuts touches out during a
// button turn or a wrap, until a timed routine clears it.
void Sfx(const char* name) {
    if (SoundMgr::instance) SoundMgr::instance->PlaySfx(name, false, 1.0f);
}

// Screen pixels per canvas unit of an object (1 when it is under no canvas).
float PixelScale(const engine::Object* o) {
    // HandleTouch divides by the result, so a failed lookup or a scale of zero or less must come
    // out as 1.
    engine::UiSpace space;
    if (!o || !engine::UiLayout::Resolve(o, space)) return 1.f;
    const float s = space.PixelScale();
    return s > 0 ? s : 1.f;
}

std::shared_ptr<engine::SpriteAtlas> Atlas() {
    if (AtlasMgr::instance && AtlasMgr::instance->ui_sa) return AtlasMgr::instance->ui_sa;
    return uifactory::UiAtlas();
}

}  // namespace

// The object is activated before anything else, since OnDisable has stopped its routines and
// dropped its illustrations. Texts are fetched again on each call, so a language changed while the
// help was closed shows on the next opening.
void HelpCtrl::Show(int idx) {
    gameObject()->SetActive(true);
    if (!isInit) SetUp();
    if (idx != -1) contentIdx = idx;
    const int n = static_cast<int>(_content.size());
    // Brings any index into 0..n-1, negative ones too: with six pages, 7 becomes 1 and -2 becomes
    // 4.
    if (n > 0) contentIdx = ((contentIdx % n) + n) % n;
    // Closing the help in mid-turn stops the routine that would have cleared this flag, so it is
    // cleared here; otherwise the reopened help would ignore touches.
    isIgnoreCheckTouch = false;
    PaintIllustrations();
    for (auto& [label, key] : _pageText)
        if (label) label->text = LocalFormat::LineBreaks(Common::GetLocalText(key));
    PlaceStrip(contentIdx);
    UpdateDots();
}

// Must run only once, which isInit ensures: a second run would add every listener again, double
// the dots and push the pages further apart, because their offsets are added to the current
// position.
void HelpCtrl::SetUp() {
    if (prevBtn) prevBtn->onClick.AddListener([this] {
        Sfx("Click");
        GoPrev();
    });
    if (nextBtn) nextBtn->onClick.AddListener([this] {
        Sfx("Click");
        GoNext();
    });
    if (closeBtn) closeBtn->onClick.AddListener([this] {
        Sfx("Click_Back");
        gameObject()->SetActive(false);
    });
    for (size_t i = 0; i < _content.size(); ++i) {
        if (dotTemplate) {
            engine::Object* parent = dotTemplate->Parent();
            // One dot is made per page in the same order, so a dot's index in _dot is its page
            // number, which UpdateDots relies on. Its sprite stays unset until then.
            engine::Object* dot = engine::Object::CreateUI("dot" + std::to_string(i), parent);
            *dot->rect = *dotTemplate->rect;
            dot->transform.localScale = {1, 1, 1};
            auto* img = dot->AddComponent<engine::Image>();
            if (auto* t = dotTemplate->GetComponent<engine::Image>()) {
                img->color = t->color;
                img->preserveAspect = t->preserveAspect;
            }
            img->raycastTarget = false;
            dot->SetActive(true);
            _dot.push_back(img);
        }
        engine::Object* page = _content[i];
        page->SetActive(true);
        // Build stacks all pages at the same place; this spreads them out, page 2 moving 2160
        // units to the right. PlaceStrip and MoveToContent shift the strip by the same step in the
        // other direction.
        if (page->rect) page->rect->anchoredPosition.x += kPageWidth * static_cast<float>(i);
    }
    // The dots sit in a centred row.
    const float gap = 48;
    // With six dots the row starts at -48 * 5 / 2 = -120 and ends at 120, so its middle is at 0.
    const float first = -gap * static_cast<float>(_dot.size() - 1) / 2;
    for (size_t i = 0; i < _dot.size(); ++i)
        if (_dot[i]->rect()) _dot[i]->rect()->anchoredPosition.x = first + gap * static_cast<float>(i);
    isInit = true;
}

void HelpCtrl::UpdateDots() {
    auto atlas = Atlas();
    for (size_t i = 0; i < _dot.size(); ++i)
        _dot[i]->sprite =
            atlas->GetSprite(static_cast<int>(i) == contentIdx ? "ui_help_select_on" : "ui_help_select_off");
}

float HelpCtrl::StripX() const {
    return contentParentRt && contentParentRt->rect ? contentParentRt->rect->anchoredPosition.x : 0.f;
}

// Jumps without a slide. The running tween is stopped first, as it would otherwise go on writing
// its own positions over this one.
void HelpCtrl::PlaceStrip(int page) {
    if (!contentParentRt || !contentParentRt->rect) return;
    engine::Tweens::StopAll(contentParentRt);
    contentParentRt->rect->anchoredPosition = {-kPageWidth * static_cast<float>(page), 0};
}

// Before the first page comes the last one. The lock is set before the slide, so the release of
// the finger that pressed the button is not also judged as a flick by DecidePage at the end of the
// frame.
void HelpCtrl::GoPrev() {
    isIgnoreCheckTouch = true;
    const int n = static_cast<int>(_content.size());
    contentIdx = contentIdx - 1 < 0 ? n - 1 : contentIdx - 1;
    MoveToContent();
    UpdateDots();
}

// Mirrors GoPrev: after the last page comes page 0, and the strip runs back over all the pages
// between.
void HelpCtrl::GoNext() {
    isIgnoreCheckTouch = true;
    const int n = static_cast<int>(_content.size());
    contentIdx = contentIdx + 1 >= n ? 0 : contentIdx + 1;
    MoveToContent();
    UpdateDots();
}

// Slides from wherever the strip is now, in mid-drag or mid-turn, to the page in contentIdx, so
// callers must set contentIdx first. Illustrations are prepared before the slide starts, so the
// target page has its picture as it comes into view.
void HelpCtrl::MoveToContent() {
    Sfx("Swipe");
    if (!contentParentRt || !contentParentRt->rect) return;
    engine::RectTransform* rt = contentParentRt->rect.get();
    const Vec2 from = rt->anchoredPosition;
    const Vec2 to{-kPageWidth * static_cast<float>(contentIdx), 0};
    const float d = Vec2::Distance(from, to);
    engine::Tweens::StopAll(contentParentRt);
    PaintIllustrations();
    engine::TweenArgs args;
    // Speed is fixed and time follows distance: one page takes 1080 / 4000 = 0.27 s, a wrap across
    // five pages 1.35 s. A strip already in place gives a time of 0 and is set directly.
    args.time = d / 4000.f;
    args.ease = engine::Ease::EaseOutCubic;
    if (args.time > 0) engine::Tweens::Vector2(contentParentRt, from, to, args, [rt](Vec2 v) { rt->anchoredPosition = v; });
    else rt->anchoredPosition = to;
    // Each turn restarts the wait. Without this, the timer of an earlier turn could unlock touches
    // while a later slide is still under way.
    if (releaseRoutine_) StopRoutine(releaseRoutine_);
    releaseRoutine_ = StartRoutine(ReleaseTouchLater(d / 4000.0));
}

engine::Routine HelpCtrl::ReleaseTouchLater(double seconds) {
    co_await engine::Seconds(seconds);
    isIgnoreCheckTouch = false;
    // Zero means no wait is pending, so MoveToContent does not try to stop a routine that has
    // finished.
    releaseRoutine_ = 0;
}

// Sorts fingers into two slots, with _isTouchIng telling which slots are being followed. A touch
// that began while touches were locked never marked its slot, so its later moves are ignored even
// once the lock is gone.
void HelpCtrl::Update() {
    const int count = engine::Input::touchCount();
    auto ended = [](engine::TouchPhase p) {
        return p == engine::TouchPhase::Ended || p == engine::TouchPhase::Canceled;
    };
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began) {
            StartRoutine(TouchAtEndOfFrame(true, t.position, 0));
            return;
        }
        // After one of two fingers lifts, the remaining one is touch 0 for the input but may still
        // belong to slot 1, so the slot is looked up from the flags.
        const int idx = _isTouchIng[0] ? 0 : _isTouchIng[1] ? 1 : -1;
        if (idx < 0) return;
        if (ended(t.phase)) EndTouch(t.position, idx);
        else StartRoutine(TouchAtEndOfFrame(false, t.position, idx));
    } else if (count >= 2) {
        for (int i = 0; i < 2; ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            // A second finger does not count as a start, so startPos, oriPos and touchTime stay
            // those of the first.
            if (t.phase == engine::TouchPhase::Began) StartRoutine(TouchAtEndOfFrame(false, t.position, i));
            else if (_isTouchIng[static_cast<size_t>(i)] && ended(t.phase)) EndTouch(t.position, i);
            else if (_isTouchIng[static_cast<size_t>(i)]) StartRoutine(TouchAtEndOfFrame(false, t.position, i));
        }
    }
}

engine::Routine HelpCtrl::TouchAtEndOfFrame(bool isStart, Vec2 position, int idx) {
    // A button pressed in the same frame acts first.
    co_await engine::EndOfFrame();
    HandleTouch(isStart, position, idx);
}

// A gesture passes through three stages: the start notes finger and strip positions, a move of
// more than 100 screen pixels sideways turns it into a drag, and later moves shift the strip.
// Smaller movements leave the strip where it is.
void HelpCtrl::HandleTouch(bool isStart, Vec2 position, int idx) {
    if (isIgnoreCheckTouch) return;
    if (isStart) {
        startPos = position;
        // Touching a sliding strip catches it, and oriPos is read only after the tween has
        // stopped, so the drag continues from that very spot.
        if (contentParentRt) engine::Tweens::StopAll(contentParentRt);
        oriPos = contentParentRt && contentParentRt->rect ? contentParentRt->rect->anchoredPosition : Vec2{};
        touchTime = 0;
    } else if (isDragX) {
        // The finger moves in screen pixels and the strip in canvas units: at a scale of 2, a 100
        // pixel move shifts the strip by 50 units.
        if (contentParentRt && contentParentRt->rect)
            contentParentRt->rect->anchoredPosition =
                oriPos + Vec2{(position.x - dragPos.x) / PixelScale(contentParentRt), 0};
        // Counts only time spent dragging past the threshold, not the time the finger rested
        // before it. DecidePage uses it to tell a flick from a slow drag.
        touchTime += engine::Time::deltaTime();
    } else if (std::fabs(position.x - startPos.x) > 100.f) {
        isDragX = true;
        // Movement is measured from here rather than from startPos, so the strip does not jump by
        // the 100 pixels already covered.
        dragPos = position;
    }
    _isTouchIng[static_cast<size_t>(idx)] = true;
    _touchPos[static_cast<size_t>(idx)] = position;
}

// Touch state is cleared at once, but the page is decided at the end of the frame, after a button
// clicked by the same release has had its chance to set the lock.
void HelpCtrl::EndTouch(Vec2 endPos, int idx) {
    _isTouchIng[static_cast<size_t>(idx)] = false;
    isDragX = false;
    StartRoutine(DecidePage(endPos));
}

engine::Routine HelpCtrl::DecidePage(Vec2 endPos) {
    co_await engine::EndOfFrame();
    if (isIgnoreCheckTouch) co_return;
    const int n = static_cast<int>(_content.size());
    if (n == 0) co_return;
    // A flick needs at least 200 screen pixels and under half a second of dragging. It turns one
    // page and does not wrap: on the first or last page an outward flick just slides the strip
    // back.
    if (std::fabs(startPos.x - endPos.x) >= 200.f && touchTime < 0.5f) {
        const bool left = endPos.x < startPos.x;
        if (left && contentIdx < n - 1) contentIdx++;
        else if (!left && contentIdx > 0) contentIdx--;
    } else {
        const float x = StripX();
        int best = -1;
        float bestD = 0;
        // Looks for the page nearest to the strip, including one imaginary page beyond each end.
        // At x = -700, page 0 is 700 away and page 1 only 380, so page 1 wins. At x = 600, the
        // imaginary page -1 is 480 away and page 0 is 600, so the help wraps to the last page.
        for (int i = -1; i <= n; ++i) {
            const float d = std::fabs(x - (-kPageWidth * static_cast<float>(i)));
            // True only in the first round, which gives the search its starting distance; later
            // rounds replace it only when strictly nearer.
            if (best == -1 && i == -1) {
                best = i;
                bestD = d;
            } else if (d < bestD) {
                best = i;
                bestD = d;
            }
        }
        if (best == -1) {
            contentIdx = n - 1;
            // A wrap slides over the whole strip, so touches are locked as for a button turn; the
            // routine started by MoveToContent unlocks them.
            isIgnoreCheckTouch = true;
        } else if (best == n) {
            contentIdx = 0;
            isIgnoreCheckTouch = true;
        } else {
            contentIdx = best;
        }
    }
    MoveToContent();
    UpdateDots();
}

void HelpCtrl::PaintIllustrations() {
    // Only the page in view and the two a turn or a drag reaches hold their pixels; a page passed in a wrapping turn
    // shows its card without the illustration for that moment.
    const int n = static_cast<int>(_illustration.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* ill = _illustration[static_cast<size_t>(i)];
        if (!ill) continue;
        // Distance counted forwards around the ring of pages. With six pages and page 0 in view,
        // page 1 gives 1 and page 5 gives 5, so both keep their pictures, while pages 2 to 4 give
        // them up.
        const int ahead = ((i - contentIdx) % n + n) % n;
        if (ahead > 1 && ahead < n - 1) {
            ill->sprite = nullptr;
            // The image component stays on the card, so zero alpha keeps it invisible while it has
            // no sprite.
            ill->color.a = 0;
            continue;
        }
        ill->color.a = 1;
        // Already painted pages are kept, so a turn usually paints just the one page that has
        // newly become a neighbour.
        if (ill->sprite) continue;
        // Painted at three quarters of the frame and drawn scaled up: the drawings are soft shapes, and the pages
        // in view are the help's largest pixels.
        const art::Image pic = art::PaintHelpPage(i, kIllustrationWidth * 3 / 4, kIllustrationHeight * 3 / 4);
        if (pic.Empty()) continue;
        auto tex = engine::Texture::Create(pic.width, pic.height, engine::PixelFormat::RGBA32, pic.rgba.data());
        ill->sprite = engine::Sprite::Create(tex);
    }
}

void HelpCtrl::OnDisable() {
    // The illustrations are a few megabytes each and the help is rarely open: paint them again on the next Show.
    for (engine::Image* ill : _illustration)
        if (ill) ill->sprite = nullptr;
    if (contentParentRt) engine::Tweens::StopAll(contentParentRt);
    // Also ends touch handling and page decisions still waiting for the end of the frame, so none
    // of them moves the strip after closing.
    StopAllRoutines();
    releaseRoutine_ = 0;
    // A finger that lifts while the help is closed is not seen by Update, so its slot must not
    // stay marked for the next opening.
    _isTouchIng = {false, false};
    isDragX = false;
}

// Only creates and wires the objects; listeners, dots and page offsets wait for SetUp on the first
// Show. Texts whose wording depends on the language are registered in _pageText with their keys,
// or Show would not refresh them.
HelpCtrl* HelpCtrl::Build(engine::Object* parent) {
    engine::Object* root = uifactory::Node(parent, "Help", Place::Fill());
    auto* help = root->AddComponent<HelpCtrl>();
    // The whole screen takes the touches, so nothing behind the help can be pressed.
    uifactory::MakeImage(root, "back", Place::Fill(), "", Theme::kBackground);
    uifactory::Label(root, "title", Place::At(0.5f, 1, {0, -150}, {900, 110}), Common::GetLocalText("help"),
                     Theme::kFontTitle, Theme::kBlackText, engine::TextAnchor::MiddleCenter, true);
    help->_pageText.push_back({root->FindChild("title")->GetComponent<engine::Text>(), "help"});

    engine::Object* viewport = uifactory::Node(root, "viewport", Place::Centre({0, 40}, {1080, 1400}));
    // The window is exactly one page wide, so at rest the neighbouring pages are cut off
    // completely.
    viewport->AddComponent<engine::RectMask2D>();
    help->contentParentRt = uifactory::Node(viewport, "content", Place::Centre({0, 0}, {1080, 1400}));
    for (int i = 0; i < art::kHelpPageCount; ++i) {
        engine::Object* page = uifactory::Node(help->contentParentRt, "page" + std::to_string(i),
                                               Place::Centre({0, 0}, {1080, 1400}));
        engine::Image* card = uifactory::Panel(page, "card", Place::Centre({0, 0}, {940, 1360}), Theme::kSurface);
        const int w = kIllustrationWidth, h = kIllustrationHeight;
        engine::Image* ill = uifactory::MakeImage(card->gameObject(), "illustration", Place::At(0.5f, 1, {0, -70 - h / 2}, {w, h}),
                                                  "", Theme::kWhiteText);
        ill->raycastTarget = false;
        // Pushed in the same order as _content, as PaintIllustrations uses one index for the
        // image, the page and the picture to paint.
        help->_illustration.push_back(ill);
        engine::Text* title = uifactory::Label(card->gameObject(), "title", Place::At(0.5f, 1, {0, -900}, {840, 90}), "",
                                               Theme::kFontHeading, Theme::kPrimaryDark, engine::TextAnchor::MiddleCenter,
                                               true);
        engine::Text* body = uifactory::Label(card->gameObject(), "text", Place::At(0.5f, 1, {0, -1110}, {840, 300}), "",
                                              Theme::kFontBody, Theme::kBlackText, engine::TextAnchor::UpperCenter);
        help->_pageText.push_back({title, art::kHelpTitleKeys[i]});
        help->_pageText.push_back({body, art::kHelpTextKeys[i]});
        page->SetActive(false);
        help->_content.push_back(page);
    }
    engine::Object* dots = uifactory::Node(root, "dots", Place::At(0.5f, 0, {0, 330}, {600, 40}));
    engine::Image* dot = uifactory::MakeImage(dots, "dotTemplate", Place::Centre({0, 0}, {30, 30}), "ui_help_select_off");
    dot->gameObject()->SetActive(false);
    help->dotTemplate = dot->gameObject();
    help->prevBtn = uifactory::IconButton(root, "prevBtn", Place::At(0, 0, {150, 330}, {130, 130}), "icon_back",
                                          Theme::kPrimary, true);
    help->nextBtn = uifactory::IconButton(root, "nextBtn", Place::At(1, 0, {-150, 330}, {130, 130}), "icon_back",
                                          Theme::kPrimary, true);
    // The next arrow is the back arrow turned around.
    help->nextBtn->gameObject()->FindChild("Icon")->transform.localRotationZ = 180;
    engine::Text* closeLabel = nullptr;
    help->closeBtn = uifactory::TextButton(root, "closeBtn", Place::At(0.5f, 0, {0, 150}, {420, 130}),
                                           Common::GetLocalText("close"), uifactory::ButtonStyle::Primary, &closeLabel);
    help->_pageText.push_back({closeLabel, "close"});
    help->closeBtn->gameObject()->AddComponent<CloseBtnCtrl>();
    root->SetActive(false);
    return help;
}
