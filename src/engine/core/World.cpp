// The frame loop of the engine and the bookkeeping of components, routines and scenes.
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Web.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
World* g_world = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // fixed steps of 1/60 s add up with rounding error
}  // namespace

World& World::Get() {
    if (!g_world) g_world = new World();
    return *g_world;
}

void World::Reset() {
    // The pointer is cleared after the delete, so a callback that calls Get during teardown
    // reaches this world and does not create a second one.
    delete g_world;
    g_world = nullptr;
    Tweens::Clear();
    Input::Reset();
    Time::Reset();
}

World::World() : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

World::~World() {
    // Destroy scenes: components get OnDisable and OnDestroy while everything still exists.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        // Iterates over a copy, because destroying a root erases it from roots_.
        auto roots = s->roots_;
        for (Object* o : roots) Object::Destroy(o);
    }
    // Remaining coroutine frames go before Collect frees the components that their entries name as
    // owners.
    routines_.clear();
    Collect();
}

// Logs whatever a callback throws, so one failing component does not stop the rest of the frame.
void World::Guard(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(where) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(where) + ": unknown exception");
    }
}

void World::Register(Component* c) {
    c->order_ = nextOrder_++;
    // The list holds plain pointers in registration order, which is also the order of the
    // callbacks. Collect must drop a pointer before its component is freed.
    components_.push_back(c);
}

// Awake runs once, even for a disabled component; OnEnable runs on each change from not live to
// live.
void World::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard("Awake", [c] { c->Awake(); });
    }
    // Checked again after Awake, which may have destroyed, disabled or already activated this
    // component.
    if (c->destroyed_ || c->live_ || !c->enabled_ || !c->object_->ActiveInHierarchy()) return;
    // Set before the callback, so a nested activation from OnEnable returns early.
    c->live_ = true;
    Guard("OnEnable", [c] { c->OnEnable(); });
}

void World::DeactivateComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    c->StopAllRoutines();
    Guard("OnDisable", [c] { c->OnDisable(); });
    c->StopAllRoutines();  // OnDisable itself must not leave a routine behind
}

void World::DestroyComponent(Component* c) {
    if (c->destroyed_) return;
    DeactivateComponent(c);
    c->destroyed_ = true;
    // A component that never had Awake gets no OnDestroy.
    if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
    c->StopAllRoutines();
    // Weak references stay readable through OnDisable and OnDestroy and turn null from here on.
    // The memory remains until Collect.
    c->KillToken();
    needCollect_ = true;
}

void World::DestroyObject(Object* o) {
    if (o->destroyed_) return;
    // Children are destroyed before the object's own components. The copy is needed because each
    // child removes itself from children_.
    auto kids = o->children_;
    for (Object* ch : kids) DestroyObject(ch);
    Tweens::StopAll(o);
    for (auto& c : o->components_) DestroyComponent(c.get());
    o->destroyed_ = true;
    o->KillToken();
    // An object with a parent is listed among its children, otherwise among the scene's roots, so
    // one list needs editing.
    if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->parent_ = nullptr;
    } else if (o->scene_) {
        auto& roots = o->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
    }
    needCollect_ = true;
}

void World::MoveToScene(Object* o, Scene* target) {
    Scene* from = o->scene_;
    if (from == target) return;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [o](auto& p) { return p.get() == o; });
    if (it != from->objects_.end()) {
        // Moves the owning pointer and leaves the object at its address, so plain pointers to it
        // stay valid. The roots_ lists are left to the caller.
        target->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
    }
    o->scene_ = target;
    // A scene owns its objects in one flat list, so each descendant has to be moved as well.
    for (Object* ch : o->children_) MoveToScene(ch, target);
}

void World::EndBuild() {
    // Builds can nest, and just the outermost end wakes components: leaving depth 2 returns here,
    // leaving depth 1 goes on.
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // The list is taken out first, so a build started from an Awake can fill pendingAwake_ without
    // disturbing this loop.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* c : pending)
        if (!c->destroyed_ && c->object_->ActiveInHierarchy()) ActivateComponent(c);
}

