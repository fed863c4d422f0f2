// Waits for the data manager, then applies the safe area once.
#include "ui/SafeAreaCtrl.h"

#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"

using namespace engine;

Rect SafeAreaCtrl::ToCanvas(Rect s, Vec2 screen, Vec2 c) {
    if (screen.x <= 0 || screen.y <= 0) return {0, 0, c.x, c.y};
    return {s.x * c.x / screen.x, s.y * c.y / screen.y, s.width * c.x / screen.x, s.height * c.y / screen.y};
}

void SafeAreaCtrl::Start() {
    rt = gameObject()->rect.get();
    StartRoutine(Apply());
}

Routine SafeAreaCtrl::Apply() {
    if (!Scenes::Find("DataMgr")) co_await Until([] { return Scenes::Find("DataMgr") != nullptr; });
    if (!rt) co_return;
    Canvas* cv = canvas ? canvas->GetComponent<Canvas>() : gameObject()->GetComponentInParent<Canvas>();
    Vec2 size = cv ? cv->Size() : Vec2{1080, 1920};
    const Rect safe = Device::SafeArea();
    const Vec2 screen = Device::ScreenSize();
    if (safe.x <= 0 && safe.y <= 0 && safe.width >= screen.x && safe.height >= screen.y) {
        // No notch: the panel covers the whole canvas, and keeps covering it when the window is resized.
        rt->Stretch();
        co_return;
    }
    Rect r = ToCanvas(safe, screen, size);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
}

SafeAreaCtrl* SafeAreaCtrl::WrapCanvasContent(Object* canvas) {
    std::vector<Object*> content = canvas->Children();
    Object* panel = Object::CreateUI("SafeArea", canvas);
    panel->rect->Stretch();
    for (Object* child : content) child->SetParent(panel);
    auto* ctrl = panel->AddComponent<SafeAreaCtrl>();
    ctrl->canvas = canvas;
    return ctrl;
}
