// Copying, sorting and the three-record limit of the unfinished puzzles.
#include "data/IngData.h"

#include <algorithm>
#include <vector>

// Copies, checks, sorts and looks up the records of unfinished puzzles. A loaded record should
// pass IsPlayableIngStage before a board uses it, and SortIngData then puts the most recent first.
// FindOrAddIngStage depends on that order, because it makes room by dropping the last record.
IngStageInfo::IngStageInfo(const IngStageInfo& info)
    : lastPlayDate(info.lastPlayDate), imageNum(info.imageNum), progress(info.progress), moveCount(info.moveCount) {
  if (info._block) _block = IngBlockList::CopyOf(info._block->Items());
}

IngStageInfo& IngStageInfo::operator=(const IngStageInfo& info) {
  if (this != &info) {
    // The copy is finished before this record changes, so an exception while copying leaves it as
    // it was.
    IngStageInfo copy(info);
    *this = std::move(copy);
  }
  return *this;
}

bool IsPlayableIngStage(const IngStageInfo& info, int pictureCount, std::string* why) {
  auto no = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  if (info.imageNum < 1 || info.imageNum > pictureCount)
    return no("picture " + std::to_string(info.imageNum) + " is not one of 1 to " + std::to_string(pictureCount));
  const size_t count = info._block ? info._block->Count() : 0;
  // The side length of the board: 16 pieces give 4, while 12 match no square and leave 0. A
  // missing list counts as 0 pieces and is refused as well, so n is never 0 in the divisions
  // below.
  int n = 0;
  for (int d = kMinDivCount; d <= kMaxDivCount; ++d)
    if (static_cast<size_t>(d * d) == count) n = d;
  if (n == 0) return no(std::to_string(count) + " pieces is not a puzzle size the game offers");
  std::vector<bool> taken(count, false);
  for (size_t i = 0; i < count; ++i) {
    const auto& b = (*info._block)[i];
    if (!b) return no("piece " + std::to_string(i) + " is missing");
    // Pieces are stored row by row: on a 4 x 4 board, piece 6 must name cell (2, 1).
    if (b->x != static_cast<int>(i) % n || b->y != static_cast<int>(i) / n)
      return no("piece " + std::to_string(i) + " names the cell (" + std::to_string(b->x) + ", " + std::to_string(b->y) +
                ") of another piece");
    if (b->slot_x < 0 || b->slot_x >= n || b->slot_y < 0 || b->slot_y >= n)
      return no("piece " + std::to_string(i) + " lies outside the board");
    const size_t slot = static_cast<size_t>(b->slot_y * n + b->slot_x);
    // As many pieces as slots and no slot used twice means that every slot is filled.
    if (taken[slot]) return no("two pieces lie in slot (" + std::to_string(b->slot_x) + ", " + std::to_string(b->slot_y) + ")");
    taken[slot] = true;
  }
  if (info.moveCount < 0) return no("a move count of " + std::to_string(info.moveCount));
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(info.progress >= 0.0f && info.progress <= 1.0f)) return no("a progress outside 0 to 1");
  return true;
}

void SortIngData(IngData& data, const nrbf::DateTime& now) {
  auto& list = data._list;
  for (size_t i = list.Count(); i-- > 0;)
    if (list[i] && list[i]->progress == 1.0f) list.RemoveAt(i);
  list.Sort([&](const std::shared_ptr<IngStageInfo>& a, const std::shared_ptr<IngStageInfo>& b) {
    // A smaller age sorts first; an empty entry gets age 0, as if played just now.
    double ageA = a ? a->lastPlayDate.SecondsUntil(now) : 0.0;
    double ageB = b ? b->lastPlayDate.SecondsUntil(now) : 0.0;
    return ageA < ageB;
  });
}

IngStageInfo& FindOrAddIngStage(IngData& data, int num, size_t limit) {
  for (auto& r : data._list)
    if (r && r->imageNum == num) return *r;
  // A limit of 0 turns the dropping off.
  if (limit > 0 && data._list.Count() >= limit) data._list.RemoveAt(data._list.Count() - 1);
  // The new record's imageNum is still 0; the caller has to set it to num, or the next search will
  // not find the record.
  data._list.Add(std::make_shared<IngStageInfo>());
  return *data._list.Back();
}
