#pragma once
// Choosers: the option list (a button that opens a list of items above the
// page), the spin box and the tooltip bubble.
#include <string>
#include <vector>

#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

namespace cranklet::ui {

class OptionList : public Button {
 public:
  OptionList();
  ~OptionList() override;

  struct Item {
    std::string text;
    int id = -1;
    bool disabled = false;
  };
  // The id defaults to the item's index.
  void add_item(std::string text, int id = -1);
  void set_item_disabled(int index, bool disabled);
  void set_item_text(int index, std::string text);
  void clear_items();
  int item_count() const { return int(_items.size()); }
  const Item& item(int index) const { return _items[std::size_t(index)]; }
  // -1 for none. Selecting by code does not emit item_selected.
  void select(int index);
  int selected() const { return _selected; }
  int selected_id() const { return _selected >= 0 ? _items[std::size_t(_selected)].id : -1; }
  int index_of_id(int id) const;

  bool is_open() const { return bool(_popup); }
  void open();
  void close();
  // The list shows at most this many rows before it scrolls.
  int max_rows = 10;
  float row_height = 30;

  Signal<int> item_selected;  // the index the user chose

  void draw(gfx::Canvas& canvas) override;
  void on_gui_input(InputEvent& e) override;
  const char* accessibility_role() const override { return "combo_box"; }

 protected:
  void _click() override;

 private:
  void _choose(int index);
  void _refresh_caption();
  std::vector<Item> _items;
  int _selected = -1;
  Handle<Control> _popup;
};

class SpinBox : public Control {
 public:
  SpinBox(double min = 0, double max = 100, double step = 1);

  void set_range(double min, double max);
  void set_step(double step);
  // Clamped to the range and rounded to the step.
  void set_value(double v, bool notify = false);
  double value() const { return _value; }
  double min_value() const { return _min; }
  double max_value() const { return _max; }
  LineEdit* edit() const { return _edit; }

  Signal<double> value_changed;

  Vec2 content_minimum_size() const override;
  void layout() override;
  void on_gui_input(InputEvent& e) override;
  const char* accessibility_role() const override { return "spin_button"; }

 private:
  void _apply_text();
  void _show();
  double _min, _max, _step;
  double _value = 0;
  LineEdit* _edit = nullptr;
  Button* _up = nullptr;
  Button* _down = nullptr;
};

// The bubble the tree shows for a control's tooltip.
class Tooltip : public Panel {
 public:
  explicit Tooltip(const std::string& text, float max_width = 280);
  Label* label() const { return _label; }

 private:
  Label* _label;
};

}  // namespace cranklet::ui
