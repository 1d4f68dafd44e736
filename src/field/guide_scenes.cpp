// The scenes of the tutorial pointer and the camera's scroll indicator:
// the tapping hand on every side and in both themes, the two-finger tracks,
// and the indicator beside a field picture with the workshop's scroll bar.
#include "field/guide_scenes.hpp"

#include "canvas/effects.hpp"
#include "field/field_camera.hpp"
#include "field/garage_ui.hpp"
#include "field/guide_focus.hpp"
#include "ui/containers.hpp"
#include "ui/tree.hpp"

namespace cranklet::field {

namespace {

// Adds a one-line label; ink suits the pale ground, and light switches to cream for the dark one.
void caption(ui::Control& root, float y, std::string_view text, bool light = false) {
  GarageUi::text(root, {14, y, 452, 18}, std::string(text), 15, light ? GarageUi::CREAM : GarageUi::INK);
}

GuideFocus* pointer(ui::Control& root, const Rect& target, float elapsed, bool outline = true, bool blueprint = false) {
  auto* focus = root.add<GuideFocus>();
  focus->aim(target, outline, blueprint);
  // Nothing advances time in a still picture, so elapsed chooses the moment of the animation to
  // show.
  focus->elapsed = elapsed;
  return focus;
}

// Backgrounds go straight to the canvas, while the controls gather in the tree until tree.draw()
// at the end; that order keeps them on top.
void pointer_scene(Canvas& canvas) {
  ui::UiTree tree{{480, 920}};
  ui::Control& root = tree.root();
  canvas.draw_rect({0, 0, 480, 460}, Color::rgb(0xc0905c));
  gfx::BlueprintSheet sheet;
  sheet.window_size = {480, 460};
  sheet.sheet_size = {480, 460};
  gfx::draw_blueprint_sheet(canvas, {0, 460, 480, 460}, sheet);
  caption(root, 6, "Tapping: hover, pressed, the ripple; the wide target takes the right side");
  const float phases[] = {0.1f, 0.55f, 0.8f};
  // The phases are fractions of one tapping period; the three targets stand 150 apart, at x 30,
  // 180 and 330.
  for (int i = 0; i < 3; ++i) pointer(root, {30 + 150.f * i, 110, 90, 44}, phases[i] * GuideFocus::TAP_PERIOD + 1);
  pointer(root, {20, 260, 230, 40}, 0.6f);
  caption(root, 330, "Fading in after a new aim (0.08 s), and a frame with no room for the hand");
  pointer(root, {300, 380, 70, 36}, 0.08f);
  auto* boxed = pointer(root, {30, 380, 80, 40}, 0.7f);
  // The protected band covers y 300 to 460 at the column's full width, so this target at 380 to
  // 420 lies wholly inside it.
  boxed->protected_area = {0, 300, 480, 160};
  caption(root, 470, "Blueprint colours; a two-finger turn and a spread", true);
  pointer(root, {40, 560, 90, 44}, 0.55f * GuideFocus::TAP_PERIOD, true, true);
  const Rect field{0, 460, 480, 460};
  auto* turn = root.add<GuideFocus>();
  turn->aim_transform({220, 640, 40, 40}, field, 0.3f, 0.84f, 1, true);
  // As with tapping, the moment is given as a fraction of the period, so it holds if PERIOD
  // changes.
  turn->elapsed = 0.6f * GuideGesture::PERIOD;
  auto* spread = root.add<GuideFocus>();
  spread->aim_transform({330, 780, 40, 40}, field, -0.5f, 0, 1.64f, false);
  spread->elapsed = 0.7f * GuideGesture::PERIOD;
  tree.draw(canvas);
}

void camera_scene(Canvas& canvas) {
  ui::UiTree tree{{480, 920}};
  ui::Control& root = tree.root();
  canvas.draw_rect({0, 0, 480, 920}, Color::rgb(0x6b4a33));
  caption(root, 6, "The scroll indicator at the top, a quarter down and at the bottom of a 64-cell field", true);
  // A field of 64 cells of 48 is 3072 high and the window 768, so these offsets are the top, one
  // quarter and the last full window at 2304.
  const float offsets[] = {0, 768, 3072 - 768};
  for (int i = 0; i < 3; ++i) {
    FieldTarget target;
    FieldCamera camera;
    camera.bind_view(target);
    camera.set_extent({480, 64 * 48});
    camera.set_offset(offsets[i]);
    const Rect field{16 + 150.f * i, 40, 110, 176};
    GarageUi::panel(root, field, GarageUi::PAPER, 6);
    camera.add_indicator(root, field);
  }
  caption(root, 260, "A 32-cell field: half of the slot", true);
  {
    FieldTarget target;
    FieldCamera camera;
    camera.bind_view(target);
    // 32 cells make 1536, twice the 768 window, which is why the caption speaks of half.
    camera.set_extent({480, 32 * 48});
    camera.set_offset(300);
    const Rect field{16, 290, 240, 480};
    GarageUi::panel(root, field, GarageUi::PAPER, 6);
    camera.add_indicator(root, field);
  }
  caption(root, 800, "The workshop's scroll bar in the indicator's skins", true);
  auto* bar = root.add<ui::ScrollBar>(true);
  FieldScrollArt::style_editor(*bar);
  bar->set_rect({330, 290, 19, 480});
  // The range ends at 2304, the largest value that still shows a full page of 768.
  bar->set_range(3072 - 768, 768);
  bar->set_value(900);
  tree.draw(canvas);
}

}  // namespace

std::vector<std::string> guide_scene_names() { return {"pointer", "camera"}; }

// The name is tested before begin_frame(), so an unknown one leaves the canvas untouched; names
// here must match guide_scene_names().
bool draw_guide_scene(Canvas& canvas, std::string_view name) {
  if (name == "pointer") {
    canvas.begin_frame(Color::rgb(0xc0905c));
    pointer_scene(canvas);
  } else if (name == "camera") {
    canvas.begin_frame(Color::rgb(0x6b4a33));
    camera_scene(canvas);
  } else {
    return false;
  }
  canvas.end_frame();
  return true;
}

}  // namespace cranklet::field
