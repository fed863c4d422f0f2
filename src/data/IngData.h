// Unfinished puzzles: at most three records of pieces left where the player put them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/nrbf/DateTime.h"
#include "data/nrbf/NetCollections.h"

struct IngBlockInfo {
  IngBlockInfo() = default;
  IngBlockInfo(int x, int y, int slot_x, int slot_y) : x(x), y(y), slot_x(slot_x), slot_y(slot_y) {}
  int x = 0, y = 0;
  int slot_x = 0, slot_y = 0;
};

// Entries are shared: the board keeps the same pieces in its own list and in the record.
using IngBlockList = nrbf::NetList<std::shared_ptr<IngBlockInfo>>;

struct IngStageInfo {
  IngStageInfo() = default;
  // A new list holding the same piece entries as info's list.
  IngStageInfo(const IngStageInfo& info);
  IngStageInfo& operator=(const IngStageInfo& info);
  IngStageInfo(IngStageInfo&&) = default;
  IngStageInfo& operator=(IngStageInfo&&) = default;

  nrbf::DateTime lastPlayDate;  // the earliest date-time until the stage is played
  int imageNum = 0;
  std::optional<IngBlockList> _block;  // none until a board gives it one
  float progress = 0.0f;
  int moveCount = 0;
};

struct IngData {
  nrbf::NetList<std::shared_ptr<IngStageInfo>> _list;
};

// Whether a stored record can be resumed: a picture of 1 to pictureCount, a square piece count of a size the game
// offers (3 x 3 to 10 x 10), every piece at its own index with its own cell, the slots a permutation of the
// cells, a move count of 0 or more and a progress from 0 to 1. False, with why set, otherwise.
bool IsPlayableIngStage(const IngStageInfo& info, int pictureCount, std::string* why = nullptr);
inline constexpr int kMinDivCount = 3, kMaxDivCount = 10;

// Drops solved records (walking from the end) and orders the rest by age, the most recent first.
void SortIngData(IngData& data, const nrbf::DateTime& now);

// The record of stage num, found or added: when absent and the store is full (3 or more), the last record
// is dropped before a new empty one is appended, so the game never grows the store past limit records.
IngStageInfo& FindOrAddIngStage(IngData& data, int num, size_t limit = 3);
