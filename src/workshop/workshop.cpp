// The workshop's start-up, its full refresh and the score line.
#include "workshop/workshop.hpp"

#include "game/core/strings.hpp"
#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/economy.hpp"
#include "model/packs.hpp"
#include "platform/text.hpp"
#include "workshop/workshop_texts.hpp"

namespace cranklet {

namespace t = workshop_text;

void Workshop::start() {
  admin_level = _read_draft();
  _keep_cover_open = _read_cover_preference();
  _build_ui();
  _refresh();
  _resize_layout();
  resized.connect([this] { _resize_layout(); });
  if (!_startup_notice.empty()) _status(_startup_notice);
}

std::string Workshop::_say(std::string_view key) const { return Strings::line(key, "ru"); }

void Workshop::_refresh_catalog() {
  const Json* packs = json::find(level().data, "packs");
  catalog_index = Packs::index(packs ? *packs : Json::array());
}

void Workshop::_refresh() {
  _refresh_catalog();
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
      out += text::fill(t::PLAYER_BUDGET,
                        {text::format_int(Economy::spending(doc.parts)), text::format_int(budget * 3)});
    } else {
      out += text::fill(t::REFERENCE_BUDGET, {text::format_int(Economy::spending(doc.parts, "test"))});
    }
  }
  if (last_score >= 0) {
    const long long spent = Economy::spending(doc.parts, playing_as_user ? "player" : "test");
    const int stars = Economy::star_rating(budget, spent);
    std::string full, empty;
    for (int i = 0; i < 3; ++i) (i < stars ? full : empty) += i < stars ? "★" : "☆";
    out += "\n" + text::fill(t::LAST_RUN, {full, empty, text::format_int(last_score)});
  }
  return out;
}

void Workshop::_clear_run() {
  run_exists = false;
  test_exists = false;
  test_playing = false;
  last_score = -1;
}

}  // namespace cranklet
