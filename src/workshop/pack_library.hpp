#pragma once
// The author's pack library: every pack ever committed from the workshop,
// each id once in its latest committed form, kept in the per-user folder so
// that every new level takes its catalogue from it. It always passes the
// catalogue check, so it always holds the complete stock pack.
//
// The file is one compact JSON array with sorted keys, written whole and
// atomically. A file that cannot be read or does not pass the check is set
// aside before anything else happens: the next commit would otherwise
// replace every pack it held with the stock catalogue.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "platform/storage.hpp"

namespace cranklet {

struct LibraryRead {
  Json packs;  // always a valid catalogue
  // Empty, or what the author is told about a broken file at start-up.
  std::string notice;
  // The broken file could not be set aside: it must not be overwritten.
  bool blocked = false;
};

// The texts of single packs kept between writes: a commit changes one pack,
// and the others (megabytes of sprites) need not be written out again.
struct PackTextCache {
  std::vector<std::pair<Json, std::string>> packs;
  // The canonical text of each definition by id, with the definition it
  // was written from: a pack whose title changed keeps its sprites' texts.
  std::map<std::string, std::pair<Json, std::string>> definitions;
};

class PackLibrary {
 public:
  static constexpr std::string_view FILE_NAME = "author-packs-v1.json";
  static constexpr std::string_view BROKEN_FILE_NAME = "author-packs-v1.json.bad";

  static std::string path(std::string_view user_dir);
  // The library in the folder; the stock catalogue when there is none.
  static LibraryRead read(const std::string& user_dir);
  // The file's text: compact, keys sorted, numbers in canonical form.
  static std::string text(const Json& packs, PackTextCache* cache = nullptr);
  // A pack's text exactly as json::dump_canonical writes it, made from the
  // kept texts of its definitions where they are unchanged.
  static std::string pack_canonical(const Json& pack, PackTextCache& cache);
  // The text with `tabs` more tabs after every line break: a document's
  // text nested that much deeper in another.
  static std::string indent(std::string_view text, int tabs);
  // Writes the file (then the web flush); done hears the outcome once.
  static void write(const std::string& user_dir, const Json& packs, storage::Done done, PackTextCache* cache = nullptr);
};

}  // namespace cranklet
