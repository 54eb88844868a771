#pragma once

#include <string>
#include <string_view>

// Ends the run with the broken property's description when it does not
// hold: libFuzzer then keeps the input that broke it.
void require(bool holds, std::string_view property);

// The input as printable text, for reports: bytes outside printable ASCII
// as \xHH.
std::string printable(std::string_view bytes);
