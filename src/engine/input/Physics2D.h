// Rectangular hit areas on tagged objects and the query "first hit area under this world point".
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// An axis-aligned box around its object's position (size and offset in the object's local units, scaled).
class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{};
    // World rectangle of the box.
    Rect WorldRect() const;
    void OnEnable() override;
    void OnDisable() override;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Object* object() const { return collider ? collider->gameObject() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // A ray along +z through the point: the hit nearest the camera (smallest z; among equal z the one
    // enabled last). An empty tag matches every collider.
    static RaycastHit2D Raycast(Vec2 worldPoint, const std::string& tag = "");
    static std::vector<RaycastHit2D> RaycastAll(Vec2 worldPoint, const std::string& tag = "");
    static const std::vector<BoxCollider2D*>& Colliders();
};

}  // namespace engine
