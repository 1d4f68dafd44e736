#pragma once
// Shortest round-trip text for doubles and its strict reading, written with
// the C library for standard libraries that lack the floating-point forms of
// std::to_chars / std::from_chars (the web build's). The output and the
// accepted input are those of the std forms in their general format.
#include <optional>
#include <string>
#include <string_view>

namespace cranklet::text {

// Finite values only (callers handle nan and inf).
std::string shortest_double(double v);
// -?(digits[.digits]|.digits)([eE][+-]?digits)? or inf/infinity/nan in any
// letter case, the whole text; nullopt when malformed or out of range.
std::optional<double> read_double(std::string_view s);

}  // namespace cranklet::text
