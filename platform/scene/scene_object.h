#pragma once
// The objects of a 3D scene (frames, meshes, lights, textures, render
// devices, viewports) are shared by counted references, as a retained-mode
// scene is: a frame holds its children and visuals, a caller holds what it
// created, and an object goes when its last reference is released. An object
// created through a Context is counted among that context's live objects
// until it goes, so a user of the context can tell that it released
// everything it made.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace vardo::platform::scene {

class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void AddRef() { ++references_; }
    // Drops one reference; the last one deletes the object.
    void Release();
    int32_t References() const { return references_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Counts the object among a context's live objects (Context does this).
    void CountIn(std::shared_ptr<int64_t> live);

private:
    int32_t references_ = 1;
    std::string name_;
    std::shared_ptr<int64_t> live_;
};

// An owning reference. Adopt takes over a reference the caller already has
// (a new object starts with one); Share adds one.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    static Ref Adopt(T* object) {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    static Ref Share(T* object) {
        if (object != nullptr) object->AddRef();
        return Adopt(object);
    }
    template <typename... Args>
    static Ref Make(Args&&... args) {
        return Adopt(new T(std::forward<Args>(args)...));
    }

    Ref(const Ref& other) : object_(other.object_) {
        if (object_ != nullptr) object_->AddRef();
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    Ref(Ref<U> other) : object_(other.Detach()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(object_, nullptr)) object->Release();
    }
    // Hands the reference to the caller, who releases it.
    T* Detach() { return std::exchange(object_, nullptr); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
};

}  // namespace vardo::platform::scene
