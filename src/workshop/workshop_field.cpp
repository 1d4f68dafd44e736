// The stage's field: the board drawn off-screen and shown as a picture kept
// at the standard field's aspect, the camera and its scroll bar.
#include <algorithm>

#include "canvas/canvas.hpp"
#include "field/board.hpp"
#include "field/field_camera.hpp"
#include "field/field_target.hpp"
#include "game/build/field_viewport.hpp"
#include "game/build/run_console.hpp"
#include "simulation/test_player.hpp"
#include "model/catalog.hpp"
#include "model/packs.hpp"
#include "ui/picture.hpp"
#include "workshop/local_project_api.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

namespace {

// The dark surface the picture stands on.
class StageSurface : public ui::Control {
 public:
  void draw(gfx::Canvas& canvas) override {
    canvas.draw_style_box({0, 0, size().x, size().y}, Workshop::_style(Workshop::STAGE_SURFACE, 6, 0));
  }
};

}  // namespace

Workshop::Workshop(WorkshopServices services) : _services(std::move(services)) {
  // A library handed in stands; otherwise the start-up reads the file.
  _library_given = _services.library.is_array() && !_services.library.empty();
  // A library that is missing, not an array or an empty array counts as not given, so the stock
  // packs take its place and later merges have a base to work on.
  if (!_library_given) _services.library = Packs::stock();
  wants_process = true;
  _connect_test_player();
}

Workshop::~Workshop() {
  *_alive = false;
  // In the order they lean on each other: the test's run leaves the
  // viewport, the board lets go of the camera, the camera of the target.
  _test_connections.clear();
  _run_connections.clear();
  visible_part_hook = nullptr;
  test_player.reset();
  // The viewport was handed a raw pointer to the board, so it gives up the run and the board
  // before either is freed.
  if (_viewport) {
    _viewport->remove_run();
    _viewport->set_board(nullptr);
  }
  run = nullptr;
  _board.reset();
  // The handler reads _camera and field_scroll through this, so it is cut before the camera is
  // destroyed.
  _camera_moved = ScopedConnection();
  _camera.reset();
  _viewport.reset();
}

field::Board& Workshop::board() { return *_board; }
field::FieldTarget& Workshop::field_target() { return _viewport->target(); }
FieldViewport& Workshop::viewport_2d() { return *_viewport; }
field::FieldCamera& Workshop::camera() { return *_camera; }

// Does nothing once a board exists, so the field can be made before there is any screen and
// _build_field can still call this and go on with the same objects.
void Workshop::_make_field() {
  if (_board) return;
  _viewport = std::make_unique<FieldViewport>();
  _camera = std::make_unique<field::FieldCamera>();
  _board = std::make_unique<field::Board>();
  _viewport->set_board(_board.get());
  _camera->bind_view(_viewport->target(), field::FieldCamera::WINDOW, this);
  _board->mouse_handles = !_services.touch_input;
  _board->set_any_caption(english() ? "ANY" : "ЛЮБАЯ");
  _board->set_level(level());
  // The extent is read back from the board, so the level has to be set on it first.
  _camera->set_extent(_board->extent());
  // There is no picture yet, hence the null; _build_field binds again once it has one.
  _board->bind_theme(_viewport->target(), nullptr, *_camera);
  _camera_moved = _camera->moved.connect([this] {
    if (field_scroll) field_scroll->set_value(_camera->offset());
  });
}

void Workshop::_build_field(ui::Control& row) {
  _make_field();
  // A plain control, not a panel: the picture keeps the place it is given.
  auto* surface = row.add<StageSurface>();
  surface->expand_h = true;
  surface->expand_v = true;
  surface->mouse_filter = ui::MouseFilter::pass;
  _field_surface = surface;
  auto* picture = surface->add<FieldPicture>(*_viewport);
  picture->accessibility_name = "Поле уровня";
  picture->on_input = [this](ui::InputEvent& e) { _board_input(e); };
  picture->mouse_exited.connect([this] { _pointer_left_field(); });
  _picture = picture;
  _board->bind_theme(_viewport->target(), picture, *_camera);
  surface->resized.connect([this] { _place_picture(); });
}

// Takes the smaller of the two ratios so the whole field fits, then centres it. If the width
// allows 0.5 and the height 0.8, the scale is 0.5, the picture fills the width, and the spare
// height is split equally above and below.
void Workshop::_place_picture() {
  if (!_picture || !_field_surface) return;
  const ui::Vec2 room = _field_surface->size();
  const float scale = std::min(room.x / float(Catalog::WORLD.x), room.y / float(Catalog::WORLD.y));
  const ui::Vec2 shown{float(Catalog::WORLD.x) * scale, float(Catalog::WORLD.y) * scale};
  _picture->set_rect({(room.x - shown.x) / 2, (room.y - shown.y) / 2, shown.x, shown.y});
}

// A drag or a resize may run past the picture's edge, so its draft stays; a plain hover draft is
// dropped and the board redrawn without it.
void Workshop::_pointer_left_field() {
  if (dragging || size_drag || !draft) return;
  draft.reset();
  _redraw_board();
}

ui::Rect Workshop::_picture_rect() const { return _picture ? _picture->rect() : ui::Rect{}; }

void Workshop::_style_scroll_bar(ui::ScrollBar& bar) { field::FieldScrollArt::style_editor(bar); }

// Following is switched off before the offset is set, so a move made by hand ends it.
void Workshop::_field_scrolled(float value) {
  if (!_camera) return;
  _camera->following = false;
  _camera->set_offset(value);
}

// The full update: extent, scroll bar, player view and picture place as well as the board's
// contents. A change of field height needs this one, since _redraw_board leaves the extent and the
// bar as they are.
void Workshop::_refresh_field() {
  if (!_board) return;
  const geometry::Vec2 extent = Catalog::world_size(level().data);
  _camera->set_extent({float(extent.x), float(extent.y)});
  if (field_scroll) {
    field_scroll->set_range(float(extent.y), 768);
    // Read from the camera after its extent is set, so the bar shows the offset the camera holds
    // for the new height.
    field_scroll->set_value(_camera->offset());
    field_scroll->set_visible(extent.y > Catalog::WORLD.y);
  }
  _board->set_level(level());
  _board->selected = selected;
  _board->player_view = playing_as_user;
  _board->draft = draft;
  _board->valid_draft = valid_draft;
  _board->set_show_grid(_grid);
  _board->request_redraw();
  _place_picture();
}

// The lighter update for a changed draft or selection. It also passes on whether a resize is under
// way, which _refresh_field does not.
void Workshop::_redraw_board() {
  if (!_board) return;
  _board->set_level(level());
  _board->selected = selected;
  _board->draft = draft;
  _board->valid_draft = valid_draft;
  _board->resizing = size_drag.has_value();
  _board->set_show_grid(_grid);
  _board->request_redraw();
}

void Workshop::_scroll_to_top() {
  if (_camera) _camera->set_offset(0);
}



}  // namespace cranklet
