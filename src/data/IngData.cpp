// Copying, sorting and the three-record limit of the unfinished puzzles.
#include "data/IngData.h"

#include <algorithm>

IngStageInfo::IngStageInfo(const IngStageInfo& info)
    : lastPlayDate(info.lastPlayDate), imageNum(info.imageNum), progress(info.progress), moveCount(info.moveCount) {
  if (info._block) _block = IngBlockList::CopyOf(info._block->Items());
}

IngStageInfo& IngStageInfo::operator=(const IngStageInfo& info) {
  if (this != &info) {
    IngStageInfo copy(info);
    *this = std::move(copy);
  }
  return *this;
}

void SortIngData(IngData& data, const nrbf::DateTime& now) {
  auto& list = data._list;
  for (size_t i = list.Count(); i-- > 0;)
    if (list[i] && list[i]->progress == 1.0f) list.RemoveAt(i);
  list.Sort([&](const std::shared_ptr<IngStageInfo>& a, const std::shared_ptr<IngStageInfo>& b) {
    double ageA = a ? a->lastPlayDate.SecondsUntil(now) : 0.0;
    double ageB = b ? b->lastPlayDate.SecondsUntil(now) : 0.0;
    return ageA < ageB;
  });
}

IngStageInfo& FindOrAddIngStage(IngData& data, int num, size_t limit) {
  for (auto& r : data._list)
    if (r && r->imageNum == num) return *r;
  if (limit > 0 && data._list.Count() >= limit) data._list.RemoveAt(data._list.Count() - 1);
  data._list.Add(std::make_shared<IngStageInfo>());
  return *data._list.Back();
}
