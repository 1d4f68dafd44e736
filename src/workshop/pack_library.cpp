#include "workshop/pack_library.hpp"

#include <algorithm>

#include "model/packs.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

constexpr std::string_view BROKEN =
    "Авторский каталог паков не прочитан (%s). Он сохранён как «author-packs-v1.json.bad», взят штатный пак.";
constexpr std::string_view BROKEN_KEPT =
    "Авторский каталог паков не прочитан (%s), и его не удалось отложить. Он не будет перезаписан.";

// The canonical text without its indentation: strings never hold a raw
// white-space character other than the blank, so everything outside them
// can go.
std::string compact(std::string_view canonical) {
  std::string out;
  out.reserve(canonical.size());
  std::size_t i = 0;
  while (i < canonical.size()) {
    const char c = canonical[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c != '"') {
      out.push_back(c);
      ++i;
      continue;
    }
    // A whole string at once, up to its closing quote (sprites are long).
    std::size_t end = i + 1;
    while (end < canonical.size() && canonical[end] != '"') end += canonical[end] == '\\' ? 2 : 1;
    end = std::min(end + 1, canonical.size());
    out.append(canonical.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

std::string PackLibrary::path(std::string_view user_dir) { return files::join(user_dir, FILE_NAME); }

LibraryRead PackLibrary::read(const std::string& user_dir) {
  LibraryRead out;
  out.packs = Packs::stock();
  if (user_dir.empty()) return out;
  const std::string file = path(user_dir);
  if (!files::exists(file)) return out;
  std::string problem;
  files::ReadResult read = files::read(file);
  if (read.ok) {
    json::ParseResult parsed = json::parse(read.data);
    if (parsed.ok) {
      ValidationResult checked = Packs::validate(parsed.value);
      if (checked.ok) {
        out.packs = std::move(checked.value);
        return out;
      }
      problem = checked.error;
    } else {
      problem = parsed.error;
    }
  } else {
    problem = read.error;
  }
  if (files::rename(file, files::join(user_dir, BROKEN_FILE_NAME))) {
    out.notice = text::fill_printable(BROKEN, {problem});
  } else {
    out.notice = text::fill_printable(BROKEN_KEPT, {problem});
    out.blocked = true;
  }
  return out;
}

std::string PackLibrary::text(const Json& packs, PackTextCache* cache) {
  if (!packs.is_array() || !cache) {
    const std::string canonical = json::dump_canonical(packs);
    return canonical.empty() ? std::string() : compact(canonical);
  }
  // The array's compact text is its elements' compact texts joined.
  PackTextCache next;
  std::string out = "[";
  for (const Json& pack : packs) {
    std::string piece;
    for (auto& [held, text] : cache->packs)
      if (!text.empty() && held == pack) {
        piece = std::move(text);
        break;
      }
    if (piece.empty()) {
      const std::string canonical = json::dump_canonical(pack);
      if (canonical.empty()) return "";
      piece = compact(canonical);
    }
    if (out.size() > 1) out.push_back(',');
    out += piece;
    next.packs.emplace_back(pack, std::move(piece));
  }
  out.push_back(']');
  *cache = std::move(next);
  return out;
}

void PackLibrary::write(const std::string& user_dir, const Json& packs, storage::Done done, PackTextCache* cache) {
  const std::string data = text(packs, cache);
  if (data.empty()) {
    done(files::Status::failure("Каталог не записывается как JSON."));
    return;
  }
  storage::save(path(user_dir), data, std::move(done));
}

}  // namespace cranklet
