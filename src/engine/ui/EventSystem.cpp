// Interface raycasts and pointer event routing.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyNavigator.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Turns touches into pointer callbacks on interface elements. Update hands the frame's touches to
// Process, which raycasts the canvases from the top down, keeps one Pointer record per finger and
// calls the handlers found at or above the hit. Release ends a press in one place for lifted,
// cancelled and vanished fingers, and when the system is disabled. Callbacks may destroy objects,
// so the records hold weak references, and Sync copies these into the event data before a round of
// callbacks.
EventSystem* EventSystem::current = nullptr;

namespace {
template <class T>
T* Get(Object* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

// Walks a canvas topmost first: later siblings and children draw over earlier ones.
bool Visit(const Object& obj, const UiSpace& space, Vec2 p, std::vector<Object*>* all, Object** top) {
    // Tested before the children, so a group that lets raycasts through takes its whole subtree
    // out of the search.
    if (auto* g = obj.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    if (auto* m = obj.GetComponent<RectMask2D>(); m && m->enabled()) {
        // Brings the point into the mask's own space. A miss here also rules out children that
        // stick out of the mask.
        Vec2 local = space.toScreen.Inverse().Apply(p);
        if (!space.LocalRect().Contains(local)) return false;
    }
    const auto& kids = obj.Children();
    // Compares before it decrements, so the unsigned index reaches 0 without wrapping round.
    for (size_t i = kids.size(); i-- > 0;) {
        Object* ch = kids[i];
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        // When collecting, the walk goes on through the siblings; otherwise the first hit ends it.
        // The object's own graphics come after its children, which draw over them.
        if (Visit(*ch, UiLayout::Child(space, *ch), p, all, top) && !all) return true;
    }
    for (auto& c : obj.Components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->enabled() || !gr->raycastTarget) continue;
        Vec2 local = space.toScreen.Inverse().Apply(p);
        if (gr->HitTest(local, space)) {
            if (all) {
                all->push_back(const_cast<Object*>(&obj));
                // Leaves after the first graphic that is hit, so an object with several is listed
                // once.
                return true;
            }
            *top = const_cast<Object*>(&obj);
            return true;
        }
    }
    return false;
}
}  // namespace

void EventSystem::RaycastAll(Vec2 screen, std::vector<Object*>& out) {
    out.clear();
    auto canvases = Canvas::Sorted();
    // Sorted gives drawing order, so walking it backwards starts with the canvas on top.
    for (size_t i = canvases.size(); i-- > 0;)
        Visit(*canvases[i]->gameObject(), UiLayout::Root(*canvases[i], Camera::screenSize), screen, &out, nullptr);
}

Object* EventSystem::RaycastTop(Vec2 screen) {
    auto canvases = Canvas::Sorted();
    for (size_t i = canvases.size(); i-- > 0;) {
        Object* top = nullptr;
        if (Visit(*canvases[i]->gameObject(), UiLayout::Root(*canvases[i], Camera::screenSize), screen, nullptr, &top))
            return top;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    if (fingerId < 0) fingerId = 0;
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return RaycastTop(t.position) != nullptr;
    return false;
}

void EventSystem::Awake() {
    // The first system to wake keeps the role; a later one does not replace it.
    if (!current) current = this;
}
void EventSystem::OnDestroy() {
    if (current == this) current = nullptr;
}

void EventSystem::OnDisable() {
    // Released as cancelled, so elements get their pointer up, end of drag and exit, but no click.
    for (auto& [id, p] : pointers_) Release(p, true);
    pointers_.clear();
}

// On a screen 1920 high, 10 pixels become 20. Below 240 high the factor stays at 0.25, so the
// threshold does not shrink under 2.5.
float EventSystem::Threshold() const { return pixelDragThreshold * std::max(0.25f, Camera::screenSize.y / 960.f); }

void EventSystem::SetSelectedGameObject(Object* obj) {
    Object* old = selected_.Get();
    if (old == obj) return;
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // one.
    selected_ = obj;
    if (old)
        for (auto& c : old->Components())
            if (auto* d = dynamic_cast<IDeselectHandler*>(c.get())) d->OnDeselect();
    if (obj)
        for (auto& c : obj->Components())
            if (auto* s = dynamic_cast<ISelectHandler*>(c.get())) s->OnSelect();
}

void EventSystem::Sync(Pointer& p) {
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.raw.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerEnter = p.enter.Get();
}

// Exit goes out before enter. Moving between two children of one button sends that button both,
// because the hits differ while the handler is the same, and it ends up entered.
void EventSystem::UpdateEnter(Pointer& p, Object* hit) {
    Object* old = p.enter.Get();
    if (old == hit) return;
    Sync(p);
    if (Object* h = FindHandler<IPointerExitHandler>(old))
        for (auto& c : h->Components())
            if (auto* x = dynamic_cast<IPointerExitHandler*>(c.get())) x->OnPointerExit(p.data);
    p.enter = hit;
    Sync(p);
    if (Object* h = FindHandler<IPointerEnterHandler>(hit))
        for (auto& c : h->Components())
            if (auto* x = dynamic_cast<IPointerEnterHandler*>(c.get())) x->OnPointerEnter(p.data);
}

void EventSystem::Update() {
    for (const Touch& t : Input::Touches()) Process(t);
    // The wheel goes to the first scroll handler above the element under the pointer.
    if (const float notches = Input::WheelDelta(); notches != 0)
        if (Object* h = FindHandler<IScrollHandler>(RaycastTop(Input::WheelPosition())))
            for (auto& c : h->Components())
                if (auto* x = dynamic_cast<IScrollHandler*>(c.get())) {
                    x->OnScroll(notches);
                    break;
                }
    KeyNavigator::Update();
    // Fingers that vanished without an end (input reset).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool seen = false;
        for (const Touch& t : Input::Touches()) seen = seen || t.fingerId == it->first;
        if (!seen) {
            Release(it->second, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::Process(const Touch& t) {
    if (t.phase == TouchPhase::Began) {
        Pointer p;
        p.data.pointerId = t.fingerId;
        p.data.position = p.data.pressPosition = t.position;
        Object* hit = RaycastTop(t.position);
        UpdateEnter(p, hit);
        Object* press = FindHandler<IPointerDownHandler>(hit);
        // An element that takes clicks but not pointer down still counts as pressed, so Release
        // can click it.
        if (!press) press = FindHandler<IPointerClickHandler>(hit);
        p.press = press;
        p.raw = hit;
        p.drag = FindHandler<IDragHandler>(hit);
        p.data.eligibleForClick = true;
        Sync(p);
        // Selecting follows the press: a field takes focus, anything else drops it.
        SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
        if (press)
            for (auto& c : press->Components())
                if (auto* h = dynamic_cast<IPointerDownHandler*>(c.get())) h->OnPointerDown(p.data);
        // The down handlers may have destroyed some of these objects, so the raw pointers are
        // refreshed.
        Sync(p);
        if (Object* d = p.drag.Get())
            for (auto& c : d->Components())
                if (auto* h = dynamic_cast<IInitializePotentialDragHandler*>(c.get())) h->OnInitializePotentialDrag(p.data);
        // Stored after the callbacks, so what they changed in the event data, such as
        // useDragThreshold, holds for the rest of the touch.
        pointers_[t.fingerId] = p;
        return;
    }
    auto it = pointers_.find(t.fingerId);
    // A finger with no record, for instance after OnDisable cleared them, is ignored until it
    // touches down again.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.delta = t.position - p.data.position;
    p.data.position = t.position;
    Object* hit = RaycastTop(t.position);
    UpdateEnter(p, hit);

    Object* drag = p.drag.Get();
    // The distance is measured from the press point and not from the last position, so slow
    // movement adds up to a drag.
    if (drag && !p.data.dragging &&
        (!p.data.useDragThreshold || Vec2::Distance(t.position, p.data.pressPosition) >= Threshold())) {
        Sync(p);
        for (auto& c : drag->Components())
            if (auto* h = dynamic_cast<IBeginDragHandler*>(c.get())) h->OnBeginDrag(p.data);
        p.data.dragging = true;
        Object* press = p.press.Get();
        // When one object takes both press and drag, it stays pressed and gets its pointer up in
        // Release.
        if (press && press != drag) {
            // The drag takes over: the pressed element is released without a click.
            Sync(p);
            for (auto& c : press->Components())
                if (auto* h = dynamic_cast<IPointerUpHandler*>(c.get())) h->OnPointerUp(p.data);
            p.press.Reset();
        }
        p.data.eligibleForClick = false;
    }
    // Read again because the begin callbacks may have destroyed the object. A finger that rests
    // sends no OnDrag.
    if (p.data.dragging && (drag = p.drag.Get()) && !(p.data.delta == Vec2{})) {
        Sync(p);
        for (auto& c : drag->Components())
            if (auto* h = dynamic_cast<IDragHandler*>(c.get())) h->OnDrag(p.data);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        Release(p, t.phase == TouchPhase::Canceled);
        pointers_.erase(it);
    }
}

void EventSystem::Release(Pointer& p, bool canceled) {
    Sync(p);
    Object* press = p.press.Get();
    if (press) {
        for (auto& c : press->Components())
            if (auto* h = dynamic_cast<IPointerUpHandler*>(c.get())) h->OnPointerUp(p.data);
        // Looks up what is under the finger now: the click goes through if the nearest click
        // handler there is the pressed object, so sliding off before lifting cancels it.
        Object* clickTarget = FindHandler<IPointerClickHandler>(RaycastTop(p.data.position));
        // The pointer up handlers have just run and may have deactivated the element.
        if (!canceled && p.data.eligibleForClick && clickTarget == press && press->ActiveInHierarchy()) {
            Sync(p);
            for (auto& c : press->Components())
                if (auto* h = dynamic_cast<IPointerClickHandler*>(c.get())) h->OnPointerClick(p.data);
        }
    }
    p.data.eligibleForClick = false;
    p.press.Reset();
    Object* drag = p.drag.Get();
    // A drag that did not pass the threshold had no begin, so it gets no end either.
    if (drag && p.data.dragging) {
        Sync(p);
        for (auto& c : drag->Components())
            if (auto* h = dynamic_cast<IEndDragHandler*>(c.get())) h->OnEndDrag(p.data);
    }
    p.data.dragging = false;
    p.drag.Reset();
    // A finger that is gone hovers over nothing, so the entered element gets its exit.
    UpdateEnter(p, nullptr);
}

}  // namespace engine
