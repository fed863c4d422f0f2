// The board's sound effects go through this hook, which the sound manager sets; by default they are logged.
#include "puzzle/BoardSound.h"

#include "engine/core/Log.h"

namespace {
BoardSound::Player& CurrentPlayer() {
    static BoardSound::Player player;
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

void BoardSound::SetPlayer(Player p) { CurrentPlayer() = std::move(p); }
void BoardSound::ResetPlayer() { CurrentPlayer() = nullptr; }
