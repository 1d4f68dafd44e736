#pragma once
// The host of one HTML section of the hosting page (a web build's exchange
// page and its other HTML editors): it lays the section over the game
// canvas exactly where a workspace control is, turns Escape inside it into
// the back action, and hands the keyboard focus back to the canvas when
// the section goes away.
#include <functional>
#include <string>

#include "platform/page_bridge.hpp"
#include "ui/control.hpp"

namespace cranklet {

class EditorWebPage {
 public:
  explicit EditorWebPage(page::Bridge& bridge) : _bridge(bridge) {}
  ~EditorWebPage();
  EditorWebPage(const EditorWebPage&) = delete;
  EditorWebPage& operator=(const EditorWebPage&) = delete;

  // The section held ("" before attach and after dispose).
  std::string element;

  // Takes the section: fixed above the canvas, hidden, Escape in it → back.
  // While the focus is inside the section the keys go to the page, not to
  // the workshop, so this listener is the section's only way back.
  void attach(const std::string& section, std::function<void()> back);
  // Shows the section over the host control and aligns it.
  void present(ui::Control& host);
  // Hides the section and forgets the host; a focus inside it goes to the
  // canvas first.
  void dismiss();
  // Removes the section from the page.
  void dispose();
  // Covers the host's rectangle on the canvas: the workshop's units scaled
  // by the canvas's page size over the visible area, per axis. Does
  // nothing without a host, a canvas or a visible area of any size.
  void update_bounds();

  bool presented() const { return static_cast<bool>(_host); }
  ui::Control* host() const { return _host.get(); }
  page::Bridge& bridge() const { return _bridge; }

 private:
  page::Bridge& _bridge;
  ui::Handle<ui::Control> _host;
  page::Id _keydown = 0;
  std::function<void()> _back;
};

}  // namespace cranklet
