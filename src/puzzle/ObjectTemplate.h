// A named recipe for a scene object (what a prefab is elsewhere): the pool builds copies from it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

struct ObjectTemplate {
    std::string name;
    // Builds a fresh object (with its components and children) under parent.
    std::function<engine::Object*(engine::Object* parent)> build;
};
