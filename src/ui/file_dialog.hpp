#pragma once
// The desktop file dialog, made of our own controls over std::filesystem:
// choose a file to open or a path to save, starting in a given folder (the
// per-user folder, say) and browsing anywhere from there. It lies over the
// whole tree as a modal layer and removes itself when done.
#include <string>
#include <vector>

#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

namespace cranklet::ui {

class UiTree;

enum class FileMode { open, save };

class FileDialog : public Control {
 public:
  // Filters are name patterns of the form "*.json" ("*" or none: any file).
  FileDialog(FileMode mode, const std::string& folder, std::vector<std::string> filters = {});

  // Adds a dialog over everything in the tree. A title replaces the
  // heading ("Открыть файл" / "Сохранить файл"); a size is the panel's,
  // kept 24 units inside the window (none: the usual 460 × 560).
  static FileDialog* show(UiTree& tree, FileMode mode, const std::string& folder,
                          std::vector<std::string> filters = {}, const std::string& file_name = {},
                          const std::string& title = {}, Vec2 size = {});
  void set_title(const std::string& title);
  std::string title() const;
  // The panel's size before the window limits it; zero: the usual one.
  Vec2 panel_size;

  FileMode mode() const { return _mode; }
  const std::string& folder() const { return _folder; }
  // Lists a folder; false (and a message on the status line) when it
  // cannot be read, the listing then staying where it was.
  bool set_folder(const std::string& folder);
  void go_up();
  void set_file_name(const std::string& name);
  std::string file_name() const;
  const std::string& status() const { return _status; }

  struct Entry {
    std::string name;
    bool folder = false;
  };
  const std::vector<Entry>& entries() const { return _entries; }
  // What a tap on an entry does: a folder opens, a file is selected, and
  // a tap on the selected file chooses it.
  void tap_entry(std::size_t index);
  // The OK button: open or save the named file.
  void accept();
  void cancel();

  // The full path chosen. The dialog is gone after either signal.
  Signal<const std::string&> file_chosen;
  Signal<> canceled;

  void draw(gfx::Canvas& canvas) override;
  void layout() override;
  const char* accessibility_role() const override { return "dialog"; }

 private:
  bool _matches(const std::string& name) const;
  void _fill_list();
  void _finish(const std::string& path);

  FileMode _mode;
  std::string _folder;
  std::vector<std::string> _filters;
  std::vector<Entry> _entries;
  int _selected = -1;
  std::string _status;
  std::string _confirm_overwrite;  // a path the user was warned about
  Panel* _panel = nullptr;
  Label* _title = nullptr;
  LineEdit* _path = nullptr;
  VBox* _list = nullptr;
  ScrollContainer* _scroll = nullptr;
  LineEdit* _name = nullptr;
  Label* _status_label = nullptr;
  Button* _ok = nullptr;
};

}  // namespace cranklet::ui
