#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: any
// character outside the alphabet (white space included), a length that is
// not a multiple of four, padding anywhere but at the end, or stray bits in
// the last character are refused, so one text has one meaning.
#include <optional>
#include <string>
#include <string_view>

namespace cranklet::base64 {

std::string encode(std::string_view bytes);
std::optional<std::string> decode(std::string_view text);

}  // namespace cranklet::base64
