#pragma once
// The sprite and geometry page: a part definition's own PNG, its size on
// the field, its collision outline, role points and resize rule. The author
// edits a deep copy; nothing leaves the page but through "Применить", which
// validates first and hands the clean asset (or an empty one, the stock
// look) to whoever listens.
//
// Pictures arrive from outside here (a file, or a browser's data URL), so
// every one is measured before it is decoded and checked again as a PNG.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "model/part_asset.hpp"
#include "platform/page_bridge.hpp"
#include "platform/signal.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"

namespace cranklet {

class AssetPreview;

struct AssetEditorServices {
  // The workshop's interface language, for the role names.
  std::string language = "ru";
  // Where the native file dialog starts browsing.
  std::string folder;
  // The hosting page in a web build (null on the desktop).
  page::Bridge* page = nullptr;
};

class AssetEditor : public ui::Control {
 public:
  // The largest PNG file taken in, in bytes.
  static constexpr std::size_t MAX_FILE_BYTES = PartAsset::MAX_PNG;
  static_assert(MAX_FILE_BYTES == 262144);
  // From this width the form stands beside the preview.
  static constexpr float WIDE_FROM = 620;
  static constexpr float FORM_WIDTH = 268;
  static constexpr float FORM_MIN_HEIGHT = 180;
  // The field size of a sprite, each side.
  static constexpr double MIN_SIDE = 8;
  static constexpr double MAX_SIDE = 320;

  static constexpr std::string_view PICKER_ID = "cranklet-sprite-picker";
  static constexpr std::string_view CAPTION_ID = "cranklet-sprite-caption";
  static constexpr std::string_view INPUT_ID = "cranklet-sprite-input";
  static constexpr std::string_view PICKER_MESSAGE_ID = "cranklet-sprite-message";
  static constexpr std::string_view PICKER_CANCEL_ID = "cranklet-sprite-cancel";

  explicit AssetEditor(AssetEditorServices services = {});
  ~AssetEditor() override;

  // The validated asset, or an empty object for the stock look.
  Signal<const Json&> updated;

  // Opens the editor for a base kind on a deep copy of the asset ({} or
  // null: the stock look).
  void show_asset(const std::string& kind, const Json& asset);
  // A PNG as base64 text.
  void _load_png(std::string_view encoded);
  // A picture read by the browser: a base64 data URL, whatever its type.
  void load_data_url(std::string_view url);
  // The base64 text of a data URL, provided it is base64 and decodes to no
  // more than MAX_FILE_BYTES (told from its length, before decoding).
  static std::optional<std::string_view> data_url_png(std::string_view url);

  // The tools offered for a base, in order: "box", "polygon", then roles.
  static std::vector<std::string> tools_for(std::string_view base);
  // The asset a first picture of that pixel size gets for the base.
  static Json first_asset(std::string_view base, std::string_view encoded, int width, int height);

  // The buttons' actions.
  void pick_png();
  void open_file(const std::string& path);
  void drop_sprite();
  void apply();
  void choose_tool(int row);

  void tell(const std::string& message);
  const std::string& message() const { return _message_text; }

  // ---- state ----
  std::string base;
  Json draft = Json::object();
  bool binding = false;
  std::vector<std::string> tool_ids;
  std::map<std::string, ui::Handle<ui::SpinBox>> fields;

  // ---- controls (tests look at them) ----
  ui::Handle<AssetPreview> preview;
  ui::Handle<ui::Button> load_button, stock_button, reset_button, apply_button;
  ui::Handle<ui::OptionList> tool_list, resize_list;
  ui::Handle<ui::Label> guide, status;
  ui::Handle<ui::BoxContainer> body;
  ui::Handle<ui::ScrollContainer> form_scroll;
  ui::Handle<ui::Control> form_area, steps_group, caps_group;
  bool picker_open() const { return _picker_open; }

  void on_resized() override;
  void on_visibility_changed() override;

 private:
  bool _has_sprite() const;
  void _refresh();
  void _read_form();
  void _show_groups(const std::string& mode);
  void _set_tool(const std::string& tool);
  void _lay_out();
  void _open_picker();
  void _close_picker();
  void _picker_chosen();

  AssetEditorServices _services;
  std::string _message_text;
  // Bumped by every opening: a late answer of an earlier one is dropped.
  unsigned _generation = 0;
  bool _picker_open = false;
  std::vector<page::Id> _picker_listeners;
  page::Id _read = 0;
};

}  // namespace cranklet
