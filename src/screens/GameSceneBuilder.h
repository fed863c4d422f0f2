// The game scene "GameScene": the board, the game screen's canvases and panels, popups, and GameMgr wired to them.
#pragma once

#include "engine/core/Scene.h"

class GameMgr;

namespace gamescene {

inline constexpr const char* kName = "GameScene";

// Registers "GameScene" (and a plain "MainScene" to land on while no main scene is registered).
void Register();
// Builds the scene's objects into the active scene; returns its controller.
GameMgr* Build(engine::Scene& scene);
// The stage the first Init of the scene opens as a new puzzle (the --stage option); 0 leaves the data manager's.
void SetStartStage(int num);
// Takes the stage set above once (0 when none or already taken).
int TakeStartStage();

}  // namespace gamescene
