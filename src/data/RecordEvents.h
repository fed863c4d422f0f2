// Events of the player's record that the layers above may follow (the analytics manager does): the record
// raises them without knowing who listens.
#pragma once

#include "engine/core/OwnedHook.h"

struct RecordEvents {
    // A stage was cleared for the first time; clearCount is the new number of cleared stages.
    static engine::OwnedHook<void(int clearCount)>& FirstClear() {
        static engine::OwnedHook<void(int)> hook;
        return hook;
    }
};
