#pragma once
// Secure random bytes from the operating system (getrandom). Empty when the
// system cannot give them; callers must not fall back to a weak source.
#include <optional>
#include <string>
#include <string_view>

namespace cranklet::random {

std::optional<std::string> bytes(std::size_t count);

// Lower-case hexadecimal of `count` secure random bytes (2 * count digits),
// as new ids are made: "pack_" + hex_id(8).
std::optional<std::string> hex_id(std::size_t count);

std::string to_hex(std::string_view bytes);

}  // namespace cranklet::random
