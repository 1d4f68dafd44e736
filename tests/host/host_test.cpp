#include "host/screen_host.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "canvas/sdl_canvas.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/edit.hpp"
#include "ui/label.hpp"

using namespace cranklet;
using gfx::Color;
using gfx::Vec2;

namespace {

AppOptions headless_app(long long frames = -1) {
  AppOptions o;
  o.headless = true;
  o.frames = frames;
  return o;
}

SDL_Event mouse(Uint32 type, Vec2 window_point) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = int(std::lround(window_point.x));
    e.motion.y = int(std::lround(window_point.y));
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(std::lround(window_point.x));
    e.button.y = int(std::lround(window_point.y));
  }
  return e;
}

void click(ScreenHost& host, Vec2 window_point) {
  host.handle_event(mouse(SDL_MOUSEBUTTONDOWN, window_point));
  host.handle_event(mouse(SDL_MOUSEBUTTONUP, window_point));
}

// A grid of buttons, each its own colour and counting its presses; the
// grid follows the tree's size.
struct Grid {
  static constexpr int N = 4;
  std::vector<ui::Button*> buttons;
  std::vector<int> presses = std::vector<int>(N * N, 0);

  explicit Grid(ScreenHost& host) {
    auto* column = host.tree().root().add<ui::VBox>(0.f);
    column->set_fill_parent(true);
    for (int r = 0; r < N; ++r) {
      auto* row = column->add<ui::HBox>(0.f);
      row->expand_v = true;
      for (int c = 0; c < N; ++c) {
        auto* b = row->add<ui::Button>();
        b->expand_h = true;
        b->style_normal = b->style_hover = b->style_pressed = ui::theme::flat(colour(r * N + c), 0, 0);
        const int i = r * N + c;
        b->pressed.connect([this, i] { ++presses[std::size_t(i)]; });
        buttons.push_back(b);
      }
    }
  }
  static Color colour(int i) { return Color::from_bytes(std::uint8_t(40 + i * 12), std::uint8_t(200 - i * 9), 90); }
};

// The middle of the pixels drawn in the colour, in device pixels.
bool find_pixels(const gfx::Image& image, Color c, Vec2& centre) {
  const auto want = c.to_bytes();
  double sx = 0, sy = 0;
  long n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
      if (p[0] == want[0] && p[1] == want[1] && p[2] == want[2]) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  if (n == 0) return false;
  centre = {float(sx / n), float(sy / n)};
  return true;
}

// The middle of the pixels of each grid colour, in one pass over the frame
// (-1, -1 for a colour not drawn).
std::vector<Vec2> centres_of_colours(const gfx::Image& image, int count) {
  std::map<std::uint32_t, int> index;
  for (int i = 0; i < count; ++i) {
    const auto b = Grid::colour(i).to_bytes();
    index[std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2]] = i;
  }
  const auto size = static_cast<std::size_t>(count);
  std::vector<double> sx(size), sy(size);
  std::vector<long> n(size);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
      const auto it = index.find(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
      if (it == index.end()) continue;
      const auto i = std::size_t(it->second);
      sx[i] += x;
      sy[i] += y;
      ++n[i];
    }
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(n[i] ? Vec2{float(sx[i] / n[i]), float(sy[i] / n[i])} : Vec2{-1, -1});
  return out;
}

}  // namespace

// The fault: input and drawing mapped apart after a resize or a density
// change, so taps landed beside their aim. Every button is found by its
// drawn pixels, tapped at the window point of those pixels, and must be
// the one that hears it: at 1x and 2x, before and after a resize.
TEST(ScreenHost, ATapAtAWindowPixelReachesTheControlDrawnThere) {
  App app;
  ASSERT_TRUE(app.open(headless_app())) << app.error();
  ScreenHost host(app);
  ASSERT_NE(host.headless_canvas(), nullptr);
  Grid grid(host);
  struct Step {
    Vec2 window;
    float density;
  } steps[] = {{{480, 920}, 1}, {{480, 920}, 2}, {{700, 600}, 2}, {{360, 1000}, 1}, {{700, 600}, 1.5f}};
  int resizes = 0;
  host.resized.connect([&] { ++resizes; });
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.window.x) + "x" + std::to_string(s.window.y) + " at " + std::to_string(s.density));
    ASSERT_TRUE(host.resize_headless(s.window, s.density));
    EXPECT_EQ(host.tree().size(), host.view().size);
    EXPECT_GE(host.view().size.x, 480 - 1e-3);
    EXPECT_GE(host.view().size.y, 920 - 1e-3);
    host.draw();
    const auto image = host.headless_canvas()->snapshot();
    EXPECT_EQ(image.width, int(std::lround(s.window.x * s.density)));
    std::fill(grid.presses.begin(), grid.presses.end(), 0);
    const auto centres = centres_of_colours(image, Grid::N * Grid::N);
    for (int i = 0; i < Grid::N * Grid::N; ++i) {
      const Vec2 px = centres[std::size_t(i)];
      ASSERT_GE(px.x, 0) << "button " << i << " is not drawn";
      click(host, px / s.density);  // device pixels to window points
      EXPECT_EQ(grid.presses[std::size_t(i)], 1) << "button " << i;
    }
    int total = 0;
    for (int p : grid.presses) total += p;
    EXPECT_EQ(total, Grid::N * Grid::N) << "each tap reached one button only";
  }
  EXPECT_EQ(resizes, int(std::size(steps))) << "each new canvas is a new view";
}

