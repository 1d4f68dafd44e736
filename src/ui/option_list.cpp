/*
 * Offers a choice from a popup list, a number field with step buttons, and a hint panel that sizes
 * itself to its text. The popup hangs under the tree's root, not under the option control; its
 * rows report through a Handle to _choose(), which closes the popup before it changes the
 * selection and emits. In the number field, typed text, buttons, wheel and arrow keys all pass
 * through set_value(), which snaps and limits the number. The hint does its measuring once, in the
 * constructor.
 */
#include "ui/option_list.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

// ---- OptionList -----------------------------------------------------------------

OptionList::OptionList() {
  text_align = HAlign::left;
  set_clip_text(true);
  set_custom_minimum_size({80, 0});
}

// The popup is a child of the root and would outlive this control if it were not closed here.
OptionList::~OptionList() { close(); }

void OptionList::add_item(std::string text, int id) {
  // A negative id stands for the item's index: the third item added with -1 gets id 2. Explicit
  // ids are not checked for duplicates; index_of_id() returns the first match.
  _items.push_back({std::move(text), id < 0 ? int(_items.size()) : id, false});
  if (_selected < 0) select(0);
}

void OptionList::set_item_disabled(int index, bool disabled) {
  if (index >= 0 && index < item_count()) _items[std::size_t(index)].disabled = disabled;
}

void OptionList::set_item_text(int index, std::string text) {
  if (index < 0 || index >= item_count()) return;
  _items[std::size_t(index)].text = std::move(text);
  _refresh_caption();
}

void OptionList::clear_items() {
  close();
  _items.clear();
  _selected = -1;
  _refresh_caption();
}

// An index out of range clears the selection. No signal is sent from here; item_selected comes
// from _choose(), for choices made by the user.
void OptionList::select(int index) {
  _selected = (index >= 0 && index < item_count()) ? index : -1;
  _refresh_caption();
}

int OptionList::index_of_id(int id) const {
  for (int i = 0; i < item_count(); ++i)
    if (_items[std::size_t(i)].id == id) return i;
  return -1;
}

void OptionList::_refresh_caption() { set_text(_selected >= 0 ? _items[std::size_t(_selected)].text : std::string()); }

void OptionList::_choose(int index) {
  // Closing comes first so that the popup also goes when the row is disabled or already selected.
  // The disabled check is repeated because an item can change while its row is on screen.
  close();
  if (index < 0 || index >= item_count() || _items[std::size_t(index)].disabled) return;
  if (index == _selected) return;
  select(index);
  item_selected.emit(index);
}

void OptionList::close() {
  // The free is queued because this can run inside a signal of one of the popup's own rows.
  // Calling it again without a popup does nothing.
  if (Control* p = _popup.get()) p->queue_free();
  _popup.reset();
}

void OptionList::_click() { open(); }

