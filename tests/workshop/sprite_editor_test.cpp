// The sprite and geometry page through its controls: a picture loaded from
// a file, outlines drawn with presses on the preview, role points, the form
// and its groups, applying into the pack form, pictures from a browser
// (data URLs and the page's picker), and pictures of each tool.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../model/asset_png_fixture.hpp"
#include "fake_page.hpp"
#include "model/catalog.hpp"
#include "pack_page_fixture.hpp"
#include "platform/base64.hpp"
#include "ui/file_dialog.hpp"
#include "workshop/asset_editor.hpp"
#include "workshop/asset_preview.hpp"

namespace cranklet::testing {

namespace {

// Expected word for word. FILE_CHECK answers data refused before it is looked at as a picture,
// such as a file over the limit; BAD_PNG answers bytes that arrived but are no PNG.
constexpr std::string_view LOADED = "Спрайт загружен. Настройте контур и точки, затем нажмите «Применить».";
constexpr std::string_view BAD_PNG = "Не удалось прочитать PNG. Допустимый размер до 2048 × 2048.";
constexpr std::string_view FILE_CHECK = "Проверьте доступность файла и размер PNG до 256 КБ.";

// Gives an empty list for a missing collision as well as for a cleared outline, so a test that
// must tell them apart also checks collision_mode().
std::vector<SpritePoint> points_of(const Json& asset) {
  std::vector<SpritePoint> out;
  const Json* collision = json::find(asset, "collision");
  const Json* points = collision ? json::find(*collision, "points") : nullptr;
  if (points && points->is_array())
    for (const Json& p : *points) out.push_back({p[0].get<double>(), p[1].get<double>()});
  return out;
}

// An asset without a collision gives "", which differs from the mode "none" that a base without an
// outline gets.
std::string collision_mode(const Json& asset) {
  const Json* collision = json::find(asset, "collision");
  return collision ? json::string_or(*collision, "mode", "") : "";
}

// The type is a parameter so that a test can declare a wrong one over real PNG bytes.
std::string data_url(const std::string& bytes, std::string_view type = "image/png") {
  return "data:" + std::string(type) + ";base64," + base64::encode(bytes);
}

// The editor alone on a tree, for what needs no workshop around it.
struct LoneEditor {
  // The tree must stay declared before the editor: members are initialised in order, and the
  // editor is added to this tree's root.
  ui::UiTree tree{{900, 700}};
  AssetEditor* editor = tree.root().add<AssetEditor>();
  explicit LoneEditor(const std::string& base, const Json& asset = Json::object()) {
    editor->show_asset(base, asset);
    tree.update_layout();
  }
};

// Both accessors dereference what the workshop holds, so they are for use after
// open_sprite_page(). The page is reached by real taps, and the helpers then turn sprite fractions
// into pointer events.
struct SpritePage : PackPageFixture {
  AssetEditor& sprite() { return *ws->asset_editor(); }
  AssetPreview& preview() { return *sprite().preview.get(); }

