// Controls drawn through the headless canvas: a few pixel checks, and the
// gallery of every control kind in its states written as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "canvas/sdl_canvas.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/file_dialog.hpp"
#include "ui/label.hpp"
#include "ui/option_list.hpp"
#include "ui/services.hpp"
#include "ui/tree.hpp"

using namespace cranklet;
using namespace cranklet::ui;
using gfx::HeadlessCanvas;

namespace {

bool near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

std::unique_ptr<HeadlessCanvas> draw(UiTree& tree, int w, int h) {
  auto canvas = HeadlessCanvas::create(w, h);
  canvas->begin_frame(gfx::colors::white);
  tree.draw(*canvas);
  return canvas;
}

void press(UiTree& t, Vec2 p) { t.feed(InputEvent::mouse_press(p)); }
void tap(UiTree& t, Vec2 p) {
  t.feed(InputEvent::mouse_press(p));
  t.feed(InputEvent::mouse_release(p));
}

}  // namespace

TEST(Pixels, ButtonFacesFollowTheirState) {
  UiTree tree{{200, 60}};
  auto* b = tree.root().add<Button>();
  b->set_rect({10, 10, 120, 40});
  b->style_normal = theme::flat(Color::rgb(0x3366cc), 6, 0);
  b->style_hover = theme::flat(Color::rgb(0x6699ff), 6, 0);
  b->style_pressed = theme::flat(Color::rgb(0x112244), 6, 0);
  b->style_disabled = theme::flat(Color::rgb(0x999999), 6, 0);
  Vec2 probe{30, 30};
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x3366cc)));
  tree.feed(InputEvent::mouse_move(probe));
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x6699ff)));
  press(tree, probe);
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x112244)));
  tree.cancel_input();
  b->set_disabled(true);
  auto c = draw(tree, 200, 60);
  EXPECT_TRUE(near(c->pixel(30, 30), Color::rgb(0x999999)));
  EXPECT_TRUE(near(c->pixel(5, 5), gfx::colors::white));  // nothing outside it
}

TEST(Pixels, CheckBoxTickAndScrollClip) {
  UiTree tree{{240, 200}};
  auto* off = tree.root().add<CheckBox>("", false);
  off->set_rect({0, 0, 40, 30});
  auto* on = tree.root().add<CheckBox>("", true);
  on->set_rect({0, 40, 40, 30});
  auto* scroll = tree.root().add<ScrollContainer>();
  scroll->set_rect({100, 0, 100, 100});
  auto* red = scroll->add<Panel>(theme::flat(Color::rgb(0xff0000), 0, 0));
  red->set_custom_minimum_size({0, 300});
  auto c = draw(tree, 240, 200);
  auto count = [&](int y0, Color want) {
    int n = 0;
    for (int y = y0; y < y0 + 30; ++y)
      for (int x = 0; x < 40; ++x) n += near(c->pixel(x, y), want, 0.15f) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(0, theme::ACCENT), 0);
  EXPECT_GT(count(40, theme::ACCENT), 15);
  // The content is clipped to the scroll container's window.
  EXPECT_TRUE(near(c->pixel(150, 50), Color::rgb(0xff0000)));
  EXPECT_TRUE(near(c->pixel(150, 150), gfx::colors::white));
}

TEST(Pixels, EditShowsItsSelection) {
  UiTree tree{{240, 60}};
  auto* e = tree.root().add<LineEdit>("выделено");
  e->set_rect({10, 10, 200, 34});
  e->selection_color = Color::rgb(0x00ff00);
  e->grab_focus();
  e->buffer().select_all();
  auto c = draw(tree, 240, 60);
  int green = 0;
  for (int x = 10; x < 210; ++x) green += near(c->pixel(x, 14 + int(e->padding) - 2), Color::rgb(0x00ff00), 0.1f) ? 1 : 0;
  EXPECT_GT(green, 30);
}

