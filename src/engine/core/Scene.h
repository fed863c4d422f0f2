// Scenes: builders registered by name, loading at the end of a frame, background loading, surviving objects.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    const std::vector<Object*>& Roots() const { return roots_; }

private:
    friend class Object;
    friend class World;
    friend class Scenes;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
};

// Progress of a background load. It holds at 0.9 until allowSceneActivation is set.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class Scenes {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder b);
    static bool IsRegistered(const std::string& name);
    // Replaces the loaded scene at the end of this frame.
    static void Load(const std::string& name);
    // Starts a background load; keep the returned pointer to watch progress and allow activation.
    static std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
    static Scene* Active();
    static std::string ActiveName();
    // Finds an active object by name in every loaded scene (the surviving ones included).
    static Object* Find(const std::string& name);
    // Keeps a root object (and its subtree) across scene changes.
    static void DontDestroyOnLoad(Object* obj);
};

}  // namespace engine