  // The pack page, a new pack with its new ramp definition, then its sprite page.
  void open_sprite_page(ui::Vec2 size = {1280, 900}) {
    open(size);
    open_packs();
    ASSERT_TRUE(tap("Новый пак"));
    ASSERT_TRUE(tap("Спрайт и геометрия"));
    ASSERT_EQ(ws->_workspace_page(), "geometry");
    ASSERT_TRUE(sprite().is_visible_in_tree());
  }
  ui::FileDialog* file_dialog() {
    // A closed dialog can remain a child of the root until it is freed, so one already queued for
    // that does not count as open.
    for (std::size_t i = 0; i < tree->root().child_count(); ++i)
      if (auto* d = dynamic_cast<ui::FileDialog*>(tree->root().child(i)); d && !d->is_queued_for_free()) return d;
    return nullptr;
  }
  // "Загрузить PNG", then the file chosen in the dialog that opens.
  void load_file(const std::string& bytes, const std::string& name = "sprite.png") {
    // The file is written into the test's own folder first, then the dialog is pointed at that
    // folder and accepts the name, the way a person would choose it.
    ASSERT_TRUE(files::write_atomic(dir.file(name), bytes));
    ASSERT_TRUE(tap("Загрузить PNG"));
    ui::FileDialog* dialog = file_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Выберите спрайт PNG");
    ASSERT_TRUE(dialog->set_folder(dir.path()));
    dialog->set_file_name(name);
    dialog->accept();
    frame();
  }
  // Sprite points are fractions of the picture, from 0 to 1. On a sprite drawn 200 px wide, x =
  // 0.25 lies 50 px from its left edge. The rectangle is read on each call, so the result follows
  // a resize or a new picture.
  ui::Vec2 at_sprite(SpritePoint p) {
    const ui::Rect r = preview().sprite_rect();
    return preview().to_global({r.x + float(p[0]) * r.w, r.y + float(p[1]) * r.h});
  }
  void press(SpritePoint p, ui::MouseButton button = ui::MouseButton::left) {
    // Computed once, so press and release fall on the same pixel and cannot turn into a drag if
    // the first event changes the preview.
    const ui::Vec2 at = at_sprite(p);
    tree->feed(ui::InputEvent::mouse_press(at, button));
    tree->feed(ui::InputEvent::mouse_release(at, button));
    frame();
  }
  void drag(SpritePoint from, SpritePoint to) {
    tree->feed(ui::InputEvent::mouse_press(at_sprite(from)));
    // A stop halfway makes the drag pass through more than its end point, as a hand's would.
    tree->feed(ui::InputEvent::mouse_move(at_sprite({(from[0] + to[0]) / 2, (from[1] + to[1]) / 2})));
    tree->feed(ui::InputEvent::mouse_move(at_sprite(to)));
    tree->feed(ui::InputEvent::mouse_release(at_sprite(to)));
    frame();
  }
  void tool(const std::string& caption) { choose(sprite().tool_list.get(), caption); }
};

// The order counts, since points are compared index by index. A failed ASSERT leaves only this
// helper, and the calling test goes on. Callers pass 0.01 for points that came from the pointer
// and 1e-12 for points that must be carried over untouched.
void expect_points(const std::vector<SpritePoint>& got, const std::vector<SpritePoint>& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], tolerance) << i;
    EXPECT_NEAR(got[i][1], want[i][1], tolerance) << i;
  }
}

}  // namespace

TEST_F(SpritePage, APictureAPolygonAndARolePointReachThePackFormThroughApply) {
  open_sprite_page();
  EXPECT_EQ(ws->_workspace_back->text(), "‹ К паку");
  EXPECT_EQ(sprite().message(), "PNG с прозрачностью, до 256 КБ и 2048 × 2048.");
  // No picture yet: no form, nothing to drop, and the preview takes no input.
  EXPECT_FALSE(sprite().form_area->visible());
  // Without a picture of its own the part already has the stock look, so there is nothing to
  // return to.
  EXPECT_TRUE(sprite().stock_button->disabled());

  load_file(make_png(512, 64));
  EXPECT_EQ(sprite().message(), LOADED);
  EXPECT_TRUE(sprite().form_area->is_visible_in_tree());
  EXPECT_FALSE(sprite().stock_button->disabled());
  // The width becomes 168 and the height keeps the proportion: 64 × 168 / 512 = 21.
  EXPECT_EQ(sprite().draft["size"], Json::array({168, 21}));
  EXPECT_EQ(preview().mode, "box");

  tool("Выпуклый многоугольник");
  EXPECT_EQ(sprite().guide->text(), "Кликайте по контуру. Вершины можно перетаскивать. ПКМ удаляет последнюю.");
  EXPECT_EQ(sprite().reset_button->text(), "Очистить контур");
  // The polygon tool starts with the corners of the box, so they are cleared before new points are
  // pressed.
  ASSERT_TRUE(tap("Очистить контур"));
  EXPECT_TRUE(points_of(sprite().draft).empty());
  // The fourth point is there only to be taken back by the right press; the real last corner
  // follows it.
  for (SpritePoint p : std::vector<SpritePoint>{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.5, 0.5}}) press(p);
  // A right press takes the last point back.
  press({0.5, 0.5}, ui::MouseButton::right);
  press({0.1, 0.9});
  // The points stay in the order of the presses, with the withdrawn one leaving no gap.
  expect_points(points_of(sprite().draft), {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}, 0.01);
  EXPECT_EQ(collision_mode(sprite().draft), "polygon");

  tool(PartAsset::role_label("snap_a", "ru"));
  EXPECT_EQ(sprite().guide->text(), "Кликните на спрайте, чтобы поставить точку.");
  press({0.2, 0.5});
  press({0.05, 0.5});  // placed again where pressed
  ASSERT_TRUE(sprite().draft["anchors"].contains("snap_a"));
  EXPECT_NEAR(sprite().draft["anchors"]["snap_a"][0].get<double>(), 0.05, 0.01);

  ASSERT_TRUE(tap("Применить"));
  EXPECT_EQ(ws->_workspace_page(), "packs");
  // This is the pack form's own draft, a different object from the sprite page's draft checked so
  // far.
  const Json& handed = editor().asset_draft;
  EXPECT_EQ(collision_mode(handed), "polygon");
  EXPECT_EQ(points_of(handed).size(), 4u);
  EXPECT_TRUE(handed["anchors"].contains("snap_a"));
  // Nobody chose this mode in the test: it is what the first picture on a ramp sets.
  EXPECT_EQ(handed["resize"]["mode"], "x");
  // The picture goes through as the base64 of the very bytes that were in the file, not encoded
  // anew.
  EXPECT_EQ(handed["png"], base64::encode(make_png(512, 64)));
  EXPECT_EQ(editor().fields.geometry->tooltip, "Свой PNG и геометрия заданы.");

  // Saved with the definition.
  type_into(editor().fields.title.get(), "Горка со спрайтом");
  // Applying only brought the asset as far as the form. The check after this tap reads the level's
  // pack, where the saved definition has to carry it.
  ASSERT_TRUE(tap("Сохранить деталь"));
  const Json parts = level_pack(editor().active_pack)["parts"];
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(collision_mode(parts[0]["asset"]), "polygon");
}

