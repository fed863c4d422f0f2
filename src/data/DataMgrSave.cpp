// The data manager's two save files: loading (a damaged file is kept aside and replaced by a fresh one),
// end-of-frame writes at most once per frame per file, and the flush on going to the background.
#include <cstdio>

#include "data/DataMgr.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace {

// "20261222-203000" from a local date-time.
std::string Stamp(const nrbf::DateTime& t) {
  int64_t secs = t.Ticks() / nrbf::DateTime::kTicksPerSecond - nrbf::DateTime::kUnixEpochTicks / nrbf::DateTime::kTicksPerSecond;
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);  // the ticks already hold local wall-clock time
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::string DataMgr::UserDataPath() const { return engine::Paths::PersistentDataPath() + kUserDataFile; }
std::string DataMgr::IngDataPath() const { return engine::Paths::PersistentDataPath() + kIngDataFile; }

void DataMgr::UseKey() {
  if (!key.empty() && key != SaveCodec::Key()) {
    try {
      SaveCodec::SetKey(key);
    } catch (const SaveError& e) {
      engine::Log::Error(std::string("Save key rejected -> ") + e.what());
    }
  }
}

void DataMgr::KeepAside(const std::string& path, const std::string& why) {
  std::string error;
  std::string target = engine::KeepAside(path, Stamp(now()), &error);
  if (target.empty()) {
    engine::Log::Error("DataLoad Error -> " + path + " cannot be read (" + why + ") and could not be kept aside: " +
                       error);
  } else {
    engine::Log::Error("DataLoad Error -> " + path + " cannot be read (" + why + "); kept as " + target +
                       ", starting afresh");
  }
}

void DataMgr::LoadUserData() {
  UseKey();
  std::string path = UserDataPath();
  // Anything in the file's place (a FIFO or a folder too) is read, refused and kept aside, never waited on.
  if (engine::PathExists(path)) {
    try {
      UserDataList list = SaveCodec::BinaryDeserialize<UserDataList>(path);
      if (list.Empty()) throw SaveError("the record list is empty");
      user = std::move(list[0]);
    } catch (const std::exception& e) {
      KeepAside(path, e.what());
      CreateFreshUser();
    }
  } else {
    InitUserData();
  }
  SetStageData();
}

void DataMgr::CreateFreshUser() {
  user = UserData();
  user.SetString(USER_DATA::Uid, engine::Device::UniqueIdentifier());
  SaveUserDataNow();
}

void DataMgr::InitUserData() {
  // A new player starts with no preferences, except the list of bundles on the device: the files stay, and the
  // version check of this very start has just recorded them (forgetting it would fetch them all again).
  const bool hadBundles = engine::Prefs::HasKey(kDownloadListKey);
  const std::string bundles = engine::Prefs::GetString(kDownloadListKey, "");
  engine::Prefs::DeleteAll();
  if (hadBundles) engine::Prefs::SetString(kDownloadListKey, bundles);
  CreateFreshUser();
}

void DataMgr::SaveUserData() { isNeedSave = true; }

void DataMgr::SaveUserDataNow() {
  if (isNeedSaveNow) return;
  isNeedSave = false;
  isNeedSaveNow = true;
  if (StartRoutine(SaveUserDataAtEndOfFrame()) == 0) {
    // Not running in a frame loop (inactive): write at once rather than never.
    SaveUserDataFile();
    isNeedSaveNow = false;
  }
}

engine::Routine DataMgr::SaveUserDataAtEndOfFrame() {
  co_await engine::EndOfFrame();
  SaveUserDataFile();
  isNeedSaveNow = false;
}

bool DataMgr::SaveUserDataFile() {
  UseKey();
  user.SetTime(USER_DATA::SaveTime, now());
  try {
    SaveCodec::WriteFileAtomic(UserDataPath(), SaveCodec::SerializeSingle(user) + "\n");
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Save Failed -> ") + UserDataPath() + ": " + e.what());
    isNeedSave = true;  // try again when the app next goes to the background
    return false;
  }
}

void DataMgr::LoadIngData() {
  UseKey();
  std::string path = IngDataPath();
  if (engine::PathExists(path)) {
    try {
      IngDataList list = SaveCodec::BinaryDeserialize<IngDataList>(path);
      if (list.Empty()) throw SaveError("the list of unfinished puzzles is empty");
      ingData = std::move(list[0]);
    } catch (const std::exception& e) {
      KeepAside(path, e.what());
      InitIngData();
    }
  } else {
    InitIngData();
  }
  SortIngData();
}

void DataMgr::InitIngData() {
  ingData = IngData();
  SaveIngDataFile();
}

void DataMgr::SaveIngData() { isNeedIngSave = true; }

void DataMgr::SaveIngDataNow() {
  if (isNeedIngSaveNow) return;
  isNeedIngSave = false;
  isNeedIngSaveNow = true;
  if (StartRoutine(SaveIngDataAtEndOfFrame()) == 0) {
    SaveIngDataFile();
    isNeedIngSaveNow = false;
  }
}

engine::Routine DataMgr::SaveIngDataAtEndOfFrame() {
  co_await engine::EndOfFrame();
  SaveIngDataFile();
  isNeedIngSaveNow = false;
}

bool DataMgr::SaveIngDataFile() {
  UseKey();
  try {
    SaveCodec::WriteFileAtomic(IngDataPath(), SaveCodec::SerializeSingle(ingData) + "\n");
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Save Failed -> ") + IngDataPath() + ": " + e.what());
    isNeedIngSave = true;
    return false;
  }
}

void DataMgr::CheckSaveDataNow() {
  if (isNeedSaveNow || isNeedSave) {
    isNeedSaveNow = false;
    isNeedSave = false;
    SaveUserDataFile();
  }
  if (isNeedIngSaveNow || isNeedIngSave) {
    isNeedIngSaveNow = false;
    isNeedIngSave = false;
    SaveIngDataFile();
  }
}
