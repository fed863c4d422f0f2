// The few things the board reads from the data manager and the popup stack, each safe without them.
#include "puzzle/BoardEnv.h"

#include "data/DataMgr.h"
#include "engine/ui/EventSystem.h"
#include "ui/PopupMgr.h"

namespace boardenv {

GameMode Mode() { return DataMgr::instance ? DataMgr::instance->currentGameMode : GameMode::Stage; }
int StageNum() { return DataMgr::instance ? DataMgr::instance->currentStageNum : 1; }
const IngStageInfo* ResumedGame() { return DataMgr::instance ? DataMgr::instance->ingGame.get() : nullptr; }
IngData* IngStore() { return DataMgr::instance ? &DataMgr::instance->ingData : nullptr; }
void RequestIngSave() {
    if (DataMgr::instance) DataMgr::instance->isNeedIngSave = true;
}
engine::Object* Snow() { return DataMgr::instance ? DataMgr::instance->Snow() : nullptr; }

void PollBackKey() { PopupMgr::PollBackKey(); }
bool AnyCloseButton() { return PopupMgr::instance && !PopupMgr::instance->_closeBtns.empty(); }
bool IsOverInterface(int fingerId) { return engine::EventSystem::IsPointerOverGameObject(fingerId); }

}  // namespace boardenv
