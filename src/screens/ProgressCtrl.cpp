// Busy image: the angle restarts from 0 on every activation; the image keeps its last angle while inactive.
#include "screens/ProgressCtrl.h"

#include "engine/ui/Image.h"
#include "screens/UiFactory.h"

// Turns a busy image in fixed steps: enabling starts the endless Turn routine on imageRt, and
// disabling has to stop it, as the loop has no exit of its own.
void ProgressCtrl::OnEnable() { (void)StartRoutine(Turn(imageRt)); }

void ProgressCtrl::OnDisable() { StopAllRoutines(); }

engine::Routine ProgressCtrl::Turn(engine::Object* rt) {
    float r = 0;
    for (;;) {
        // The wait comes first: the old angle stays for 0.15 s, then the image jumps to 30. Twelve
        // steps make a turn in 1.8 s.
        co_await engine::Seconds(kStepSeconds);
        r += kStepDegrees;
        if (rt) rt->transform.localRotationZ = r;
    }
}

ProgressCtrl* ProgressCtrl::Build(engine::Object* parent, const std::string& name, engine::Vec2 pos, float size) {
    engine::Object* o = uifactory::Node(parent, name, uifactory::Place::Centre(pos, {size, size}));
    auto* p = o->AddComponent<ProgressCtrl>();
    engine::Image* img = uifactory::MakeImage(o, "image", uifactory::Place::Fill(), "loading_spinner",
                                              ui::Theme::kPrimary);
    img->raycastTarget = false;
    p->imageRt = img->gameObject();
    return p;
}
