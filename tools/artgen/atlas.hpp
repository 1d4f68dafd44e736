#pragma once
// Pictures as atlases of named sprites. A family of pictures (one file under
// tools/artgen) describes each sprite: its name, its size in pixels, its
// pixels per drawing unit and how it is painted. The atlas packs the sprites
// in rows, leaves each a 2-pixel gutter of repeated edge pixels (so that
// filtering at a region's edge never picks up a neighbour) and records where
// each one went; the region table the painters read is written from that.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.hpp"
#include "paint.hpp"

namespace cranklet::artgen {

inline constexpr int GUTTER = 2;

struct Sprite {
  std::string name;
  int width = 0;   // pixels
  int height = 0;
  double scale = 1;  // pixels per unit of the sprite's drawing
  std::function<void(const Pen&)> paint;
  // A fixed place (the region's top-left pixel) instead of the shelf's.
  int x = -1, y = -1;
  // Left out of the region table (a strip a painter reads by its own rectangle).
  bool listed = true;
};

struct Region {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

struct Picture {
  std::string file;     // relative to the source root, "art/….png"
  std::string symbol;   // C++ name of its constants, "GARAGE_OBSTACLES"
  std::string comment;  // one line for the region table
  int row_width = 1024; // rows are filled up to this many pixels
  std::vector<Sprite> sprites;
  // A whole picture (a portrait, a page background, an icon grid) is its one
  // sprite with no packing and no gutter, painted at 1/reduce of its size and
  // enlarged; `marks` are the regions the table lists for it.
  bool whole = false;
  int reduce = 1;
  std::vector<Region> marks;
};

struct Painted {
  gfx::Image image;
  std::vector<Region> regions;
  // The size the picture is laid out at, when the image is stored smaller
  // (0: the image's own).
  int shown_width = 0, shown_height = 0;
};

Painted paint(const Picture& picture);
Painted paint_whole(const Picture& picture);

// Every picture the generator makes, in the order of the region table.
std::vector<Picture> pictures();

// The families.
Picture garage_obstacles();
Picture garage_mounts();
Picture garage_controls();
Picture garage_dispenser();
Picture game_icons();
Picture bolt();
Picture journey();
Picture workbench();
// The field's wall and the tutorial pointer's hand.
Picture garage_wall();
Picture tutorial_pointer();
// The neutral portrait and the poses "crying", "explain", "thinking", "happy", "oops".
Picture mentor(const std::string& pose = "");
// The neutral picture and "explain".
Picture murka(const std::string& pose = "");
Picture garage_parts();
Picture finish_hopper();
Picture material_gate_hood();
// The mentor in a pose, painted into a picture of the portrait's frame.
void paint_mentor(const Pen& pen, const std::string& pose);
// Murka, neutral or explaining, painted into a picture of her frame.
void paint_murka(const Pen& pen, bool explain);
// The game screen's own pictures: the menu's mentor in developer mode and
// the splash.
Picture mentor_menu_developer();
Picture splash();
Picture victory_mentor();
// The story backdrops: the yard (PNG), the garage and the blueprint (WebP).
Picture alliance_yard();
Picture garage_interior();
Picture blueprint_desk();

// The file forms: PNG packed hard (RGB when opaque) and WebP lossless with
// exact colours, each naming the shown size when it differs from the stored
// one; "" when the image cannot be encoded. A file is written by its extension,
// whole or not at all.
std::string encode_png(const gfx::Image& image, int shown_width = 0, int shown_height = 0);
std::string encode_webp(const gfx::Image& image, int shown_width = 0, int shown_height = 0);
std::optional<gfx::Image> decode_webp(std::string_view bytes);
bool write_picture(const Painted& painted, const std::string& path, std::string* error);
// The journey map's crate sheet, its workshop props and the future page's crate.
Picture journey_crates();
Picture journey_props();
Picture journey_next_levels();
// The avatars' engineer sheets, the pets and the network pages' pictures.
std::vector<Picture> profile_pictures();
// The Opus Magnum countdown's portraits.
Picture opus_countdown();
// The part picker's category tiles.
Picture part_categories();

// The C++ header with every picture's path and region table.
std::string region_table(const std::vector<Picture>& pictures, const std::vector<Painted>& painted);

// Writes art/*.png and src/field/art_regions.hpp under root; false with a
// reason when a file cannot be written.
bool write_all(const std::string& root, std::string* error);

// A contact sheet: every picture on a checkerboard with its regions framed
// and named.
bool write_sheet(const std::string& path, std::string* error);

}  // namespace cranklet::artgen
