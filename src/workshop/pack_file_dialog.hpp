#pragma once
// A web build's pack file picker: a modal dialog of the hosting page with a
// file input, a status line and "Отмена". The chosen file is measured before
// it is read, read as text under the same cap, and handed to the receiver;
// "" closes the dialog, a message stays on its status line. One dialog at a
// time; closing it aborts a read under way, drops its listeners, removes it
// from the page and gives the focus back to the game canvas.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page_bridge.hpp"
#include "workshop/page_listeners.hpp"

namespace cranklet {

class PackFileDialog {
 public:
  static constexpr std::string_view DIALOG_ID = "cranklet-pack-dialog";
  static constexpr std::string_view INPUT_ID = "cranklet-pack-file";
  static constexpr std::string_view STATUS_ID = "cranklet-pack-status";
  static constexpr std::string_view CANCEL_ID = "cranklet-pack-cancel";

  using Receiver = std::function<std::string(const std::string& text)>;

  PackFileDialog(page::Bridge& page, std::size_t max_bytes, Receiver receiver);
  ~PackFileDialog();
  PackFileDialog(const PackFileDialog&) = delete;
  PackFileDialog& operator=(const PackFileDialog&) = delete;

  // Opens the dialog; false while one is open or when the page refused.
  bool open();
  void close();
  bool is_open() const { return _open; }

 private:
  void _chosen();
  void _read(const page::FileText& file);
  void _status(const std::string& text);
  void _clear_input();

  page::Bridge& _page;
  std::size_t _max_bytes;
  Receiver _receiver;
  bool _open = false;
  // Answers that come after the dialog (or this object) is gone do nothing.
  PageListeners _listeners{_page};
  page::Id _reading = 0;
};

}  // namespace cranklet
