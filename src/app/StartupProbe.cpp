// Start-up timing for the speed figures: a line on stderr and a quit once the data manager has loaded.
#include "app/StartupProbe.h"

#include <cstdio>

#include "data/DataMgr.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {
double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

StartupProbe* StartupProbe::Create(std::chrono::steady_clock::time_point since) {
    engine::Object* o = engine::Object::Create("StartupProbe");
    engine::Scenes::DontDestroyOnLoad(o);
    auto* p = o->AddComponent<StartupProbe>();
    p->since_ = since;
    return p;
}

void StartupProbe::Update() {
    // An update after the first one means the first frame was drawn and presented.
    if (++frames_ == 2) firstFrameMs_ = MsSince(since_);
    if (DataMgr::instance && DataMgr::instance->IsLoadComplete()) {
        std::fprintf(stderr, "startup: first frame %.1f ms, load complete %.1f ms (frame %d)\n", firstFrameMs_,
                     MsSince(since_), frames_);
        engine::World::Get().RequestQuit();
        SetEnabled(false);
    }
}