// The same on the window's own renderer: the window is resized, and the
// host follows it by the window event.
TEST(ScreenHost, WindowResizeMovesTheViewTheTreeAndTheInputTogether) {
  App app;
  ASSERT_TRUE(app.open(headless_app())) << app.error();
  HostOptions options;
  options.canvas = HostOptions::Canvas::window;
  ScreenHost host(app, options);
  ASSERT_EQ(host.headless_canvas(), nullptr);
  Grid grid(host);
  gfx::Image frame;
  host.drawn.connect([&] {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(app.renderer(), &w, &h);
    frame = gfx::Image::filled(w, h, gfx::colors::transparent);
    SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, frame.rgba.data(), w * 4);
  });
  for (Vec2 size : {Vec2{480, 920}, Vec2{640, 700}}) {
    SDL_SetWindowSize(app.window(), int(size.x), int(size.y));
    app.frame();
    app.frame();
    EXPECT_EQ(host.window_points(), size);
    EXPECT_EQ(host.tree().size(), host.view().size);
    std::fill(grid.presses.begin(), grid.presses.end(), 0);
    for (int i : {0, 5, 15}) {
      Vec2 px;
      ASSERT_TRUE(find_pixels(frame, Grid::colour(i), px)) << i;
      click(host, px);
      EXPECT_EQ(grid.presses[std::size_t(i)], 1) << "button " << i << " at " << size.x << "x" << size.y;
    }
  }
}

TEST(ScreenHost, OneFrameRunsInputTicksTweensDeferredLayoutDrawInThatOrder) {
  App app;
  ASSERT_TRUE(app.open(headless_app())) << app.error();
  ScreenHost host(app);
  std::vector<std::string> order;
  struct Probe : ui::Control {
    std::vector<std::string>* order = nullptr;
    void layout() override { order->push_back("layout"); }
    void draw(gfx::Canvas&) override { order->push_back("draw"); }
  };
  auto* probe = host.tree().root().add<Probe>();
  probe->order = &order;
  probe->set_rect({0, 0, 100, 100});
  host.tree().update_layout();
  order.clear();
  probe->gui_input.connect([&](ui::InputEvent& e) {
    if (!e.is_press()) return;
    order.push_back("input");
    probe->queue_layout();
    host.tree().call_deferred([&] { order.push_back("deferred"); });
  });
  app.loop().on_tick([&](double) { order.push_back("tick"); });
  host.tree().after(0, [&] { order.push_back("timer"); });
  host.drawn.connect([&] { order.push_back("drawn"); });
  SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN, {50, 50});
  SDL_PushEvent(&down);
  app.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "tick", "timer", "deferred", "layout", "draw", "drawn"}));
}

// An idle screen is not drawn again: the window keeps its last frame until
// input, a tween, a timer, a layout or a request changes something.
TEST(ScreenHost, IdleFramesAreNotDrawnAgain) {
  App app;
  ASSERT_TRUE(app.open(headless_app())) << app.error();
  ScreenHost host(app);
  auto* button = host.tree().root().add<ui::Button>("Да");
  button->set_rect({10, 10, 100, 40});
  for (int i = 0; i < 3; ++i) app.frame();
  const auto settled = host.frames_drawn();
  EXPECT_GE(settled, 1u);
  for (int i = 0; i < 5; ++i) app.frame();
  EXPECT_EQ(host.frames_drawn(), settled) << "nothing changed";

  SDL_Event move = mouse(SDL_MOUSEMOTION, {50, 30});
  SDL_PushEvent(&move);
  app.frame();
  EXPECT_EQ(host.frames_drawn(), settled + 1) << "the hover look";

  float seen = 0;
  host.tree().create_tween()->tween_float([&](float v) { seen = v; }, 0, 1, 3 * FrameLoop::TICK);
  for (int i = 0; i < 6; ++i) app.frame();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(host.frames_drawn(), settled + 1 + 3) << "each frame of the tween";

  host.request_redraw();
  app.frame();
  app.frame();
  EXPECT_EQ(host.frames_drawn(), settled + 5);
  EXPECT_EQ(app.frames_drawn(), 3u + 5 + 1 + 6 + 2) << "the loop itself runs every frame";
}

