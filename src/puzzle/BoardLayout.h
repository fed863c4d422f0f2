// Where the board sits on the screen: cell sizes, screen fitting, the grid lines and the drag held on the board.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace board {

// Cuts a value to three decimals: the product in single precision, the cut toward zero and the
// division in double precision, stored back as single precision (341.3333 gives 341.333).
float TruncateThreeDecimals(float v);

// Everything the board's layout derives from the picture and the screen.
struct Layout {
    int divCount = 0;
    float width = 0, height = 0;   // one cell in picture pixels
    float adjustX = 1, adjustY = 1;
    float screenRatio = 1;
    engine::Vec3 parentsPos;       // y is the board's lower edge in world units
    float containerScale = 1;      // screenRatio * adjustX, the scale of the board containers
    engine::Vec3 containerPos;     // position of the board containers
    float cameraHalfHeight = 0;
    engine::Vec3 snowPos;
    float snowScale = 1;
    engine::Vec2 frameAnchoredPos; // the picture frame around the board
    engine::Vec2 frameSize;
};

// Fits a W x H picture cut into divCount x divCount cells to a screen of screenW x screenH pixels.
Layout ComputeLayout(int pictureW, int pictureH, int divCount, float screenW, float screenH, float aspectDiffRatio);

// One grid line of the size-selection view: where it is placed (local, board units), its second point,
// how far it starts off its place and when it slides home.
struct GridLine {
    bool isHorizontal = false;
    int index = 0;                 // 1 .. divCount - 1
    engine::Vec3 localPos;
    engine::Vec3 secondPoint;
    float offset = 0;
    float delay = 0;
};
// Lines in the order they are made: vertical 1, horizontal 1, vertical 2, ...
std::vector<GridLine> ComputeGridLines(const Layout& layout, float screenW, float screenH);

// Centre of cell (x, y) in board units.
engine::Vec3 CellCentre(float width, float height, int x, int y);

// Keeps a drag offset d (board units times screenRatio) so that every piece of the group stays between
// the centres of the first and last cells. pos* are the group's extreme pieces' slot centres.
engine::Vec3 ClampGroupOffset(engine::Vec3 d, float sr, engine::Vec3 eastPos, engine::Vec3 westPos,
                              engine::Vec3 southPos, engine::Vec3 northPos, float minPosX, float minPosY,
                              float maxPosX, float maxPosY);

}  // namespace board
