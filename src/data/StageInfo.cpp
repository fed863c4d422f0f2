// Grade of a stage list entry from its own counts.
#include "data/StageInfo.h"

namespace {

// Moves per piece in single precision against the gold, silver and bronze limits.
Grade GradeFor(int moveCount, int blockCount) {
  float r = static_cast<float>(moveCount) / static_cast<float>(blockCount);
  if (r <= 0.85f) return Grade::Gold;
  if (r <= 1.3f) return Grade::Silver;
  if (r <= 2.0f) return Grade::Bronze;
  return Grade::None;
}

}  // namespace

void StageInfo::SetGrade() { grade = GradeFor(moveCount, blockCount); }