TEST_F(SpritePage, TheFormReadsIntoTheDraftAndShowsTheResizeGroupsByMode) {
  open_sprite_page();
  load_file(make_png(64, 64));
  AssetEditor& e = sprite();
  struct Case {
    std::string mode;
    bool steps, caps;
  };
  // A fixed part has no sizes to step through, so both groups hide. Uniform resizing needs steps
  // only, and the caps come in when the part stretches along one axis.
  for (const Case& c : std::vector<Case>{{"fixed", false, false}, {"uniform", true, false},
                                        {"x", true, true}, {"y", true, true}}) {
    SCOPED_TRACE(c.mode);
    choose(e.resize_list.get(), PartAsset::mode_label(c.mode));
    EXPECT_EQ(e.draft["resize"]["mode"], c.mode);
    EXPECT_EQ(e.steps_group->visible(), c.steps);
    EXPECT_EQ(e.caps_group->visible(), c.caps);
  }
  // A typed width goes into the draft as a whole number within its range.
  type_into(e.fields["width"]->edit(), "400");
  // Enter commits the typed text; the draft is read only after it and a frame.
  tree->feed(ui::InputEvent::key_press(ui::Key::enter));
  frame();
  // The typed 400 is cut to the upper bound of 320, while the 45 typed below lies within its range
  // and arrives unchanged.
  EXPECT_EQ(e.draft["size"][0], 320);
  type_into(e.fields["cap_a"]->edit(), "45");
  tree->feed(ui::InputEvent::key_press(ui::Key::enter));
  frame();
  EXPECT_EQ(e.draft["resize"]["cap_a"], 45);
}

TEST_F(SpritePage, PolygonTakesSixteenPointsAndAPressNearAPointDragsIt) {
  open_sprite_page();
  load_file(make_png(200, 200));
  tool("Выпуклый многоугольник");
  ASSERT_TRUE(tap("Очистить контур"));
  // Sixteen points round a circle; the seventeenth press adds nothing.
  for (int i = 0; i < 17; ++i) {
    // Neighbours on this circle are 0.8 × sin(π / 17), about 0.147 of the sprite's side, apart.
    // That must stay over the 10 px grab distance, or a press would drag an old point instead of
    // adding one; a sprite drawn wider than about 68 px is enough.
    const double a = 2 * 3.14159265358979 * i / 17;
    press({0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a)});
  }
  EXPECT_EQ(points_of(sprite().draft).size(), AssetPreview::MAX_POINTS);

  ASSERT_TRUE(tap("Очистить контур"));
  press({0.2, 0.2});
  press({0.8, 0.2});
  press({0.8, 0.8});
  // Within 10 px of the second point: that point moves, nothing is added.
  const ui::Vec2 second = at_sprite({0.8, 0.2});
  // An offset of 6 and 5 px is about 7.8 px away, inside the grab distance though not on the point
  // itself.
  const ui::Vec2 near{second.x + 6, second.y + 5};
  tree->feed(ui::InputEvent::mouse_press(near));
  tree->feed(ui::InputEvent::mouse_move(at_sprite({0.9, 0.1})));
  tree->feed(ui::InputEvent::mouse_release(at_sprite({0.9, 0.1})));
  frame();
  // The dragged point keeps its index, so the order of the outline survives the edit.
  expect_points(points_of(sprite().draft), {{0.2, 0.2}, {0.9, 0.1}, {0.8, 0.8}}, 0.01);
  // Farther than 10 px: a new point.
  const ui::Vec2 third = at_sprite({0.8, 0.8});
  // At 12 px the press is out of reach of the third point, so it becomes the fourth.
  tree->feed(ui::InputEvent::mouse_press({third.x + 12, third.y}));
  tree->feed(ui::InputEvent::mouse_release({third.x + 12, third.y}));
  frame();
  EXPECT_EQ(points_of(sprite().draft).size(), 4u);
}

