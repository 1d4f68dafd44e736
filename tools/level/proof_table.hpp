#pragma once
// The proof table: every packaged level's reference run as one build played
// it, so that another build (the browser's, a sanitized one, a newer engine)
// can show it plays the same. One row a level: outcome, end tick, a digest
// chained over the state hash after every tick, and the final state hash.
// An equal final hash alone proves little: two runs can part and meet again.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace cranklet::level_tool {

struct ProofRow {
  bool success = false;
  long long ticks = 0;
  std::uint64_t digest = 0;  // chained over every tick's state hash
  std::uint64_t final_hash = 0;

  bool operator==(const ProofRow&) const = default;
};

using ProofTable = std::map<int, ProofRow>;  // by level number

inline constexpr const char* PROOF_FILE = "proof.tsv";

// The digest before the first tick, and one tick's step.
inline constexpr std::uint64_t PROOF_SEED = 1469598103934665603ull;
std::uint64_t proof_chain(std::uint64_t digest, std::uint64_t state_hash);

// The table as text (tab-separated, one header comment line), in level order.
std::string format_proof(const ProofTable& table);

// The table from its text; on a malformed line, nullopt and `error` names it.
std::optional<ProofTable> parse_proof(const std::string& text, std::string& error);

// How a run differs from its row, "" when it does not.
std::string proof_difference(const ProofRow& expected, const ProofRow& actual);

}  // namespace cranklet::level_tool
