// The test-build log overlay and frame-rate read-out shared by the scene controllers.
#include "screens/TestLogOverlay.h"

#include <cmath>

#include "data/DataMgr.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

// Shares one label between errors and the frame rate: AppendTestLog sets isError and writes the
// entries, and FpsReadout tests that flag after each wait and ends before it can overwrite them.
void AppendTestLog(std::vector<std::string>& log, bool& isError, engine::Text* debugText, const std::string& entry) {
    if (!DataMgr::instance || !DataMgr::instance->isTestMode) return;
    isError = true;
    log.push_back(entry);
    if (log.size() > 10) log.erase(log.begin());
    std::string s = "\n========";
    for (const std::string& e : log) s += "\n" + e;
    if (debugText) debugText->text = s;
}

engine::Routine FpsReadout(const bool* isError, engine::Text* debugText, float frequency) {
    for (;;) {
        const int64_t frames = engine::Time::frameCount();
        const double start = engine::Time::realtimeSinceStartup();
        co_await engine::RealSeconds(frequency);
        if (*isError) co_return;
        const double dt = engine::Time::realtimeSinceStartup() - start;
        // Divides by the time that really passed, not by frequency: 62 frames in 1.03 s give 60.2,
        // shown as 60.
        const double fps = dt > 0 ? static_cast<double>(engine::Time::frameCount() - frames) / dt : 0.0;
        if (debugText) debugText->text = "DEBUG FPS: " + std::to_string(static_cast<long long>(std::nearbyint(fps)));
    }
}