TEST_F(SpritePage, BoxDragsSwitchingToolsAndResetting) {
  open_sprite_page();
  load_file(make_png(200, 100));
  EXPECT_EQ(preview().mode, "box");
  EXPECT_EQ(sprite().guide->text(), "Потяните от одного угла коллизии к противоположному.");
  // The drag runs from the lower right to the upper left, yet the corners must come out from the
  // top left clockwise, whatever corner the hand began at.
  drag({0.8, 0.9}, {0.2, 0.1});
  expect_points(points_of(sprite().draft), {{0.2, 0.1}, {0.8, 0.1}, {0.8, 0.9}, {0.2, 0.9}}, 0.01);
  // No wider than 0.009 of the sprite across: the box stays.
  const std::vector<SpritePoint> kept = points_of(sprite().draft);
  // This drag is 0.5 high but only 0.005 wide, so one side that is too thin is enough to refuse
  // the box.
  drag({0.5, 0.2}, {0.505, 0.7});
  expect_points(points_of(sprite().draft), kept, 1e-12);

  tool("Выпуклый многоугольник");
  EXPECT_EQ(collision_mode(sprite().draft), "polygon");
  expect_points(points_of(sprite().draft), kept, 1e-12);  // the corners stay as the polygon
  ASSERT_TRUE(tap("Очистить контур"));
  press({0.3, 0.3});
  press({0.6, 0.2});
  press({0.5, 0.7});
  tool("Прямоугольник");
  EXPECT_EQ(collision_mode(sprite().draft), "box");
  // Going back to the box takes the bounds of the three points: x from 0.3 to 0.6 and y from 0.2
  // to 0.7.
  expect_points(points_of(sprite().draft), {{0.3, 0.2}, {0.6, 0.2}, {0.6, 0.7}, {0.3, 0.7}}, 0.01);
  // From an empty polygon the box is the whole sprite.
  tool("Выпуклый многоугольник");
  ASSERT_TRUE(tap("Очистить контур"));
  tool("Прямоугольник");
  // An empty polygon has no bounds to take, so the full frame stands in for them.
  expect_points(points_of(sprite().draft), {PartAsset::FRAME.begin(), PartAsset::FRAME.end()}, 1e-12);
  // The box is first moved off the frame; otherwise the check after the reset would pass even if
  // the button did nothing.
  drag({0.1, 0.1}, {0.4, 0.4});
  ASSERT_TRUE(tap("Контур по краям спрайта"));
  expect_points(points_of(sprite().draft), {PartAsset::FRAME.begin(), PartAsset::FRAME.end()}, 1e-12);

  tool(PartAsset::role_label("mount", "ru"));
  press({0.5, 0.5});
  EXPECT_TRUE(sprite().draft["anchors"].contains("mount"));
  // The reset action depends on the tool: it restores the frame for the box, empties the polygon,
  // and for a role removes that role's anchor from the draft.
  ASSERT_TRUE(tap("Убрать точку"));
  EXPECT_FALSE(sprite().draft["anchors"].contains("mount"));
}

