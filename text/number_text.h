#pragma once

#include <string>

// The shortest text that reads back as the same double, written as
// std::to_chars writes it: plain decimal unless the exponent form is
// shorter (64, 0.5, -68, 1440, 1e+15, 1.25e-07). Independent of the C
// locale, which GTK sets from the environment.
std::string numberText(double value);
