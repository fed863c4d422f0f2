// Operations of the player's record; a missing key answers with its default and never fails.
#include "data/UserData.h"

// Keeps the player's record as maps whose text keys come from ToName, so changing a name there
// cuts off values stored under the old one. Counters are changed in place when their key exists
// and inserted otherwise. Reading a counter or a text can itself add an entry, while reading a
// list, a time or an inner dictionary value leaves the record as it was.
std::string_view ToName(USER_DATA k) {
  switch (k) {
    case USER_DATA::Uid: return "Uid";
    case USER_DATA::ClearCount: return "ClearCount";
    case USER_DATA::StageMoveCount: return "StageMoveCount";
    case USER_DATA::StageBlockCount: return "StageBlockCount";
    case USER_DATA::SaveTime: return "SaveTime";
    case USER_DATA::RewardedPictureNumList: return "RewardedPictureNumList";
    case USER_DATA::RankTryCount: return "RankTryCount";
    case USER_DATA::OpenPuzzleCountStep: return "OpenPuzzleCountStep";
  }
  return "";
}

void UserData::SetBInt(USER_DATA k, const mpz_class& value) {
  if (BInt* b = _bInt.Find(ToName(k))) {
    b->Set(value);
  } else {
    _bInt.Set(ToName(k), BInt(value));
  }
}

BInt& UserData::GetBInt(USER_DATA k) {
  if (BInt* b = _bInt.Find(ToName(k))) return *b;
  // The default is stored as well as returned, so the caller always gets a reference into the
  // record and can change the counter through it.
  return _bInt.Set(ToName(k), BInt(0));
}

void UserData::SetSInt(std::string_view key, int32_t value) {
  if (SInt* s = _sInt.Find(key)) {
    s->Set(value);
  } else {
    _sInt.Set(key, SInt(value));
  }
}

SInt& UserData::GetSInt(std::string_view key, int32_t defaultValue) {
  if (SInt* s = _sInt.Find(key)) return *s;
  // The default counts only while the key is missing; once stored, a later call with another
  // default gets the first one.
  return _sInt.Set(key, SInt(defaultValue));
}

void UserData::SetList(USER_DATA k, SIntList list) { _list.Set(ToName(k), std::move(list)); }

void UserData::AddList(USER_DATA k, const SInt& v, bool isAllowEqual) {
  SIntList* l = _list.Find(ToName(k));
  if (!l) {
    SIntList fresh;
    fresh.Add(v.Copy());
    _list.Set(ToName(k), std::move(fresh));
    return;
  }
  if (!isAllowEqual) {
    // Duplicates are judged by the number held, not by the SInt object. With 3 and 5 in the list,
    // adding 5 changes nothing unless isAllowEqual is set.
    int32_t want = v.Get();
    for (const SInt& m : *l)
      if (m.Get() == want) return;
  }
  l->Add(v.Copy());
}

UserData::SIntList* UserData::GetList(USER_DATA k) { return _list.Find(ToName(k)); }

int UserData::FindIndexFromList(USER_DATA k, int32_t v, bool isRemove) {
  SIntList* l = _list.Find(ToName(k));
  if (!l) return -1;
  for (size_t i = 0; i < l->Count(); ++i) {
    if ((*l)[i].Get() == v) {
      // Only the first match goes, and the index returned is the one it had before removal.
      if (isRemove) l->RemoveAt(i);
      return static_cast<int>(i);
    }
  }
  return -1;
}

void UserData::SetTime(USER_DATA k, std::optional<nrbf::DateTime> t) { _time.Set(ToName(k), t); }

std::optional<nrbf::DateTime> UserData::GetTime(USER_DATA k) const {
  const auto* t = _time.Find(ToName(k));
  // A missing key and a stored empty time give the same answer.
  return t ? *t : std::nullopt;
}

void UserData::SetString(USER_DATA k, std::string text) {
  if (!_string) _string.emplace();
  _string->Set(ToName(k), std::move(text));
}

const std::string& UserData::GetString(USER_DATA k) {
  if (!_string) _string.emplace();
  if (const std::optional<std::string>* s = _string->Find(ToName(k))) {
    // Static because the function returns a reference, which must outlive the call; the stored
    // null stays null.
    static const std::string kNull;
    return *s ? **s : kNull;
  }
  return *_string->Set(ToName(k), std::string());
}

void UserData::SetDict(USER_DATA k, std::string_view k2, int32_t value) {
  SIntDict* inner = _dict.Find(ToName(k));
  if (!inner) inner = &_dict.Set(ToName(k), SIntDict());
  if (SInt* s = inner->Find(k2)) {
    s->Set(value);
  } else {
    inner->Set(k2, SInt(value));
  }
}

SInt* UserData::GetDict(USER_DATA k, std::string_view k2) {
  SIntDict* inner = _dict.Find(ToName(k));
  return inner ? inner->Find(k2) : nullptr;
}
