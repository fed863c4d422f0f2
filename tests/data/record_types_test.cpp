// The player's record maps, the masked holders and the unfinished-puzzle records without any scene.
#include <gtest/gtest.h>

#include "data/IngData.h"
#include "data/UserData.h"
#include "engine/core/Log.h"

namespace {

TEST(Holders, ReadBackWhatWasSetAndDetectEdits) {
  SInt::Prepare(99);
  // Covers zero, both signs and the two ends of the 32-bit range, where masking arithmetic could
  // overflow.
  for (int32_t v : {0, 1, -1, 500, INT32_MIN, INT32_MAX}) {
    SInt s(v);
    EXPECT_EQ(s.Get(), v);
    if (v != 0) {
      EXPECT_NE(s.s1, v) << "the plain value is not what is stored";
    }
    // The four stored fields alone must be enough to rebuild the value, because nothing else is
    // passed on.
    SInt copy = SInt::FromStored(s.k1, s.k2, s.s1, s.s2);
    EXPECT_EQ(copy.Get(), v);
  }
  SInt a(10);
  a.Add(5);
  a.Sub(3);
  EXPECT_EQ(a.Get(), 12);
  // One flipped bit in s1, with the other three fields kept, is enough to fail the check. The
  // value then reads as 0 and not as a number close to 12.
  SInt edited = SInt::FromStored(a.k1, a.k2, a.s1 ^ 1, a.s2);
  EXPECT_FALSE(edited.IsIntact());
  EXPECT_EQ(edited.Get(), 0);
  // This number does not fit in 64 bits, so the sum shows that the holder works at full precision.
  BInt b(mpz_class("-98765432109876543210"));
  b.Add(mpz_class(10));
  EXPECT_EQ(b.Get(), mpz_class("-98765432109876543200"));
  EXPECT_EQ(BInt().Get(), 0);
}

TEST(Holders, AHolderThatFailsItsCheckSaysSoOnceAndReadsZero) {
  engine::Log::SetQuiet(true);
  SInt::Prepare(7);
  SInt a(41);
  SInt edited = SInt::FromStored(a.k1, a.k2, a.s1 ^ 4, a.s2);
  BInt big(mpz_class(123456789));
  BInt bigEdited = BInt::FromStored(big.k1, big.k2, big.s1 + 1, big.s2);
  // The count is taken after the holders are built, so only the reads below can raise it. Four
  // reads of two damaged holders must add 2 errors, one on the first read of each.
  const int errors = engine::Log::Count(engine::LogType::Error);
  EXPECT_EQ(edited.Get(), 0);
  EXPECT_EQ(edited.Get(), 0);
  EXPECT_EQ(bigEdited.Get(), 0);
  EXPECT_EQ(bigEdited.Get(), 0);
  EXPECT_EQ(engine::Log::Count(engine::LogType::Error), errors + 2) << "one line per damaged holder";
  EXPECT_EQ(a.Get(), 41);
  EXPECT_EQ(big.Get(), 123456789);
  EXPECT_EQ(engine::Log::Count(engine::LogType::Error), errors + 2) << "a sound holder logs nothing";
}

// Reading has side effects for some kinds: counters, big numbers and texts gain an entry with
// their default, while lists and dictionaries give null and stay absent. Callers must check those
// last two for null.
TEST(UserDataStore, ReadingACounterCreatesItWithItsDefault) {
  UserData u;
  EXPECT_FALSE(u._sInt.Contains("ClearCount"));
  EXPECT_EQ(u.GetSInt(USER_DATA::ClearCount, 0).Get(), 0);
  EXPECT_TRUE(u._sInt.Contains("ClearCount"));
  EXPECT_EQ(u.GetSInt("other", 7).Get(), 7);
  EXPECT_EQ(u.GetBInt(USER_DATA::RankTryCount).Get(), 0);
  EXPECT_TRUE(u._bInt.Contains("RankTryCount"));
  EXPECT_EQ(u.GetString(USER_DATA::Uid), "");
  EXPECT_TRUE(u._string->Contains("Uid"));
  EXPECT_EQ(u.GetList(USER_DATA::RewardedPictureNumList), nullptr) << "no entry is created";
  EXPECT_FALSE(u._list.Contains("RewardedPictureNumList"));
  EXPECT_FALSE(u.GetTime(USER_DATA::SaveTime).has_value());
  EXPECT_EQ(u.GetDict(USER_DATA::StageMoveCount, "1"), nullptr);
  EXPECT_FALSE(u._dict.Contains("StageMoveCount"));
}

TEST(UserDataStore, ListsAddWithoutDuplicatesAndFindAndRemove) {
  UserData u;
  // A list that does not exist yet is searched like an empty one and gives -1.
  EXPECT_EQ(u.FindIndexFromList(USER_DATA::RewardedPictureNumList, 3, false), -1);
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(3), false);
  // With false as the last argument the second 3 is dropped; line by line the list becomes 3, then
  // 3 and 8. Passing true below lets the repeat in.
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(3), false);
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(8), false);
  EXPECT_EQ(u.GetList(USER_DATA::RewardedPictureNumList)->Count(), 2u);
  u.AddList(USER_DATA::RewardedPictureNumList, SInt(3), true);
  EXPECT_EQ(u.GetList(USER_DATA::RewardedPictureNumList)->Count(), 3u);
  // The list is now 3, 8, 3. The last argument changes the outcome for the 8 in the middle: true
  // finds it at index 1, false gives -1.
  EXPECT_EQ(u.FindIndexFromList(USER_DATA::RewardedPictureNumList, 8, true), 1);
  EXPECT_EQ(u.FindIndexFromList(USER_DATA::RewardedPictureNumList, 8, false), -1);
  // The 3 is a value and not an index, and both matching entries go: 3, 8, 3 becomes just 8.
  u.RemoveAtList(USER_DATA::RewardedPictureNumList, 3);
  EXPECT_EQ(u.GetList(USER_DATA::RewardedPictureNumList)->Count(), 1u);
  SInt v(5);
  u.AddList(USER_DATA::OpenPuzzleCountStep, v, false);
  v.Set(6);
  EXPECT_EQ((*u.GetList(USER_DATA::OpenPuzzleCountStep))[0].Get(), 5) << "the list holds a copy";
}

