// The main scene "MainScene": header, the strip of four pages, the tab bar, the popups, and MainMgr wired to them.
#pragma once

namespace engine {
class Scene;
}
class MainMgr;

namespace mainscene {

inline constexpr const char* kName = "MainScene";
// Unfinished-puzzle slots on the first page: as many as the game keeps unfinished puzzles.
inline constexpr int kIngSlots = 3;
// Page-drag thresholds in reference units (1920 high); the scene turns them into screen pixels.
inline constexpr float kThresholdXUnits = 40;
inline constexpr float kThresholdYUnits = 30;

void Register();
MainMgr* Build(engine::Scene& scene);

}  // namespace mainscene
