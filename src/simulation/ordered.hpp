#pragma once
// Tables of a run keyed by string ids. Every table keeps insertion order, so
// that walking one (the funnel check, the timers, the score) gives the same
// sequence in every run of the same layout; a side index keeps look-ups
// cheap for the per-tick walks.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cranklet {

template <class V>
class OrderedMap {
 public:
  using value_type = std::pair<std::string, V>;

  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // The value of a key, or nullptr.
  V* find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  // The same look-up with a guess at the key's position (tables filled in
  // step with another table): no search when the guess is right.
  V* find_at(std::string_view key, std::size_t hint) {
    if (hint < items_.size() && items_[hint].first == key) return &items_[hint].second;
    return find(key);
  }
  const V* find_at(std::string_view key, std::size_t hint) const {
    if (hint < items_.size() && items_[hint].first == key) return &items_[hint].second;
    return find(key);
  }
  // Sets the value; a new key goes last, an existing one keeps its place.
  V& set(std::string_view key, V value) {
    if (V* v = find(key)) {
      *v = std::move(value);
      return *v;
    }
    index_.emplace(std::string(key), items_.size());
    items_.emplace_back(std::string(key), std::move(value));
    return items_.back().second;
  }
  // The value of a key, made (default) and put last when absent.
  V& at(std::string_view key) {
    if (V* v = find(key)) return *v;
    return set(key, V{});
  }
  bool erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t pos = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (auto& [k, i] : index_) {
      if (i > pos) --i;
    }
    return true;
  }
  void clear() {
    items_.clear();
    index_.clear();
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& [k, v] : items_) out.push_back(k);
    return out;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  std::vector<value_type> items_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// A set of ids in insertion order ("id -> true" tables).
using OrderedSet = OrderedMap<bool>;

}  // namespace cranklet
