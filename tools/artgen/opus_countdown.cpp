// The portraits of the Opus Magnum countdown: three 512-px columns, one per
// beat. In each, the mentor's bust on a cream card fills the upper rows and
// Murka's the lower ones; the mentor ponders at "3", explains at "2" and
// beams at "1", and the cat perks up on the middle beat.
#include "atlas.hpp"
#include "garage_style.hpp"

namespace cranklet::artgen {

namespace {

using namespace garage;

const Rgba CARD = Rgba::hex(0xfff0c8);
const Rgba CARD_EDGE = Rgba::hex(0xf0d49a);
constexpr double COLUMN = 512;
constexpr double MENTOR_HEIGHT = 490;
constexpr double CAT_TOP = 495;
constexpr double CAT_HEIGHT = 529;

void card(const Pen& pen, double y0, double height) {
  const Shape back = rect(10, y0 + 10, COLUMN - 10, y0 + height - 10, 46);
  pen.outlined(back, radial({COLUMN / 2, y0 + height * 0.42}, height * 0.75, CARD, CARD_EDGE), INK, 8);
}

void countdown_picture(const Pen& pen) {
  static const char* mentor_poses[] = {"thinking", "explain", "happy"};
  for (int beat = 0; beat < 3; ++beat) {
    const Pen column = pen.sub(beat * COLUMN, 0, COLUMN, 1024, 1);
    card(column, 0, MENTOR_HEIGHT);
    // The portraits' own frames are wider than tall: each is drawn across the
    // column's width and stands on the card's lower edge.
    const double mentor_zoom = (COLUMN - 20) / 1068;
    const double mentor_h = 828 * mentor_zoom;
    paint_mentor(column.sub(10, MENTOR_HEIGHT - 10 - mentor_h, COLUMN - 20, mentor_h, mentor_zoom), mentor_poses[beat]);
    card(column, CAT_TOP, CAT_HEIGHT);
    const double cat_zoom = (COLUMN - 20) / 1092;
    const double cat_h = 846 * cat_zoom;
    paint_murka(column.sub(10, CAT_TOP + CAT_HEIGHT - 10 - cat_h, COLUMN - 20, cat_h, cat_zoom), beat == 1);
  }
}

}  // namespace

Picture opus_countdown() {
  Picture p;
  p.file = "art/opus-countdown.png";
  p.symbol = "OPUS_COUNTDOWN";
  p.comment = "The Opus Magnum countdown: a column per beat, the mentor above (rows 0-490) and Murka below (495-1024).";
  p.whole = true;
  p.reduce = 2;
  p.sprites = {{"countdown", 1536, 1024, 1, countdown_picture}};
  p.marks = {{"mentor3", 0, 0, 512, 490},   {"mentor2", 512, 0, 512, 490},   {"mentor1", 1024, 0, 512, 490},
             {"cat3", 0, 495, 512, 529},    {"cat2", 512, 495, 512, 529},    {"cat1", 1024, 495, 512, 529}};
  return p;
}

}  // namespace cranklet::artgen
