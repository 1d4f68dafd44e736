/*
 * Loads the pack catalogue from the user folder, falling back to the stock one, and builds the
 * compact text that is saved there. With a cache, text grows from the inside out: pack_canonical()
 * joins definition texts into a pack, compact() strips its white space, and text() joins the packs
 * into an array. The cache gains nothing unless the caller keeps it between writes. Empty text
 * stands for failure along this path, and write() turns it into a failed status.
 */
#include "workshop/pack_library.hpp"

#include <algorithm>

#include "model/packs.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

// The file name is spelled out in the message and has to stay equal to BROKEN_FILE_NAME.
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
    std::size_t end = canonical.size();
    // The search starts behind the opening quote. If no closing quote turns up, end stays at the
    // size and the rest is copied as it is.
    for (std::size_t from = i + 1;;) {
      const std::size_t quote = canonical.find('"', from);
      if (quote == std::string_view::npos) break;
      // Escaped by an odd run of backslashes before it.
      std::size_t run = quote;
      while (run > i + 1 && canonical[run - 1] == '\\') --run;
      from = quote + 1;
      // Backslashes pair up: in "a\"b" one precedes the inner quote, 1 is odd and the search goes
      // on; in "a\\" two precede the last quote, 2 is even and the string ends there.
      if ((quote - run) % 2 == 0) {
        end = quote + 1;
        break;
      }
    }
    out.append(canonical.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

std::string PackLibrary::path(std::string_view user_dir) { return files::join(user_dir, FILE_NAME); }

LibraryRead PackLibrary::read(const std::string& user_dir) {
  LibraryRead out;
  // Set first, so that the returns for an empty folder name or an absent file already carry a
  // valid catalogue and no notice.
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
  // Failures to read, parse and validate all arrive here, with the stock catalogue still in
  // out.packs.
  if (files::rename(file, files::join(user_dir, BROKEN_FILE_NAME))) {
    out.notice = text::fill_printable(BROKEN, {problem});
  } else {
    out.notice = text::fill_printable(BROKEN_KEPT, {problem});
    // write() does not look at this flag, so the caller has to hold back its saves.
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
        // Moved rather than copied, because cache->packs is replaced at the end; the comparison is
        // by whole content, so a pack is found even if its place in the array changed.
        piece = std::move(text);
        break;
      }
    if (piece.empty()) {
      const std::string canonical = pack_canonical(pack, *cache);
      if (canonical.empty()) return "";
      piece = compact(canonical);
    }
    if (out.size() > 1) out.push_back(',');
    out += piece;
    next.packs.emplace_back(pack, std::move(piece));
  }
  out.push_back(']');
  // Only the packs of this array are carried over, so the text of a removed or changed pack drops
  // out.
  cache->packs = std::move(next.packs);
  return out;
}

std::string PackLibrary::indent(std::string_view text, int tabs) {
  std::string nested;
  nested.reserve(text.size() + text.size() / 16);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t line = text.find('\n', at);
    if (line == std::string_view::npos) {
      nested.append(text.substr(at));
      break;
    }
    // The break itself is copied and the tabs follow it, so "a\nb" with 2 tabs becomes "a\n\t\tb".
    // The first line gets none: the caller has placed it already.
    nested.append(text.substr(at, line + 1 - at));
    nested.append(std::size_t(tabs), '\t');
    at = line + 1;
  }
  return nested;
}

std::string PackLibrary::pack_canonical(const Json& pack, PackTextCache& cache) {
  // The stored form of a pack: exactly "id", "parts" and "title", which
  // sort in that order. Anything else is written whole.
  const Json* id = json::find(pack, "id");
  const Json* parts = json::find(pack, "parts");
  const Json* title = json::find(pack, "title");
  if (!pack.is_object() || pack.size() != 3 || !id || !parts || !title || !parts->is_array())
    return json::dump_canonical(pack);
  const std::string id_text = json::dump_canonical(*id);
  const std::string title_text = json::dump_canonical(*title);
  if (id_text.empty() || title_text.empty()) return "";
  std::string out = "{\n\t\"id\": " + id_text + ",\n\t\"parts\": ";
  if (parts->empty()) {
    out += "[]";
  } else {
    out += "[";
    bool first = true;
    for (const Json& definition : *parts) {
      const std::string key = json::string_or(definition, "id", "");
      const std::string* text = nullptr;
      std::string own;
      // The id only finds the entry; its text is used if the definition is also equal to the one
      // it was written from. Two packs with different definitions under one id replace each
      // other's entry and cost a new dump.
      if (auto it = cache.definitions.find(key); !key.empty() && it != cache.definitions.end() &&
                                                 it->second.first == definition) {
        text = &it->second.second;
      } else {
        own = json::dump_canonical(definition);
        if (own.empty()) return "";
        if (!key.empty()) {
          cache.definitions[key] = {definition, own};
          text = &cache.definitions[key].second;
        } else {
          text = &own;
        }
      }
      out += first ? "\n\t\t" : ",\n\t\t";
      first = false;
      out += indent(*text, 2);
    }
    out += "\n\t]";
  }
  out += ",\n\t\"title\": " + title_text + "\n}";
  return out;
}

void PackLibrary::write(const std::string& user_dir, const Json& packs, storage::Done done, PackTextCache* cache) {
  const std::string data = text(packs, cache);
  // An empty array still gives "[]", so empty text here means a failed dump. done is called on
  // this path directly and is otherwise passed on to the save.
  if (data.empty()) {
    done(files::Status::failure("Каталог не записывается как JSON."));
    return;
  }
  storage::save(path(user_dir), data, std::move(done));
}

}  // namespace cranklet
