#pragma once

// One visitor made of a handler for each alternative of a variant.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelt out for clang before 17, Apple's included, which cannot deduce an
// aggregate's template arguments by itself.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
