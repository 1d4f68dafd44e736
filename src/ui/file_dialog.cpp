#include "ui/file_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "canvas/canvas.hpp"
#include "platform/text.hpp"
#include "ui/tree.hpp"

namespace cranklet::ui {

namespace fs = std::filesystem;

namespace {

std::string lower(const std::string& s) { return text::to_lower_ascii(s); }

std::string from_path(const fs::path& p) {
  auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

fs::path to_path(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

}  // namespace

FileDialog::FileDialog(FileMode mode, const std::string& folder, std::vector<std::string> filters)
    : _mode(mode), _filters(std::move(filters)) {
  modal = true;
  set_fill_parent(true);
  accessibility_name = mode == FileMode::open ? "Открыть файл" : "Сохранить файл";
  // Escape and the platform's back request close the dialog before the page
  // under it sees them (hooks run topmost first; a back request is never
  // routed to the focus).
  input_hook.connect(*this, [this](InputEvent& e) {
    if (!e.is_cancel() || is_queued_for_free() || !is_visible_in_tree()) return;
    e.handled = true;
    cancel();
  });

  _panel = add<Panel>(theme::flat(theme::PANEL, 8));
  _panel->style.shadow = Color{0, 0, 0, 0.3f};
  _panel->style.shadow_size = 6;
  _panel->style.shadow_offset = {0, 3};
  auto* col = _panel->add<VBox>(8.f);
  col->set_fill_parent(true, 12);

  auto* title = col->add<Label>(accessibility_name);
  title->set_font(Font::bold_of(18));
  _title = title;

  auto* path_row = col->add<HBox>(6.f);
  auto* up = path_row->add<Button>("Вверх");
  up->accessibility_name = "На папку выше";
  up->pressed.connect(*this, [this] { go_up(); });
  _path = path_row->add<LineEdit>();
  _path->expand_h = true;
  _path->accessibility_name = "Папка";
  _path->text_submitted.connect(*this, [this](const std::string& p) { set_folder(p); });

  auto* frame = col->add<Panel>(theme::flat(theme::FIELD, 4));
  frame->expand_v = true;
  frame->mouse_filter = MouseFilter::pass;
  _scroll = frame->add<ScrollContainer>();
  _scroll->set_fill_parent(true, 2);
  _list = _scroll->add<VBox>(0.f);

  auto* name_row = col->add<HBox>(6.f);
  auto* name_label = name_row->add<Label>("Имя файла:");
  name_label->align_v = Align::center;
  _name = name_row->add<LineEdit>();
  _name->expand_h = true;
  _name->accessibility_name = "Имя файла";
  _name->text_submitted.connect(*this, [this](const std::string&) { accept(); });

  _status_label = col->add<Label>();
  _status_label->set_wrap(true);
  _status_label->color = Color::rgb(0xa44931);

  auto* buttons = col->add<HBox>(8.f);
  buttons->alignment = Align::end;
  auto* cancel_b = buttons->add<Button>("Отмена");
  cancel_b->pressed.connect(*this, [this] { cancel(); });
  _ok = buttons->add<Button>(mode == FileMode::open ? "Открыть" : "Сохранить");
  _ok->pressed.connect(*this, [this] { accept(); });

  std::error_code ec;
  std::string start = folder.empty() ? from_path(fs::current_path(ec)) : folder;
  if (!set_folder(start)) set_folder(from_path(fs::current_path(ec)));
}

FileDialog* FileDialog::show(UiTree& tree, FileMode mode, const std::string& folder, std::vector<std::string> filters,
                             const std::string& file_name, const std::string& title, Vec2 size) {
  auto* d = tree.root().add<FileDialog>(mode, folder, std::move(filters));
  d->z_index = LAYER_DIALOG;
  if (!title.empty()) d->set_title(title);
  d->panel_size = size;
  if (!file_name.empty()) d->set_file_name(file_name);
  d->_name->grab_focus();
  return d;
}

void FileDialog::set_title(const std::string& title) {
  accessibility_name = title;
  if (_title) _title->set_text(title);
}

std::string FileDialog::title() const { return _title ? _title->text() : std::string(); }

bool FileDialog::_matches(const std::string& name) const {
  if (_filters.empty()) return true;
  std::string n = lower(name);
  for (const std::string& f : _filters) {
    if (f.empty() || f == "*" || f == "*.*") return true;
    if (f.starts_with("*")) {
      if (text::ends_with(n, lower(f.substr(1)))) return true;
    } else if (n == lower(f)) {
      return true;
    }
  }
  return false;
}

bool FileDialog::set_folder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(to_path(folder), ec);
  if (ec) {
    _status = "Папка недоступна: " + folder;
    _status_label->set_text(_status);
    return false;
  }
  p = p.lexically_normal();
  std::vector<Entry> found;
  fs::directory_iterator it(p, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    _status = "Папка недоступна: " + from_path(p);
    _status_label->set_text(_status);
    return false;
  }
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string name = from_path(it->path().filename());
    if (name.empty() || name[0] == '.') continue;  // hidden files stay hidden
    std::error_code e2;
    bool dir = it->is_directory(e2);
    if (e2) continue;
    if (!dir && !_matches(name)) continue;
    found.push_back({name, dir});
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    std::string la = lower(a.name), lb = lower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  std::string s = from_path(p);
  if (s.size() > 1 && (s.back() == '/' || s.back() == '\\') && p.has_relative_path()) s.pop_back();
  _folder = s;
  _entries = std::move(found);
  _selected = -1;
  _confirm_overwrite.clear();
  _status.clear();
  _status_label->set_text("");
  _path->set_text(_folder);
  _fill_list();
  return true;
}

void FileDialog::go_up() {
  fs::path p = to_path(_folder);
  if (p.has_parent_path() && p.parent_path() != p) set_folder(from_path(p.parent_path()));
}

void FileDialog::set_file_name(const std::string& name) { _name->set_text(name); }

std::string FileDialog::file_name() const { return text::trim(_name->text()); }

void FileDialog::_fill_list() {
  _list->free_children_later();
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    auto* b = _list->add<Button>(e.folder ? e.name + "/" : e.name);
    b->text_align = HAlign::left;
    b->set_clip_text(true);
    b->set_custom_minimum_size({0, 28});
    b->accessibility_name = e.folder ? "Папка " + e.name : e.name;
    b->style_normal = theme::flat(int(i) == _selected ? theme::SELECTION : gfx::colors::transparent, 3, 0);
    b->style_hover = theme::flat(Color{0.24f, 0.5f, 0.75f, 0.15f}, 3, 0);
    b->style_pressed = theme::flat(theme::SELECTION, 3, 0);
    if (e.folder) b->text_color = b->text_hover = b->text_pressed = Color::rgb(0x1f4f86);
    b->pressed.connect(*this, [this, i] { tap_entry(i); });
  }
  _scroll->set_scroll({0, 0});
}

void FileDialog::tap_entry(std::size_t index) {
  if (index >= _entries.size()) return;
  const Entry e = _entries[index];
  if (e.folder) {
    set_folder(from_path(to_path(_folder) / to_path(e.name)));
    return;
  }
  if (_selected == int(index) && file_name() == e.name) {
    accept();
    return;
  }
  _selected = int(index);
  _name->set_text(e.name);
  // Show the selection.
  for (std::size_t i = 0; i < _list->child_count(); ++i) {
    if (auto* b = dynamic_cast<Button*>(_list->child(i)))
      b->style_normal = theme::flat(int(i) == _selected ? theme::SELECTION : gfx::colors::transparent, 3, 0);
  }
}

void FileDialog::accept() {
  std::string name = file_name();
  if (name.empty()) {
    _status = _mode == FileMode::open ? "Выберите файл." : "Введите имя файла.";
    _status_label->set_text(_status);
    return;
  }
  std::error_code ec;
  fs::path base = to_path(_folder);
  fs::path typed = to_path(name);
  // A typed absolute path or a sub-path is taken as written.
  fs::path full = typed.is_absolute() ? typed : base / typed;
  full = full.lexically_normal();
  if (fs::is_directory(full, ec)) {
    set_folder(from_path(full));
    _name->set_text("");
    return;
  }
  if (_mode == FileMode::open) {
    if (!fs::is_regular_file(full, ec)) {
      _status = "Файла нет: " + name;
      _status_label->set_text(_status);
      return;
    }
    _finish(from_path(full));
    return;
  }
  if (name == "." || name == ".." || name.back() == '/' || name.back() == '\\') {
    _status = "Недопустимое имя файла.";
    _status_label->set_text(_status);
    return;
  }
  // Without an extension, the first filter's one is added.
  if (!full.has_extension() && !_filters.empty()) {
    const std::string& f = _filters.front();
    if (f.starts_with("*.") && f != "*.*") full += to_path(f.substr(1));
  }
  if (!fs::is_directory(full.parent_path(), ec)) {
    _status = "Папки нет: " + from_path(full.parent_path());
    _status_label->set_text(_status);
    return;
  }
  std::string path = from_path(full);
  if (fs::exists(full, ec) && _confirm_overwrite != path) {
    _confirm_overwrite = path;
    _status = "Файл уже есть. Нажмите «Сохранить» ещё раз, чтобы заменить его.";
    _status_label->set_text(_status);
    return;
  }
  _finish(path);
}

void FileDialog::_finish(const std::string& path) {
  queue_free();
  file_chosen.emit(path);
}

void FileDialog::cancel() {
  queue_free();
  canceled.emit();
}

void FileDialog::draw(gfx::Canvas& canvas) {
  canvas.draw_rect({0, 0, size().x, size().y}, tinted(theme::SHADE));
}

void FileDialog::layout() {
  // The panel keeps to the middle of whatever the window is.
  float w = std::min(460.f, size().x - 20), h = std::min(560.f, size().y - 20);
  if (panel_size.x > 0 && panel_size.y > 0) {
    w = std::max(0.f, std::min(panel_size.x, size().x - 24));
    h = std::max(0.f, std::min(panel_size.y, size().y - 24));
  }
  _panel->set_rect({std::round((size().x - w) / 2), std::round((size().y - h) / 2), w, h});
}

}  // namespace cranklet::ui