TEST_F(SpritePage, AConcavePolygonIsRefusedAndTheStockLookIsHandedBackEmpty) {
  open_sprite_page();
  load_file(make_png(100, 100));
  tool("Выпуклый многоугольник");
  ASSERT_TRUE(tap("Очистить контур"));
  // The third point dents the outline. The turn at (0.9, 0.1) has a cross product of 0.24 and the
  // next one, at (0.5, 0.4), has −0.32; the change of sign is what makes the shape concave.
  for (SpritePoint p : std::vector<SpritePoint>{{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.4}, {0.9, 0.9}, {0.1, 0.9}}) press(p);
  ASSERT_TRUE(tap("Применить"));
  EXPECT_EQ(ws->_workspace_page(), "geometry");
  EXPECT_EQ(sprite().message(), "Контур должен быть выпуклым, с точками по порядку.");
  EXPECT_EQ(sprite().status->tooltip, sprite().message());
  // A refused apply keeps the page open and hands nothing over, so the pack form is as it was.
  EXPECT_TRUE(editor().asset_draft.empty());

  // This drops the picture in the sprite page's draft only. The pack form learns of it on the next
  // apply, which hands over an empty asset, and empty means the stock look.
  ASSERT_TRUE(tap("Вернуть штатный спрайт"));
  EXPECT_EQ(sprite().message(), "Примените правку, чтобы вернуть штатный спрайт.");
  EXPECT_FALSE(sprite().form_area->visible());
  ASSERT_TRUE(tap("Применить"));
  EXPECT_EQ(ws->_workspace_page(), "packs");
  EXPECT_TRUE(editor().asset_draft.empty());
  EXPECT_EQ(editor().fields.geometry->tooltip, "Загрузить свой PNG и задать геометрию.");
}

TEST_F(SpritePage, GoingBackWithoutApplyLeavesThePackFormAndTheNextOpeningStartsAfresh) {
  open_sprite_page();
  load_file(make_png(100, 100));
  ASSERT_TRUE(tap("‹ К паку"));
  EXPECT_TRUE(editor().asset_draft.empty());
  ASSERT_TRUE(tap("Спрайт и геометрия"));
  // The page is filled from the pack form each time it opens, and that form never received the
  // abandoned picture.
  EXPECT_TRUE(sprite().draft.empty());
  EXPECT_FALSE(sprite().form_area->visible());
}

TEST_F(SpritePage, FilesTooLargeOrNotPicturesAreRefusedAndChangeNothing) {
  open_sprite_page();
  // The padded file starts as a real PNG, so its size alone is the reason for the refusal: one
  // byte over the limit.
  load_file(padded_to(make_png(8, 8), PartAsset::MAX_PNG + 1), "big.png");
  EXPECT_EQ(sprite().message(), FILE_CHECK);
  EXPECT_TRUE(sprite().draft.empty());
  // Small enough to pass the size check, so this one fails as a picture and gets the other
  // message.
  load_file("not a picture at all", "fake.png");
  EXPECT_EQ(sprite().message(), BAD_PNG);
  EXPECT_TRUE(sprite().draft.empty());
  // The limit itself is allowed, so a file of exactly MAX_PNG bytes loads.
  load_file(padded_to(make_png(8, 8), PartAsset::MAX_PNG), "edge.png");
  EXPECT_EQ(sprite().message(), LOADED);
}

