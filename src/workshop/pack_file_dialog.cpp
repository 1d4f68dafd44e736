/*
 * Runs a file-choosing dialog made of elements in the hosting page, from creating them to handing
 * the file's text to a receiver. open() builds the elements and attaches the listeners; a change
 * of the input leads to _chosen(), which starts a read, and the read's callback passes the result
 * to _read(). _open and _reading, where 0 means no read, steer this path. Cancel, Escape, an
 * accepted file and destruction all end in close().
 */
#include "workshop/pack_file_dialog.hpp"

#include "workshop/page_dialog_style.hpp"

namespace cranklet {

namespace {

constexpr std::string_view TITLE = "Открыть JSON пака";
constexpr std::string_view INPUT_LABEL = "Файл пака JSON";
constexpr std::string_view CHOOSE = "Выберите экспортированный файл пака.";
constexpr std::string_view CANCEL = "Отмена";
constexpr std::string_view TOO_LARGE = "Файл пака слишком большой.";
constexpr std::string_view UNREADABLE = "Не удалось прочитать файл пака.";

}  // namespace

// The page is kept by reference and has to outlive this object, because the destructor's close()
// may still call it.
PackFileDialog::PackFileDialog(page::Bridge& page, std::size_t max_bytes, Receiver receiver)
    : _page(page), _max_bytes(max_bytes), _receiver(std::move(receiver)) {}

PackFileDialog::~PackFileDialog() { close(); }

bool PackFileDialog::open() {
  if (_open) return false;
  if (_page.exists(DIALOG_ID)) _page.remove(DIALOG_ID);
  // The chain stops at the first refusal, and the dialog comes first because the other elements
  // are created inside it. No listener is attached yet, so removing the dialog is the whole undo.
  bool made = bool(_page.create_in(DIALOG_ID, "dialog", "")) &&
              bool(_page.set_attribute(DIALOG_ID, "aria-label", TITLE)) &&
              bool(_page.create_in(INPUT_ID, "input", DIALOG_ID)) &&
              bool(_page.set_attribute(INPUT_ID, "type", "file")) &&
              bool(_page.set_attribute(INPUT_ID, "accept", ".json,.pack,application/json")) &&
              bool(_page.set_attribute(INPUT_ID, "aria-label", INPUT_LABEL)) &&
              bool(_page.create_in(STATUS_ID, "p", DIALOG_ID)) &&
              bool(_page.set_attribute(STATUS_ID, "aria-live", "polite")) &&
              bool(_page.set_text(STATUS_ID, CHOOSE)) && bool(_page.create_in(CANCEL_ID, "button", DIALOG_ID)) &&
              bool(_page.set_attribute(CANCEL_ID, "type", "button")) && bool(_page.set_text(CANCEL_ID, CANCEL));
  if (!made) {
    if (_page.exists(DIALOG_ID)) _page.remove(DIALOG_ID);
    return false;
  }
  _open = true;
  // Bare listeners: the file input's value (a path) is never copied.
  constexpr bool BARE = true;
  _listeners.listen(std::string(INPUT_ID), "change", [this](const page::Event&) {
    if (_open) _chosen();
  }, BARE);
  _listeners.listen(std::string(CANCEL_ID), "click", [this](const page::Event&) { close(); }, BARE);
  // The page closes a modal dialog on Escape and says so.
  _listeners.listen(std::string(DIALOG_ID), "close", [this](const page::Event&) { close(); }, BARE);
  install_page_dialog_style(_page);
  _page.open_modal(DIALOG_ID);
  _page.focus(INPUT_ID);
  return true;
}

void PackFileDialog::close() {
  if (!_open) return;
  // Cleared first, so that a nested call, such as one from the page's close event, returns at the
  // guard above.
  _open = false;
  if (_reading != 0) {
    _page.abort_read(_reading);
    _reading = 0;
  }
  _listeners.close();
  _page.close_modal(DIALOG_ID);
  _page.remove(DIALOG_ID);
  if (_page.canvas_rect()) _page.focus_canvas();
}

void PackFileDialog::_status(const std::string& text) { _page.set_text(STATUS_ID, text); }

void PackFileDialog::_clear_input() {
  _page.remove_attribute(INPUT_ID, "disabled");
  // Browsers fire no change event when the same file is picked again, so the value is emptied to
  // let the author retry it.
  _page.set_value(INPUT_ID, "");
}

void PackFileDialog::_chosen() {
  if (_reading != 0) return;
  const std::optional<std::size_t> size = _page.chosen_file_size(INPUT_ID);
  if (!size) return;
  // Refused by its size before a byte of it is read.
  if (*size > _max_bytes) {
    _status(std::string(TOO_LARGE));
    _clear_input();
    return;
  }
  _page.set_attribute(INPUT_ID, "disabled", "");
  std::weak_ptr<bool> alive = _listeners.alive();
  _reading = _page.read_chosen_file(INPUT_ID, page::FileRead::text, _max_bytes,
                                    [this, alive](const page::FileText& file) {
                                      // expired() is asked first, since _open belongs to an object
                                      // that may be gone by now.
                                      if (alive.expired() || !_open) return;
                                      _reading = 0;
                                      _read(file);
                                    });
  if (_reading == 0) {
    _status(std::string(UNREADABLE));
    _clear_input();
  }
}

void PackFileDialog::_read(const page::FileText& file) {
  if (!file.ok) {
    _status(std::string(UNREADABLE));
    _clear_input();
    return;
  }
  const std::string answer = _receiver ? _receiver(file.text) : std::string();
  // The receiver may have closed the dialog itself, and then no status line is left to write to.
  if (!_open) return;
  if (answer.empty()) {
    close();
    return;
  }
  _status(answer);
  _clear_input();
}

}  // namespace cranklet
