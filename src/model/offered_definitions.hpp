#pragma once
// Part definitions by id in the order they were offered: the shop and the
// workshop page list parts as the packs and levels bring them, which a
// sorted map would lose. Reads like a map (find, count, at, structured
// bindings over (id, definition) rows); a definition offered again under
// an id already present replaces the earlier one in its place.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/part_record.hpp"

namespace cranklet {

class OfferedDefinitions {
 public:
  using value_type = std::pair<std::string, DefinitionRef>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = const_iterator;

  // Adds the definition at the end, or replaces the one of the same id where
  // it stands. Returns true when the id is new.
  bool offer(std::string id, DefinitionRef definition) {
    auto [slot, added] = _index.try_emplace(id, _rows.size());
    if (!added) {
      _rows[slot->second].second = std::move(definition);
      return false;
    }
    _rows.emplace_back(std::move(id), std::move(definition));
    return true;
  }
  // Drops the id, keeping the order of the rest.
  bool erase(std::string_view id) {
    auto it = _index.find(std::string(id));
    if (it == _index.end()) return false;
    const std::size_t at = it->second;
    _index.erase(it);
    _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, position] : _index) {
      if (position > at) --position;
    }
    return true;
  }

  const_iterator begin() const { return _rows.begin(); }
  const_iterator end() const { return _rows.end(); }
  std::size_t size() const { return _rows.size(); }
  bool empty() const { return _rows.empty(); }

  const_iterator find(std::string_view id) const {
    auto it = _index.find(std::string(id));
    return it == _index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  bool contains(std::string_view id) const { return _index.count(std::string(id)) != 0; }
  std::size_t count(std::string_view id) const { return contains(id) ? 1 : 0; }
  // The definition of the id, or null.
  DefinitionRef get(std::string_view id) const {
    auto it = find(id);
    return it == end() ? nullptr : it->second;
  }
  // Like a map's at(): the id must be there.
  const DefinitionRef& at(std::string_view id) const {
    auto it = _index.find(std::string(id));
    return _rows.at(it == _index.end() ? _rows.size() : it->second).second;
  }

  // The ids in offer order.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    out.reserve(_rows.size());
    for (const auto& row : _rows) out.push_back(row.first);
    return out;
  }
  std::map<std::string, DefinitionRef> sorted() const { return {_rows.begin(), _rows.end()}; }

 private:
  std::vector<value_type> _rows;
  std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace cranklet
