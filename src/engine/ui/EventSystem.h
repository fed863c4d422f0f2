// Routes touches to interface elements: the topmost raycast target under a finger gets pointer down, up, enter,
// exit and click; the first drag handler above it gets the drag once the finger moves past a threshold, and
// then the pressed element gets no click (a drag that scrolls a list does not press the button under it).
#pragma once
#include <map>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position, delta, pressPosition;
    Object* pointerPress = nullptr;     // the element that took the press (and may get the click)
    Object* rawPointerPress = nullptr;  // the raycast hit at the press
    Object* pointerDrag = nullptr;
    Object* pointerEnter = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    // A handler that does not want drags now lets the press through (a list whose dragging is off).
    virtual bool WantsDrag() const { return true; }
};
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
// The mouse wheel over the element: notches turned, positive up.
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(float notches) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

class EventSystem : public Component {
public:
    static EventSystem* current;
    float pixelDragThreshold = 10;  // screen pixels at a 960-pixel-high screen; scaled with the screen height

    // Is the finger (down this frame) over an interface element that takes hits? -1 means the mouse (finger 0).
    static bool IsPointerOverGameObject(int fingerId = -1);
    // The topmost element taking hits under a screen point, or null.
    static Object* RaycastTop(Vec2 screen);
    // Every element taking hits under the point, topmost first.
    static void RaycastAll(Vec2 screen, std::vector<Object*>& out);
    // The first object from obj upwards with an active, enabled component of type T.
    template <class T>
    static Object* FindHandler(Object* obj) {
        for (Object* o = obj; o; o = o->Parent())
            for (auto& c : o->Components()) {
                auto* h = dynamic_cast<T*>(c.get());
                if (!h || !c->IsActiveAndEnabled()) continue;
                if constexpr (std::is_same_v<T, IDragHandler>)
                    if (!h->WantsDrag()) continue;
                return o;
            }
        return nullptr;
    }

    Object* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(Object* obj);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        Weak<Object> press, raw, drag, enter;
    };
    void Process(const struct Touch& t);
    void Release(Pointer& p, bool canceled);
    void UpdateEnter(Pointer& p, Object* hit);
    float Threshold() const;
    void Sync(Pointer& p);
    std::map<int, Pointer> pointers_;
    Weak<Object> selected_;
};

}  // namespace engine
