// Object hierarchy, activation and destruction.
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Maintains the object tree and passes changes of activity down it. The scene's objects_ list owns
// the objects, while roots_, children_ and parent_ are plain pointers that must be kept in step.
// SetActive and SetParent compare ActiveInHierarchy before and after, and on a change
// OnHierarchyActivation visits the subtree and calls World for each component. While World's
// buildDepth_ is above 0, activations are queued in pendingAwake_ instead. Transforms store local
// values only and work out world values through the parents on each call.
Object* Object::Create(const std::string& name, Object* parent) {
    World& w = World::Get();
    Scene* scene = parent ? parent->scene_ : w.ActiveScene();
    auto obj = std::unique_ptr<Object>(new Object(name));
    Object* raw = obj.get();
    raw->scene_ = scene;
    scene->objects_.push_back(std::move(obj));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        scene->roots_.push_back(raw);
    }
    return raw;
}

Object* Object::CreateUI(const std::string& name, Object* parent) {
    Object* o = Create(name, parent);
    o->rect = std::make_unique<RectTransform>();
    return o;
}

// Null and already destroyed objects are ignored, so a repeated call does no harm.
void Object::Destroy(Object* obj) {
    if (obj && !obj->destroyed_) World::Get().DestroyObject(obj);
}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent both answers are false: the flag changes, but no hook runs.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was != now) OnHierarchyActivation(now);
}

void Object::OnHierarchyActivation(bool nowActive) {
    World& w = World::Get();
    // Components may change the hierarchy from their hooks: walk copies.
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    if (!nowActive) Tweens::StopAll(this);
    for (Component* c : comps) {
        if (nowActive) {
            if (w.buildDepth_ > 0) w.pendingAwake_.push_back(c);
            else w.ActivateComponent(c);
        } else {
            w.DeactivateComponent(c);
        }
        // A hook may destroy this object; its remaining components and children are then left
        // alone here.
        if (destroyed_) return;
    }
    // Copied after the component hooks, so children they added are included. The checks below skip
    // those destroyed or moved away in the meantime.
    std::vector<Object*> kids = children_;
    for (Object* ch : kids)
        if (!ch->destroyed_ && ch->activeSelf_ && ch->parent_ == this) ch->OnHierarchyActivation(nowActive);
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registering and activating, because the component's accessors go through this
    // pointer.
    raw->object_ = this;
    components_.push_back(std::move(c));
    World& w = World::Get();
    w.Register(raw);
    if (ActiveInHierarchy()) {
        if (w.buildDepth_ > 0) w.pendingAwake_.push_back(raw);
        else w.ActivateComponent(raw);
    }
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, since it depends on the old parent.
    Vec3 world = transform.Position();
    bool was = ActiveInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    Scene* target = parent ? parent->scene_ : scene_;
    // Without a new parent the target is the current scene, so a detached object becomes a root
    // there.
    if (target != scene_) World::Get().MoveToScene(this, target);
    if (parent) parent->children_.push_back(this);
    else scene_->roots_.push_back(this);
    // Only the position is kept; rotation and scale now combine with the new parent's. This
    // precedes activation, so hooks see the final place.
    if (keepWorldPosition) transform.SetPosition(world);
    bool now = ActiveInHierarchy();
    if (was != now) OnHierarchyActivation(now);
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts positions without this object: in A, B, C, moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Matches one name per level, so "Panel/Button" needs a direct child Panel with a direct child
// Button. The first live match is followed with no backtracking to a sibling of the same name.
Object* Object::FindChild(const std::string& path) const {
    const Object* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        for (Object* ch : cur->children_)
            if (!ch->destroyed_ && ch->name == part) { next = ch; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

// Searches depth first, starting with this object. A destroyed object cannot match, but its
// children are still searched.
Object* Object::FindDeep(const std::string& n) {
    if (name == n && !destroyed_) return this;
    for (Object* ch : children_)
        if (Object* f = ch->FindDeep(n)) return f;
    return nullptr;
}

// --- Transform ---

namespace {
// Turns anticlockwise with y up: (1, 0) by 90 degrees gives (0, 1), up to rounding. Zero returns
// early and keeps the point exact.
Vec3 Rotate(Vec3 p, float deg) {
    if (deg == 0) return p;
    float r = deg * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
}  // namespace

// Scale, then rotation, then position, then the parent. Point (1, 0) with scale 2, rotation 90 and
// position (5, 0) lands at (5, 2).
Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 q = Rotate({p.x * localScale.x, p.y * localScale.y, p.z * localScale.z}, localRotationZ) + localPosition;
    Object* parent = owner_->Parent();
    return parent ? parent->transform.TransformPoint(q) : q;
}

// Undoes the same steps in reverse, outermost parent first.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    Object* parent = owner_->Parent();
    Vec3 q = parent ? parent->transform.InverseTransformPoint(w) : w;
    q = Rotate(q - localPosition, -localRotationZ);
    // An axis scaled to 0 cannot be inverted, so it yields 0 instead of infinity.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(q.x, localScale.x), div(q.y, localScale.y), div(q.z, localScale.z)};
}

// The local position is already in the parent's space, so the object's own scale and rotation play
// no part.
Vec3 Transform::Position() const {
    Object* parent = owner_->Parent();
    return parent ? parent->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    Object* parent = owner_->Parent();
    localPosition = parent ? parent->transform.InverseTransformPoint(world) : world;
}

// Multiplies the scales axis by axis and ignores rotations between the levels.
Vec3 Transform::LossyScale() const {
    Object* parent = owner_->Parent();
    Vec3 s = localScale;
    if (parent) {
        Vec3 p = parent->transform.LossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

// A plain sum that is not wrapped: 350 under a parent at 20 gives 370.
float Transform::RotationZ() const {
    Object* parent = owner_->Parent();
    return localRotationZ + (parent ? parent->transform.RotationZ() : 0.f);
}

}  // namespace engine