TEST(SpriteFirstPicture, SizeAndResizeModeFollowTheBase) {
  struct Case {
    std::string base;
    int width, height;
    Json size;
    std::string mode;
  };
  // Width follows the base and height the picture's proportion, within bounds. For the second
  // ramp, 168 wide would mean 3360 high, so it is held to 320 and the width shrinks to 16. For the
  // domino, 11 wide would mean a height of 0.11, which is raised to 8.
  const std::vector<Case> cases = {
      {"ramp", 512, 64, Json::array({168, 21}), "x"},
      {"ramp", 100, 2000, Json::array({16, 320}), "x"},
      {"ball", 256, 256, Json::array({21, 21}), "uniform"},
      {"domino", 1000, 10, Json::array({11, 8}), "uniform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    LoneEditor lone(c.base);
    lone.editor->_load_png(png_text(c.width, c.height));
    EXPECT_EQ(lone.editor->draft["size"], c.size);
    EXPECT_EQ(lone.editor->draft["resize"]["mode"], c.mode);
    EXPECT_EQ(collision_mode(lone.editor->draft), "box");
    EXPECT_TRUE(lone.editor->draft["anchors"].empty());
    // The first picture's geometry is one the asset check takes as it is.
    Json handed;
    // Connected before apply(), which emits the signal. Should the asset be refused, `handed`
    // stays null and the size check below fails.
    lone.editor->updated.connect([&handed](const Json& asset) { handed = asset; });
    lone.editor->apply();
    EXPECT_EQ(handed["size"], c.size);
  }
}

TEST(SpriteFirstPicture, ToolsPerBaseAndABaseWithoutCollision) {
  struct Case {
    std::string base;
    std::vector<std::string> tools;
  };
  // The order is part of the check, as whole lists are compared. The outline tools come first
  // where a base has a collision; "start", "fan" and "rope" have none and offer only role points.
  const std::vector<Case> cases = {
      {"start", {"snap_a", "snap_b", "mount", "outlet"}},
      {"ramp", {"box", "polygon", "snap_a", "snap_b", "mount"}},
      {"bumper", {"box", "polygon", "snap_a", "snap_b"}},
      {"ball", {"box", "polygon", "hook", "snap_a", "snap_b"}},
      {"seesaw", {"box", "polygon", "pivot", "hook", "snap_a", "snap_b", "mount"}},
      {"axe", {"box", "polygon", "pivot", "hook", "snap_a", "snap_b", "blade", "mount"}},
      {"fan", {"snap_a", "snap_b", "mount"}},
      {"rope", {"hook", "snap_a", "snap_b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetEditor::tools_for(c.base), c.tools) << c.base;

  LoneEditor fan("fan");
  fan.editor->_load_png(png_text(40, 40));
  // A base without collision still gets the entry, with mode "none" and no points, instead of
  // lacking the key.
  EXPECT_EQ(fan.editor->draft["collision"], (Json{{"mode", "none"}, {"points", Json::array()}}));
  EXPECT_EQ(fan.editor->tool_ids, (std::vector<std::string>{"snap_a", "snap_b", "mount"}));
  // With no box tool to begin with, the preview starts on the first tool in the list.
  EXPECT_EQ(fan.editor->preview->mode, "snap_a");
}

TEST(SpriteFirstPicture, ANewPictureOverASpriteKeepsItsGeometry) {
  LoneEditor lone("ramp");
  lone.editor->_load_png(png_text(512, 64));
  // A reference into the editor, so the edits below go straight into its draft and the second load
  // is visible through it. `before` is a copy for that reason.
  Json& draft = lone.editor->draft;
  // Every value set here differs from what a first picture gives a ramp (168 × 21, a box, mode
  // "x"), so a reset of the geometry could not go unnoticed.
  draft["size"] = Json::array({100, 30});
  draft["anchors"]["snap_b"] = Json::array({0.9, 0.5});
  draft["collision"] = Json{{"mode", "polygon"}, {"points", Json::array({Json::array({0.1, 0.1}),
                                                                         Json::array({0.9, 0.1}),
                                                                         Json::array({0.5, 0.9})})}};
  draft["resize"]["mode"] = "y";
  const Json before = draft;
  const std::string other = sprite_text(32, 7);
  lone.editor->_load_png(other);
  EXPECT_EQ(draft["png"], other);
  for (const char* key : {"size", "anchors", "collision", "resize"}) EXPECT_EQ(draft[key], before[key]) << key;
  // The preview takes up the tool that matches the kept outline and does not fall back to the box.
  EXPECT_EQ(lone.editor->preview->mode, "polygon");
}

TEST(SpriteDataUrl, OnlyBase64UrlsWithinTheLimitAreDecoded) {
  const std::string png = make_png(16, 16);
  struct Case {
    std::string name;
    std::string url;
    bool taken;
  };
  // The marker ";base64" must stand directly before the comma. The declared type plays no part,
  // and the size limit includes its last byte.
  const std::vector<Case> cases = {
      {"a PNG", data_url(png), true},
      {"the browser's type is not trusted", data_url(png, "application/octet-stream"), true},
      {"exactly at the limit", data_url(padded_to(png, PartAsset::MAX_PNG)), true},
      {"one byte over the limit", data_url(padded_to(png, PartAsset::MAX_PNG + 1)), false},
      {"not base64", "data:image/png," + png, false},
      {"base64 named elsewhere", "data:image/png;charset=base64," + base64::encode(png), false},
      {"no comma", "data:image/png;base64", false},
      {"not a data URL", "http://example.test/a.png;base64," + base64::encode(png), false},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetEditor::data_url_png(c.url).has_value(), c.taken) << c.name;

  // Far too long a text is refused for its length alone, whatever it holds:
  // nothing of it is decoded.
  const std::string huge = "data:image/png;base64," + std::string(PartAsset::MAX_PNG_TEXT + 4, '!');
  EXPECT_FALSE(AssetEditor::data_url_png(huge));
  const std::string over = "data:image/png;base64," + std::string(349528, '!');
  EXPECT_FALSE(AssetEditor::data_url_png(over));

  LoneEditor lone("ramp");
  lone.editor->load_data_url(over);
  EXPECT_EQ(lone.editor->message(), FILE_CHECK);
  lone.editor->load_data_url("data:image/png;base64," + base64::encode("GIF89a not a PNG at all........."));
  // This text decodes well, so it gets past the URL check and fails only as a picture. Neither
  // failure leaves anything in the draft.
  EXPECT_EQ(lone.editor->message(), BAD_PNG);
  EXPECT_TRUE(lone.editor->draft.empty());
  lone.editor->load_data_url(data_url(png, "text/plain"));
  EXPECT_EQ(lone.editor->message(), LOADED);
  EXPECT_EQ(lone.editor->draft["png"], base64::encode(png));
}

TEST_F(SpritePage, EscapeOrABackRequestClosesTheFileDialogAloneThenTheNextGoesBackAPage) {
  // Both ways of cancelling must act alike, so the same steps run for each, starting from a
  // freshly opened page.
  const std::pair<const char*, ui::InputEvent> cancels[] = {{"Escape", ui::InputEvent::key_press(ui::Key::escape)},
                                                           {"back request", ui::InputEvent::back()}};
  for (const auto& [name, cancel] : cancels) {
    SCOPED_TRACE(name);
    open_sprite_page();
    ASSERT_TRUE(tap("Загрузить PNG"));
    ASSERT_NE(file_dialog(), nullptr);
    // The open dialog takes the first cancel and the page must not move; with the dialog gone, the
    // same event then reaches the workshop and goes back a page.
    tree->feed(cancel);
    frame();
    EXPECT_EQ(file_dialog(), nullptr);
    EXPECT_EQ(ws->_workspace_page(), "geometry");
    tree->feed(cancel);
    frame();
    EXPECT_EQ(ws->_workspace_page(), "packs");
  }
}

struct WebSpritePage : SpritePage {
  FakePage fake;
  // Runs before the test body and so before open(), which means the workshop is built with a
  // browser page at hand and loads pictures through that page's picker, not through the file
  // dialog.
  void SetUp() override { page = &fake; }
  const std::string picker{AssetEditor::PICKER_ID};
  const std::string input{AssetEditor::INPUT_ID};
};

// Follows one picker from opening to the loaded sprite. A refused file keeps it open with a
// message inside; an accepted one closes it at once, while the picture itself arrives only when
// the page delivers the read.
TEST_F(WebSpritePage, ThePickerRefusesAnOversizeFileInsideAndLoadsAFittingOne) {
  open_sprite_page();
  ASSERT_TRUE(tap("Загрузить PNG"));
  ASSERT_TRUE(fake.exists(picker));
  EXPECT_TRUE(fake.modals[picker]);
  EXPECT_EQ(fake.get(picker).tag, "dialog");
  EXPECT_EQ(fake.get(picker).attributes.at("aria-labelledby"), "cranklet-sprite-caption");
  EXPECT_EQ(fake.get("cranklet-sprite-caption").text, "Выберите спрайт PNG");
  EXPECT_EQ(fake.get(input).attributes.at("accept"), ".png,image/png");
  EXPECT_EQ(fake.get(input).attributes.at("aria-label"), "Спрайт PNG");
  EXPECT_EQ(fake.get(std::string(AssetEditor::PICKER_MESSAGE_ID)).attributes.at("aria-live"), "polite");
  EXPECT_EQ(fake.get(std::string(AssetEditor::PICKER_MESSAGE_ID)).text, "До 256 КБ и 2048 × 2048.");
  EXPECT_EQ(fake.focused, input);
  // In the workshop's look, not the browser's plain box.
  ASSERT_TRUE(fake.style_sheets.count("cranklet-dialog-style"));
  EXPECT_NE(fake.style_sheets["cranklet-dialog-style"].find("#" + picker), std::string::npos);
  // One dialog at a time.
  ASSERT_TRUE(tap("Загрузить PNG"));
  // The second tap found the picker already open, so the page must still hold a single element
  // with that id.
  EXPECT_EQ(std::count(fake.order.begin(), fake.order.end(), picker), 1);

  const std::string png = make_png(64, 32);
  // The size is passed apart from the data, so a small picture can pose as one byte too large. The
  // refusal has to rest on the reported size, before any reading.
  fake.pick(input, data_url(png), PartAsset::MAX_PNG + 1);
  EXPECT_EQ(fake.get(std::string(AssetEditor::PICKER_MESSAGE_ID)).text, "Размер PNG должен быть до 256 КБ.");
  EXPECT_FALSE(fake.picked_files.count(input));  // the input is cleared
  EXPECT_TRUE(fake.answers.empty());             // nothing is read

  fake.pick(input, data_url(png), png.size());
  EXPECT_FALSE(fake.exists(picker));
  // Closing the picker returns the focus to the canvas, so that keys reach the workshop again.
  EXPECT_EQ(fake.focused, "canvas");
  EXPECT_TRUE(sprite().draft.empty());  // the read answers later
  // Delivers the pending answer. Until this call the draft has to stay empty, although the picker
  // is already gone.
  fake.deliver();
  frame();
  EXPECT_EQ(sprite().message(), LOADED);
  EXPECT_EQ(sprite().draft["png"], base64::encode(png));
}

TEST_F(WebSpritePage, CancelAndALateReadAfterThePageWasLeftChangeNothing) {
  open_sprite_page();
  ASSERT_TRUE(tap("Загрузить PNG"));
  fake.click(std::string(AssetEditor::PICKER_CANCEL_ID));
  EXPECT_FALSE(fake.exists(picker));
  EXPECT_EQ(fake.focused, "canvas");
  EXPECT_FALSE(sprite().picker_open());
  // The dialog's own close (Escape in the browser) does the same.
  ASSERT_TRUE(tap("Загрузить PNG"));
  // The browser can close a modal dialog by itself, without the cancel button, and the element
  // must be removed then too.
  fake.close_modal(picker);
  EXPECT_FALSE(fake.exists(picker));

  ASSERT_TRUE(tap("Загрузить PNG"));
  const std::string png = make_png(20, 20);
  fake.pick(input, data_url(png), png.size());
  // The page is left while the read is still pending, so its answer comes to a page nobody is on.
  // It must reach neither the sprite draft nor the pack form.
  ASSERT_TRUE(tap("‹ К паку"));
  fake.deliver();
  frame();
  EXPECT_TRUE(sprite().draft.empty());
  EXPECT_TRUE(editor().asset_draft.empty());
}

// Unlike the file dialog, which takes the first back request for itself, the picker does not hold
// the request up: one is enough to leave the page. The picker has to go with it, or a modal
// element would stay over the canvas.
TEST_F(WebSpritePage, ABackRequestOverThePickerLeavesThePageAndTakesThePickerWithIt) {
  open_sprite_page();
  ASSERT_TRUE(tap("Загрузить PNG"));
  ASSERT_TRUE(fake.exists(picker));
  // The browser's back reaches the workshop past the page's modal dialog.
  tree->feed(ui::InputEvent::back());
  frame();
  EXPECT_EQ(ws->_workspace_page(), "packs");
  EXPECT_FALSE(sprite().picker_open());
  EXPECT_FALSE(fake.exists(picker));
  EXPECT_EQ(fake.focused, "canvas");
}

TEST_F(SpritePage, PicturesOfEachTool) {
  open_sprite_page();
  shot("sprite_empty");
  // sprite_text() gives base64, while load_file() writes raw bytes, hence the decoding.
  load_file(*base64::decode(sprite_text(160, 3)));
  shot("sprite_box");
  drag({0.15, 0.1}, {0.85, 0.95});
  // Stretching along one axis also shows the caps group, so this picture differs from the one
  // before in the form as well as in the box.
  choose(sprite().resize_list.get(), PartAsset::mode_label("x"));
  shot("sprite_box_edges");
  tool("Выпуклый многоугольник");
  ASSERT_TRUE(tap("Очистить контур"));
  // A convex pentagon, pressed clockwise from the top, so it is an outline that apply would
  // accept.
  for (SpritePoint p : std::vector<SpritePoint>{{0.5, 0.05}, {0.95, 0.4}, {0.8, 0.95}, {0.2, 0.95}, {0.05, 0.4}}) press(p);
  shot("sprite_polygon");
  tool(PartAsset::role_label("snap_a", "ru"));
  press({0.05, 0.5});
  tool(PartAsset::role_label("snap_b", "ru"));
  press({0.95, 0.5});
  tool(PartAsset::role_label("mount", "ru"));
  press({0.5, 0.5});
  shot("sprite_roles");
  // The outline and the role points are kept through the resize, so this shows the same sprite in
  // a narrow window.
  resize({560, 820});
  shot("sprite_narrow");
}

}  // namespace cranklet::testing
