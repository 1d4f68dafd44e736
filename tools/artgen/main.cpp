// Paints the garage pictures under art/ from shapes, gradients and seeded
// noise, and writes the region table src/field/art_regions.hpp that the
// painters read. Run by hand when a picture is to change; the files are
// committed, and a test remakes them and compares.
//
//   cranklet-artgen [--root FOLDER]     writes the pictures under FOLDER/art and FOLDER/src/field/art_regions.hpp
//   cranklet-artgen --sheet OUT.png     writes a contact sheet with the regions named
#include <cstdio>
#include <string>
#include <string_view>

#include "atlas.hpp"

int main(int argc, char** argv) {
  std::string root = CRANKLET_SOURCE_ROOT;
  std::string sheet;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else {
      std::fprintf(stderr, "usage: cranklet-artgen [--root FOLDER] | --sheet OUT.png\n");
      return 2;
    }
  }
  std::string error;
  if (!sheet.empty()) {
    if (!cranklet::artgen::write_sheet(sheet, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", sheet.c_str());
    return 0;
  }
  if (!cranklet::artgen::write_all(root, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (const auto& picture : cranklet::artgen::pictures()) std::printf("%s/%s\n", root.c_str(), picture.file.c_str());
  std::printf("%s/src/field/art_regions.hpp\n", root.c_str());
  return 0;
}
