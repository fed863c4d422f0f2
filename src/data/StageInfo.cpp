// Grade of a stage list entry from its own counts.
#include "data/StageInfo.h"

#include "data/Common.h"

void StageInfo::SetGrade() { grade = Common::GetGrade(moveCount, blockCount); }
