// Handles to scene things that can be destroyed. A `Ref<T>` reads as empty once the
// object or component it names is gone, so code that keeps one across frames can ask
// before it touches. Raw pointers are fine inside a frame; across frames keep a Ref.
#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at. The token dies with the object; every Ref
// watches it.
class Tracked {
public:
    Tracked() : token_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    const std::shared_ptr<char>& LifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}   // NOLINT: an empty handle reads naturally as nullptr
    Ref(T* p) { Reset(p); }  // NOLINT: handles are made from live pointers everywhere
    template <class U>
    Ref(const Ref<U>& o) : token_(o.token_), ptr_(o.ptr_) {}  // NOLINT: upcast

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) token_ = static_cast<const Tracked*>(p)->LifeToken();
        else token_.reset();
    }

private:
    template <class U>
    friend class Ref;
    std::weak_ptr<char> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
