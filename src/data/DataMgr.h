// The data manager: the one component that lives for the whole run and owns the player's record, the stage
// list, the unfinished puzzles, the settings and the state handed from one scene to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/AssetBundleInfo.h"
#include "data/IngData.h"
#include "data/LocalTextInfo.h"
#include "data/StageInfo.h"
#include "data/SystemLanguage.h"
#include "data/Types.h"
#include "data/UserData.h"
#include "data/nrbf/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class WebRequest;
}

// Operations without arguments, called in the order they were added; each is added under an owner key
// so that its owner can take it out again.
class ActionList {
 public:
  void Add(const void* owner, std::function<void()> fn) { items_.emplace_back(owner, std::move(fn)); }
  void Remove(const void* owner) {
    std::erase_if(items_, [&](const auto& e) { return e.first == owner; });
  }
  // Calls every operation of a snapshot, so an operation may remove itself.
  void Invoke() const {
    auto copy = items_;
    for (auto& [owner, fn] : copy)
      if (fn) fn();
  }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> items_;
};

class DataMgr : public engine::Component {
 public:
  using UserData = ::UserData;
  using USER_DATA = ::USER_DATA;

  static DataMgr* instance;
  static constexpr int kStageCount = 500;
  static constexpr const char* kUserDataFile = "/udf.bin";
  static constexpr const char* kIngDataFile = "/id.bin";

  // Takes the switches and version-file addresses of the build's settings (ApplyStartupSettings).
  DataMgr();
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- the player's record
  UserData user;
  std::optional<UserData> cloudUser;
  std::vector<StageInfo> _stageData;

  int ClearCount();
  void ClearCount(int value);
  int RankTryCount();
  void RankTryCount(int value);
  int OpenPuzzleCountStep();
  void OpenPuzzleCountStep(int value);
  bool IsClearStage(int num);
  bool IsRewardedPicture(int num);
  // Records a clear; true asks the caller to show the review prompt.
  bool AddClearStage(int num, int moveCount, int blockCount);
  void AddRewardedPicture(int num);
  void SetStageData();

  // ---- the unfinished puzzles
  IngData ingData;
  std::optional<IngData> cloudIng;
  std::shared_ptr<IngStageInfo> ingGame;  // the copy being resumed; none for a fresh start
  void SortIngData();

  // ---- save files
  bool isNeedSave = false;
  bool isNeedSaveNow = false;
  bool isNeedIngSave = false;
  bool isNeedIngSaveNow = false;

  void LoadUserData();
  void InitUserData();
  void SaveUserData();
  void SaveUserDataNow();
  // Writes the record at once; false (and logged) when the file could not be written.
  bool SaveUserDataFile();
  void LoadIngData();
  void InitIngData();
  void SaveIngData();
  void SaveIngDataNow();
  bool SaveIngDataFile();
  void CheckSaveDataNow();

  std::string UserDataPath() const;
  std::string IngDataPath() const;

  // The local date-time used for save times, play dates and ages; tests replace it with a fixed clock.
  static std::function<nrbf::DateTime()> now;

  // ---- settings, switches and state across scenes (the start-up sequence lives in DataMgrLoad.cpp)
  SCENE currentScene = SCENE::Title;
  int currentStageNum = 1;
  GameMode currentGameMode = GameMode::Stage;
  Menu currentMenu = Menu::Ing;
  double pictureListNormalizedPosition = 1.0;
  double completeListNormalizedPosition = 1.0;
  double moreGameListNormalizedPosition = 0.0;
  int rewardPictureNum = 0;
  bool isLoadGame = false;
  bool isLoadComplete = false;
  ActionList loadDataCompleteDelegate;
  int lockStart = 11;
  int adPerPicture = 3;
  bool isCheckVer = true;
  bool isTestMode = false;
  bool isDataTest = false;
  bool isSoundOn = true;
  bool isBgmOn = true;
  bool isPushOn = true;
  SystemLanguage language = SystemLanguage::English;  // stored by name under "language"
  std::string key;       // the save cipher key; empty means the build's default
  std::vector<LocalTextInfo> _localTxt;

  bool IsLoadComplete() const { return isLoadComplete; }
  bool IsDataTest() const { return isDataTest; }
  bool IsTestMode() const { return isTestMode; }

  // ---- settings in the preference store and the start-up load (DataMgrLoad.cpp)
  enum class DATA_TYPE { VER = 0, LOCALIZE = 1, END = 2 };
  SystemLanguage Language() const { return language; }
  void Language(SystemLanguage value);
  bool IsSoundOn() const { return isSoundOn; }
  void IsSoundOn(bool value);
  bool IsBgmOn() const { return isBgmOn; }
  void IsBgmOn(bool value);
  bool IsPushOn() const { return isPushOn; }
  void IsPushOn(bool value);
  // Reads the settings and starts the load sequence.
  void Init(SCENE scene);
  void LoadData();
  void LoadData(DATA_TYPE type, bool isOnly);
  void LoadDataComplete();
  // The language of --lang, once the record is loaded (a first start has emptied the preferences).
  void ApplyAskedLanguage();
  // The scenes' snow effect ("Particle System_snow"), looked up again once the kept one is destroyed.
  engine::Object* Snow();
  static std::string GetBinFileName(DATA_TYPE type);
  std::string GetLoadPath(DATA_TYPE type) const;
  // Managers that live with the data manager but sit above this folder put their start-up here
  // (the sound manager's and the notifications' Init); empty ones are skipped.
  static std::function<void()> soundMgrInit;
  static std::function<void()> pushMgrInit;

  // ---- version check and downloaded bundles (DataMgrVersion.cpp)
  // The preference that lists the bundles on the device.
  static constexpr const char* kDownloadListKey = "downloadAssetList";
  // Version-file addresses; a relative one names a file in the package data folder.
  std::string versionFileUrl = "version.json";
  std::string testVersionFileUrl = "version_test.json";
  // The app's own version text, compared with the store's.
  std::string appVersion;
  // What the network may cost a start: the title waits at most checkSeconds in all (bundles still missing then
  // are fetched at the next start), and no answer is held past its cap; past a cap it is dropped and logged.
  struct NetworkLimits {
    double checkSeconds = 5;
    size_t versionFileBytes = size_t{64} << 10;
    size_t bundleBytes = size_t{64} << 20;
    size_t totalBytes = size_t{256} << 20;
    size_t bundles = 64;
  } networkLimits;
  // Copies StartupSettings::Current() (settings.json and the command line) into the switches and addresses.
  void ApplyStartupSettings();
  void CheckUpdate();
  std::optional<std::vector<AssetBundleInfo>> LoadDownloadAssetBundleList();
  void SaveDownloadAssetBundleList(const std::vector<AssetBundleInfo>& list);
  bool SaveAssetFile(const engine::WebRequest& request, const std::string& path);
  void DeleteFile(const std::string& path);

 private:
  engine::Routine LoadDataRoutine(DATA_TYPE type, bool isOnly);
  engine::Routine CheckUpdateRoutine();
  engine::Weak<engine::Object> snow;
  engine::Routine SaveUserDataAtEndOfFrame();
  engine::Routine SaveIngDataAtEndOfFrame();
  void CreateFreshUser();
  void UseKey();
  // Keeps an unreadable save file under a dated name so that nothing is silently lost.
  void KeepAside(const std::string& path, const std::string& why);
  StageInfo* Stage(int num);
};
