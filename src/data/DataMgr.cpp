// The data manager's life as a component: its single instance and the save on going to the background.
#include "data/DataMgr.h"

#include "data/Common.h"

#include "engine/core/Scene.h"

DataMgr* DataMgr::instance = nullptr;

std::function<nrbf::DateTime()> DataMgr::now = [] { return nrbf::DateTime::NowLocal(); };

void DataMgr::Awake() {
  instance = this;
  if (gameObject()) engine::Scenes::DontDestroyOnLoad(gameObject());
  // The interface atlas follows the scene that runs (the language source is set by Init).
  Common::SetCurrentSceneSource([] { return instance ? instance->currentScene : SCENE::Main; });
}

void DataMgr::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DataMgr::OnApplicationPause(bool paused) {
  if (paused) CheckSaveDataNow();
}
