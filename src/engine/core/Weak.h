// A reference that knows when its target was destroyed (for references that may outlive their target).
#pragma once
#include <memory>

namespace engine {

// Base of everything a Weak<T> may point to: owns a token that dies with the object.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    std::weak_ptr<char> Token() const { return token_; }

protected:
    // Called when the object is destroyed (before memory is freed): every Weak to it reads null from now on.
    void KillToken() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) { Set(target); }  // NOLINT: implicit by design
    void Set(T* target) {
        ptr_ = target;
        token_ = target ? static_cast<const Lifetime*>(target)->Token() : std::weak_ptr<char>{};
    }
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { Set(nullptr); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
