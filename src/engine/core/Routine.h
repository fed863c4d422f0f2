// Timed sequences as C++20 coroutines: co_await Seconds(t), NextFrame(), EndOfFrame(), Until(pred) or another Routine.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

struct RoutinePromise;

// What the innermost suspended coroutine of a routine waits for; kept on the outermost promise.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;          // time at which Seconds / RealSeconds are over
    int64_t frame = 0;         // frame of suspension: resumes only on a later frame (EndOfFrame: same frame)
    std::function<bool()> pred;
};

// A move-only handle owning a coroutine frame. Destroying it destroys the frame at once.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const;
    Handle GetHandle() const { return h_; }
    Handle Release() { return std::exchange(h_, {}); }
    void Reset() {
        if (h_) { h_.destroy(); h_ = {}; }
    }

    // Awaiting a routine runs it as a child and resumes the parent when it finishes.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{h_}; }
    Awaiter operator co_await() & { return Awaiter{h_}; }

private:
    Handle h_{};
};

struct RoutinePromise {
    RoutinePromise* root = this;        // outermost routine of the chain
    Routine::Handle parent{};           // awaiting coroutine, if any
    Routine::Handle leaf{};             // on the root: the innermost suspended coroutine
    WaitState wait;                     // on the root: what the leaf waits for
    std::exception_ptr error;
    bool done = false;

    Routine get_return_object() { return Routine{Routine::Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// Awaitables. They suspend the coroutine and tell the scheduler when to resume it.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Seconds(double t);      // scaled game time
WaitAwaiter RealSeconds(double t);  // unscaled time
WaitAwaiter EndOfFrame();
WaitAwaiter Until(std::function<bool()> pred);

}  // namespace engine
