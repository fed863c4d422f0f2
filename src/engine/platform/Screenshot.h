// Reading the screen: a rectangle of the last drawn frame as an RGB24 texture, or the whole screen as a PNG.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Screenshot {
public:
    // A rectangle in screen pixels (lower-left origin) of what the current device drew; null when nothing draws.
    // Call it after the frame is drawn (an end-of-frame routine).
    static std::shared_ptr<Texture> Capture(const Rect& screenRect);
    static std::shared_ptr<Texture> CaptureScreen();
    static bool SavePng(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