// Tap, drag, wheel, key, text, back and focus loss as SDL events at 2x
// reach the right controls, in design units.
TEST(ScreenHost, SdlEventsReachTheRightControlsInDesignUnits) {
  App app;
  ASSERT_TRUE(app.open(headless_app())) << app.error();
  HostOptions options;
  options.headless_window = {480, 920};
  options.headless_density = 2;
  ScreenHost host(app, options);
  auto& root = host.tree().root();
  auto* button = root.add<ui::Button>("Да");
  button->set_rect({100, 100, 100, 50});
  int pressed = 0;
  button->pressed.connect([&] { ++pressed; });
  auto* scroll = root.add<ui::ScrollContainer>();
  scroll->set_rect({0, 300, 480, 200});
  auto* column = scroll->add<ui::VBox>(0.f);
  for (int i = 0; i < 20; ++i) column->add<ui::Button>("Строка " + std::to_string(i))->set_custom_minimum_size({0, 50});
  auto* edit = root.add<ui::LineEdit>();
  edit->set_rect({20, 600, 300, 40});
  int backs = 0, lost = 0;
  root.unhandled_input.connect([&](ui::InputEvent& e) {
    if (e.kind == ui::EventKind::back_request) ++backs;
  });
  root.input_hook.connect([&](ui::InputEvent& e) {
    if (e.kind == ui::EventKind::focus_lost) ++lost;
  });
  host.draw();

  // Window points are design units here (480 x 920 points), drawn at 2x.
  click(host, {150, 125});
  EXPECT_EQ(pressed, 1);

  // A drag in the scroll area scrolls by the design distance.
  host.handle_event(mouse(SDL_MOUSEBUTTONDOWN, {240, 480}));
  for (int y = 470; y >= 380; y -= 10) {
    SDL_Event m = mouse(SDL_MOUSEMOTION, {240, float(y)});
    m.motion.yrel = -10;
    host.handle_event(m);
  }
  host.handle_event(mouse(SDL_MOUSEBUTTONUP, {240, 380}));
  EXPECT_NEAR(scroll->scroll().y, 100, 20);
  const float after_drag = scroll->scroll().y;

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1;
  wheel.wheel.y = -1;
  host.handle_event(mouse(SDL_MOUSEMOTION, {240, 400}));
  host.handle_event(wheel);
  EXPECT_GT(scroll->scroll().y, after_drag);

  // Focus the edit by a tap; typed text and keys go to it; the text input
  // of the system follows it.
  click(host, {100, 620});
  EXPECT_TRUE(edit->has_focus());
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Кот");
  host.handle_event(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  host.handle_event(key);
  EXPECT_EQ(edit->text(), "Ко");

  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_AC_BACK;
  back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  host.handle_event(back);
  EXPECT_EQ(backs, 1);

  host.handle_event(mouse(SDL_MOUSEBUTTONDOWN, {150, 125}));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  host.handle_event(focus);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(host.tree().router().mouse_holder(), nullptr);
  host.handle_event(mouse(SDL_MOUSEBUTTONUP, {150, 125}));
  EXPECT_EQ(pressed, 1) << "a press cut by focus loss is no click";

  edit->release_focus();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

// The page drawn on the window's renderer and on the headless canvas: the
// two back ends agree within a small tolerance.
TEST(ScreenHost, WindowAndHeadlessBackEndsDrawTheSamePage) {
  auto build = [](ScreenHost& host) {
    auto* card = host.tree().root().add<ui::Panel>(ui::theme::flat(Color::rgb(0xf5f0e6), 12, 2, Color::rgb(0x38241d)));
    card->style.set_content_margin(20);
    card->set_position({60, 200});
    auto* col = card->add<ui::VBox>(10.f);
    col->set_custom_minimum_size({300, 0});
    col->add<ui::Label>("Заголовок")->set_font(gfx::Font::bold_of(28));
    col->add<ui::Button>("Кнопка");
    host.set_background(Color::rgb(0x1f2a44));
  };
  gfx::Image window, headless;
  {
    App app;
    ASSERT_TRUE(app.open(headless_app())) << app.error();
    HostOptions o;
    o.canvas = HostOptions::Canvas::window;
    ScreenHost host(app, o);
    build(host);
    // The display of the dummy driver is small: the window opened scaled
    // down, and is set to the design size here.
    SDL_SetWindowSize(app.window(), 480, 920);
    app.frame();
    host.drawn.connect([&] {
      window = gfx::Image::filled(480, 920, gfx::colors::transparent);
      SDL_RenderReadPixels(app.renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, window.rgba.data(), 480 * 4);
    });
    host.request_redraw();
    app.frame();
  }
  {
    App app;
    ASSERT_TRUE(app.open(headless_app())) << app.error();
    ScreenHost host(app);
    build(host);
    app.frame();
    headless = host.headless_canvas()->snapshot();
  }
  gfx::save_png(window, testing::TempDir() + "/host-window.png");
  gfx::save_png(headless, testing::TempDir() + "/host-headless.png");
  ASSERT_EQ(window.width, headless.width);
  ASSERT_EQ(window.height, headless.height);
  long differing = 0;
  for (std::size_t i = 0; i < window.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(window.rgba[i + k]) - int(headless.rgba[i + k])) > 8) {
        ++differing;
        break;
      }
  EXPECT_LT(differing, 480 * 920 / 200) << "pixels apart";
  // And it is a page: the card's colour is there.
  Vec2 at;
  EXPECT_TRUE(find_pixels(headless, Color::rgb(0xf5f0e6), at));
}
