// Text colours shared by several screens.
#pragma once

#include "engine/core/Math.h"

struct ColorSet {
    // Dark grey text of the rank list rows: 8-bit (50, 50, 50, 255).
    static constexpr engine::Color BlackText{50 / 255.f, 50 / 255.f, 50 / 255.f, 1.f};
};
