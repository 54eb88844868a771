#pragma once

#include <memory>
#include <utility>

// A callback that reaches an object's method only while the object still
// exists: timers, monitors and the web view may outlive it. Every callback
// the controller hands out holds it this way, but one: the shadow refresh
// after a presentation (presentation.cpp).
template <typename Object, typename... Args>
auto weakly(std::weak_ptr<Object> object, void (Object::*method)(Args...)) {
  return [object = std::move(object), method](Args... args) {
    if (auto self = object.lock()) ((*self).*method)(args...);
  };
}

// The same for a callable given the object first, for a callback that
// carries data of its own.
template <typename Object, typename Function>
auto weakly(std::weak_ptr<Object> object, Function function) {
  return [object = std::move(object), function = std::move(function)](auto&&... args) {
    if (auto self = object.lock()) function(*self, std::forward<decltype(args)>(args)...);
  };
}
