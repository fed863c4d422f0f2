// The shared start of the title, main and game scenes.
#include "screens/SceneStart.h"

#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

// Runs a scene's init once the game data is there. A live manager with isLoadGame unset calls init
// at once; with the flag set, or with a manager just made from the template, init joins the
// load-complete delegate before Init(scene), so a load that completes inside that call still
// reaches it.
void JoinDataMgr(const void* owner, SCENE scene, const std::function<engine::Object*()>& dataMgrTemplate,
                 const std::function<void()>& init, const std::string& where) {
    if (engine::Scenes::Find("DataMgr") && DataMgr::instance) {
        if (!DataMgr::instance->isLoadGame) {
            init();
            return;
        }
        DataMgr::instance->loadDataCompleteDelegate.Add(owner, init);
        DataMgr::instance->Init(scene);
        return;
    }
    engine::Object* o = dataMgrTemplate ? dataMgrTemplate() : nullptr;
    if (!o || !DataMgr::instance) {
        engine::Log::Error(where + " Error -> the data manager could not be made");
        return;
    }
    // Later scenes look the manager up by this name, so it must match the search above.
    o->name = "DataMgr";
    o->transform.localPosition = {0, 0, 0};
    o->transform.localRotationZ = 0;
    if (o->Parent()) o->SetParent(nullptr);
    DataMgr::instance->loadDataCompleteDelegate.Add(owner, init);
    DataMgr::instance->Init(scene);
}
