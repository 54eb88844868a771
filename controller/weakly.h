#pragma once

#include <memory>

// A callback that reaches an object's method only while the object still
// exists: timers, monitors and the web view may outlive it.
template <typename Object, typename... Args>
auto weakly(std::weak_ptr<Object> object, void (Object::*method)(Args...)) {
  return [object = std::move(object), method](Args... args) {
    if (auto self = object.lock()) ((*self).*method)(args...);
  };
}
