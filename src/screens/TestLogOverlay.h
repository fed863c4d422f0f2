// The test-build overlay every scene shows: the 10 newest errors under a "========" line, and a frame-rate
// read-out until the first error. The scene controllers keep the fields; the behaviour lives here once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Text;
}

// Adds an entry (test builds only): marks the error, keeps the 10 newest and redraws the label.
void AppendTestLog(std::vector<std::string>& log, bool& isError, engine::Text* debugText, const std::string& entry);
// "DEBUG FPS: {0}" every frequency seconds of real time, until *isError is set.
engine::Routine FpsReadout(const bool* isError, engine::Text* debugText, float frequency);
