// The board's sound effects go through this hook, which the sound manager sets; by default they are logged.
#pragma once

#include <functional>
#include <string>

class BoardSound {
public:
    using Player = std::function<void(const std::string& name, bool isLoop, float volumeAdjust)>;
    // Plays an effect by name through the installed player (or logs "SFX name" when none is set).
    static void PlaySfx(const std::string& name, bool isLoop = false, float volumeAdjust = 1.0f);
    // Only the owner that set a player removes it.
    static void SetPlayer(const void* owner, Player p);
    static void ResetPlayer(const void* owner);
};
