// The few things the board reads from the data manager and the popup stack, each safe without them.
#pragma once

#include "data/IngData.h"
#include "data/Types.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace boardenv {

GameMode Mode();
int StageNum();
// The unfinished puzzle being resumed, or none.
const IngStageInfo* ResumedGame();
// The unfinished-puzzle records (at most three), or none without a data manager.
IngData* IngStore();
// Marks the unfinished puzzles for the deferred save.
void RequestIngSave();
// The scenes' snow effect, or none.
engine::Object* Snow();

// The back key, once a frame: pressed and not locked, it presses the newest close button.
void PollBackKey();
// A popup with a close button is open.
bool AnyCloseButton();
// The finger of a touch that began this frame is over an interface element.
bool IsOverInterface(int fingerId);

}  // namespace boardenv
