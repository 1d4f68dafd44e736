// Controls drawn through the headless canvas: a few pixel checks, and the
// gallery of every control kind in its states written as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Compares channel by channel, alpha included, so one channel out of range is enough to fail. The
// default tolerance of 0.04 is about 10 steps of 255, which leaves room for rounding and blending.
bool near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

// Each call draws the tree's present state on a new canvas, so nothing of an earlier state shows
// through. The white ground is what the tests expect to read where no control was drawn.
std::unique_ptr<HeadlessCanvas> draw(UiTree& tree, int w, int h) {
  auto canvas = HeadlessCanvas::create(w, h);
  canvas->begin_frame(gfx::colors::white);
  tree.draw(*canvas);
  return canvas;
}

// Leaves the button held, for looking at a pressed state; tap below also releases it.
void press(UiTree& t, Vec2 p) { t.feed(InputEvent::mouse_press(p)); }
void tap(UiTree& t, Vec2 p) {
  t.feed(InputEvent::mouse_press(p));
  t.feed(InputEvent::mouse_release(p));
}

// One drawn cell of a gallery sheet, read in its own tree's coordinates.
struct Drawn {
  // The snapshot covers the whole sheet, not just the cell. ox and oy are the sheet pixel of the
  // cell's corner, and the methods below add them through at(), so checks can use the cell's own
  // coordinates.
  gfx::Image sheet;
  int ox, oy, w, h;
  Color at(int x, int y) const { return sheet.pixel(ox + x, oy + y); }
  // How many pixels of the area [x0, x1) × [y0, y1) are near the colour.
  int count(int x0, int y0, int x1, int y1, Color want, float tol = 0.1f) const {
    // The far edges are left out, so areas that touch share no pixel and the area holds (x1 - x0)
    // * (y1 - y0) of them; count_other relies on that.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(at(x, y), want, tol) ? 1 : 0;
    return n;
  }
  int count(Color want, float tol = 0.1f) const { return count(0, 0, w, h, want, tol); }
  // How many pixels of the area are not near the colour.
  int count_other(int x0, int y0, int x1, int y1, Color ground, float tol = 0.04f) const {
    // Counts whatever was drawn over a plain ground without naming its colour, which suits faint
    // text. An area from (12, 42) to (208, 68) has 196 * 26 = 5096 pixels, and those near the
    // ground are taken off.
    return (x1 - x0) * (y1 - y0) - count(x0, y0, x1, y1, ground, tol);
  }
  // The smallest box [x0, x1) × [y0, y1) holding every pixel near the colour
  // (x0 > x1 when there is none).
  std::array<int, 4> box(Color want, float tol = 0.1f) const {
    // Starts inside out, so the first match replaces all four edges: a lone pixel at (5, 7) gives
    // {5, 7, 6, 8}. With no match the start values stay, and a 220 by 120 cell gives {220, 120, 0,
    // 0}.
    std::array<int, 4> b{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (near(at(x, y), want, tol)) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
    return b;
  }
};

// A selection tint over a white field.
Color over_white(Color tint) {
  // Blending over white, c * a + (1 - a), written as 1 + (c - 1) * a. A channel of 0.2 at alpha
  // 0.5 gives 0.6, and the result is opaque, as the pixels read back are.
  return {1 + (tint.r - 1) * tint.a, 1 + (tint.g - 1) * tint.a, 1 + (tint.b - 1) * tint.a, 1};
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
  // Well inside the button, which spans (10, 10) to (130, 50), and clear of its rounded corners.
  // The button has no caption, so the point reads the plain face.
  Vec2 probe{30, 30};
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x3366cc)));
  tree.feed(InputEvent::mouse_move(probe));
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x6699ff)));
  press(tree, probe);
  EXPECT_TRUE(near(draw(tree, 200, 60)->pixel(30, 30), Color::rgb(0x112244)));
  // The press above is still held, so it is dropped before the disabled face is looked at.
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
  // Three times as tall as the scroll container's 100, so there is content to cut off.
  red->set_custom_minimum_size({0, 300});
  auto c = draw(tree, 240, 200);
  // Scans a 40 by 30 area, the size of each check box, from the given top row: 0 for the unticked
  // one and 40 for the ticked one.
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
  // 50 below the container's bottom edge but within the panel's 300, so red would show here if the
  // clip were missing.
  EXPECT_TRUE(near(c->pixel(150, 150), gfx::colors::white));
}

