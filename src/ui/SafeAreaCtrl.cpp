// Waits for the data manager, then applies the safe area once.
#include "ui/SafeAreaCtrl.h"

#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

Rect SafeAreaCtrl::ToCanvas(Rect s, Vec2 screen, Vec2 c) {
    if (screen.x <= 0 || screen.y <= 0) return {0, 0, c.x, c.y};
    return {s.x * c.x / screen.x, s.y * c.y / screen.y, s.width * c.x / screen.x, s.height * c.y / screen.y};
}

void SafeAreaCtrl::Start() {
    rt = gameObject()->rect.get();
    StartRoutine(Apply());
}

Rect SafeAreaCtrl::PlayArea() {
    const Vec2 screen = Device::ScreenSize();
    const Rect safe = Device::SafeArea();
    // A safe area that is empty or reaches outside the screen is not believed: the whole screen is used.
    const bool inside = safe.width >= 1 && safe.height >= 1 && safe.x >= 0 && safe.y >= 0 &&
                        safe.xMax() <= screen.x + 0.5f && safe.yMax() <= screen.y + 0.5f;
    return inside ? safe : Rect{0, 0, screen.x, screen.y};
}

Routine SafeAreaCtrl::Apply() {
    if (!Scenes::Find("DataMgr")) co_await Until([] { return Scenes::Find("DataMgr") != nullptr; });
    if (!rt) co_return;
    Canvas* cv = canvas ? canvas->GetComponent<Canvas>() : gameObject()->GetComponentInParent<Canvas>();
    Vec2 size = cv ? cv->Size() : Vec2{1080, 1920};
    const Rect safe = PlayArea();
    const Vec2 screen = Device::ScreenSize();
    RectTransform* inner = layout && layout->rect ? layout->rect.get() : nullptr;
    if (safe.x <= 0 && safe.y <= 0 && safe.width >= screen.x && safe.height >= screen.y) {
        // No notch: the panel covers the whole canvas, and keeps covering it when the window is resized.
        rt->Stretch();
        if (inner) {
            inner->Stretch();
            layout->transform.localScale = {1, 1, 1};
        }
        co_return;
    }
    Rect r = ToCanvas(safe, screen, size);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    if (!inner || r.width <= 0) co_return;
    // The content is laid out for a screen the size of the safe area (the canvas that screen would have), and
    // that canvas is scaled down to the panel, so nothing is cut off or pushed out of it.
    const auto* scaler = cv ? cv->gameObject()->GetComponent<CanvasScaler>() : nullptr;
    const float f = scaler ? scaler->ScaleFor({safe.width, safe.height}) : 1.f;
    const Vec2 design = f > 0 ? Vec2{safe.width / f, safe.height / f} : Vec2{r.width, r.height};
    const float k = design.x > 0 ? r.width / design.x : 1.f;
    inner->anchorMin = inner->anchorMax = inner->pivot = {0.5f, 0.5f};
    inner->anchoredPosition = {};
    inner->sizeDelta = design;
    layout->transform.localScale = {k, k, 1};
}

SafeAreaCtrl* SafeAreaCtrl::WrapCanvasContent(Object* canvas) {
    std::vector<Object*> content = canvas->Children();
    Object* panel = Object::CreateUI("SafeArea", canvas);
    panel->rect->Stretch();
    Object* inner = Object::CreateUI("Layout", panel);
    inner->rect->Stretch();
    for (Object* child : content) child->SetParent(inner);
    auto* ctrl = panel->AddComponent<SafeAreaCtrl>();
    ctrl->canvas = canvas;
    ctrl->layout = inner;
    return ctrl;
}