void OptionList::open() {
  UiTree* t = tree();
  if (!t || _items.empty() || disabled()) return;
  close();
  // The popup can outlast this control until its queued free is carried out, so its callbacks go
  // through the handle, not through a bare this.
  Handle<OptionList> self(this);
  auto* layer = t->root().add<Control>();
  layer->modal = true;
  layer->z_index = LAYER_POPUP;
  layer->set_fill_parent(true);
  layer->accessibility_name = accessibility_name;
  layer->gui_input.connect([self, layer](InputEvent& e) {
    // Up and down walk the rows (the focused row takes Enter).
    if (e.kind == EventKind::key && e.pressed && (e.key == Key::up || e.key == Key::down)) {
      e.handled = true;
      std::vector<Control*> rows;
      struct Walk {
        static void run(Control& c, std::vector<Control*>& out) {
          if (!c.visible()) return;
          if (auto* b = dynamic_cast<Button*>(&c); b && !b->disabled()) out.push_back(b);
          for (std::size_t i = 0; i < c.child_count(); ++i) run(*c.child(i), out);
        }
      };
      // Collects the visible, enabled buttons in tree order, so disabled rows are skipped.
      Walk::run(*layer, rows);
      if (rows.empty()) return;
      auto at = std::find_if(rows.begin(), rows.end(), [](Control* r) { return r->has_focus(); });
      // Without a focused row either key goes to the first one. The clamp stops at the ends: down
      // on the last of 3 rows gives 3, which becomes 2.
      std::ptrdiff_t i = at == rows.end() ? 0 : (at - rows.begin()) + (e.key == Key::up ? -1 : 1);
      i = std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(rows.size()) - 1);
      rows[std::size_t(i)]->grab_focus();
      return;
    }
    // A press beside the list or the cancel action closes it.
    if (e.is_press() || e.is_press(MouseButton::right) || e.is_cancel()) {
      e.handled = true;
      if (OptionList* s = self.get())
        s->close();
      else
        layer->queue_free();
    }
  });
  _popup = layer;

  Rect gr = global_rect();
  Vec2 root = t->size();
  float widest = gr.w;
  for (const Item& it : _items) widest = std::max(widest, text_width(it.text, _font) + padding * 2 + 16);
  int rows = std::min(item_count(), std::max(1, max_rows));
  // The 8 covers the inset of 4 above and below the rows. Ten items with max_rows 8 and rows of 28
  // give 8 * 28 + 8 = 232, and the rest is reached by scrolling.
  float h = float(rows) * row_height + 8;
  float w = std::min(widest, root.x);
  float y = gr.bottom();
  // The list goes above the control when it would pass the bottom edge. In a root 600 high, a
  // control from 500 to 530 with a list of 232 would end at 762, so the list starts at 500 - 232 =
  // 268.
  if (y + h > root.y) y = std::max(0.f, gr.y - h);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  float x = std::clamp(gr.x, 0.f, std::max(0.f, root.x - w));

  auto* panel = layer->add<Panel>(theme::flat(theme::FIELD, 4));
  panel->style.shadow = Color{0, 0, 0, 0.25f};
  panel->style.shadow_size = 4;
  panel->style.shadow_offset = {0, 2};
  panel->set_rect({x, y, w, h});
  auto* scroll = panel->add<ScrollContainer>();
  scroll->set_fill_parent(true, 4);
  auto* column = scroll->add<VBox>(0.f);
  for (int i = 0; i < item_count(); ++i) {
    const Item& it = _items[std::size_t(i)];
    auto* b = column->add<Button>(it.text);
    b->set_clip_text(true);
    b->text_align = HAlign::left;
    b->set_font(_font);
    b->set_custom_minimum_size({0, row_height});
    b->focus_mode = FocusMode::all;
    StyleBox plain = theme::flat(i == _selected ? theme::SELECTION : gfx::colors::transparent, 3, 0);
    b->style_normal = plain;
    b->style_hover = theme::flat(Color{0.24f, 0.5f, 0.75f, 0.18f}, 3, 0);
    b->style_pressed = theme::flat(theme::SELECTION, 3, 0);
    b->style_disabled = theme::flat(gfx::colors::transparent, 3, 0);
    b->set_disabled(it.disabled);
    b->accessibility_name = it.text;
    b->pressed.connect([self, i] {
      if (OptionList* s = self.get()) s->_choose(i);
    });
    // Focus on the selected row makes it the starting point for the up and down keys.
    if (i == _selected) b->grab_focus();
  }
  // The new controls are laid out now, so that the scroll offset is applied to rows that already
  // have their places.
  t->update_layout();
  // Centres the selected row. For index 10, rows of 28 and h 232 the offset is 280 - (224 - 28) /
  // 2 = 182, which puts the row 98 below the top of the 224 high view.
  if (_selected >= 0) scroll->set_scroll({0, float(_selected) * row_height - (h - 8 - row_height) / 2});
}

void OptionList::draw(gfx::Canvas& canvas) {
  StyleBox s = _current_style();
  s.background = tinted(s.background);
  s.border = tinted(s.border);
  s.shadow = tinted(s.shadow);
  canvas.draw_style_box({0, 0, size().x, size().y}, s);
  _draw_content(canvas, {padding, 0, std::max(0.f, size().x - padding * 2 - 16), size().y});
  // The drop-down arrow at the right.
  float cx = size().x - 12, cy = size().y / 2;
  Vec2 tri[3] = {{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx, cy + 3}};
  canvas.draw_polygon(tri, tinted(disabled() ? text_disabled : text_color));
}

void OptionList::on_gui_input(InputEvent& e) {
  if (!disabled() && e.kind == EventKind::key && e.pressed && (e.key == Key::up || e.key == Key::down)) {
    int step = e.key == Key::up ? -1 : 1;
    // Steps over disabled items and does not wrap: with the middle one of three disabled, down
    // goes from 0 to 2. With nothing selected, down starts at item 0 and up finds nothing.
    for (int i = _selected + step; i >= 0 && i < item_count(); i += step) {
      if (_items[std::size_t(i)].disabled) continue;
      _choose(i);
      break;
    }
    // The key is taken even at the end of the list, so it does not go on to the button's own
    // handling.
    e.handled = true;
    return;
  }
  Button::on_gui_input(e);
}

// ---- SpinBox -----------------------------------------------------------------