Object* World::FindActive(const std::string& name) {
    // The active scene is searched first, so its object wins over a surviving one of the same
    // name.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (!o->destroyed_ && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

// --- routines ---

RoutineId World::Start(Component* owner, Routine r) {
    if (!r.Valid()) return 0;
    RoutineId id = nextRoutine_++;
    routines_.emplace(id, RoutineEntry{std::move(r), owner});
    owner->routines_.push_back(id);
    // The first stretch runs now, up to the first wait. The entry and the owner's list are filled
    // beforehand so that a stop request made meanwhile finds the routine.
    Resume(id);
    // A routine that ended within that first stretch yields 0, the same as an invalid one.
    return routines_.count(id) ? id : 0;
}

void World::Stop(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    auto& owned = it->second.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    if (std::find(runningStack_.begin(), runningStack_.end(), id) != runningStack_.end()) {
        it->second.killed = true;  // it is on the call stack: destroy its frame when it suspends
        return;
    }
    routines_.erase(it);  // destroys the coroutine frame (and its awaited children)
}

void World::Resume(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    auto h = it->second.routine.GetHandle();
    auto& root = h.promise();
    // Resumes the innermost coroutine: when A awaits B and B waits, B continues and A stays
    // suspended. A new routine has no leaf and starts at its outermost coroutine.
    std::coroutine_handle<RoutinePromise> target = root.leaf ? root.leaf : h;
    root.wait = {};
    runningStack_.push_back(id);
    target.resume();
    runningStack_.pop_back();
    // Looked up again, because the resumed code may have started or stopped routines and changed
    // the map.
    it = routines_.find(id);
    if (it == routines_.end()) return;
    auto& p = it->second.routine.GetHandle().promise();
    // Errors reach the outermost promise only when no awaiting coroutine caught them. They are
    // logged, and the routine then ends as done.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Routine: ") + e.what());
        } catch (...) {
            Log::Exception("Routine: unknown exception");
        }
    }
    if (p.done || it->second.killed) {
        auto& owned = it->second.owner->routines_;
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
        routines_.erase(it);
    }
}

bool World::Ready(const WaitState& w, bool endOfFrame) const {
    int64_t frame = Time::frameCount();
    switch (w.kind) {
        // Has no frame check, so a wait begun in Update ends in the same frame.
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::None: return !endOfFrame;
        case WaitKind::NextFrame: return !endOfFrame && frame > w.frame;
        // Even Seconds(0) waits for a later frame. The epsilon lets sixty steps of 1/60 s meet a
        // deadline of 1.0 when their sum falls slightly short.
        case WaitKind::Seconds: return !endOfFrame && frame > w.frame && Time::time() + kTimeEpsilon >= w.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && frame > w.frame && Time::realtimeSinceStartup() + kTimeEpsilon >= w.until;
        case WaitKind::Until: return !endOfFrame && frame > w.frame && (!w.pred || w.pred());
    }
    return false;
}

double World::SecondsToNextTimedRoutine() const {
    // -1 means that no routine waits on a clock.
    double next = -1;
    for (const auto& [id, e] : routines_) {
        if (e.killed || !e.routine.GetHandle()) continue;
        const WaitState& w = e.routine.GetHandle().promise().root->wait;
        double left;
        // The result is in unscaled seconds: 3 scaled seconds left at scale 0.5 count as 6. Scaled
        // waits are skipped while the scale is 0, as they cannot come due.
        if (w.kind == WaitKind::RealSeconds) left = w.until - Time::realtimeSinceStartup();
        else if (w.kind == WaitKind::Seconds && Time::timeScale() > 0) left = (w.until - Time::time()) / Time::timeScale();
        else continue;
        left = std::max(0.0, left);
        if (next < 0 || left < next) next = left;
    }
    return next;
}

void World::ResumeReady(bool endOfFrame) {
    std::vector<RoutineId> ids;
    ids.reserve(routines_.size());
    // Works from a snapshot of ids, since resuming changes the map. Each routine resumes at most
    // once per pass, so one that awaits EndOfFrame again runs in the next frame.
    for (auto& [id, e] : routines_) ids.push_back(id);
    for (RoutineId id : ids) {
        auto it = routines_.find(id);
        if (it == routines_.end() || it->second.killed) continue;
        const WaitState& w = it->second.routine.GetHandle().promise().root->wait;
        bool ready = false;
        // A condition that throws is logged and counts as not ready, so it is tried again on the
        // next pass.
        Guard("Routine condition", [&] { ready = Ready(w, endOfFrame); });
        if (ready) Resume(id);
    }
}

// --- frame ---

void World::Frame() {
    inFrame_ = true;
    Time::BeginFrame();
    Input::BeginFrame();
    if (inputHook_) Guard("Input", inputHook_);
    Web::Poll();

    // Components registered during this pass lie beyond n and get Start in the next frame. All
    // Start calls come before the first Update.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->live_ && !c->destroyed_ && !c->started_) {
            c->started_ = true;
            Guard("Start", [c] { c->Start(); });
        }
    }
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->live_ && !c->destroyed_ && c->started_) Guard("Update", [c] { c->Update(); });
    }

    // Runs between Update and the tweens, so LateUpdate and rendering see what routines and tweens
    // changed in this frame.
    ResumeReady(false);

    Tweens::Advance();
    // The count is read again, but components added since the Start pass are still held back by
    // started_.
    n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->live_ && !c->destroyed_ && c->started_) Guard("LateUpdate", [c] { c->LateUpdate(); });
    }

    if (renderHook_) Guard("Render", renderHook_);

    // EndOfFrame waits resume after the render hook.
    ResumeReady(true);

    AdvanceAsync();
    // Comes after the callbacks and routine passes, so no component is replaced in the middle of
    // its own call.
    if (!pendingScene_.empty()) DoSceneChange();
    Collect();
    inFrame_ = false;
}

