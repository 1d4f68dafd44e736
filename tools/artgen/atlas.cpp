/*
 * Paints the generator's pictures in memory, then either writes them with a matching C++ region
 * table or draws them on one labelled contact sheet. An atlas gets one region per sprite, in
 * sprite order, and both outputs pair pictures with painted results by index, so neither list may
 * be reordered or filtered alone. Sprites are placed before they are painted, because the
 * surface's size is known only after the last one, and gutters follow because they copy finished
 * pixels.
 */
#include "atlas.hpp"

#include <algorithm>
#include <cstdio>

#include "canvas/sdl_canvas.hpp"
#include "platform/files.hpp"

namespace cranklet::artgen {

namespace {

// Repeats each region's edge pixels into its gutter, corners included.
void fill_gutter(Surface& s, const Region& r) {
  // Clamping takes each gutter pixel from the nearest pixel inside the region: with x 2 and width
  // 10, column 0 reads column 2 and column 13 reads column 11. Reads stay inside and writes
  // outside, so the scan order does not matter. The region must be at least one pixel each way, or
  // the clamp's bounds would cross.
  for (int y = r.y - GUTTER; y < r.y + r.height + GUTTER; ++y) {
    for (int x = r.x - GUTTER; x < r.x + r.width + GUTTER; ++x) {
      if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) continue;
      int sx = std::clamp(x, r.x, r.x + r.width - 1);
      int sy = std::clamp(y, r.y, r.y + r.height - 1);
      s.set(x, y, s.at(sx, sy));
    }
  }
}

}  // namespace

// The size a painted picture is laid out at.
struct ShownSize {
  int x, y;
};
static ShownSize shown(const Painted& p) {
  // A shown_width of 0 selects the image's own size; the height is not tested, so the two shown
  // fields have to be set together.
  return p.shown_width > 0 ? ShownSize{p.shown_width, p.shown_height} : ShownSize{p.image.width, p.image.height};
}

Painted paint(const Picture& picture) {
  if (picture.whole) return paint_whole(picture);
  Painted out;
  // Shelf packing in the order given: a sprite goes on the current row while
  // it fits, else starts a new row.
  int x = 0, y = 0, row_height = 0, width = 0;
  int fixed_height = 0;
  for (const Sprite& sprite : picture.sprites) {
    const int w = sprite.width + 2 * GUTTER, h = sprite.height + 2 * GUTTER;
    // A fixed sprite needs both coordinates at 2 or more, so that its gutter stays on the surface;
    // the default -1 sends it to the shelf. It leaves the shelf's cursor alone, so its place has
    // to be chosen clear of the rows.
    if (sprite.x >= GUTTER && sprite.y >= GUTTER) {
      out.regions.push_back({sprite.name, sprite.x, sprite.y, sprite.width, sprite.height});
      width = std::max(width, sprite.x + sprite.width + GUTTER);
      fixed_height = std::max(fixed_height, sprite.y + sprite.height + GUTTER);
      continue;
    }
    // At 1024 per row, two 500-pixel sprites take 504 each and reach 1008; a third would reach
    // 1512 and so opens a new row. A sprite wider than the row still goes at x 0, and the picture
    // grows to its width.
    if (x > 0 && x + w > picture.row_width) {
      y += row_height;
      x = 0;
      row_height = 0;
    }
    out.regions.push_back({sprite.name, x + GUTTER, y + GUTTER, sprite.width, sprite.height});
    x += w;
    width = std::max(width, x);
    row_height = std::max(row_height, h);
  }
  // The last shelf row has not been added to y yet, and a fixed sprite may reach lower still.
  const int height = std::max(y + row_height, fixed_height);
  Surface surface(width, height);
  for (std::size_t i = 0; i < picture.sprites.size(); ++i) {
    const Region& r = out.regions[i];
    Pen pen(surface, r.x, r.y, r.width, r.height, picture.sprites[i].scale);
    picture.sprites[i].paint(pen);
  }
  for (const Region& r : out.regions) fill_gutter(surface, r);
  out.image = surface.image();
  return out;
}

std::vector<Picture> pictures() {
  std::vector<Picture> all{garage_obstacles(), garage_mounts(), garage_controls(), garage_dispenser(),
          game_icons(), bolt(), journey(), workbench(),
          mentor(), mentor("crying"), mentor("explain"), mentor("thinking"), mentor("happy"), mentor("oops"),
          murka(), murka("explain"),
          garage_parts(), finish_hopper(), material_gate_hood(),
          garage_wall(), tutorial_pointer(),
          mentor_menu_developer(), splash(), victory_mentor(),
          alliance_yard(), garage_interior(), blueprint_desk(),
          journey_crates(), journey_props(), journey_next_levels()};
  for (Picture& p : profile_pictures()) all.push_back(std::move(p));
  all.push_back(opus_countdown());
  all.push_back(part_categories());
  return all;
}

