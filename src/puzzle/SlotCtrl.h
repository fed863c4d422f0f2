// One cell of the board: its place, its hit area and the piece that lies in it now.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider2D;
}
class BlockCtrl;

class SlotCtrl : public engine::Component {
public:
    int x = 0, y = 0;
    engine::Vec3 pos;                      // cell centre in board units
    engine::BoxCollider2D* coll = nullptr; // the hit area, tagged "Slot" through its object
    BlockCtrl* block = nullptr;

    BlockCtrl* Block() const { return block; }
    void SetBlock(BlockCtrl* b) { block = b; }

    void Init(int x, int y, engine::Vec3 position, float width, float height);
};
