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
    Rect r = ToCanvas(Device::SafeArea(), Device::ScreenSize(), size);
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
}
