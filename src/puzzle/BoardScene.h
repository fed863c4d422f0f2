// Builds the board's part of the game scene: camera, containers, preview, frame, the slot, piece and line
// templates, and the board and touch managers wired to them.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class Camera;
}
class BlockMgr;
class TouchMgr;
struct ObjectTemplate;

struct BoardScene {
    engine::Object* root = nullptr;
    engine::Camera* camera = nullptr;
    BlockMgr* blockMgr = nullptr;
    TouchMgr* touchMgr = nullptr;
    engine::Object* frame = nullptr;  // interface rectangle around the board

    // Builds under root (a new root object when null). A GameMgr must exist for the pool.
    static BoardScene Build(engine::Object* root = nullptr, engine::Object* canvasParent = nullptr);

    static const ObjectTemplate& SlotTemplate();
    static const ObjectTemplate& BlockTemplate();
    static const ObjectTemplate& LineTemplate();
};
