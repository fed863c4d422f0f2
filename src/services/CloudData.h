// The cloud keys of the player's progress; a key's name is the enumerator's text.
#pragma once
#include <string_view>

enum class CLOUD_DATA { BrindlePuzzle_userData = 0, BrindlePuzzle_ingData = 1 };

constexpr std::string_view ToName(CLOUD_DATA d) {
    return d == CLOUD_DATA::BrindlePuzzle_userData ? "BrindlePuzzle_userData" : "BrindlePuzzle_ingData";
}
