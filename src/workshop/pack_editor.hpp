#pragma once
// The pack page: the author edits the current draft's part catalogue here.
// Packs are created and named, made available to the player, definitions
// created, edited and moved between packs, and single packs exchanged as
// codes and files. The editor works on its own deep copy; nothing reaches
// the draft but through the commit receiver, which answers "" when it has
// stored the change or a message that stays on the page's message line
// with the author's input untouched.
//
// An incoming pack never replaces one blindly: it opens the import review,
// laid in the editor's place, and only the changes ticked there are merged.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/packs.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/control.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"

namespace cranklet {

class PackFileDialog;
class PackReview;
struct SettingSpec;

namespace page {
class Bridge;
}

struct PackEditorServices {
  // The workshop's interface language ("ru", "en", "tr", ...).
  std::string language = "ru";
  // Where the file dialogs start browsing.
  std::string folder;
  // A web build's hosting page: pack files are picked and downloaded there.
  page::Bridge* page = nullptr;
};

class PackEditor : public ui::Control {
 public:
  // The largest pack file taken in: the catalogue's sprite budget plus the
  // rest of a pack.
  static constexpr std::size_t MAX_FILE_BYTES = Packs::MAX_CODE_LENGTH;
  static_assert(MAX_FILE_BYTES == 8900608);
  // From this width the list stands beside the form.
  static constexpr float WIDE_FROM = 620;
  static constexpr float LIST_WIDTH = 165;
  static constexpr float LIST_MIN_HEIGHT = 118;
  static constexpr float BODY_MIN_HEIGHT = 300;

  // Takes the normalised catalogue and the available pack ids.
  using Commit = std::function<std::string(const Json& packs, const Json& enabled)>;

  explicit PackEditor(PackEditorServices services = {});
  ~PackEditor() override;

  // "pack_import" with an empty object, or "pack_export" with the active pack.
  Signal<const std::string&, const Json&> exchange_requested;
  // The id of the saved definition being edited.
  Signal<const std::string&> placement_requested;
  // The form's base kind and the sprite being prepared for it.
  Signal<const std::string&, const Json&> geometry_requested;

  // Opens the editor on the level's packs and available ids. The same
  // catalogue as last time leaves the editor as it was, unsaved input and all.
  void show_packs(const Json& source, const Json& unlocked, Commit apply);
  // The sprite editor's result, for the form (null or {}: the stock look).
  void apply_geometry(const Json& asset);
  // The receiver of an imported pack code (and of a pack file's text):
  // "" when the code was read and the review will open at the end of the
  // frame, else the reader's message.
  std::string load_code(std::string_view raw);

  // The web build's pack file dialog, while one exists.
  PackFileDialog* file_dialog() const { return _file_dialog.get(); }
  // Native pack files: what the dialogs hand back.
  void open_file(const std::string& path);
  void save_file(const std::string& path);

  // Puts a message on the message line (the workshop's late news).
  void tell(const std::string& message);
  const std::string& message() const { return _message_text; }

  // ---- state ----
  Json packs = Json::array();
  Json enabled = Json::array();
  Commit commit;
  std::string active_pack;
  std::string active_part;
  std::string selected_source;
  Json choice = Json::object();
  Json asset_draft = Json::object();
  struct SettingField {
    const SettingSpec* spec = nullptr;
    ui::Handle<ui::OptionList> choices;
    ui::Handle<ui::SpinBox> number;
  };
  std::map<std::string, SettingField> settings_fields;
  ui::Handle<PackReview> review;

  // ---- controls (tests look at them) ----
  ui::Handle<ui::Control> page;
  ui::Handle<ui::OptionList> pack_picker;
  ui::Handle<ui::Button> place_button;
  ui::Handle<ui::LineEdit> pack_title;
  ui::Handle<ui::CheckBox> available;
  ui::Handle<ui::BoxContainer> body;
  ui::Handle<ui::Control> list_area, form_area;
  ui::Handle<ui::VBox> list, form;
  ui::Handle<ui::Label> message_line;
  struct Form {
    ui::Handle<ui::LineEdit> title, tint, unlock;
    ui::Handle<ui::OptionList> base, pack, material, coating;
    std::vector<std::string> base_ids, pack_ids, material_ids, coating_ids;
    ui::Handle<ui::SpinBox> points, scale;
    ui::Handle<ui::Button> geometry, save;
  } fields;

  void on_resized() override;

 private:
  bool _english() const;
  const Json* _pack_of(std::string_view id) const;
  int _pack_index(std::string_view id) const;
  bool _enabled(std::string_view id) const;
  void _switch_to(const std::string& pack_id, const std::string& part_id);
  void _fill_list();
  void _edit(const Json& definition, bool saved);
  void _build_form();
  void _change_base(const std::string& base);
  void _new_definition();
  void _new_pack();
  void _save_definition();
  void _save_pack();
  PartDefinition _form_definition() const;
  // Every change of the editor: checked, committed, then shown.
  std::string _apply(Json next, Json next_enabled, const std::string& show_pack, const std::string& show_part,
                     const std::string& note);
  Json _availability_from_check(const Json& catalogue) const;
  void _open_review(Json incoming);
  std::string _review_answer(const Json& former, const Json& merged);
  void _pick_file(bool saving);
  void _lay_out();

  PackEditorServices _services;
  std::string _message_text;
  std::unique_ptr<PackFileDialog> _file_dialog;
  std::vector<ui::Handle<ui::Button>> _rows;
  std::vector<std::string> _row_ids;
};

}  // namespace cranklet
