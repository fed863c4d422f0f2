// A static hook that one owner sets and only that owner clears. Scenes swap with the new scene awake before
// the old one is destroyed: the old owner's clear must not undo what the new owner has just set.
#pragma once

#include <functional>
#include <utility>

namespace engine {

template <class T>
class OwnedSlot {
public:
    void Set(const void* owner, T value) {
        owner_ = owner;
        value_ = std::move(value);
    }
    // Empties the slot only when `owner` is the one that filled it.
    void Clear(const void* owner) {
        if (owner_ != owner) return;
        owner_ = nullptr;
        value_ = T{};
    }
    const T& Get() const { return value_; }
    const void* Owner() const { return owner_; }

private:
    const void* owner_ = nullptr;
    T value_{};
};

template <class Fn>
class OwnedHook : public OwnedSlot<std::function<Fn>> {
public:
    explicit operator bool() const { return static_cast<bool>(this->Get()); }
    template <class... A>
    auto operator()(A&&... args) const {
        return this->Get()(std::forward<A>(args)...);
    }
};

}  // namespace engine
