#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lw {

template <class Signature>
class FunctionRef;

// A callable passed down a call and never kept: a pointer to it and one
// calling thunk, where a std::function would copy it and bring, for every
// lambda type, a vtable of six functions and the lambda's run-time type name.
// Whatever it refers to must outlive the FunctionRef, so take one only as a
// parameter, never as a member.
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
                 !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f) noexcept // NOLINT(google-explicit-constructor): stands in for a lambda argument
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(object), std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

} // namespace lw
