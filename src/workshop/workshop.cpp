// The workshop's start-up, its full refresh and the score line.
#include "workshop/workshop.hpp"

#include "game/build/field_viewport.hpp"
#include "game/core/strings.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/packs.hpp"
#include "platform/text.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

// The stored data is read before the controls are built, since the first refresh fills them from
// it.
void Workshop::start() {
  if (!_library_given) _services.library = _read_library();
  admin_level = _read_draft();
  _keep_cover_open = _read_cover_preference();
  _start_stories();
  _build_ui();
  if (_services.loop && _viewport) _viewport->attach(*_services.loop);
  _refresh();
  _resize_layout();
  resized.connect([this] { _resize_layout(); });
  input_hook.connect([this](ui::InputEvent& e) { _key_input(e); });
  // Held back until here because the reads that can set the notice run before the status line is
  // built.
  if (!_startup_notice.empty()) _status(_startup_notice);
  if (_services.http && _services.page) {
    _project_api = std::make_unique<LocalProjectApi>(*_services.http, *_services.page);
    // A build that runs or has ended shows at once.
    _project_api->connected.connect([this] {
      _refresh_project_tools();
      _poll_build();
    });
    // Asked for only after the handler is connected, so an early answer is not missed.
    _project_api->discover();
  }
}

std::string Workshop::_say(std::string_view key) const { return Strings::line(key, "ru"); }

void Workshop::_refresh_catalog() {
  const Json* packs = json::find(level().data, "packs");
  static const Json none = Json::array();
  const Json& shown = packs ? *packs : none;
  // Rebuilt only when the packs changed: the index holds a copy of every
  // definition, sprites and all.
  if (_catalog_packs && *_catalog_packs == shown) return;
  // Holds its own copy to compare by value, so packs edited in place are noticed. It starts null,
  // which makes the first call build the index even for an empty list.
  _catalog_packs = std::make_shared<const Json>(shown);
  catalog_index = Packs::index(shown);
}

void Workshop::_refresh() {
  _sync_paused_test();
  _refresh_catalog();
  // The selected part can vanish when the level is replaced or the mode changes; a stale id must
  // not reach the inspector.
  if (!selected.empty() && !_lookup(selected)) selected.clear();
  _refresh_ui();
}

std::string Workshop::score_text() const {
  const LevelDocument& doc = level();
  std::string out = text::fill(t::SCORE, {text::format_int(LevelData::score(doc))});
  const bool campaign = json::find(doc.data, "campaign") != nullptr;
  const long long budget = campaign ? Campaign::budget(doc) : 0;
  if (campaign) {
    out += "\n";
    if (playing_as_user) {
      // The player's limit is three times the level's budget: a budget of 100 is shown as 300.
      out += text::fill(t::PLAYER_BUDGET,
                        {text::format_int(Economy::spending(doc.parts)), text::format_int(budget * 3)});
    } else {
      out += text::fill(t::REFERENCE_BUDGET, {text::format_int(Economy::spending(doc.parts, "test"))});
    }
  }
  // A negative score means there is no result to show; a run that ended with 0 points still gets
  // its line.
  if (last_score >= 0) {
    const long long spent = Economy::spending(doc.parts, playing_as_user ? "player" : "test");
    const int stars = Economy::star_rating(budget, spent);
    std::string full, empty;
    // Each pass adds one sign to one of the two strings: 2 stars give "★★" and "☆", so together
    // they hold three.
    for (int i = 0; i < 3; ++i) (i < stars ? full : empty) += i < stars ? "★" : "☆";
    out += "\n" + text::fill(t::LAST_RUN, {full, empty, text::format_int(last_score)});
  }
  return out;
}


}  // namespace cranklet