// Renders every control kind in its states, one PNG per kind.
TEST(Gallery, EveryControlInItsStates) {
  namespace fs = std::filesystem;
  fs::path dir = CRANKLET_UI_GALLERY_DIR;
  std::error_code ec;
  fs::create_directories(dir, ec);
  ASSERT_FALSE(ec) << ec.message();
  struct Clip {
    std::string text;
    Clip() {
      set_clipboard({[this] { return text; }, [this](std::string_view t) { text = std::string(t); return true; }});
    }
    ~Clip() { set_clipboard({}); }
  } clip;

  using Build = std::function<void(UiTree&, Control&, gfx::Canvas&)>;
  struct Cell {
    std::string caption;
    Build build;  // builds into a 204 × (height - 16) area
  };
  auto sheet = [&](const std::string& name, const std::vector<Cell>& cells, int cell_h = 120, int cell_w = 220) {
    const int cols = cell_w > 300 ? 2 : 3;
    const int cw = cell_w + 10;
    int rows = int((cells.size() + cols - 1) / cols);
    int W = cols * cw + 10, H = rows * (cell_h + 26) + 10;
    auto canvas = HeadlessCanvas::create(W, H);
    canvas->begin_frame(Color::rgb(0xd8d4cc));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      float x = 10 + float(i % cols) * cw, y = 10 + float(i / cols) * (cell_h + 26);
      UiTree tree{{float(cell_w), float(cell_h)}};
      auto* bg = tree.root().add<Panel>(theme::flat(gfx::colors::white, 0, 0));
      bg->set_fill_parent(true);
      bg->mouse_filter = MouseFilter::ignore;
      auto* holder = tree.root().add<Control>();
      holder->set_fill_parent(true, 8);
      holder->mouse_filter = MouseFilter::ignore;
      tree.update_layout();
      cells[i].build(tree, *holder, *canvas);
      tree.update_layout();
      canvas->push();
      canvas->translate({x, y});
      canvas->draw_text(cells[i].caption, {0, 0}, Font{12}, Color::rgb(0x333333));
      canvas->translate({0, 18});
      canvas->clip({0, 0, float(cell_w), float(cell_h)});
      tree.draw(*canvas);
      canvas->pop();
      tree.end_frame();
    }
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(canvas->save_png(file.string())) << file;
    EXPECT_TRUE(fs::exists(file)) << file;
  };

  const std::string RU = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
  auto label = [](Control& p, const std::string& t) {
    auto* l = p.add<Label>(t);
    l->set_rect({0, 0, 204, 104});
    return l;
  };
  sheet("labels", {
      {"plain", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, "Готово к запуску"); }},
      {"wrapped", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, RU)->set_wrap(true); }},
      {"shrink to fit 20 to 15 (red box)", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, RU + " " + RU);
         l->set_font_size(20);
         l->set_wrap(true);
         l->set_shrink_floor(15);
         l->set_rect({0, 0, 204, 60});
         auto* frame = p.add<Panel>(theme::flat(gfx::colors::transparent, 0, 1, Color::rgb(0xff0000)));
         frame->style.draw_center = false;
         frame->set_rect({0, 0, 204, 60});
       }},
      {"centred, coloured", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "По центру\nвторая строка");
         l->h_align = HAlign::center;
         l->v_align = VAlign::center;
         l->color = Color::rgb(0x438477);
       }},
      {"right, bottom", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "Справа внизу");
         l->h_align = HAlign::right;
         l->v_align = VAlign::bottom;
       }},
      {"outline", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "Контур");
         l->set_font(Font::bold_of(28));
         l->color = Color::rgb(0xffc052);
         l->outline_color = Color::rgb(0x38241d);
         l->outline_width = 2;
       }},
      {"elided", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, RU)->set_elide(true); }},
      {"rich text", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* r = p.add<RichLabel>();
         r->set_rect({0, 0, 204, 104});
         r->set_runs({{"Обычный, "}, {"жирный", true}, {", "}, {"курсив", false, true}, {", "},
                      {"зачёркнутый", false, false, false, true}, {" и "}, {"подчёркнутый", false, false, true},
                      {" текст, ", false, false, false, false, Color::rgb(0xa44931)}, {"в одну строку и дальше."}});
       }},
      {"rich text centred", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* r = p.add<RichLabel>();
         r->set_rect({0, 0, 204, 104});
         r->h_align = HAlign::center;
         r->set_runs({{"Мурка", true}, {" говорит: "}, {"мяу!", false, true}});
       }},
  });

  auto button = [](Control& p, const std::string& t) {
    auto* b = p.add<Button>(t);
    b->set_rect({10, 30, 184, 44});
    return b;
  };
  const Color gold = Color::rgb(0xffc052);
  sheet("buttons", {
      {"normal", [&](UiTree&, Control& p, gfx::Canvas&) { button(p, "Запуск"); }},
      {"hover", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); t.feed(InputEvent::mouse_move({100, 60})); }},
      {"pressed", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); press(t, {100, 60}); }},
      {"disabled", [&](UiTree&, Control& p, gfx::Canvas&) { button(p, "Запуск")->set_disabled(true); }},
      {"keyboard focus", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); t.feed(InputEvent::key_press(Key::tab)); }},
      {"toggle on", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* b = button(p, "Звук");
         b->toggle_mode = true;
         tap(t, {100, 60});
       }},
      {"styled, caption cut", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* b = button(p, "Очень длинная надпись на кнопке");
         b->set_clip_text(true);
         b->style_normal = theme::flat(gold, 13, 3, Color::rgb(0x38241d));
         b->style_normal.shadow = Color{0.11f, 0.07f, 0.04f, 0.43f};
         b->style_normal.shadow_size = 2;
         b->style_normal.shadow_offset = {0, 4};
         b->set_font(Font{19});
       }},
      {"icon and text, icon only", [&](UiTree&, Control& p, gfx::Canvas& c) {
         gfx::Image img = gfx::Image::filled(24, 24, gfx::colors::transparent);
         for (int y = 0; y < 24; ++y)
           for (int x = 0; x < 24; ++x)
             if ((x - 11.5f) * (x - 11.5f) + (y - 11.5f) * (y - 11.5f) < 121) img.set_pixel(x, y, gold);
         gfx::Picture pic = c.create_picture(img);
         auto* b = p.add<Button>("Магазин");
         b->set_rect({0, 10, 204, 44});
         b->set_icon(pic);
         auto* i = p.add<Button>();
         i->set_rect({0, 62, 48, 44});
         i->set_icon(pic);
         auto* off = p.add<Button>("Нельзя");
         off->set_rect({56, 62, 148, 44});
         off->set_icon(pic);
         off->set_disabled(true);
       }},
      {"check boxes", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* a = p.add<CheckBox>("Скрыть незавершённое", true);
         a->set_rect({0, 4, 204, 30});
         auto* b = p.add<CheckBox>("Звуковые эффекты", false);
         b->set_rect({0, 38, 204, 30});
         auto* c = p.add<CheckBox>("Недоступно", true);
         c->set_rect({0, 72, 204, 30});
         c->set_disabled(true);
       }},
  });

  auto edit = [](Control& p, const std::string& t) {
    auto* e = p.add<LineEdit>(t);
    e->set_rect({0, 30, 204, 34});
    return e;
  };
  sheet("edits", {
      {"placeholder", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "")->placeholder = "Название уровня"; }},
      {"text", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "Первый уровень"); }},
      {"focused, selection", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "Первый уровень");
         tap(t, {100, 55});
         t.feed(InputEvent::key_press(Key::end));
         t.feed(InputEvent::key_press(Key::left, mods::shift | mods::ctrl));
       }},
      {"IME composition", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "Слово ");
         tap(t, {150, 55});
         t.feed(InputEvent::key_press(Key::end));
         t.feed(InputEvent::composing("набор", 5));
       }},
      {"read only", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "Только чтение")->editable = false; }},
      {"scrolled long text", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "");
         tap(t, {100, 55});
         t.feed(InputEvent::text_input(RU));
       }},
      {"text edit, wrapped", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* e = p.add<TextEdit>();
         e->set_rect({0, 0, 204, 104});
         tap(t, {100, 50});
         t.feed(InputEvent::text_input(RU));
         t.feed(InputEvent::key_press(Key::enter));
         t.feed(InputEvent::text_input("Вторая строка."));
         t.feed(InputEvent::key_press(Key::left, mods::shift | mods::ctrl));
       }},
      {"text edit, empty", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* e = p.add<TextEdit>();
         e->set_rect({0, 0, 204, 104});
         e->placeholder = "Текст реплики";
       }},
  });

  sheet("containers", {
      {"panel", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* a = p.add<Panel>();
         a->set_rect({0, 0, 204, 104});
         auto* b = p.add<Panel>(theme::flat(Color::rgb(0xf9dca6), 16, 3, Color::rgb(0x38241d)));
         b->style.shadow = Color{0.11f, 0.07f, 0.04f, 0.43f};
         b->style.shadow_size = 2;
         b->style.shadow_offset = {0, 4};
         b->set_rect({20, 20, 164, 60});
       }},
      {"row 1:2 with a fixed child", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* row = p.add<HBox>(6.f);
         row->set_rect({0, 30, 204, 40});
         auto* a = row->add<Button>("Ок");
         (void)a;
         auto* b = row->add<Button>("1");
         b->expand_h = true;
         auto* c = row->add<Button>("2");
         c->expand_h = true;
         c->stretch_ratio = 2;
       }},
      {"column, centred", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* col = p.add<VBox>(4.f);
         col->set_rect({0, 0, 204, 104});
         col->alignment = Align::center;
         for (const char* t : {"Один", "Два"}) {
           auto* b = col->add<Button>(t);
           b->align_h = Align::center;
         }
       }},
      {"flow", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* f = p.add<FlowContainer>(4.f, 4.f);
         f->set_rect({0, 0, 204, 104});
         for (const char* t : {"рампа", "пружина", "вентилятор", "лодка", "шар", "верёвка", "свеча"}) f->add<Button>(t);
       }},
      {"scroll, bar", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* s = p.add<ScrollContainer>();
         s->set_rect({0, 0, 204, 104});
         auto* col = s->add<VBox>(2.f);
         for (int i = 1; i <= 12; ++i) col->add<Button>("Строка " + std::to_string(i));
         s->set_scroll({0, 60});
       }},
      {"scroll, both ways", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* s = p.add<ScrollContainer>(true, true);
         s->set_rect({0, 0, 204, 104});
         auto* big = s->add<Panel>(theme::flat(Color::rgb(0xcfe3f5), 0, 0));
         big->set_custom_minimum_size({500, 300});
         auto* l = big->add<Label>(RU);
         l->set_rect({10, 10, 480, 30});
         s->set_scroll({40, 0});
       }},
  });

  sheet("choosers", {
      {"option list", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 30, 204, 34});
         for (const char* t : {"Дерево", "Сталь", "Резина"}) o->add_item(t);
         o->select(1);
       }},
      {"option list, open", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 0, 204, 30});
         for (const char* s : {"Дерево", "Сталь", "Резина", "Лёд"}) o->add_item(s);
         o->set_item_disabled(2, true);
         o->select(1);
         t.update_layout();
         o->open();
         t.feed(InputEvent::mouse_move({60, 8 + 30 + 4 + 30 * 3 + 10}));
       }},
      {"option list, disabled", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 30, 204, 34});
         o->add_item("Нет провода");
         o->set_disabled(true);
       }},
      {"spin box", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* s = p.add<SpinBox>(0, 10, 0.5);
         s->set_rect({0, 30, 120, 34});
         s->set_value(2.5);
       }},
      {"tooltip", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* b = p.add<Button>("?");
         b->set_rect({0, 0, 40, 34});
         b->tooltip = "Подсказки Васи во время сборки и запуска машины.";
         t.feed(InputEvent::mouse_move({20, 20}));
         t.tick(1);
       }},
  }, 140);

  // The file dialog over a small folder of its own.
  fs::path files = dir / "dialog-sample";
  fs::remove_all(files, ec);
  fs::create_directories(files / "Уровни", ec);
  fs::create_directories(files / "Паки", ec);
  for (const char* n : {"сад.json", "гараж.json", "notes.txt"}) {
    std::FILE* f = std::fopen((files / n).string().c_str(), "w");
    if (f) std::fclose(f);
  }
  sheet("file_dialog", {
      {"open", [&](UiTree& t, Control&, gfx::Canvas&) {
         FileDialog::show(t, FileMode::open, files.string(), {"*.json"});
       }},
      {"save, asks before replacing", [&](UiTree& t, Control&, gfx::Canvas&) {
         auto* d = FileDialog::show(t, FileMode::save, files.string(), {"*.json"}, "сад.json");
         d->accept();
       }},
  }, 420, 420);
}
