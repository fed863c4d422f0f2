// One cell of the board: its place, its hit area and the piece that lies in it now.
#include "puzzle/SlotCtrl.h"

#include "engine/input/Physics2D.h"

void SlotCtrl::Init(int cellX, int cellY, engine::Vec3 position, float width, float height) {
    x = cellX;
    y = cellY;
    pos = position;
    if (!coll) coll = gameObject()->GetComponent<engine::BoxCollider2D>();
    if (coll) coll->size = {width / 100.0f, height / 100.0f};
}
