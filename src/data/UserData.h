// The player's record: six text-keyed maps of masked counters, lists, times and texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/BInt.h"
#include "data/SInt.h"
#include "data/nrbf/DateTime.h"
#include "data/nrbf/NetCollections.h"

// Keys of the record; only their names reach storage.
enum class USER_DATA {
  Uid,
  ClearCount,
  StageMoveCount,
  StageBlockCount,
  SaveTime,
  RewardedPictureNumList,
  RankTryCount,
  OpenPuzzleCountStep,
};

std::string_view ToName(USER_DATA k);

class UserData {
 public:
  using SIntList = nrbf::NetList<SInt>;
  using SIntDict = nrbf::NetDict<SInt>;

  nrbf::NetDict<BInt> _bInt;
  nrbf::NetDict<SInt> _sInt;
  nrbf::NetDict<SIntList> _list;
  nrbf::NetDict<std::optional<nrbf::DateTime>> _time;
  // A record read from storage may lack its text map; the text operations create it.
  // A text may be null (a stream written by .NET can hold one): kept as null until set, read as "".
  std::optional<nrbf::NetDict<std::optional<std::string>>> _string = nrbf::NetDict<std::optional<std::string>>();
  nrbf::NetDict<SIntDict> _dict;

  void SetBInt(USER_DATA k, const mpz_class& value);
  BInt& GetBInt(USER_DATA k);

  void SetSInt(USER_DATA k, int32_t value) { SetSInt(ToName(k), value); }
  void SetSInt(std::string_view key, int32_t value);
  SInt& GetSInt(USER_DATA k, int32_t defaultValue) { return GetSInt(ToName(k), defaultValue); }
  SInt& GetSInt(std::string_view key, int32_t defaultValue);

  void SetList(USER_DATA k, SIntList list);
  void AddList(USER_DATA k, const SInt& v, bool isAllowEqual);
  SIntList* GetList(USER_DATA k);
  int FindIndexFromList(USER_DATA k, int32_t v, bool isRemove);
  void RemoveAtList(USER_DATA k, int32_t v) { FindIndexFromList(k, v, true); }

  void SetTime(USER_DATA k, std::optional<nrbf::DateTime> t);
  std::optional<nrbf::DateTime> GetTime(USER_DATA k) const;

  void SetString(USER_DATA k, std::string text);
  const std::string& GetString(USER_DATA k);

  void SetDict(USER_DATA k, std::string_view k2, int32_t value);
  SInt* GetDict(USER_DATA k, std::string_view k2);
};
