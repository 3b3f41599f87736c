/*
 * Stores a callable of an erased type, either built in the object's own buffer or held through a
 * heap pointer. The callable's type settles the place at compile time, and ops_ points at a table
 * of functions made for that type, through which calls, copies, moves and destruction go. A null
 * ops_ means empty. Assign, CopyFrom and MoveFrom write over the storage without cleaning it, so
 * they must start from an empty object.
 */
#pragma once
// A callable with inline storage: callbacks of tweens, pools and delayed calls are made in
// steady frames, so the usual captures (a few pointers or handles) must not allocate.
// Captures larger than the inline buffer fall back to the heap.

#include "engine/core/Assert.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, size_t Capacity = 48>
class SmallFunction;

template <typename R, typename... Args, size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    // Excluding SmallFunction itself keeps a copy of a non-const callback from picking this
    // template and wrapping one callback inside another.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    SmallFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    SmallFunction(const SmallFunction& o) { CopyFrom(o); }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(const SmallFunction& o) {
        if (this != &o) {
            // The old callable must be destroyed before CopyFrom builds over it. If the copy then
            // throws, this callback is left empty.
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    R operator()(Args... args) const {
        BR_ASSERT(ops_ != nullptr, "empty callback invoked; test it before calling");
        return ops_->invoke(Target(), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_) ops_->destroy(Target(), heap_);
        ops_ = nullptr;
        heap_ = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(const void* from, SmallFunction& to);
        void (*move)(SmallFunction& from, SmallFunction& to);
        void (*destroy)(void* target, void* heap);
    };

    // The move must not throw because the noexcept move operations relocate inline callables. At
    // the default capacity, 48 bytes of captures stay inline and 56 go to the heap.
    template <typename F>
    static constexpr bool
        kFitsInline = sizeof(F) <= Capacity &&
                      alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <typename F>
    static const Ops* OpsFor() {
        // One table per stored type. It includes a copy function, so a callable with move-only
        // captures does not compile, even if the callback is never copied.
        static const Ops ops{
            [](void* t, Args&&... args) -> R { return (*static_cast<F*>(t))(std::forward<Args>(args)...); },
            [](const void* from, SmallFunction& to) { to.template Assign<const F&>(*static_cast<const F*>(from)); },
            [](SmallFunction& from, SmallFunction& to) {
                if constexpr (kFitsInline<F>) {
                    new (to.buffer_) F(std::move(*reinterpret_cast<F*>(from.buffer_)));
                    reinterpret_cast<F*>(from.buffer_)->~F();
                } else {
                    // The callable stays where it is and only its pointer changes hands, so this
                    // move allocates nothing.
                    to.heap_ = from.heap_;
                }
                to.ops_ = from.ops_;
                // Emptying the source keeps its destructor from destroying the callable a second
                // time.
                from.ops_ = nullptr;
                from.heap_ = nullptr;
            },
            [](void* t, void* heap) {
                if constexpr (kFitsInline<F>) {
                    static_cast<F*>(t)->~F();
                } else {
                    delete static_cast<F*>(heap);
                }
            }};
        return &ops;
    }

    template <typename F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (kFitsInline<D>) {
            new (buffer_) D(std::forward<F>(f));
        } else {
            heap_ = new D(std::forward<F>(f));
        }
        // Set last: if building the callable throws, ops_ is still null and Reset has nothing to
        // destroy.
        ops_ = OpsFor<D>();
    }

    void CopyFrom(const SmallFunction& o) {
        if (o.ops_) o.ops_->copy(o.Target(), *this);
    }
    void MoveFrom(SmallFunction& o) {
        if (o.ops_) o.ops_->move(o, *this);
    }
    // heap_ doubles as the marker of where the callable lives, so it must stay null for inline
    // ones.
    void* Target() const { return heap_ ? heap_ : const_cast<std::byte*>(buffer_); }

    alignas(std::max_align_t) std::byte buffer_[Capacity];
    void* heap_ = nullptr;
    const Ops* ops_ = nullptr;
};

// A callback without arguments; any callback may be empty and is tested before it runs.
using Action = SmallFunction<void()>;

} // namespace engine
