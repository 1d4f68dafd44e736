#include "workshop/pack_library.hpp"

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
  bool in_string = false, escaped = false;
  for (char c : canonical) {
    if (in_string) {
      out.push_back(c);
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '"') in_string = true;
    out.push_back(c);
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

std::string PackLibrary::text(const Json& packs) {
  const std::string canonical = json::dump_canonical(packs);
  return canonical.empty() ? std::string() : compact(canonical);
}

void PackLibrary::write(const std::string& user_dir, const Json& packs, storage::Done done) {
  const std::string data = text(packs);
  if (data.empty()) {
    done(files::Status::failure("Каталог не записывается как JSON."));
    return;
  }
  storage::save(path(user_dir), data, std::move(done));
}

}  // namespace cranklet