SpinBox::SpinBox(double mn, double mx, double st) : _min(mn), _max(std::max(mn, mx)), _step(st) {
  mouse_filter = MouseFilter::pass;
  _edit = add<LineEdit>();
  _up = add<Button>("▲");
  _down = add<Button>("▼");
  for (Button* b : {_up, _down}) {
    b->set_font(Font{9});
    b->padding = 2;
    b->focus_mode = FocusMode::none;
  }
  _up->accessibility_name = "+";
  _down->accessibility_name = "−";
  _up->pressed.connect(*this, [this] { set_value(_value + _step, true); });
  _down->pressed.connect(*this, [this] { set_value(_value - _step, true); });
  _edit->text_submitted.connect(*this, [this](const std::string&) { _apply_text(); });
  _edit->focus_exited.connect(*this, [this] { _apply_text(); });
  set_value(_min);
}

void SpinBox::set_range(double mn, double mx) {
  _min = mn;
  _max = std::max(mn, mx);
  set_value(_value);
}

void SpinBox::set_step(double st) {
  _step = st;
  set_value(_value);
}

void SpinBox::set_value(double v, bool notify) {
  if (!std::isfinite(v)) v = _value;
  // Steps count from the minimum, not from zero: with minimum 1 and step 2, 4 becomes 1 +
  // round(1.5) * 2 = 5. A step of zero or less leaves the value unsnapped.
  if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
  // Limiting after snapping keeps the result in range and makes a maximum between steps reachable:
  // in 0 to 10 by 3, 11 snaps to 12 and ends at 10. One step down from there asks for 7 and lands
  // on 6.
  v = std::clamp(v, _min, _max);
  // Rounding to the step leaves binary noise (0.1 * 3); keep 12 digits.
  v = std::round(v * 1e12) / 1e12;
  bool changed = v != _value;
  _value = v;
  // The text is rewritten even when the value stays the same, so typed "5.2" turns back into "5"
  // when the step is 1.
  _show();
  if (changed && notify) value_changed.emit(_value);
}

void SpinBox::_show() { _edit->set_text(text::format_number(_value)); }

// Runs on Enter and on loss of focus. Text that is not a number is replaced by the current value.
void SpinBox::_apply_text() {
  auto parsed = text::parse_number(text::trim(_edit->text()));
  if (parsed)
    set_value(*parsed, true);
  else
    _show();
}

Vec2 SpinBox::content_minimum_size() const {
  if (!_edit) return {};  // still being built
  Vec2 e = _edit->minimum_size();
  return {e.x + 20, e.y};
}

void SpinBox::layout() {
  if (!_edit || !_up || !_down) return;
  float bw = 20;
  _edit->set_rect({0, 0, std::max(0.f, size().x - bw), size().y});
  float half = std::floor(size().y / 2);
  _up->set_rect({size().x - bw, 0, bw, half});
  // The lower button takes the odd unit: a height of 25 is split into 12 and 13.
  _down->set_rect({size().x - bw, half, bw, size().y - half});
}

void SpinBox::on_gui_input(InputEvent& e) {
  if (e.kind == EventKind::wheel && e.wheel.y != 0) {
    set_value(_value + (e.wheel.y > 0 ? _step : -_step), true);
    e.handled = true;
  } else if (e.kind == EventKind::key && e.pressed && (e.key == Key::up || e.key == Key::down)) {
    set_value(_value + (e.key == Key::up ? _step : -_step), true);
    e.handled = true;
  }
}

// ---- Tooltip -----------------------------------------------------------------

Tooltip::Tooltip(const std::string& text, float max_width) : Panel(theme::flat(Color::rgb(0xfffbea), 4, 1)) {
  mouse_filter = MouseFilter::ignore;
  style.shadow = Color{0, 0, 0, 0.2f};
  style.shadow_size = 3;
  style.shadow_offset = {0, 2};
  _label = add<Label>(text);
  Font f{13};
  _label->set_font(f);
  float w = 0;
  // The near-endless width splits the text only at its own line breaks, which gives the natural
  // width of the longest line.
  for (const auto& line : wrap_text(text, f, 1e9f)) w = std::max(w, text_width(line, f));
  // The spare unit keeps a line from wrapping at its own measured width. A longest line of 120.3
  // gives 122 and a panel 134 wide, unless max_width is smaller.
  w = std::min(std::ceil(w) + 1, max_width);
  _label->set_wrap(true);
  _label->set_rect({6, 4, w, 0});
  // The height comes from wrapping again at the final width, with the same font as the label; a
  // different font here would give a wrong line count.
  auto lines = wrap_text(text, f, w);
  float h = float(lines.size()) * line_height(f);
  _label->set_rect({6, 4, w, h});
  set_rect({0, 0, w + 12, h + 8});
}

}  // namespace cranklet::ui
