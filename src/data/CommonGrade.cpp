// The grade of a cleared stage from its moves and pieces, and the move limits of each grade.
#include "data/Common.h"

namespace {

// Single-precision limits, as the grade table was made with (0.85f is 0.85000002, 1.3f is 1.29999995).
constexpr float kGoldRatio = 0.85f;
constexpr float kSilverRatio = 1.3f;
constexpr float kBronzeRatio = 2.0f;

}  // namespace

Grade Common::GetGrade(int moveCount, int blockCount) {
    // A board without pieces cannot be graded; 0 / 0 would otherwise read as NaN and fall through to None anyway.
    if (blockCount <= 0) return Grade::None;
    const float r = static_cast<float>(moveCount) / static_cast<float>(blockCount);
    if (r <= kGoldRatio) return Grade::Gold;
    if (r <= kSilverRatio) return Grade::Silver;
    if (r <= kBronzeRatio) return Grade::Bronze;
    return Grade::None;
}

int Common::GetGradeLimitMoveCount(Grade grade, int blockCount) {
    float f = kBronzeRatio;
    if (grade == Grade::Gold) f = kGoldRatio;
    else if (grade == Grade::Silver) f = kSilverRatio;
    // The product stays in single precision before the cut: 1.3f x 100 rounds to 130, not 129.99999.
    const float product = f * static_cast<float>(blockCount);
    return static_cast<int>(product);
}