TEST(Pixels, EditShowsItsSelection) {
  UiTree tree{{240, 60}};
  auto* e = tree.root().add<LineEdit>("выделено");
  e->set_rect({10, 10, 200, 34});
  // Opaque, so the pixels can be compared with the colour itself; a translucent one would first
  // need blending with the field.
  e->selection_color = Color::rgb(0x00ff00);
  e->grab_focus();
  e->buffer().select_all();
  auto c = draw(tree, 240, 60);
  int green = 0;
  // Samples a single row across the full width of the edit. Its height follows the edit's padding,
  // so a change of padding moves the row along with the text.
  for (int x = 10; x < 210; ++x) green += near(c->pixel(x, 14 + int(e->padding) - 2), Color::rgb(0x00ff00), 0.1f) ? 1 : 0;
  EXPECT_GT(green, 30);
}

// Renders every control kind in its states, one PNG per kind, and checks a
// few pixel facts of each state (in the cell's coordinates: the controls are
// built into a holder 8 units in from the cell's corner).
TEST(Gallery, EveryControlInItsStates) {
  namespace fs = std::filesystem;
  fs::path dir = CRANKLET_UI_GALLERY_DIR;
  std::error_code ec;
  fs::create_directories(dir, ec);
  ASSERT_FALSE(ec) << ec.message();
  // An in-memory clipboard for the edits below. Both callbacks hold this object's address, so the
  // destructor takes them out before the text goes away.
  struct Clip {
    std::string text;
    Clip() {
      set_clipboard({[this] { return text; }, [this](std::string_view t) { text = std::string(t); return true; }});
    }
    ~Clip() { set_clipboard({}); }
  } clip;

  using Build = std::function<void(UiTree&, Control&, gfx::Canvas&)>;
  using Check = std::function<void(const Drawn&)>;
  // One state of a control. A cell without a check is still built and drawn into the PNG, since
  // the empty function is tested before it is called.
  struct Cell {
    std::string caption;
    Build build;  // builds into a 204 × (height - 16) area
    Check check = {};
  };
  // Draws the cells of one kind into a grid on a shared canvas and saves it as a PNG. A cell is
  // built, laid out, drawn and checked before the next begins, each in a tree of its own, so
  // focus, hover and held presses don't carry over. Most checks use EXPECT, which lets the sheet
  // go on, so the picture is saved even when a state looks wrong.
  auto sheet = [&](const std::string& name, const std::vector<Cell>& cells, int cell_h = 120, int cell_w = 220) {
    const int cols = cell_w > 300 ? 2 : 3;
    const int cw = cell_w + 10;
    // Rounds up, so a part-filled last row gets its space: 8 cells in 3 columns give (8 + 2) / 3 =
    // 3 rows. With the default size the sheet is then 3 * 230 + 10 = 700 wide and 3 * 146 + 10 =
    // 448 high.
    int rows = int((cells.size() + cols - 1) / cols);
    int W = cols * cw + 10, H = rows * (cell_h + 26) + 10;
    auto canvas = HeadlessCanvas::create(W, H);
    canvas->begin_frame(Color::rgb(0xd8d4cc));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The remainder picks the column and the whole quotient the row. Cell 4 of a three-column
      // sheet is at column 1, row 1, so its corner is x = 10 + 230 = 240, y = 10 + 146 = 156.
      float x = 10 + float(i % cols) * cw, y = 10 + float(i / cols) * (cell_h + 26);
      UiTree tree{{float(cell_w), float(cell_h)}};
      auto* bg = tree.root().add<Panel>(theme::flat(gfx::colors::white, 0, 0));
      bg->set_fill_parent(true);
      // The ground and the holder cover the cell, so they must let the mouse through to what the
      // cell builds.
      bg->mouse_filter = MouseFilter::ignore;
      auto* holder = tree.root().add<Control>();
      holder->set_fill_parent(true, 8);
      holder->mouse_filter = MouseFilter::ignore;
      // The holder needs its place before the build, because many builds feed taps and moves at
      // fixed points. The second pass below places what the build added or changed since.
      tree.update_layout();
      cells[i].build(tree, *holder, *canvas);
      tree.update_layout();
      canvas->push();
      canvas->translate({x, y});
      canvas->draw_text(cells[i].caption, {0, 0}, Font{12}, Color::rgb(0x333333));
      canvas->translate({0, 18});
      // The clip is set after both moves, so it is in the cell's coordinates and keeps shadows and
      // overlong content out of the neighbouring cells.
      canvas->clip({0, 0, float(cell_w), float(cell_h)});
      tree.draw(*canvas);
      canvas->pop();
      // Comes after the drawing, so work put off to the end of the frame can't change the picture
      // that is checked.
      tree.end_frame();
      if (cells[i].check) {
        SCOPED_TRACE(name + ": " + cells[i].caption);
        // The 18 repeats the caption's height moved past above; the two must stay equal, or the
        // checks would read the wrong rows.
        cells[i].check(Drawn{canvas->snapshot(), int(x), int(y) + 18, cell_w, cell_h});
      }
    }
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(canvas->save_png(file.string())) << file;
    EXPECT_TRUE(fs::exists(file)) << file;
  };

  const Color ink = theme::TEXT;
  const Color gold = Color::rgb(0xffc052);
  const std::string RU = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
  // Fills the holder, so in the cell's coordinates the label spans (8, 8) to (212, 112), the
  // bounds used by the checks below.
  auto label = [](Control& p, const std::string& t) {
    auto* l = p.add<Label>(t);
    l->set_rect({0, 0, 204, 104});
    return l;
  };
  sheet("labels", {
      {"plain", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, "Готово к запуску"); },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(8, 8, 212, 40, ink, 0.15f), 20);
         // The text is expected in the top 32 rows alone, which shows both the top alignment and
         // that it stays on one line.
         EXPECT_EQ(d.count(8, 40, 212, 112, ink, 0.15f), 0);
       }},
      {"wrapped", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, RU)->set_wrap(true); },
       [&](const Drawn& d) {
         const auto b = d.box(ink, 0.15f);
         EXPECT_GT(b[3], 60) << "three lines";
         EXPECT_LE(b[2], 212) << "within the width";
       }},
      {"shrink to fit 20 to 15 (red box)", [&](UiTree&, Control& p, gfx::Canvas&) {
         // The sentence twice over is too long for the box at size 20, which forces the label to
         // shrink.
         auto* l = label(p, RU + " " + RU);
         l->set_font_size(20);
         l->set_wrap(true);
         l->set_shrink_floor(15);
         l->set_rect({0, 0, 204, 60});
         auto* frame = p.add<Panel>(theme::flat(gfx::colors::transparent, 0, 1, Color::rgb(0xff0000)));
         // The frame lies over the label, so its centre must stay undrawn for the text to be seen.
         frame->style.draw_center = false;
         frame->set_rect({0, 0, 204, 60});
       },
       [&](const Drawn& d) {
         // The one-pixel border of a 204 by 60 box has 2 * (204 + 60) - 4 = 524 pixels, so 300
         // allows for blended ones.
         EXPECT_GT(d.count(Color::rgb(0xff0000)), 300);
         const auto b = d.box(ink, 0.15f);
         EXPECT_GE(b[1], 8);
         // The box starts 8 down in the cell and is 60 high, so its bottom edge is at 68.
         EXPECT_LE(b[3], 68) << "the shrunk text fits its box";
       }},
      {"centred, coloured", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "По центру\nвторая строка");
         l->h_align = HAlign::center;
         l->v_align = VAlign::center;
         l->color = Color::rgb(0x438477);
       },
       [&](const Drawn& d) {
         const auto b = d.box(Color::rgb(0x438477), 0.1f);
         // The middle of the label in the cell is 8 + 204 / 2 = 110 across and 8 + 104 / 2 = 60
         // down. The slack covers glyphs that don't fill their line evenly.
         EXPECT_NEAR((b[0] + b[2]) / 2, 110, 6);
         EXPECT_NEAR((b[1] + b[3]) / 2, 60, 8);
       }},
      {"right, bottom", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "Справа внизу");
         l->h_align = HAlign::right;
         l->v_align = VAlign::bottom;
       },
       [&](const Drawn& d) {
         const auto b = d.box(ink, 0.15f);
         EXPECT_GT(b[0], 90);
         EXPECT_GT(b[2], 195);
         EXPECT_GT(b[3], 95);
       }},
      {"outline", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* l = label(p, "Контур");
         l->set_font(Font::bold_of(28));
         l->color = Color::rgb(0xffc052);
         l->outline_color = Color::rgb(0x38241d);
         l->outline_width = 2;
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(gold), 100);
         EXPECT_GT(d.count(Color::rgb(0x38241d)), 50);
       }},
      {"elided", [&](UiTree&, Control& p, gfx::Canvas&) { label(p, RU)->set_elide(true); },
       [&](const Drawn& d) {
         const auto b = d.box(ink, 0.15f);
         EXPECT_LT(b[3], 40) << "one line";
         // The line must run almost to the right edge at 212, so text that is simply too short
         // would not pass for elided.
         EXPECT_GT(b[2], 170);
         EXPECT_LE(b[2], 212);
       }},
      {"rich text", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* r = p.add<RichLabel>();
         r->set_rect({0, 0, 204, 104});
         // The flags after the text are, in order, bold, italic, underline and strike-through,
         // then the colour; the words name their own style.
         r->set_runs({{"Обычный, "}, {"жирный", true}, {", "}, {"курсив", false, true}, {", "},
                      {"зачёркнутый", false, false, false, true}, {" и "}, {"подчёркнутый", false, false, true},
                      {" текст, ", false, false, false, false, Color::rgb(0xa44931)}, {"в одну строку и дальше."}});
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(Color::rgb(0xa44931), 0.1f), 10) << "the coloured run";
         EXPECT_GT(d.box(ink, 0.15f)[3], 70) << "wrapped";
       }},
      {"rich text centred", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* r = p.add<RichLabel>();
         r->set_rect({0, 0, 204, 104});
         r->h_align = HAlign::center;
         r->set_runs({{"Мурка", true}, {" говорит: "}, {"мяу!", false, true}});
       },
       [&](const Drawn& d) {
         const auto b = d.box(ink, 0.15f);
         EXPECT_NEAR((b[0] + b[2]) / 2, 110, 8);
       }},
  });

  // Stands at (18, 38) to (202, 82) in the cell. The checks read the face at (28, 46), near the
  // top left corner and away from the centred caption.
  auto button = [](Control& p, const std::string& t) {
    auto* b = p.add<Button>(t);
    b->set_rect({10, 30, 184, 44});
    return b;
  };
  sheet("buttons", {
      {"normal", [&](UiTree&, Control& p, gfx::Canvas&) { button(p, "Запуск"); },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(28, 46), theme::FACE));
         EXPECT_GT(d.count(18, 38, 202, 82, ink), 20);
         // The accent marks the focus ring, so a button nobody has touched must show none of it.
         EXPECT_EQ(d.count(theme::ACCENT), 0);
       }},
      {"hover", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); t.feed(InputEvent::mouse_move({100, 60})); },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(28, 46), theme::FACE_HOVER));
       }},
      {"pressed", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); press(t, {100, 60}); },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(28, 46), theme::FACE_PRESSED));
       }},
      {"disabled", [&](UiTree&, Control& p, gfx::Canvas&) { button(p, "Запуск")->set_disabled(true); },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(28, 46), theme::FACE_DISABLED));
         // Both halves matter: the normal text colour must be gone, and the greyed caption must
         // still be there.
         EXPECT_EQ(d.count(18, 38, 202, 82, ink), 0);
         EXPECT_GT(d.count(18, 38, 202, 82, theme::TEXT_DISABLED, 0.06f), 10);
       }},
      {"keyboard focus", [&](UiTree& t, Control& p, gfx::Canvas&) { button(p, "Запуск"); t.feed(InputEvent::key_press(Key::tab)); },
       [&](const Drawn& d) {
         // The area reaches 4 pixels past the button on every side, so a ring drawn outside the
         // face is counted too.
         EXPECT_GT(d.count(14, 34, 206, 86, theme::ACCENT), 200) << "the focus ring";
       }},
      {"toggle on", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* b = button(p, "Звук");
         b->toggle_mode = true;
         // A full tap, not just a press: with the mouse released, the face stays down only because
         // the toggle is on.
         tap(t, {100, 60});
       },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(28, 46), theme::FACE_PRESSED)) << "stays down";
       }},
      {"styled, caption cut", [&](UiTree&, Control& p, gfx::Canvas&) {
         // Longer than the button is wide, so without clipping the caption would run past the edge
         // at 202; the check looks for ink from 204 on.
         auto* b = button(p, "Очень длинная надпись на кнопке");
         b->set_clip_text(true);
         b->style_normal = theme::flat(gold, 13, 3, Color::rgb(0x38241d));
         b->style_normal.shadow = Color{0.11f, 0.07f, 0.04f, 0.43f};
         b->style_normal.shadow_size = 2;
         b->style_normal.shadow_offset = {0, 4};
         b->set_font(Font{19});
       },
       [&](const Drawn& d) {
         EXPECT_TRUE(near(d.at(30, 46), gold));
         // Two pixels under the button's bottom edge at 82, where the shadow, moved down by 4, has
         // to show.
         EXPECT_FALSE(near(d.at(110, 84), gfx::colors::white)) << "the shadow";
         EXPECT_EQ(d.count(204, 38, 220, 82, ink, 0.15f), 0) << "the caption stays inside";
       }},
      {"icon and text, icon only", [&](UiTree&, Control& p, gfx::Canvas& c) {
         // A gold disc of radius 11 (121 is its square) around the middle of a clear 24 by 24
         // image. Gold differs from the button's own colours, so counting it finds the icon.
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
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(8, 18, 212, 62, gold), 50);
         EXPECT_GT(d.count(8, 70, 56, 114, gold), 50);
         EXPECT_EQ(d.count(64, 70, 212, 114, gold), 0) << "a disabled icon is greyed";
       }},
      {"check boxes", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* a = p.add<CheckBox>("Скрыть незавершённое", true);
         a->set_rect({0, 4, 204, 30});
         auto* b = p.add<CheckBox>("Звуковые эффекты", false);
         b->set_rect({0, 38, 204, 30});
         auto* c = p.add<CheckBox>("Недоступно", true);
         c->set_rect({0, 72, 204, 30});
         c->set_disabled(true);
       },
       [&](const Drawn& d) {
         // The three areas take the left 32 pixels of each row, where the box is drawn, and span
         // the row's full 30 in height.
         EXPECT_GT(d.count(8, 12, 40, 42, theme::ACCENT, 0.15f), 15);
         EXPECT_EQ(d.count(8, 46, 40, 76, theme::ACCENT, 0.15f), 0);
         EXPECT_EQ(d.count(8, 80, 40, 110, theme::ACCENT, 0.15f), 0) << "a disabled tick is greyed";
       }},
  });

  // Stands at (8, 38) to (212, 72) in the cell. Builds that type tap it first, since keys and text
  // go to the focused control.
  auto edit = [](Control& p, const std::string& t) {
    auto* e = p.add<LineEdit>(t);
    e->set_rect({0, 30, 204, 34});
    return e;
  };
  sheet("edits", {
      {"placeholder", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "")->placeholder = "Название уровня"; },
       [&](const Drawn& d) {
         EXPECT_EQ(d.count(8, 38, 212, 72, ink, 0.1f), 0);
         // The area is 4 pixels inside the edit on every side, so the frame isn't taken for the
         // placeholder.
         EXPECT_GT(d.count_other(12, 42, 208, 68, theme::FIELD), 20);
       }},
      {"text", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "Первый уровень"); },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(8, 38, 212, 72, ink, 0.1f), 20);
         EXPECT_EQ(d.count(theme::ACCENT), 0);
       }},
      {"focused, selection", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "Первый уровень");
         tap(t, {100, 55});
         t.feed(InputEvent::key_press(Key::end));
         // Steps back over the last word from the end of the text with shift held, which selects
         // it.
         t.feed(InputEvent::key_press(Key::left, mods::shift | mods::ctrl));
       },
       [&](const Drawn& d) {
         // The tint is translucent, so the pixels show it blended with the light field; the
         // slightly wider tolerance allows for that.
         EXPECT_GT(d.count(over_white(theme::SELECTION), 0.06f), 150);
         EXPECT_GT(d.count(theme::ACCENT), 100) << "the focused frame";
       }},
      {"IME composition", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "Слово ");
         tap(t, {150, 55});
         t.feed(InputEvent::key_press(Key::end));
         // Left uncommitted, so the cell shows the composed text at the caret after the typed
         // word.
         t.feed(InputEvent::composing("набор", 5));
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(theme::ACCENT), 100);
         EXPECT_GT(d.count(8, 38, 212, 72, ink, 0.1f), 20);
       }},
      {"read only", [&](UiTree&, Control& p, gfx::Canvas&) { edit(p, "Только чтение")->editable = false; },
       [&](const Drawn& d) {
         EXPECT_FALSE(near(d.at(14, 44), theme::FIELD));
         EXPECT_GT(d.count(8, 38, 212, 72, ink, 0.1f), 20);
       }},
      {"scrolled long text", [&](UiTree& t, Control& p, gfx::Canvas&) {
         edit(p, "");
         tap(t, {100, 55});
         t.feed(InputEvent::text_input(RU));
       },
       [&](const Drawn& d) {
         // Typing leaves the caret at the end of a text much wider than the edit, so ink in the
         // last 40 pixels means that the view followed it.
         EXPECT_GT(d.count(170, 40, 210, 70, ink, 0.15f), 5) << "the end is in view";
       }},
      {"text edit, wrapped", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* e = p.add<TextEdit>();
         e->set_rect({0, 0, 204, 104});
         tap(t, {100, 50});
         t.feed(InputEvent::text_input(RU));
         t.feed(InputEvent::key_press(Key::enter));
         t.feed(InputEvent::text_input("Вторая строка."));
         // The selected word is on the last line, so the tint is checked on a line other than the
         // first.
         t.feed(InputEvent::key_press(Key::left, mods::shift | mods::ctrl));
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.box(ink, 0.15f)[3], 80) << "four lines";
         EXPECT_GT(d.count(over_white(theme::SELECTION), 0.06f), 100);
       }},
      {"text edit, empty", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* e = p.add<TextEdit>();
         e->set_rect({0, 0, 204, 104});
         e->placeholder = "Текст реплики";
       },
       [&](const Drawn& d) {
         EXPECT_EQ(d.count(ink, 0.1f), 0);
         EXPECT_GT(d.count_other(12, 12, 208, 40, theme::FIELD), 20) << "the placeholder";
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
       },
       [&](const Drawn& d) {
         // The inner panel covers 164 * 60 = 9840 pixels with its border, so more than 5000 of its
         // fill must show, and the outer panel must still be seen around it.
         EXPECT_GT(d.count(Color::rgb(0xf9dca6)), 5000);
         EXPECT_GT(d.count(theme::PANEL, 0.02f), 1000);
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
       },
       [&](const Drawn& d) {
         // The buttons' faces along a line above their captions: "Ок" at its
         // own width, then "1" and "2" sharing the rest one to two.
         std::vector<int> runs;
         bool in = false;
         for (int x = 8; x < 212; ++x) {
           const bool face = near(d.at(x, 44), theme::FACE, 0.02f);
           // A run opens where the face begins and grows until it ends, so the gaps and frames
           // between the buttons split the row into one width per button.
           if (face && !in) runs.push_back(0);
           if (face) ++runs.back();
           in = face;
         }
         // Guards the indexing below. A failure leaves just this check, and the sheet carries on
         // with the next cell.
         ASSERT_EQ(runs.size(), 3u);
         // If 150 pixels are left after the fixed button and the gaps, the shares are 50 and 100.
         // The slack of 4 covers the frames, which aren't counted as face.
         EXPECT_NEAR(runs[2], 2 * runs[1], 4);
       }},
      {"column, centred", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* col = p.add<VBox>(4.f);
         col->set_rect({0, 0, 204, 104});
         col->alignment = Align::center;
         for (const char* t : {"Один", "Два"}) {
           auto* b = col->add<Button>(t);
           b->align_h = Align::center;
         }
       },
       [&](const Drawn& d) {
         // One box around both buttons' faces, so its middle is the middle of the whole column.
         const auto b = d.box(theme::FACE, 0.02f);
         EXPECT_NEAR((b[0] + b[2]) / 2, 110, 4);
         EXPECT_NEAR((b[1] + b[3]) / 2, 60, 4);
       }},
      {"flow", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* f = p.add<FlowContainer>(4.f, 4.f);
         f->set_rect({0, 0, 204, 104});
         for (const char* t : {"рампа", "пружина", "вентилятор", "лодка", "шар", "верёвка", "свеча"}) f->add<Button>(t);
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.box(theme::FACE, 0.02f)[3], 60) << "more than one row";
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
       },
       [&](const Drawn& d) {
         // The view has 204 * 104 = 21216 pixels; asking for 10000 leaves room for the text and
         // the bars.
         EXPECT_GT(d.count(Color::rgb(0xcfe3f5), 0.02f), 10000);
       }},
  });

  sheet("choosers", {
      {"option list", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 30, 204, 34});
         for (const char* t : {"Дерево", "Сталь", "Резина"}) o->add_item(t);
         o->select(1);
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(8, 38, 212, 72, ink, 0.1f), 20);
       }},
      {"option list, open", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 0, 204, 30});
         for (const char* s : {"Дерево", "Сталь", "Резина", "Лёд"}) o->add_item(s);
         o->set_item_disabled(2, true);
         o->select(1);
         // The list needs its place before it opens, because its items are shown relative to it.
         t.update_layout();
         o->open();
         t.feed(InputEvent::mouse_move({60, 8 + 30 + 4 + 30 * 3 + 10}));
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(theme::TEXT_DISABLED, 0.06f), 10) << "the disabled item";
         // The closed list ends at 8 + 30 = 38, so ink below 100 can come only from the opened
         // items.
         EXPECT_GT(d.box(ink, 0.1f)[3], 100) << "the items below the closed list";
       }},
      {"option list, disabled", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* o = p.add<OptionList>();
         o->set_rect({0, 30, 204, 34});
         o->add_item("Нет провода");
         o->set_disabled(true);
       },
       [&](const Drawn& d) {
         EXPECT_EQ(d.count(ink, 0.1f), 0);
         EXPECT_GT(d.count(theme::TEXT_DISABLED, 0.06f), 10);
       }},
      {"spin box", [&](UiTree&, Control& p, gfx::Canvas&) {
         auto* s = p.add<SpinBox>(0, 10, 0.5);
         s->set_rect({0, 30, 120, 34});
         s->set_value(2.5);
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(8, 38, 128, 72, ink, 0.1f), 10);
       }},
      {"tooltip", [&](UiTree& t, Control& p, gfx::Canvas&) {
         auto* b = p.add<Button>("?");
         b->set_rect({0, 0, 40, 34});
         b->tooltip = "Подсказки Васи во время сборки и запуска машины.";
         t.feed(InputEvent::mouse_move({20, 20}));
         // Lets a second pass with the mouse at rest over the button, since the tip doesn't come
         // up on the move itself.
         t.tick(1);
       },
       [&](const Drawn& d) {
         // The area begins at 48, under the button's bottom edge at 42, so its own caption isn't
         // counted.
         EXPECT_GT(d.count(8, 48, 220, 90, ink, 0.1f), 30) << "the tip's text below the button";
       }},
  }, 140);

  // The file dialog over a small folder of its own.
  fs::path files = dir / "dialog-sample";
  // Starts from an empty folder, so files left by an earlier run don't turn up in the picture.
  fs::remove_all(files, ec);
  fs::create_directories(files / "Уровни", ec);
  fs::create_directories(files / "Паки", ec);
  for (const char* n : {"сад.json", "гараж.json", "notes.txt"}) {
    // Opening for writing is enough to create the file, as the dialog is meant to list names and
    // not contents.
    std::FILE* f = std::fopen((files / n).string().c_str(), "w");
    if (f) std::fclose(f);
  }
  sheet("file_dialog", {
      {"open", [&](UiTree& t, Control&, gfx::Canvas&) {
         // Shown on the tree itself, not in the holder, so the dialog has the whole 420 by 420
         // cell to lay itself out in.
         FileDialog::show(t, FileMode::open, files.string(), {"*.json"});
       },
       [&](const Drawn& d) {
         EXPECT_GT(d.count(ink, 0.1f), 200);
       }},
      {"save, asks before replacing", [&](UiTree& t, Control&, gfx::Canvas&) {
         auto* d = FileDialog::show(t, FileMode::save, files.string(), {"*.json"}, "сад.json");
         // The name is already taken, so this accept brings up the question and the dialog stays
         // to be drawn with it.
         d->accept();
       }},
  }, 420, 420);
}
