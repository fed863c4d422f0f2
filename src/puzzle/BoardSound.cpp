// The board's sound effects go through this hook, which the sound manager sets; by default they are logged.
#include "puzzle/BoardSound.h"

#include "engine/core/Log.h"
#include "engine/core/OwnedHook.h"

namespace {
engine::OwnedHook<void(const std::string&, bool, float)>& CurrentPlayer() {
    static engine::OwnedHook<void(const std::string&, bool, float)> player;
    return player;
}
}  // namespace

void BoardSound::PlaySfx(const std::string& name, bool isLoop, float volumeAdjust) {
    if (auto& p = CurrentPlayer()) {
        p(name, isLoop, volumeAdjust);
        return;
    }
    engine::Log::Info("SFX " + name);
}

void BoardSound::SetPlayer(const void* owner, Player p) { CurrentPlayer().Set(owner, std::move(p)); }
void BoardSound::ResetPlayer(const void* owner) { CurrentPlayer().Clear(owner); }
