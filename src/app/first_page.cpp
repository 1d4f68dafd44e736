/*
 * Builds three interchangeable screens in the host's control tree. Each entry function marks the
 * root's old children for freeing, sets the background and adds one control that fills its parent,
 * so a later call takes the place of an earlier one. The title and the card sit in a centring
 * container, while the splash scales and paints its own picture. After building, the card changes
 * only through the button's handler, which keeps its own state.
 */
#include "app/first_page.hpp"

#include <algorithm>
#include <memory>

#include "model/locale_choice.hpp"
#include "platform/audio.hpp"
#include "platform/text.hpp"
#include "ui/button.hpp"
#include "ui/containers.hpp"
#include "ui/label.hpp"

namespace cranklet {

namespace {

// Holds one child at its minimum size in the middle of the window.
class Centred : public ui::Control {
 public:
  Centred() {
    set_fill_parent(true);
    // This control covers the whole parent, so it leaves the pointer alone; only what it holds
    // should react.
    mouse_filter = ui::MouseFilter::ignore;
  }
  void layout() override {
    // Alignment is written again on every pass, so a value set on a child elsewhere does not last.
    // Several children would all get the same rectangle and overlap.
    for (std::size_t i = 0; i < child_count(); ++i) {
      child(i)->align_h = ui::Align::center;
      child(i)->align_v = ui::Align::center;
      ui::fit_child(*child(i), {0, 0, size().x, size().y});
    }
  }
  // The child's place is worked out from size(), so a new size needs a new pass.
  void on_resized() override { queue_layout(); }
};

// The splash picture over its colour, scaled to fit with its aspect kept.
class SplashView : public ui::Control {
 public:
  SplashView(gfx::Color colour, std::string picture) : _colour(colour), _picture(std::move(picture)) {
    set_fill_parent(true);
  }
  void draw(gfx::Canvas& canvas) override {
    canvas.draw_rect({0, 0, size().x, size().y}, tinted(_colour));
    // With no picture named, or one that does not load, the colour drawn above is the whole
    // splash.
    if (_picture.empty()) return;
    const gfx::Picture pic = canvas.load_picture(_picture);
    if (!pic) return;
    // The smaller ratio wins, so neither side overflows. A 400x200 picture in an 800x600 window
    // has ratios 2 and 3: k is 2, the picture becomes 800x400 and starts at (0, 100).
    const float k = std::min(size().x / float(pic.width), size().y / float(pic.height));
    const gfx::Vec2 s{pic.width * k, pic.height * k};
    canvas.draw_picture(pic, {(size().x - s.x) / 2, (size().y - s.y) / 2, s.x, s.y});
  }

 private:
  gfx::Color _colour;
  std::string _picture;
};

// The variants stand in the order Russian, English, Turkish, and each needs its %s for text::fill.
constexpr TextVariants VERSION_LINE{"Версия %s", "Version %s", "Sürüm %s"};
constexpr TextVariants SOUND_BUTTON{"Проверить звук", "Test the sound", "Sesi dene"};
constexpr TextVariants TAPS_LINE{"Нажатий: %s", "Taps: %s", "Dokunma: %s"};
constexpr const char* SOUND = "audio/sfx/impactWood_light_000.ogg";

}  // namespace

void show_first_page(ScreenHost& host, const FirstPageLook& look) {
  auto& root = host.tree().root();
  // This comes before anything is added, so that the new page is not marked along with the old
  // one.
  root.free_children_later();
  host.set_background(look.background);
  // The language is read while the page is built; showing another one takes a new call.
  const auto say = [&](const TextVariants& t) { return LocaleChoice::text(t, look.language); };

  auto* centre = root.add<Centred>();
  auto* card = centre->add<ui::Panel>(ui::theme::flat(gfx::Color::rgb(0xf5f0e6), 14, 2, gfx::Color::rgb(0x38241d)));
  card->style.set_content_margin(28);
  card->style.shadow = gfx::Color{0, 0, 0, 0.35f};
  card->style.shadow_size = 10;
  card->style.shadow_offset = {0, 6};
  auto* column = card->add<ui::VBox>(14.f);
  // Only the width has a floor here; the height comes from the contents.
  column->set_custom_minimum_size({320, 0});

  auto* title = column->add<ui::Label>(look.title);
  title->set_font(gfx::Font::bold_of(28));
  title->color = gfx::Color::rgb(0x38241d);
  title->h_align = ui::HAlign::center;

  auto* version = column->add<ui::Label>(text::fill(say(VERSION_LINE), {build_version()}));
  version->color = gfx::Color::rgb(0x6b5a4c);
  version->h_align = ui::HAlign::center;

  auto* button = column->add<ui::Button>(say(SOUND_BUTTON));
  button->set_font(gfx::Font::bold_of(20));
  button->set_custom_minimum_size({0, 56});
  button->style_normal = ui::theme::flat(gfx::Color::rgb(0xe0a43a), 10, 2, gfx::Color::rgb(0x8a5a12));
  button->style_hover = ui::theme::flat(gfx::Color::rgb(0xeab650), 10, 2, gfx::Color::rgb(0x8a5a12));
  button->style_pressed = ui::theme::flat(gfx::Color::rgb(0xc98c22), 10, 2, gfx::Color::rgb(0x8a5a12));
  button->text_color = gfx::Color::rgb(0x2b1a0c);

  auto* taps = column->add<ui::Label>(text::fill(say(TAPS_LINE), {"0"}));
  taps->color = gfx::Color::rgb(0x6b5a4c);
  taps->h_align = ui::HAlign::center;

  // The handler's captures are const inside it, so the counter lives behind a shared pointer. The
  // handler also keeps the player alive after this function returns.
  auto count = std::make_shared<int>(0);
  auto player = std::make_shared<audio::AudioPlayer>(audio::sink(), "first_page");
  player->set_stream(SOUND);
  // An owned copy, because `say` refers to locals and to `look`, which may be gone when a tap
  // comes.
  const std::string line(say(TAPS_LINE));
  button->pressed.connect(*button, [taps, count, player, line] {
    // Counted before the text is made, so the first tap turns 0 into 1.
    ++*count;
    taps->set_text(text::fill(line, {text::format_int(*count)}));
    player->play();
  });
}

void show_title_card(ScreenHost& host, const std::string& title, gfx::Color background) {
  auto& root = host.tree().root();
  root.free_children_later();
  host.set_background(background);
  auto* centre = root.add<Centred>();
  auto* label = centre->add<ui::Label>(title);
  label->set_font(gfx::Font::bold_of(34));
  label->color = gfx::Color::rgb(0xf5f0e6);
}

void show_splash(ScreenHost& host, const ProjectSettings& settings) {
  auto& root = host.tree().root();
  root.free_children_later();
  host.set_background(settings.splash_background);
  // The view gets the background's colour too, so the bands beside a picture of another shape
  // match it.
  auto* splash = root.add<SplashView>(settings.splash_background, settings.splash_picture);
  splash->accessibility_name = "splash";
}

}  // namespace cranklet