std::string region_table(const std::vector<Picture>& pictures, const std::vector<Painted>& painted) {
  std::string out =
      "#pragma once\n"
      "// Where each sprite lies in the generated pictures under art/. Written by\n"
      "// cranklet-artgen together with the pictures; remake both with it rather\n"
      "// than editing this file. Rectangles are in pixels and leave out the\n"
      "// 2-pixel gutter of repeated edge pixels round every sprite.\n"
      "#include <array>\n"
      "#include <string_view>\n"
      "\n"
      "#include \"canvas/canvas.hpp\"\n"
      "\n"
      "namespace cranklet::field {\n"
      "\n"
      "struct ArtRegion {\n"
      "  std::string_view name;\n"
      "  gfx::Rect rect;\n"
      "};\n"
      "\n"
      "namespace art {\n";
  char line[256];
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    out += "\n// " + p.comment + "\n";
    std::snprintf(line, sizeof line, "inline constexpr std::string_view %s = \"%s\";\n", p.symbol.c_str(), p.file.c_str());
    out += line;
    // A whole picture lists its marks; an atlas its sprites, less the unlisted.
    auto listed_at = [&](std::size_t k) { return p.whole || k >= p.sprites.size() || p.sprites[k].listed; };
    // The array's size is written before its rows, so the entries are counted first, with the same
    // test that later skips them. Five sprites with one unlisted give a size of 4 and four rows;
    // if the two tests differed, the header would not compile or would end in empty entries.
    std::size_t listed = 0;
    for (std::size_t k = 0; k < painted[i].regions.size(); ++k) listed += listed_at(k) ? 1 : 0;
    std::snprintf(line, sizeof line, "inline constexpr std::array<ArtRegion, %zu> %s_REGIONS{{\n", listed, p.symbol.c_str());
    out += line;
    for (std::size_t k = 0; k < painted[i].regions.size(); ++k) {
      if (!listed_at(k)) continue;
      const Region& r = painted[i].regions[k];
      std::snprintf(line, sizeof line, "    {\"%s\", {%d, %d, %d, %d}},\n", r.name.c_str(), r.x, r.y, r.width, r.height);
      out += line;
    }
    out += "}};\n";
  }
  out += "\n}  // namespace art\n\n}  // namespace cranklet::field\n";
  return out;
}

bool write_all(const std::string& root, std::string* error) {
  const auto all = pictures();
  std::vector<Painted> painted;
  for (const Picture& p : all) painted.push_back(paint(p));
  for (const char* folder : {"art", "art/journey-board", "src/field"}) {
    files::Status made = files::make_directories(files::join(root, folder));
    if (!made) {
      if (error) *error = made.error;
      return false;
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!write_picture(painted[i], files::join(root, all[i].file), error)) return false;
  }
  // The header goes last, so a picture that fails leaves the former table in place; pictures
  // written before the failure stay.
  const std::string header = files::join(root, "src/field/art_regions.hpp");
  files::Status written = files::write_atomic(header, region_table(all, painted));
  if (!written) {
    if (error) *error = written.error;
    return false;
  }
  return true;
}

bool write_sheet(const std::string& path, std::string* error) {
  const auto all = pictures();
  std::vector<Painted> painted;
  int width = 0, height = 20;
  for (const Picture& p : all) {
    painted.push_back(paint(p));
    width = std::max(width, shown(painted.back()).x + 40);
    // The 60 is the 36 for the title plus the 24 below the picture that the drawing loop adds to
    // y, so the three numbers change together. A single 384 by 256 picture needs 20 + 256 + 60 =
    // 336 rows, which is where y ends.
    height += shown(painted.back()).y + 60;
  }
  auto canvas = gfx::HeadlessCanvas::create(width, height);
  if (!canvas) {
    if (error) *error = "no headless canvas";
    return false;
  }
  canvas->set_smooth_edges(true);
  canvas->begin_frame(gfx::Color::rgb(0x3b3430));
  const gfx::Font title = gfx::Font::bold_of(16), label = gfx::Font::of(12);
  float y = 20;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const gfx::Image& img = painted[i].image;
    const int iw = shown(painted[i]).x, ih = shown(painted[i]).y;
    canvas->draw_text(all[i].file, {20, y}, title, gfx::Color::rgb(0xfff0c8));
    y += 36;
    // Checkerboard, so that transparency shows.
    for (int cy = 0; cy < ih; cy += 16) {
      for (int cx = 0; cx < iw; cx += 16) {
        const bool dark = ((cx / 16) + (cy / 16)) % 2 == 0;
        canvas->draw_rect({20.0f + cx, y + cy, float(std::min(16, iw - cx)), float(std::min(16, ih - cy))},
                          dark ? gfx::Color::rgb(0x8c8c8c) : gfx::Color::rgb(0xb4b4b4));
      }
    }
    gfx::Picture pic = canvas->create_picture(img);
    canvas->draw_picture(pic, {20, y, float(iw), float(ih)});
    // Unlisted sprites are framed here too, though the region table leaves them out. The boxes are
    // not scaled, so regions must be in pixels of the shown size, to which the picture is
    // stretched.
    for (const Region& r : painted[i].regions) {
      gfx::Rect box{20.0f + r.x, y + r.y, float(r.width), float(r.height)};
      canvas->draw_rect_outline(box, gfx::Color::rgba(0xff3d7fcc), 1);
      char text[96];
      std::snprintf(text, sizeof text, "%s %dx%d", r.name.c_str(), r.width, r.height);
      canvas->draw_rect({box.x + 2, box.y + 2, canvas->measure_text(text, label).width + 6, 16}, gfx::Color::rgba(0x000000b0));
      canvas->draw_text(text, {box.x + 5, box.y + 3}, label, gfx::Color::rgb(0xffffff));
    }
    y += float(ih) + 24;
  }
  canvas->end_frame();
  if (!canvas->save_png(path)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace cranklet::artgen
