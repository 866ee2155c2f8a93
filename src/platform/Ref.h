#pragma once
// Checked handles. The scene owns objects and components; everyone else holds a Ref<T>.
// A Ref tests false once its target is destroyed and is never dereferenced after that:
// each owner carries a life token, and the Ref holds a weak reference to it.
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

// Base of everything a Ref can point at.
class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    std::weak_ptr<const Tracked*> lifeToken() const { return life_; }

  protected:
    // Called by the owner when the target is torn down; Refs test false from then on.
    void endLife() { life_.reset(); }

  private:
    std::shared_ptr<const Tracked*> life_ = std::make_shared<const Tracked*>(this);
};

class DeadRefError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) token_ = static_cast<const Tracked*>(target)->lifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // True while the target is set and not destroyed.
    explicit operator bool() const { return ptr_ && !token_.expired(); }
    bool exists() const { return static_cast<bool>(*this); }

    // Null when the target is gone.
    T* get() const { return *this ? ptr_ : nullptr; }
    // Throws DeadRefError on a missing target; the engine logs it and goes on.
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    // Downcast; empty when the target is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

  private:
    T& deref() const {
        if (!*this) throw DeadRefError("reference to a missing or destroyed object");
        return *ptr_;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<const Tracked*> token_;
};

// Wraps a callback that may run after `target` is gone (an SDK's answer, a timer): the result
// calls f(*target, args...) only while the target is alive, and does nothing after.
template <class T, class F>
auto whileAlive(T* target, F f) {
    return [self = Ref<T>(target), f](const auto&... args) {
        if (T* live = self.get()) f(*live, args...);
    };
}

}  // namespace eng
