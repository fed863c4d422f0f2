// The interface atlas holder's single instance.
#include "data/AtlasMgr.h"

AtlasMgr* AtlasMgr::instance = nullptr;

void AtlasMgr::Awake() { instance = this; }

void AtlasMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}
