// The radial parts picker: the offered definitions by category, six parts
// a page.
#include <algorithm>

#include "game/build/build_picker.hpp"
#include "game/build/radial_menu.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

// A definition is offered only if its id is in catalog_index, and what goes into the offer is the
// catalog's own entry, not the pack's JSON. Packs without a "parts" array add nothing, and an
// empty pack_filter lets every available pack through.
OfferedDefinitions Workshop::_picker_offer() const {
  OfferedDefinitions offer;
  const Kit* kit = Catalog::kit(player_kit);
  for (const std::string& pack_id : _available_packs()) {
    if (!pack_filter.empty() && pack_filter != pack_id) continue;
    const Json* pack = _pack(pack_id);
    const Json* parts = pack ? json::find(*pack, "parts") : nullptr;
    if (!parts || !parts->is_array()) continue;
    for (const Json& definition : *parts) {
      const std::string id = json::string_or(definition, "id", "");
      const std::string base = json::string_or(definition, "base", "");
      // The kit restricts by "base", not by id. When a user is playing and no kit is found, every
      // definition is refused, so the offer comes out empty.
      if (playing_as_user && (!kit || std::find(kit->parts.begin(), kit->parts.end(), base) == kit->parts.end()))
        continue;
      auto found = catalog_index.find(id);
      if (found != catalog_index.end()) offer.offer(id, found->second);
    }
  }
  return offer;
}

// Each call builds a new menu, including page turns and category changes. A group that matches no
// category, such as an empty one, leaves only the inner ring of categories.
void Workshop::_open_parts(const std::string& group, int page) {
  if (_run_blocks_editing()) return;
  _close_parts();
  // The limit stays -1 unless a user is playing a level with a "campaign" entry; then it is three
  // times the budget, so a budget of 100 gives 300.
  long long limit = -1;
  if (playing_as_user && json::find(level().data, "campaign")) limit = 3 * Campaign::budget(level());
  const Grouped grouped = BuildPicker::groups(_picker_offer(), limit, Economy::spending(level().parts));
  if (grouped.empty()) return;
  std::vector<RadialChoice> inner =
      BuildPicker::radial_groups("ru", grouped, [this](const std::string& key) { _open_parts(key, 0); });
  int expanded = -1;
  std::vector<RadialChoice> outer;
  for (std::size_t g = 0; g < grouped.size(); ++g) {
    if (grouped[g].first != group) continue;
    expanded = int(g);
    const std::vector<PickerEntry>& entries = grouped[g].second;
    // The page count rounds up: with six a page, 13 entries make 3 pages, and a request for page 5
    // is clamped to the last one, index 2.
    const int pages = int((entries.size() + RadialMenu::PAGE_SIZE - 1) / RadialMenu::PAGE_SIZE);
    const int shown = std::clamp(page, 0, std::max(0, pages - 1));
    for (std::size_t i = std::size_t(shown) * RadialMenu::PAGE_SIZE;
         i < entries.size() && i < std::size_t(shown + 1) * RadialMenu::PAGE_SIZE; ++i) {
      RadialChoice petal;
      petal.definition = entries[i].definition;
      petal.title = petal.caption = Catalog::definition_title(*entries[i].definition, language());
      petal.enabled = entries[i].enabled;
      petal.id = entries[i].id;
      // The action holds its own copy of the id, because the entries belong to this call and are
      // gone by the time a petal is pressed.
      const std::string id = entries[i].id;
      petal.action = [this, id] {
        _close_parts();
        _select_tool(id);
      };
      outer.push_back(std::move(petal));
    }
    if (entries.size() > std::size_t(RadialMenu::PAGE_SIZE)) {
      RadialChoice next;
      next.icon = "»";
      next.title = "Следующая страница";
      const std::string key = group;
      // The button wraps around: after index 2 of 3 pages comes index 0. It exists only when the
      // entries overflow one page, so pages is at least 2 here.
      const int following = (shown + 1) % pages;
      next.action = [this, key, following] { _open_parts(key, following); };
      outer.push_back(std::move(next));
    }
  }
  auto* menu = add<RadialMenu>();
  menu->z_index = 50;
  const bool root = expanded < 0;
  // The back action depends on the level of the menu: from the categories it closes the picker,
  // from an open category it returns to the categories.
  menu->present(RadialMenu::screen_bounds(*this, *this), std::move(inner), "Детали",
                root ? "Выбери категорию" : "Выбери деталь",
                [this, root] {
                  if (root) {
                    _close_parts();
                  } else {
                    _open_parts();
                  }
                },
                [this](ui::Vec2) { _close_parts(); }, "Закрыть", root, expanded, std::move(outer));
  _parts_radial = menu;
  _parts_page = expanded < 0 ? 0 : page;
  _parts_group = expanded < 0 ? "" : group;
}

// Petal actions inside the menu call this, so the menu is hidden and queued for release instead of
// being deleted in place. The reset handle makes a second call harmless.
void Workshop::_close_parts() {
  if (!_parts_radial) return;
  _parts_radial->hide();
  _parts_radial->queue_free();
  _parts_radial.reset();
}

}  // namespace cranklet