TEST(UserDataStore, TextOperationsCreateAMissingTextMap) {
  UserData u;
  u._string.reset();
  EXPECT_EQ(u.GetString(USER_DATA::Uid), "");
  // Reset again so that the write also starts without a map, whatever the read before it left
  // behind.
  u._string.reset();
  u.SetString(USER_DATA::Uid, "x");
  EXPECT_EQ(u.GetString(USER_DATA::Uid), "x");
}

// hashSize and version mirror the .NET Dictionary. The size grows through 3 and 7 to 17 once ten
// keys are in, and the version rises by one with each Set.
TEST(UserDataStore, DictionaryBookkeepingFollowsTheStandardCollection) {
  nrbf::NetDict<int> d;
  EXPECT_EQ(d.hashSize(), 0);
  d.Set("a", 1);
  EXPECT_EQ(d.hashSize(), 3);
  for (int i = 0; i < 9; ++i) d.Set(std::to_string(i), i);
  EXPECT_EQ(d.hashSize(), 17);
  EXPECT_EQ(d.version(), 10);
  d.Set("a", 2);
  EXPECT_EQ(d.version(), 11) << "replacing a value counts as a change";
  d.Remove("0");
  // "a" sits in slot 0 and "0" in slot 1. Removing "0" frees slot 1, so "new" lands there and is
  // visited second instead of last.
  d.Set("new", 5);
  std::vector<std::string> order;
  d.ForEach([&](const std::string& k, int) { order.push_back(k); });
  EXPECT_EQ(order[1], "new") << "a freed slot is reused by the next key";
}

