// The main scene's own touch reading: a sideways drag moves the page strip, a vertical one belongs to the lists,
// and the end of a drag settles on a page (a flick turns one page, otherwise the nearest page wins).
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "screens/MainMgr.h"
#include "services/RankListCtrl.h"
#include "ui/PopupMgr.h"

// Reads the raw touches once a frame and feeds them to CheckTouch while a finger is down and to
// EndTouch when it lifts. CheckTouch decides once per gesture whether it is sideways or vertical;
// EndTouch starts CheckDrag, which picks the page at the end of the frame.
void MainMgr::Update() {
    PopupMgr::PollBackKey();
    // The boast button looks off until there is a score to boast of.
    if (boastBtn) boastBtn->interactable = RankListCtrl::CanBoast();
    if (IsBlockingPopupOpen()) {
        EndTouch();
        return;
    }
    const int count = engine::Input::touchCount();
    auto ended = [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    };
    if (count == 1) {
        const engine::Touch t = engine::Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began) {
            CheckTouch(t.position, true, 0);
            return;
        }
        // After a two-finger touch the finger left over is reported as touch 0 even if it was
        // tracked in slot 1, so the tracked slot is looked up. With no slot set, as for a finger
        // that went down while a popup was open, the touch is ignored.
        const int idx = _isTouchIng[0] ? 0 : _isTouchIng[1] ? 1 : -1;
        if (idx < 0) return;
        if (ended(t)) EndTouch(t.position, idx);
        else CheckTouch(t.position, false, idx);
    } else if (count >= 2) {
        for (int i = 0; i < 2; ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            if (t.phase == engine::TouchPhase::Began) CheckTouch(t.position, false, i);
            else if (_isTouchIng[static_cast<size_t>(i)]) {
                if (ended(t)) EndTouch(t.position, i);
                else CheckTouch(t.position, false, i);
            }
        }
    }
}

float MainMgr::UnitsPerPixel() const {
    const engine::Canvas* canvas = contentParentRt ? contentParentRt->GetComponentInParent<engine::Canvas>() : nullptr;
    const float f = canvas ? canvas->ScaleFactor() : 1.f;
    // Inverse of the canvas scale: at a factor of 0.5, 100 pixels of finger travel move the strip
    // 200 units. A missing canvas or a zero factor gives 1.
    return f > 0 ? 1.f / f : 1.f;
}

void MainMgr::CheckTouch(engine::Vec2 pos, bool isStartTouch, int idx) {
    engine::RectTransform* strip = contentParentRt ? contentParentRt->rect.get() : nullptr;
    if (isStartTouch) {
        startPos = pos;
        // Stops a page change still under way, so oriPos is the place where the finger catches the
        // strip.
        if (contentParentRt) engine::Tweens::StopAll(contentParentRt);
        if (strip) oriPos = strip->anchoredPosition;
        touchTime = 0;
    } else if (isDragX && !isDragY) {
        // The strip follows the finger from where the drag began; fingers move in pixels, the strip in units.
        if (strip) strip->anchoredPosition = oriPos + engine::Vec2{(pos.x - dragPos.x) * UnitsPerPixel(), 0};
        touchTime += engine::Time::deltaTime();
    } else if (!isDragX && !isDragY) {
        // Vertical is tested first, so a diagonal move past both limits, say (50, 35) against 40
        // and 30, goes to the lists. The choice holds until EndTouch.
        const engine::Vec2 d = pos - startPos;
        if (std::fabs(d.y) > thresholdY) {
            isDragY = true;
        } else if (std::fabs(d.x) > thresholdX) {
            isDragX = true;
            // Measuring from here rather than from startPos keeps the strip from jumping by the
            // threshold distance.
            dragPos = pos;
            SetListDragEnabled(false, 0);
        }
    }
    _isTouchIng[static_cast<size_t>(idx)] = true;
    _touchPos[static_cast<size_t>(idx)] = pos;
}

void MainMgr::EndTouch(engine::Vec2 endPos, int idx) {
    _isTouchIng[static_cast<size_t>(idx)] = false;
    // Taps come here too, so a strip caught between pages still settles.
    if (!isDragY) (void)StartRoutine(CheckDrag(endPos));
    isDragX = false;
    isDragY = false;
}

void MainMgr::EndTouch() {
    _isTouchIng = {false, false};
    isDragX = false;
    isDragY = false;
}

// Page i is centred when the strip stands at -1080 * i. At -600 the distances are 600 to page 0
// and 480 to page 1, so page 1 wins.
Menu MainMgr::NearestPage(float stripX) {
    int best = 0;
    float bestD = std::fabs(stripX);
    for (int i = 1; i < static_cast<int>(Menu::Max); ++i) {
        const float d = std::fabs(stripX + kPageWidth * static_cast<float>(i));
        if (d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return static_cast<Menu>(best);
}

Menu MainMgr::DecidePage(engine::Vec2 endPos) const {
    const int cur = static_cast<int>(currentMenu);
    // Distance counts from the first contact, time only from when the drag turned sideways. From
    // page 1, a move from x 800 to 500 in 0.2 s gives page 2; a flick past either end keeps the
    // current page.
    if (std::fabs(startPos.x - endPos.x) >= flickDistance && touchTime < kFlickSeconds) {
        if (endPos.x < startPos.x && cur <= 2) return static_cast<Menu>(cur + 1);
        if (endPos.x > startPos.x && cur > 0) return static_cast<Menu>(cur - 1);
        return currentMenu;
    }
    const float x = contentParentRt && contentParentRt->rect ? contentParentRt->rect->anchoredPosition.x : 0.f;
    return NearestPage(x);
}

engine::Routine MainMgr::CheckDrag(engine::Vec2 endPos) {
    // A tab pressed by the same touch acts first.
    co_await engine::EndOfFrame();
    if (!isAleadySetCurrentMenu) SetCurrentMenu(DecidePage(endPos), false);
    // Cleared on both paths, so a raised flag cancels one settling only.
    isAleadySetCurrentMenu = false;
}
