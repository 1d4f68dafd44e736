/*
 * Keeps one HTML section laid over a workspace control, acting on the page only through the
 * bridge. attach() styles and hides the section and starts the Escape listener, present() stores
 * the host and shows it, and update_bounds() writes the rectangle. Nothing here watches for
 * movement, so update_bounds() has to run again when the host or the canvas moves or is resized.
 */
#include "workshop/editor_web_page.hpp"

#include <cmath>

#include "platform/float_chars.hpp"
#include "ui/tree.hpp"

namespace cranklet {

namespace {

std::string pixels(double v) { return text::shortest_double(v) + "px"; }

}  // namespace

EditorWebPage::~EditorWebPage() {
  if (_keydown) _bridge.unlisten(_keydown);
}

void EditorWebPage::attach(const std::string& section, std::function<void()> back) {
  if (_keydown) _bridge.unlisten(_keydown);
  _keydown = 0;
  element = section;
  _back = std::move(back);
  _bridge.set_style(element, "position", "fixed");
  _bridge.set_style(element, "z-index", "2");
  _bridge.set_style(element, "box-sizing", "border-box");
  _bridge.set_shown(element, false);
  _keydown = _bridge.listen_keys(element, {"Escape"}, [this](const page::Event& event) {
    if (event.value != "Escape") return;
    // A copy: the back action may dismiss and re-attach this very page.
    auto back = _back;
    if (back) back();
  });
}

void EditorWebPage::present(ui::Control& host) {
  if (element.empty()) return;
  _host = &host;
  _bridge.set_shown(element, true);
  update_bounds();
}

void EditorWebPage::dismiss() {
  if (element.empty()) return;
  // The focus is tested while the section is still visible, since a browser may drop the focus of
  // an element once it is hidden.
  if (_bridge.focus_within(element)) _bridge.focus_canvas();
  _bridge.set_shown(element, false);
  _host.reset();
}

void EditorWebPage::dispose() {
  if (element.empty()) return;
  if (_keydown) _bridge.unlisten(_keydown);
  _keydown = 0;
  if (_bridge.focus_within(element)) _bridge.focus_canvas();
  _bridge.remove(element);
  element.clear();
  _host.reset();
}

void EditorWebPage::update_bounds() {
  ui::Control* host = _host.get();
  if (!host || element.empty()) return;
  ui::UiTree* tree = host->tree();
  if (!tree) return;
  const auto canvas = _bridge.canvas_rect();
  const ui::Vec2 area = tree->size();
  // Written as !(x > 0) so that a NaN size is turned away along with zero and negative ones,
  // before the divisions below.
  if (!canvas || !(area.x > 0) || !(area.y > 0)) return;
  // A canvas 960 page pixels wide over an area of 1920 units gives sx = 0.5; with the canvas at
  // left 10, a host at x = 200 lands at 110px.
  const double sx = canvas->width / area.x, sy = canvas->height / area.y;
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(canvas->left) || !std::isfinite(canvas->top)) return;
  const ui::Rect r = host->global_rect();
  _bridge.set_style(element, "left", pixels(canvas->left + r.x * sx));
  _bridge.set_style(element, "top", pixels(canvas->top + r.y * sy));
  _bridge.set_style(element, "width", pixels(r.w * sx));
  _bridge.set_style(element, "height", pixels(r.h * sy));
}

}  // namespace cranklet