// Sets only what the sorting tests depend on: the number tells records apart, the ticks order
// them, and the progress marks them as solved or not.
std::shared_ptr<IngStageInfo> Record(int num, int64_t ticks, float progress) {
  auto r = std::make_shared<IngStageInfo>();
  r->imageNum = num;
  r->lastPlayDate = nrbf::DateTime::FromTicks(ticks, nrbf::DateTime::Local);
  r->progress = progress;
  return r;
}

TEST(UnfinishedPuzzles, SortDropsSolvedRecordsAndPutsTheMostRecentFirst) {
  IngData d;
  d._list.Add(Record(1, 100, 0.5f));
  // A progress of 1.0 counts as solved and is dropped although it is the most recent; 0.99 stays.
  // The remaining ticks, 200 and 100, put record 3 before record 1.
  d._list.Add(Record(2, 300, 1.0f));
  d._list.Add(Record(3, 200, 0.99f));
  SortIngData(d, nrbf::DateTime::FromTicks(1000, nrbf::DateTime::Local));
  ASSERT_EQ(d._list.Count(), 2u);
  EXPECT_EQ(d._list[0]->imageNum, 3);
  EXPECT_EQ(d._list[1]->imageNum, 1);
  IngData empty;
  SortIngData(empty, nrbf::DateTime{});
  EXPECT_TRUE(empty._list.Empty());
}

TEST(UnfinishedPuzzles, AFourthStageReplacesTheLastRecord) {
  IngData d;
  d._list.Add(Record(1, 300, 0.1f));
  d._list.Add(Record(2, 200, 0.1f));
  d._list.Add(Record(3, 100, 0.1f));
  // Comparing addresses shows that the existing record itself is returned, so changes by the
  // caller reach the list.
  IngStageInfo& same = FindOrAddIngStage(d, 2);
  EXPECT_EQ(&same, d._list[1].get()) << "a stage with a record keeps it";
  // With three records present, the new one takes the last place. In a list sorted most recent
  // first, that is the one played longest ago.
  IngStageInfo& fresh = FindOrAddIngStage(d, 9);
  ASSERT_EQ(d._list.Count(), 3u);
  EXPECT_EQ(&fresh, d._list[2].get());
  EXPECT_EQ(d._list[0]->imageNum, 1);
  EXPECT_EQ(d._list[1]->imageNum, 2);
  // The caller fills in the number and the date; its 400 ticks then beat 300, and sorting moves
  // the record from last to first.
  fresh.imageNum = 9;
  fresh.lastPlayDate = nrbf::DateTime::FromTicks(400, nrbf::DateTime::Local);
  SortIngData(d, nrbf::DateTime::FromTicks(500, nrbf::DateTime::Local));
  EXPECT_EQ(d._list[0]->imageNum, 9);
}

// The copy gets its own list of shared pointers. Removing an entry from one leaves the other
// alone, but a change inside an entry shows in both.
TEST(UnfinishedPuzzles, CopySharesPieceEntriesButNotTheList) {
  IngStageInfo a;
  a.moveCount = 4;
  IngBlockList blocks;
  blocks.Add(std::make_shared<IngBlockInfo>(0, 0, 1, 1));
  blocks.Add(std::make_shared<IngBlockInfo>(1, 0, 0, 1));
  a._block = blocks;
  IngStageInfo b(a);
  b.moveCount = 9;
  b._block->RemoveAt(1);
  EXPECT_EQ(a.moveCount, 4);
  EXPECT_EQ(a._block->Count(), 2u);
  (*b._block)[0]->slot_x = 7;
  EXPECT_EQ((*a._block)[0]->slot_x, 7) << "entries are shared";
  EXPECT_EQ(IngStageInfo().imageNum, 0);
  EXPECT_EQ(IngStageInfo().lastPlayDate.Ticks(), 0);
  EXPECT_FALSE(IngStageInfo()._block.has_value());
}

}  // namespace
