// The data manager's operations on the player's record and the stage list built from it.
#include <string>

#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/RecordEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Prefs.h"

// Keeps two views of the player's progress in step: the saved record in user and the stage list in
// _stageData. SetStageData builds the list from the record, so the record has to be loaded first;
// afterwards AddClearStage and AddRewardedPicture change both and ask for a save. Saves requested
// within one frame collapse into a single write, so setters may call SaveUserDataNow freely.
// SortIngData does the same kind of upkeep for unfinished puzzles, removing bad records before
// sorting the rest.
int DataMgr::ClearCount() { return user.GetSInt(USER_DATA::ClearCount, 0).Get(); }
void DataMgr::ClearCount(int value) {
  user.SetSInt(USER_DATA::ClearCount, value);
  SaveUserDataNow();
}

int DataMgr::RankTryCount() { return user.GetSInt(USER_DATA::RankTryCount, 0).Get(); }
void DataMgr::RankTryCount(int value) {
  user.SetSInt(USER_DATA::RankTryCount, value);
  SaveUserDataNow();
}

int DataMgr::OpenPuzzleCountStep() { return user.GetSInt(USER_DATA::OpenPuzzleCountStep, 0).Get(); }
void DataMgr::OpenPuzzleCountStep(int value) {
  user.SetSInt(USER_DATA::OpenPuzzleCountStep, value);
  SaveUserDataNow();
}

// A stage counts as cleared once its key exists in the move-count dictionary, even when the stored
// count is 0.
bool DataMgr::IsClearStage(int num) { return user.GetDict(USER_DATA::StageMoveCount, std::to_string(num)) != nullptr; }

bool DataMgr::IsRewardedPicture(int num) {
  return user.FindIndexFromList(USER_DATA::RewardedPictureNumList, num, false) >= 0;
}

// SetStageData puts picture n at index n - 1, so picture 5 is tried at index 4 before the linear
// search. The pointer goes stale when SetStageData rebuilds the list.
StageInfo* DataMgr::Stage(int num) {
  if (num >= 1 && static_cast<size_t>(num) <= _stageData.size() && _stageData[static_cast<size_t>(num - 1)].num == num)
    return &_stageData[static_cast<size_t>(num - 1)];
  for (auto& s : _stageData)
    if (s.num == num) return &s;
  return nullptr;
}

bool DataMgr::AddClearStage(int num, int moveCount, int blockCount) {
  if (num < 1 || num > kStageCount) {
    engine::Log::Error("Clear Error -> picture " + std::to_string(num) + " is not one of 1 to " +
                       std::to_string(kStageCount) + "; the clear is not recorded");
    return false;
  }
  StageInfo* stage = Stage(num);
  bool askReview = false;
  // Must run before isComplete is set below: a repeated clear updates the results but neither
  // raises the count nor calls firstClear.
  if (stage && !stage->isComplete) {
    int old = ClearCount();
    int fresh = engine::SaturatingAdd(old, 1);
    ClearCount(fresh);
    if (auto& firstClear = RecordEvents::FirstClear()) firstClear(fresh);
    // old is the count before this clear, so the question comes on the 3rd, 10th and 30th first
    // clear.
    askReview = (old == 2 || old == 9 || old == 29) && engine::Prefs::GetInt("isReviewed", 0) == 0;
  }
  if (stage) {
    stage->isComplete = true;
    // The latest result replaces the earlier one, even if it took more moves.
    stage->moveCount = moveCount;
    stage->blockCount = blockCount;
    stage->SetGrade();
  }
  user.SetDict(USER_DATA::StageMoveCount, std::to_string(num), moveCount);
  user.SetDict(USER_DATA::StageBlockCount, std::to_string(num), blockCount);
  // Still needed after ClearCount: with no frame loop running, that call has already written the
  // file without these two entries.
  SaveUserDataNow();
  return askReview;
}

void DataMgr::AddRewardedPicture(int num) {
  user.AddList(USER_DATA::RewardedPictureNumList, SInt(num), false);
  if (StageInfo* stage = Stage(num)) stage->isRewarded = true;
  SaveUserDataNow();
}

void DataMgr::SetStageData() {
  _stageData.clear();
  _stageData.reserve(kStageCount);
  for (int num = 1; num <= kStageCount; ++num) {
    StageInfo s;
    s.num = num;
    std::string k = std::to_string(num);
    const SInt* moves = user.GetDict(USER_DATA::StageMoveCount, k);
    s.isComplete = moves != nullptr;
    s.isRewarded = IsRewardedPicture(num);
    if (s.isComplete) {
      s.moveCount = moves->Get();
      const SInt* blocks = user.GetDict(USER_DATA::StageBlockCount, k);
      s.blockCount = blocks ? blocks->Get() : 0;
      s.grade = Common::GetGrade(s.moveCount, s.blockCount);
    }
    _stageData.push_back(s);
  }
}

void DataMgr::SortIngData() {
  // Records come from files and the cloud: one that cannot be resumed is dropped here, before anything lists it,
  // and its picture starts afresh.
  auto& list = ingData._list;
  // Walking backwards keeps RemoveAt from shifting entries not yet visited; an empty list ends the
  // loop at once.
  for (size_t i = list.Count(); i-- > 0;) {
    std::string why;
    if (list[i] && IsPlayableIngStage(*list[i], kStageCount, &why)) continue;
    engine::Log::Error("DataLoad Error -> an unfinished puzzle" +
                       (list[i] ? " of picture " + std::to_string(list[i]->imageNum) : std::string()) +
                       " cannot be resumed (" + (list[i] ? why : std::string("empty")) + "); it is dropped");
    list.RemoveAt(i);
  }
  ::SortIngData(ingData, now());
}
