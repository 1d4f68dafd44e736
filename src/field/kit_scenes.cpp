/*
 * Lays out one sheet that shows the widget kit's pieces side by side for viewing. build() walks
 * down the column with a running y: a section places its panel, heading() returns the line below
 * the caption, and icons fill a grid by index. draw_kit_sheet() puts the blueprint backdrop under
 * the widgets when asked, then draws a tree that lives just for that call. draw_kit_scene() adds
 * the frame calls around it and refuses unknown names before the frame begins.
 */
#include "field/kit_scenes.hpp"

#include <array>

#include "canvas/effects.hpp"
#include "field/garage_ui.hpp"
#include "model/catalog.hpp"
#include "model/catalog_offers.hpp"
#include "ui/tree.hpp"

namespace cranklet::field {

namespace {

// The tables below fill these views by position, so a field added or moved here must be added or
// moved in each language too.
struct Texts {
  std::string_view title, parts, surfaces, drawn, menu, buttons, shrink, captions;
  std::string_view button, long_button, long_text, three_lines;
};

const Texts& texts(std::string_view language) {
  static const Texts ru{"Набор виджетов", "Детали", "Материалы, покрытия, жидкости, волокна", "Пиктограммы",
                        "Меню", "Кнопки", "Тексты сжимаются", "Подписи",
                        "Старт", "Собрать всю машину целиком",
                        "Поставь пружину под самый край полки, чтобы шарик долетел до воронки",
                        "Пружина\nподбросит\nшарик"};
  static const Texts en{"Widget kit", "Parts", "Materials, coatings, liquids, fibres", "Pictograms",
                        "Menu", "Buttons", "Texts shrink", "Captions",
                        "Start", "Assemble the whole machine at once",
                        "Put the spring right under the edge of the shelf so the ball reaches the funnel",
                        "The spring\nthrows\nthe ball"};
  static const Texts tr{"Bileşen takımı", "Parçalar", "Malzemeler, kaplamalar, sıvılar, lifler", "Piktogramlar",
                        "Menü", "Düğmeler", "Metinler küçülür", "Etiketler",
                        "Başla", "Bütün makineyi birden kur",
                        "Yayı rafın tam kenarının altına koy ki top huniye ulaşsın",
                        "Yay\ntopu\nfırlatır"};
  // Any other code falls back to English; the tables are static, so the returned reference stays
  // valid after the call.
  if (language == "ru") return ru;
  if (language == "tr") return tr;
  return en;
}

// The captions' game screen: the key itself, as the strings table is not here.
struct EchoScreen {
  std::string say(const std::string& key) const { return key; }
};

float heading(ui::Control& root, float y, std::string_view caption, bool blueprint) {
  GarageUi::text(root, {14, y, 452, 18}, std::string(caption), 15, blueprint ? GarageUi::CREAM : GarageUi::INK);
  return y + 18;
}

void build(ui::Control& root, std::string_view language, bool blueprint) {
  const Texts& t = texts(language);
  // On blueprint the picture is left out, as it would cover the backdrop already on the canvas.
  if (!blueprint) GarageUi::picture(root, {0, 0, 480, 920}, GarageUi::art(GarageUi::GARAGE), true);
  ui::Panel* title = GarageUi::panel(root, {10, 8, 460, 36}, GarageUi::WOOD, 12);
  GarageUi::text(*title, {12, 3, 300, 30}, std::string(t.title), 20, GarageUi::INK);
  GarageUi::screws(root, {16, 14, 448, 24});

  float y = 50;
  GarageUi::panel(root, {8, y, 464, 158}, GarageUi::PAPER, 14);
  y = heading(root, y + 4, t.parts, false);
  int i = 0;
  std::vector<std::string_view> kinds;
  for (const PartKindSpec& spec : Catalog::parts()) kinds.push_back(spec.kind);
  kinds.push_back("bolt");
  for (std::string_view kind : kinds) {
    // Eleven icons fill a row: index 12 lands in column 1 of row 1, at x 57. The panel has height
    // for three rows, 33 icons.
    GarageUi::part_icon(root, {16.0f + 41 * (i % 11), y + 2 + 44.0f * (i / 11), 38, 38}, kind);
    ++i;
  }
  y = 50 + 158 + 6;

  GarageUi::panel(root, {8, y, 464, 112}, GarageUi::CREAM, 14);
  y = heading(root, y + 4, t.surfaces, false);
  // The count runs on through the four sections, so they share one grid without gaps; two rows of
  // ten fit the panel.
  i = 0;
  for (std::string_view section : {"materials", "modifiers", "liquids", "fibers"}) {
    for (const SurfaceOption& o : CatalogOffers::options(section)) {
      GarageUi::surface_icon(root, {16.0f + 45 * (i % 10), y + 2 + 44.0f * (i / 10), 42, 42}, o.id, section);
      ++i;
    }
  }
  y += 2 + 88 + 10;

  GarageUi::panel(root, {8, y, 464, 112}, GarageUi::PAPER, 14);
  y = heading(root, y + 4, t.drawn, false);
  i = 0;
  for (std::string_view kind : Pictogram::KINDS) {
    GarageUi::pictogram(root, {16.0f + 38 * (i % 12), y + 2 + 40.0f * (i / 12), 36, 36}, kind);
    ++i;
  }
  // The coin, badge and bolt take columns 9 to 11 of the second row, which leaves room for 21
  // pictograms before they overlap.
  GarageUi::resource_icon(root, {16.0f + 38 * 9, y + 42, 36, 36}, "coin");
  auto* badge = root.add<ClearBadge>();
  badge->set_position({16.0f + 38 * 10 + 5, y + 47});
  GarageUi::resource_icon(root, {16.0f + 38 * 11, y + 42, 36, 36}, "bolt");
  y += 2 + 80 + 10;

  GarageUi::panel(root, {8, y, 464, 84}, GarageUi::TEAL, 14);
  y = heading(root, y + 4, t.menu, true);
  i = 0;
  for (std::string_view key : GarageUi::ICON_NAMES) GarageUi::icon(root, {16.0f + 44 * i++, y + 2, 42, 42}, key);
  // The avatar stands in slot 9, so the menu icons have slots 0 to 8.
  GarageUi::avatar(root, {16.0f + 44 * 9 + 6, y, 46, 46});
  GarageUi::rule(root, {16, y + 54}, {464, y + 54}, GarageUi::CREAM, 2);
  y += 64;

  GarageUi::panel(root, {8, y, 464, 212}, GarageUi::PAPER, 14);
  y = heading(root, y + 4, t.buttons, false);
  const std::array<Color, 5> faces{GarageUi::PAPER, GarageUi::GOLD, GarageUi::TEAL, GarageUi::WOOD, GarageUi::RUST};
  for (std::size_t row = 0; row < faces.size(); ++row) {
    for (int state = 0; state < 5; ++state) {
      const std::string caption(row == 4 && state == 0 ? t.long_button : t.button);
      ui::Button* b = GarageUi::button(root, {16.0f + 90 * state, y + 38.0f * row, 84, 32}, caption, nullptr,
                                       faces[row], 15, 10);
      // Each column shows one state's look.
      if (state == 1) b->style_normal = b->style_hover;
      // A still sheet has no mouse to hover or press, so the look is copied into the normal style.
      if (state == 2) b->style_normal = b->style_pressed;
      if (state == 3) b->set_disabled(true);
      if (state == 4) {
        // Focus is laid over the button as a panel of the same size; it ignores the mouse, which
        // leaves the button to receive it.
        ui::Panel* frame = b->add<ui::Panel>(b->style_focus);
        frame->mouse_filter = ui::MouseFilter::ignore;
        frame->set_rect({0, 0, 84, 32});
      }
    }
  }
  y += 38 * 5 + 4;

  GarageUi::panel(root, {8, y, 464, 180}, GarageUi::CREAM, 14);
  y = heading(root, y + 4, t.shrink, false);
  const std::array<float, 3> sizes{20, 13, 10};
  for (int k = 0; k < 3; ++k) {
    const float line = ui::line_height(gfx::Font::of(sizes[k]));
    // The box is 3 units short of two lines: with a line height of 24 it is 45 high where 48 are
    // needed, so two lines at the asked size cannot fit.
    const Rect box{16.0f + 150 * k, y + 4, 142, 2 * line - 3};
    GarageUi::panel(root, box.grown(2), GarageUi::PAPER, 4)->style.set_border(1);
    GarageUi::text(root, box, std::string(t.long_text), sizes[k], GarageUi::INK, k == 1);
  }
  // Three lines at size 15 would already need 5 units more than this, so the text asked for at 20
  // has to shrink well down.
  const Rect three{16, y + 62, 200, 3 * ui::line_height(gfx::Font::of(15)) - 5};
  GarageUi::panel(root, three.grown(2), GarageUi::PAPER, 4)->style.set_border(1);
  GarageUi::text(root, three, std::string(t.three_lines), 20);
  const EchoScreen screen;
  std::string captions;
  // EchoScreen returns keys unchanged, so a word looked up through say() appears as its key.
  for (int step : {-3, 0, 4}) captions += GarageUi::size_caption(screen, step, true) + "  ";
  for (double angle : {0.0, -45.5, 90.0, 180.0}) captions += GarageUi::turn_caption(screen, angle) + "  ";
  GarageUi::text(root, {230, y + 62, 236, 60}, std::string(t.captions) + ": " + captions, 12, GarageUi::TEAL);
  GarageUi::focus(root, {230, y + 62, 236, 60});
}

}  // namespace

std::vector<std::string> kit_scene_names() { return {"kit", "kit-blueprint"}; }

void draw_kit_sheet(gfx::Canvas& canvas, std::string_view language, bool blueprint) {
  if (blueprint) gfx::draw_blueprint_backdrop(canvas, {0, 0, 480, 920});
  ui::UiTree tree{{480, 920}};
  build(tree.root(), language, blueprint);
  tree.draw(canvas);
}

bool draw_kit_scene(gfx::Canvas& canvas, std::string_view name, std::string_view language) {
  const bool blueprint = name == "kit-blueprint";
  if (name != "kit" && !blueprint) return false;
  canvas.begin_frame(blueprint ? gfx::kBlueprintMargin : Color::rgb(0x6b4a33));
  draw_kit_sheet(canvas, language, blueprint);
  canvas.end_frame();
  return true;
}

}  // namespace cranklet::field