void World::SendApplicationPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        // Does not ask for started_, so a live component can receive this before its Start.
        if (c->live_ && !c->destroyed_) Guard("OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::AdvanceAsync() {
    if (!pendingAsync_) return;
    auto& op = *pendingAsync_;
    // Progress goes 0.3, 0.6, 0.9 over three frames. If activation is allowed, the scene changes
    // at the end of the third.
    if (op.progress < 0.9f) op.progress = std::min(0.9f, op.progress + 0.3f);
    // A scene already requested through Load goes first; the background one waits for a later
    // frame.
    if (op.progress >= 0.9f && op.allowSceneActivation && pendingScene_.empty()) {
        pendingScene_ = pendingAsyncName_;
    }
}

void World::DoSceneChange() {
    std::string name = std::move(pendingScene_);
    // Cleared before the build, so a Load called by the builder or an Awake is kept for the next
    // frame.
    pendingScene_.clear();
    auto b = builders_.find(name);
    if (b == builders_.end()) {
        Log::Error("Scene not registered -> " + name);
        // The current scene stays loaded when the name is unknown.
        return;
    }
    auto roots = active_->roots_;
    for (Object* o : roots) Object::Destroy(o);
    // Must run before active_ is replaced, which would free the old objects while components_
    // still points at their components.
    Collect();
    active_ = std::make_unique<Scene>(name);
    {
        BuildScope scope;
        Guard("Scene build", [&] { b->second(*active_); });
    }
#if defined(__GLIBC__)
    // The old scene and the new one's scratch buffers leave free pages inside the heap; hand them back to the system.
    malloc_trim(0);
#endif
    // Loading a different scene meanwhile does not complete the operation. The caller's shared
    // pointer keeps the final values after the reset.
    if (pendingAsync_ && pendingAsyncName_ == name) {
        pendingAsync_->progress = 1.f;
        pendingAsync_->isDone = true;
        pendingAsync_.reset();
    }
}

void World::Collect() {
    if (!needCollect_) return;
    // Cleared first, so a destruction triggered while freeing asks for another pass.
    needCollect_ = false;
    // Pointers leave the list here, before the objects that own the components are freed below.
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
                      components_.end());
    for (Scene* s : {active_.get(), persistent_.get()}) {
        auto& objs = s->objects_;
        // Detach the destroyed first, then free them: freeing runs component destructors.
        std::vector<std::unique_ptr<Object>> dead;
        for (auto& o : objs)
            if (o->destroyed_) dead.push_back(std::move(o));
        objs.erase(std::remove(objs.begin(), objs.end(), nullptr), objs.end());
        dead.clear();
    }
}

// --- Scenes facade ---

void Scenes::Register(const std::string& name, Builder b) { World::Get().builders_[name] = std::move(b); }
bool Scenes::IsRegistered(const std::string& name) { return World::Get().builders_.count(name) > 0; }
// Records the name only; the last call in a frame wins.
void Scenes::Load(const std::string& name) { World::Get().pendingScene_ = name; }

std::shared_ptr<AsyncOperation> Scenes::LoadAsync(const std::string& name) {
    World& w = World::Get();
    auto op = std::make_shared<AsyncOperation>();
    // Takes the place of an earlier background load, whose progress then stops.
    w.pendingAsync_ = op;
    w.pendingAsyncName_ = name;
    return op;
}

Scene* Scenes::Active() { return World::Get().ActiveScene(); }
std::string Scenes::ActiveName() { return World::Get().ActiveScene()->name; }
Object* Scenes::Find(const std::string& name) { return World::Get().FindActive(name); }

void Scenes::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    World& w = World::Get();
    // Survival applies to whole root trees, so a child is detached first and keeps its world
    // position.
    if (obj->Parent()) obj->SetParent(nullptr, true);
    Scene* from = obj->GetScene();
    if (from == w.PersistentScene()) return;
    auto& roots = from->roots_;
    // Root lists are edited here because MoveToScene transfers ownership alone.
    roots.erase(std::remove(roots.begin(), roots.end(), obj), roots.end());
    w.MoveToScene(obj, w.PersistentScene());
    w.PersistentScene()->roots_.push_back(obj);
}

}  // namespace engine
