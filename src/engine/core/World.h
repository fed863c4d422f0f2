// The runtime behind objects, components, scenes and routines: runs one frame in the engine's fixed order.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

class World {
public:
    static World& Get();
    // Destroys everything and starts empty (tests; the application at exit).
    static void Reset();

    // One frame: input → Start/Update → routines → tweens, LateUpdate → render → end-of-frame routines → scene change.
    void Frame();
    // Pause (going to the background) or resume, sent to every live component.
    void SendApplicationPause(bool paused);
    // Called between LateUpdate and the end-of-frame routines.
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
    // Called at the start of each frame before Update (the platform pumps events here).
    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }

    // While a build scope is open, Awake and OnEnable wait until it closes, so a builder can wire
    // references first (as a scene file would).
    void BeginBuild() { buildDepth_++; }
    void EndBuild();

    Scene* ActiveScene() { return active_.get(); }
    Scene* PersistentScene() { return persistent_.get(); }
    Object* FindActive(const std::string& name);
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Runs fn and logs an Exception entry if it throws (the game goes on).
    static void Guard(const char* where, const std::function<void()>& fn);

    size_t RoutineCount() const { return routines_.size(); }
    // Seconds of real time until the first routine waiting on Seconds or RealSeconds is due (0 when one is due
    // already), or a negative number when none waits on time: how long an idle loop may sleep.
    double SecondsToNextTimedRoutine() const;
    size_t ComponentCount() const { return components_.size(); }

private:
    friend class Object;
    friend class Component;
    friend class Scenes;
    World();
    ~World();

    struct RoutineEntry {
        Routine routine;
        Component* owner;
        bool killed = false;
    };

    void Register(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void DestroyComponent(Component* c);
    void DestroyObject(Object* o);
    void MoveToScene(Object* o, Scene* target);
    RoutineId Start(Component* owner, Routine r);
    void Stop(RoutineId id);
    void ResumeReady(bool endOfFrame);
    bool Ready(const WaitState& w, bool endOfFrame) const;
    void Resume(RoutineId id);
    void DoSceneChange();
    void Collect();
    void AdvanceAsync();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingAwake_;
    std::map<RoutineId, RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<RoutineId> runningStack_;
    uint64_t nextOrder_ = 1;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    bool needCollect_ = false;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::string pendingAsyncName_;
    std::map<std::string, Scenes::Builder> builders_;
    std::function<void()> renderHook_, inputHook_;
};

// Opens a build scope for its lifetime.
struct BuildScope {
    BuildScope() { World::Get().BeginBuild(); }
    ~BuildScope() { World::Get().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
