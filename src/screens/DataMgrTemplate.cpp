// What the template holds: the data manager, the run-long managers, and the sound clips of the package.
#include "screens/DataMgrTemplate.h"

#include "audio/SoundMgr.h"
#include "data/AssetMgr.h"
#include "data/DataMgr.h"
#include "data/LocalMgr.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "services/AdMgr.h"
#include "services/FirebaseMgr.h"
#include "services/PlatformMgr.h"
#include "services/PushMgr.h"
#include "ui/PopupMgr.h"

// Builds one object carrying the data manager and its companion managers, and gives the sound
// manager its clips from the package folders. The BuildScope lasts until the function returns and
// holds back each Awake until then, so the components can be added and filled in step by step.
engine::Object* CreateDataMgrFromTemplate() {
    engine::BuildScope scope;
    engine::Object* obj = engine::Object::Create("DataMgr");
    obj->AddComponent<DataMgr>();
    auto* sound = obj->AddComponent<SoundMgr>();
    const std::string& pkg = engine::Paths::PackageDataPath();
    // Both clip lists are set inside the scope, so they are in place before SoundMgr's Awake.
    sound->_sfxAudioClip = SoundMgr::LoadFolder(pkg + "/sounds", false);
    sound->_bgmAudioClip = SoundMgr::LoadFolder(pkg + "/music", true);
    obj->AddComponent<PlatformMgr>();
    obj->AddComponent<AdMgr>();
    obj->AddComponent<PushMgr>();
    obj->AddComponent<FirebaseMgr>();
    obj->AddComponent<AssetMgr>();
    obj->AddComponent<PopupMgr>();
    obj->AddComponent<LocalMgr>();
    engine::Scenes::DontDestroyOnLoad(obj);
    return obj;
}
