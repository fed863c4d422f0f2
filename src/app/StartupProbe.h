// --exit-on-load-complete: reports how long start-up took (first frame drawn, data loaded) and quits.
#pragma once
#include <chrono>

#include "engine/core/Component.h"

class StartupProbe : public engine::Component {
public:
    // Made once in main, before the first scene loads; since is when main began.
    static StartupProbe* Create(std::chrono::steady_clock::time_point since);
    void Update() override;

private:
    std::chrono::steady_clock::time_point since_;
    double firstFrameMs_ = -1;
    int frames_ = 0;
};
