#pragma once
// The part picker: a palette of definitions sorted into six categories with
// their budget availability, turned into petals for the radial menu; the
// bottom tray of both build screens (Parts, reset and the run console); the
// size label of a part; the grey look of a disabled icon.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/build/radial_choice.hpp"
#include "game/build/run_console.hpp"
#include "model/offered_definitions.hpp"
#include "model/part_record.hpp"
#include "ui/button.hpp"

namespace cranklet {

class Game;

// One choice of a category.
struct PickerEntry {
  std::string id;
  DefinitionRef definition;
  bool enabled = true;  // affordable now
};

// What `tray` builds.
struct TrayControls {
  ui::Button* parts = nullptr;
  LaunchButton* run = nullptr;
  ui::Button* reset = nullptr;
  RunConsole* console = nullptr;
};

// A palette in its order: definition id -> definition.
using Palette = OfferedDefinitions;
// Category key -> its entries, in the fixed category order.
using Grouped = std::vector<std::pair<std::string, std::vector<PickerEntry>>>;

struct BuildPicker {
  struct Group {
    std::string_view key;
    std::vector<std::string_view> kinds;
  };
  static const std::array<Group, 6>& GROUPS();

  // The picker's own texts ("rails" ... "diameter") in the language.
  static std::string say(std::string_view language, std::string_view key);
  static std::string say(const Game& game, std::string_view key);
  // "length", "diameter" or "size" for the part's size label.
  static std::string size_title(const Game& game, const PartRecord& part);
  static std::string_view size_title_key(const PartRecord& part);

  // The picker's budget limit from the economy's: no limit is negative.
  static long long picker_limit(long long economy_limit);
  // -1 hidden, 0 disabled, 1 enabled.
  static int availability(const PartDefinition& definition, long long limit, long long spent);
  static long long cost(const PartDefinition& definition);
  static Grouped groups(const Palette& palette, long long limit, long long spent);
  static std::string_view category(std::string_view kind);

  static std::vector<RadialChoice> radial_groups(const Game& game, const Grouped& grouped,
                                                 const std::function<void(const std::string&)>& open);
  static std::vector<RadialChoice> radial_groups(std::string_view language, const Grouped& grouped,
                                                 const std::function<void(const std::string&)>& open);
  // `name` gives a definition's shown name, `words` the strings texts.
  static std::vector<RadialChoice> radial_parts(const Game& game, const std::vector<PickerEntry>& entries,
                                                const std::function<void(const std::string&)>& choose, bool limited);
  static std::vector<RadialChoice> radial_parts(const std::function<std::string(const PartDefinition&)>& name,
                                                const Words& words, const std::vector<PickerEntry>& entries,
                                                const std::function<void(const std::string&)>& choose, bool limited);

  static ui::Control* part_icon(ui::Control& parent, const ui::Rect& rect, const PartDefinition& definition);

  static TrayControls tray(ui::Control& parent, const Game& game, float y, std::function<void()> open,
                           std::function<void()> start, std::function<void()> reset, bool running, bool can_start,
                           bool can_reset, bool rewound, bool show_catalog, TestPlayer* player,
                           std::function<void()> toggle, std::function<void()> stop, bool can_test);
  // The same with the texts and the keep-open preference given.
  static TrayControls tray(ui::Control& parent, const Words& words, bool keep_open, float y,
                           std::function<void()> open, std::function<void()> start, std::function<void()> reset,
                           bool running, bool can_start, bool can_reset, bool rewound, bool show_catalog,
                           TestPlayer* player, std::function<void()> toggle, std::function<void()> stop,
                           bool can_test);

  // Gives the icon and all its descendants the grey look.
  static void mute(ui::Control& icon) { icon.greyed = true; }
};

}  // namespace cranklet
