#include "level/proof_table.hpp"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <vector>

namespace cranklet::level_tool {
namespace {

constexpr std::string_view HEADER =
    "# Written by `cranklet-level verify content --write-proof`; do not edit by hand.\n"
    "# level\toutcome\tticks\tdigest\tfinal\n";

std::string hex(std::uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016" PRIx64, v);
  return out;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    out.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return out;
    at = tab + 1;
  }
}

template <typename T>
bool number(std::string_view text, T& value, int base = 10) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::uint64_t proof_chain(std::uint64_t digest, std::uint64_t state_hash) {
  for (int i = 0; i < 8; ++i) {
    digest ^= (state_hash >> (8 * i)) & 0xFFu;
    digest *= 1099511628211ull;
  }
  return digest;
}

std::string format_proof(const ProofTable& table) {
  std::string out(HEADER);
  for (const auto& [level, row] : table) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", level);
    out += std::string(number) + '\t' + (row.success ? "success" : "failure") + '\t' + std::to_string(row.ticks) +
           '\t' + hex(row.digest) + '\t' + hex(row.final_hash) + '\n';
  }
  return out;
}

std::optional<ProofTable> parse_proof(const std::string& text, std::string& error) {
  ProofTable table;
  int line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = fields(line);
    int level = 0;
    ProofRow row;
    const bool read = f.size() == 5 && number(f[0], level) && level > 0 && (f[1] == "success" || f[1] == "failure") &&
                      number(f[2], row.ticks) && row.ticks >= 0 && f[3].size() == 16 && number(f[3], row.digest, 16) &&
                      f[4].size() == 16 && number(f[4], row.final_hash, 16);
    if (!read) {
      error = "line " + std::to_string(line_number) + ": not a row of level, outcome, ticks, digest and final hash";
      return std::nullopt;
    }
    row.success = f[1] == "success";
    if (!table.emplace(level, row).second) {
      error = "line " + std::to_string(line_number) + ": level " + std::string(f[0]) + " a second time";
      return std::nullopt;
    }
  }
  return table;
}

std::string proof_difference(const ProofRow& expected, const ProofRow& actual) {
  if (expected.success != actual.success) {
    return std::string("outcome ") + (actual.success ? "success" : "failure") + ", the table has " +
           (expected.success ? "success" : "failure");
  }
  if (expected.ticks != actual.ticks) {
    return "ended at tick " + std::to_string(actual.ticks) + ", the table has " + std::to_string(expected.ticks);
  }
  if (expected.digest != actual.digest) {
    return "tick digest " + hex(actual.digest) + ", the table has " + hex(expected.digest);
  }
  if (expected.final_hash != actual.final_hash) {
    return "final hash " + hex(actual.final_hash) + ", the table has " + hex(expected.final_hash);
  }
  return "";
}

}  // namespace cranklet::level_tool
