/*
 * Gives null-tolerant access to a part's settings and compares parts by value.
 */
#include "model/part_record.hpp"

namespace cranklet {

const Json& PartRecord::settings() const {
  // Static because callers receive a reference to it.
  static const Json empty = Json::object();
  const Json* s = json::find(data, "settings");
  return s && s->is_object() ? *s : empty;
}

const Json* PartRecord::setting(std::string_view key) const { return json::find(settings(), key); }

bool operator==(const PartRecord& a, const PartRecord& b) {
  if (a.data != b.data) return false;
  // One shared definition, or none on both sides, needs no deep comparison.
  if (a.spec == b.spec) return true;
  if (!a.spec || !b.spec) return false;
  return *a.spec == *b.spec;
}

}  // namespace cranklet
