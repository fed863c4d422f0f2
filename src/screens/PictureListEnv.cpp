// What the picture lists need from the scene that shows them; each scene's controller fills its own entry.
#include "screens/PictureListEnv.h"

#include "data/DataMgr.h"

PictureListEnv& PictureListEnv::For(SCENE scene) {
    static PictureListEnv env[3];
    const int i = static_cast<int>(scene);
    return env[i >= 0 && i < 3 ? i : 0];
}

PictureListEnv& PictureListEnv::Current() {
    return For(DataMgr::instance ? DataMgr::instance->currentScene : SCENE::Title);
}
