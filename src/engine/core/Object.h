// A scene object: name, tag, active flag, hierarchy, transform and its components.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Component;
class Scene;
class World;

class Object : public Lifetime {
public:
    std::string name;
    std::string tag;
    Transform transform{this};
    // Interface objects carry a layout rectangle; world objects do not.
    std::unique_ptr<RectTransform> rect;

    // Creates an object in the parent's scene (or the active scene when parent is null).
    static Object* Create(const std::string& name, Object* parent = nullptr);
    // Creates an interface object with a RectTransform.
    static Object* CreateUI(const std::string& name, Object* parent = nullptr);
    // Destroys the object and its children: components get OnDisable and OnDestroy now, memory goes at frame end.
    static void Destroy(Object* obj);

    ~Object() override;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    Object* Parent() const { return parent_; }
    const std::vector<Object*>& Children() const { return children_; }
    void SetParent(Object* parent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Finds a descendant by a slash-separated path of names ("Panel/Button"); inactive ones too.
    Object* FindChild(const std::string& path) const;
    // Depth-first search of the subtree (including this) for a name.
    Object* FindDeep(const std::string& name);
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Object* ch : children_) {
            if (!includeInactive && !ch->activeSelf_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* ch : children_)
            if (includeInactive || ch->activeSelf_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    explicit Object(std::string n) : name(std::move(n)) {}
    void Attach(std::unique_ptr<Component> c);
    void OnHierarchyActivation(bool nowActive);

    bool activeSelf_ = true;
    bool destroyed_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
