// Where the board sits on the screen: cell sizes, screen fitting, the grid lines and the drag held on the board.
#include "puzzle/BoardLayout.h"

#include <cmath>

namespace board {

using engine::Vec3;

// Works out the board's geometry from plain numbers, with no state between calls. ComputeLayout
// comes first: its cell size and scales feed ComputeGridLines, and the same cell size gives
// CellCentre its positions. Throughout, 100 pixels make one world unit, so a division by 200 is
// half a length in units. ClampGroupOffset then holds a drag within the first and last cell
// centres.
float TruncateThreeDecimals(float v) {
    float scaled = v * 1000.0f;  // single precision, as the cell size itself
    double cut = std::trunc(static_cast<double>(scaled));
    return static_cast<float>(cut / 1000.0);
}

Layout ComputeLayout(int pictureW, int pictureH, int divCount, float screenW, float screenH, float aspectDiffRatio) {
    Layout l;
    l.divCount = divCount;
    const float n = static_cast<float>(divCount);
    // Without cells the width and height stay 0 instead of dividing by zero.
    if (divCount > 0) {
        l.width = TruncateThreeDecimals(static_cast<float>(pictureW) / n);
        l.height = TruncateThreeDecimals(static_cast<float>(pictureH) / n);
    }
    // Capped at 1, so a screen wider than 9:16 shrinks the board and a narrower one does not
    // enlarge it.
    l.adjustX = aspectDiffRatio < 1.0f ? aspectDiffRatio : 1.0f;
    l.adjustY = screenH / 1920.0f;
    // The y deliberately uses the unclamped ratio.
    l.parentsPos = Vec3(l.adjustX * (-screenW / 200.0f), l.adjustX * (l.adjustY / aspectDiffRatio) * -3.29f, 0);
    l.screenRatio = screenW < screenH ? screenW / static_cast<float>(pictureW) : screenH / static_cast<float>(pictureH);
    l.containerScale = l.screenRatio * l.adjustX;
    // Half the board's width to the left, which centres it: a 1024 picture in 4 columns on a 1080
    // x 1920 screen is 1080 pixels wide, so x is -5.4.
    l.containerPos = Vec3(l.adjustX * (l.screenRatio * (l.width * n) / -200.0f), l.parentsPos.y, 0);
    l.cameraHalfHeight = screenH / 200.0f;
    l.snowPos = Vec3(0, l.cameraHalfHeight * 1.1041666f, 0);
    l.snowScale = l.cameraHalfHeight / 9.6f;
    const float s = l.containerScale;
    l.frameAnchoredPos = {0, (l.height * n * s * 0.5f + l.parentsPos.y * 100.0f) / l.adjustY};
    l.frameSize = {(20.0f + l.width * n * s) / l.adjustY, (20.0f + l.height * n * s) / l.adjustY};
    return l;
}

std::vector<GridLine> ComputeGridLines(const Layout& l, float screenW, float screenH) {
    std::vector<GridLine> lines;
    const int n = l.divCount;
    const float fn = static_cast<float>(n);
    const float s = l.screenRatio * l.adjustX;
    bool flag = true;
    float d = 0.1f;
    for (int i = 1; i < n; ++i) {
        const float fi = static_cast<float>(i);
        GridLine v;
        v.isHorizontal = false;
        v.index = i;
        // A whole screen height in world units: 1920 gives 19.2. Dividing by s below cancels the
        // container's scale.
        v.offset = flag ? screenH / 100.0f : -(screenH / 100.0f);
        v.localPos = Vec3(l.width * fi / 100.0f, v.offset / s, 0);
        v.secondPoint = Vec3(0, l.adjustX * (l.screenRatio * (l.height * fn / 100.0f)), 0);
        v.delay = d;
        lines.push_back(v);
        d += 0.03f;
        GridLine h;
        h.isHorizontal = true;
        h.index = i;
        h.offset = flag ? screenW / 100.0f : -(screenW / 100.0f);
        h.localPos = Vec3(h.offset / s, l.height * fi / 100.0f, 0);
        h.secondPoint = Vec3(l.adjustX * (l.screenRatio * (l.width * fn / 100.0f)), 0, 0);
        h.delay = d;
        lines.push_back(h);
        d += 0.03f;
        // Flips once per index, so both lines of an index start on the positive side or both on
        // the negative.
        flag = !flag;
    }
    return lines;
}

Vec3 CellCentre(float width, float height, int x, int y) {
    return Vec3(width * static_cast<float>(x) / 100.0f, height * static_cast<float>(y) / 100.0f, 0) +
           Vec3(width / 200.0f, height / 200.0f, 0);
}

Vec3 ClampGroupOffset(Vec3 d, float sr, Vec3 e, Vec3 w, Vec3 s, Vec3 n, float minPosX, float minPosY, float maxPosX,
                      float maxPosY) {
    // d is already scaled and the centres are not, hence the sr. With sr 2, a west centre of 3, a
    // minimum of 1 and d.x -5, the piece would land at 1, below 2, so d.x becomes -4.
    if (w.x * sr + d.x < minPosX * sr) d.x = minPosX * sr - w.x * sr;
    if (e.x * sr + d.x > maxPosX * sr) d.x = maxPosX * sr - e.x * sr;
    if (s.y * sr + d.y < minPosY * sr) d.y = minPosY * sr - s.y * sr;
    if (n.y * sr + d.y > maxPosY * sr) d.y = maxPosY * sr - n.y * sr;
    return d;
}

}  // namespace board
