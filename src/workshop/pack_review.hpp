#pragma once
// The import review: what an incoming pack would change in the current one,
// one card per change with a check box, and the merge of the ticked ones.
// Nothing changes until "Применить выбранное", and then only through the
// receiver, whose message keeps the review open with every box as it was.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "workshop/pack_diff.hpp"

namespace cranklet {

class PackReview : public ui::Control {
 public:
  // From this width the two sides of a comparison stand side by side.
  static constexpr float SIDE_BY_SIDE_FROM = 495;
  static constexpr std::string_view FIELD_LABEL_COLOR = "#dcb17e";
  static constexpr std::string_view ERROR_COLOR = "#ffd0a8";

  // Takes the current pack as it was at present() and the merged pack;
  // answers "" when the result is stored.
  using Commit = std::function<std::string(const Json& former, const Json& merged)>;

  PackReview();
  ~PackReview() override;

  void present(const Json& current, const Json& incoming, Commit commit_changes);
  void dismiss();
  bool is_open() const { return _open; }

  // The pack editor shows its own page again.
  Signal<> closed;

  // ---- controls and state (tests look at them) ----
  ui::Handle<ui::Label> overview, count, error_line, empty_note;
  ui::Handle<ui::Button> apply_button, cancel_button;
  ui::Handle<ui::ScrollContainer> scroll;
  ui::Handle<ui::VBox> cards;
  ui::Handle<ui::CheckBox> _title_choice;
  std::map<std::string, ui::Handle<ui::CheckBox>> _choices;
  std::vector<ui::Handle<ui::BoxContainer>> _comparisons;
  std::vector<PackChange> changes;
  // The number of ticked changes, as the footer counts them.
  int selection() const;

  void on_resized() override;

 private:
  void _clear();
  void _card(const PackChange& change, bool open_fields);
  ui::BoxContainer* _comparison(ui::Control& parent, const std::string& before, const std::string& after);
  void _update_selection();
  void _lay_out_comparisons();
  void _apply();

  Json _current;
  Json _incoming;
  Commit _commit;
  bool _open = false;
};

}  // namespace cranklet
