// Coroutine plumbing of timed sequences: chaining of child routines and the wait states.
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

bool Routine::Done() const { return !h_ || h_.promise().done; }

// An empty or finished child does not suspend the parent.
bool Routine::Awaiter::await_ready() const noexcept { return !child || child.promise().done; }

// The child takes over the parent's root and becomes its leaf, so the scheduler needs just the
// outermost promise to find what to resume at any nesting depth.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.parent = parent;
    cp.root = parent.promise().root;
    cp.root->leaf = child;
    cp.root->wait = {};
    return child;  // start the child now, in the same frame
}

// Rethrows the child's exception inside the parent, which can catch it or pass it further up the
// chain.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.done = true;
    if (p.parent) {
        // The parent becomes the leaf again and continues at once, in the same frame.
        p.root->leaf = p.parent;
        p.root->wait = {};
        return p.parent;
    }
    // The outermost routine returns control to whoever resumed it. Its frame stays suspended, so
    // done and error can still be read.
    return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutinePromise* root = h.promise().root;
    root->leaf = h;
    state.frame = Time::frameCount();
    // Turns a duration into a deadline: Seconds(0.5) at time 2.0 stores 2.5.
    if (state.kind == WaitKind::Seconds) state.until += Time::time();
    if (state.kind == WaitKind::RealSeconds) state.until += Time::realtimeSinceStartup();
    root->wait = std::move(state);
}

WaitAwaiter NextFrame() { return WaitAwaiter{WaitState{WaitKind::NextFrame, 0, 0, {}}}; }
WaitAwaiter Seconds(double t) { return WaitAwaiter{WaitState{WaitKind::Seconds, t, 0, {}}}; }
WaitAwaiter RealSeconds(double t) { return WaitAwaiter{WaitState{WaitKind::RealSeconds, t, 0, {}}}; }
WaitAwaiter EndOfFrame() { return WaitAwaiter{WaitState{WaitKind::EndOfFrame, 0, 0, {}}}; }
WaitAwaiter Until(std::function<bool()> pred) { return WaitAwaiter{WaitState{WaitKind::Until, 0, 0, std::move(pred)}}; }

}  // namespace engine
