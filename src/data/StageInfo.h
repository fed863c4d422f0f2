// One entry of the stage list: a picture's cleared state, its latest result and whether a reward unlocked it.
#pragma once

#include "data/Types.h"

struct StageInfo {
  int num = 0;
  bool isComplete = false;
  int moveCount = 0;
  int blockCount = 0;
  Grade grade = Grade::None;
  bool isRewarded = false;

  // Recomputes grade from this entry's own counts.
  void SetGrade();
};
