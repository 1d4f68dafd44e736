/*
 * Checks a part's custom sprite together with its size, collision outline, anchors and resize
 * rule. validate() takes the fields in that order, stops at the first error and returns a rebuilt
 * asset. A sprite goes from base64 through a header check to the PNG decoder, and only the verdict
 * is kept, in a mutex-guarded cache shared by the whole process. Outline points are fractions of
 * the sprite from 0 to 1 and must form a convex polygon.
 */
#include "model/part_asset.hpp"

#include <cmath>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/base64.hpp"
#include "platform/text.hpp"

namespace cranklet {

namespace {

constexpr double kMinTurn = 0.00005;
// Lets box corners differ by rounding error when they are compared with computed ones.
constexpr double kBoxTolerance = 1e-9;

const char* const kBadPng = "Нужен корректный PNG до 256 КБ и 2048 × 2048.";

// Reads most significant byte first, so 00 00 08 00 gives 2048. The casts stop a byte above 0x7F
// from being sign-extended into the higher bits. The caller must ensure that four bytes exist at
// that offset.
std::uint32_t read_be32(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// The PNG signature as bytes, from its hex spelling.
std::string signature_bytes() {
  std::string out;
  const std::string_view hex = PartAsset::PNG_HEADER;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    // Handles digits and lower-case letters only, so PNG_HEADER must be spelled that way. "89"
    // gives 8 * 16 + 9 = 137.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    out.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
  }
  return out;
}

// Whether a picture text decodes, remembered by the text itself. The module
// keeps no pictures, and a layout check would otherwise decode every custom
// sprite of its catalogue on every edit. Bounded in entries and in stored
// text; the oldest verdicts are forgotten first.
class VerdictCache {
 public:
  static constexpr std::size_t MAX_ENTRIES = 256;
  static constexpr std::size_t MAX_TEXT = 2 * PartAsset::MAX_MEDIA;

  // An empty result means the text is unknown, while false means it is known not to decode;
  // callers must keep the two apart.
  std::optional<bool> find(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = verdicts_.find(text);
    if (it == verdicts_.end()) return std::nullopt;
    return it->second;
  }

  void store(std::string_view text, bool verdict) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Such a text could not stay within the bound even alone. With it turned away, the loop below
    // stops before it reaches the entry just added.
    if (text.size() > MAX_TEXT) return;
    auto [it, inserted] = verdicts_.emplace(std::string(text), verdict);
    // Two threads can miss the same text and both store it. The second one leaves here, so each
    // key has one place in order_ and is counted once in stored_.
    if (!inserted) return;
    order_.push_back(&it->first);
    stored_ += text.size();
    while (order_.size() > MAX_ENTRIES || stored_ > MAX_TEXT) {
      const std::string* oldest = order_.front();
      order_.pop_front();
      // The size is taken before the erase, which destroys the string that oldest points to.
      stored_ -= oldest->size();
      verdicts_.erase(*oldest);
    }
  }

 private:
  std::mutex mutex_;
  // Looked up by string_view without copying the text.
  struct TextHash {
    using is_transparent = void;
    // Strings and views are hashed by the same function, which lookup by view depends on, together
    // with the transparent std::equal_to.
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
  };
  std::unordered_map<std::string, bool, TextHash, std::equal_to<>> verdicts_;
  std::deque<const std::string*> order_;  // keys in insertion order (node keys are stable)
  // Sum of the key lengths in bytes; it has to change together with verdicts_ and order_, under
  // the lock.
  std::size_t stored_ = 0;
};

VerdictCache& verdict_cache() {
  // Built on first use; the language makes that initialisation thread-safe.
  static VerdictCache cache;
  return cache;
}

bool picture_decodes(std::string_view encoded) {
  // Tested before the cache, so an oversized text is neither hashed nor stored.
  if (encoded.empty() || encoded.size() > PartAsset::MAX_PNG_TEXT) return false;
  VerdictCache& cache = verdict_cache();
  if (auto known = cache.find(encoded)) return *known;
  // Decoding runs without the lock, so a slow picture does not block other threads. Two of them
  // may decode the same text at once and reach the same verdict.
  const bool verdict = PartAsset::image(encoded).has_value();
  cache.store(encoded, verdict);
  return verdict;
}

// A sprite point: an array of two finite numbers, each from 0 to 1.
std::optional<SpritePoint> sprite_point(const Json& v) {
  if (!v.is_array() || v.size() != 2) return std::nullopt;
  auto u = json::as_number(v[0]);
  auto w = json::as_number(v[1]);
  if (!u || !w) return std::nullopt;
  if (*u < 0 || *u > 1 || *w < 0 || *w > 1) return std::nullopt;
  return SpritePoint{*u, *w};
}

Json point_json(const SpritePoint& p) { return Json::array({p[0], p[1]}); }

// Turn at a on the way from o to b, taken from the two successive edges. For (0,0), (1,0), (1,1)
// it is 1, and walking the points backwards flips the sign.
double cross(const SpritePoint& o, const SpritePoint& a, const SpritePoint& b) {
  return (a[0] - o[0]) * (b[1] - a[1]) - (a[1] - o[1]) * (b[0] - a[0]);
}

double orient(const SpritePoint& a, const SpritePoint& b, const SpritePoint& c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Only a bounding-box test, so it is meaningful just for a point already known to lie on the line
// through a and b.
bool on_segment(const SpritePoint& a, const SpritePoint& b, const SpritePoint& p) {
  return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= p[1] &&
         p[1] <= std::max(a[1], b[1]);
}

int sign(double v) { return (v > 0) - (v < 0); }

// Closed segments: touching counts as meeting.
bool segments_meet(const SpritePoint& a, const SpritePoint& b, const SpritePoint& c, const SpritePoint& d) {
  const int o1 = sign(orient(a, b, c));
  const int o2 = sign(orient(a, b, d));
  const int o3 = sign(orient(c, d, a));
  const int o4 = sign(orient(c, d, b));
  // The ends of each segment lie on different sides of the other, or one end lies on its line.
  if (o1 != o2 && o3 != o4) return true;
  // The remaining cases have an end on the other segment's line, where the box test decides.
  // Segments (0,0)-(1,0) and (2,0)-(3,0) give four zeros yet do not meet.
  if (o1 == 0 && on_segment(a, b, c)) return true;
  if (o2 == 0 && on_segment(a, b, d)) return true;
  if (o3 == 0 && on_segment(c, d, a)) return true;
  if (o4 == 0 && on_segment(c, d, b)) return true;
  return false;
}

}  // namespace

// The outline covers the whole sprite. validate() uses this object as its starting point and then
// overwrites collision, anchors and resize.
Json PartAsset::default_for(std::string_view encoded, double width, double height) {
  Json frame = Json::array();
  for (const SpritePoint& p : FRAME) frame.push_back(point_json(p));
  Json asset = Json::object();
  asset["png"] = std::string(encoded);
  asset["size"] = Json::array({width, height});
  asset["collision"] = Json{{"mode", "box"}, {"points", frame}};
  asset["anchors"] = Json::object();
  asset["resize"] = Json{{"mode", "fixed"}, {"step", 20}, {"min", -1}, {"max", 3}, {"cap_a", 20}, {"cap_b", 20}};
  return asset;
}

bool PartAsset::header_ok(std::string_view bytes) {
  // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13 and
  // checksum 4. The fixed offsets below rely on this minimum.
  if (bytes.size() < 33 || bytes.size() > MAX_PNG) return false;
  static const std::string signature = signature_bytes();
  if (bytes.substr(0, 8) != signature) return false;
  if (bytes.substr(12, 4) != "IHDR") return false;
  const std::uint32_t width = read_be32(bytes, 16);
  const std::uint32_t height = read_be32(bytes, 20);
  const auto max = static_cast<std::uint32_t>(MAX_DIMENSION);
  // The sizes stay unsigned, so a huge value fails the upper bound instead of turning negative.
  return width >= 1 && width <= max && height >= 1 && height <= max;
}

std::optional<RgbaPicture> PartAsset::image_from_bytes(std::string_view bytes) {
  // Comes before the decoder, so a small file that announces enormous dimensions is refused
  // without unpacking its pixels.
  if (!header_ok(bytes)) return std::nullopt;
  auto picture = png::decode_rgba(bytes);
  if (!picture) return std::nullopt;
  // The pixels must be the picture that the checked header announced.
  if (picture->width != static_cast<int>(read_be32(bytes, 16)) ||
      picture->height != static_cast<int>(read_be32(bytes, 20))) {
    return std::nullopt;
  }
  return picture;
}

std::optional<RgbaPicture> PartAsset::image(std::string_view encoded) {
  // Refused by length alone, before a byte is decoded.
  if (encoded.empty() || encoded.size() > MAX_PNG_TEXT) return std::nullopt;
  auto bytes = base64::decode(encoded);
  if (!bytes) return std::nullopt;
  return image_from_bytes(*bytes);
}

// Any two opposite corners give the same list: it starts at the smallest x and y and moves along x
// first. (0.8, 0.2) and (0.1, 0.9) become (0.1, 0.2), (0.8, 0.2), (0.8, 0.9), (0.1, 0.9).
std::array<SpritePoint, 4> PartAsset::box_points(SpritePoint first, SpritePoint opposite) {
  const SpritePoint lo{std::min(first[0], opposite[0]), std::min(first[1], opposite[1])};
  const SpritePoint hi{std::max(first[0], opposite[0]), std::max(first[1], opposite[1])};
  return {{{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}}};
}

Json PartAsset::box_points_json(SpritePoint first, SpritePoint opposite) {
  Json out = Json::array();
  for (const SpritePoint& p : box_points(first, opposite)) out.push_back(point_json(p));
  return out;
}

// Accepts either direction of travel, as long as every corner turns the same way. Repeated
// neighbouring points and nearly straight corners fail through kMinTurn.
bool PartAsset::is_convex_outline(const std::vector<SpritePoint>& points) {
  const std::size_t n = points.size();
  if (n < 3) return false;
  int first_sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double turn = cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
    if (!std::isfinite(turn) || std::fabs(turn) < kMinTurn) return false;
    const int s = sign(turn);
    if (i == 0) {
      first_sign = s;
    } else if (s != first_sign) {
      return false;
    }
  }
  // Edge i runs from point i to point i + 1; edges i and i + 1 are
  // neighbours, and so are the last and the first.
  for (std::size_t i = 0; i < n; ++i) {
    // Equal turns alone are not enough: a five-pointed star drawn in one stroke also turns one way
    // throughout, but its edges cross. Neighbouring edges are skipped because they share a point
    // and would count as meeting. A triangle has no pair left to test.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (segments_meet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return false;
    }
  }
  return true;
}

bool PartAsset::is_role(std::string_view role) {
  for (const auto& r : ROLES) {
    if (r.id == role) return true;
  }
  return false;
}

bool PartAsset::is_mode(std::string_view mode) {
  for (const auto& m : MODES) {
    if (m.id == mode) return true;
  }
  return false;
}

std::string PartAsset::role_label(std::string_view role, std::string_view language) {
  // Matches by prefix after trimming and lower-casing, so "EN-us" counts as English. Other roles
  // have the same label in every language.
  if (role == "outlet" && text::starts_with(text::to_lower_ascii(text::trim(language)), "en")) {
    return "Cargo outlet";
  }
  for (const auto& r : ROLES) {
    if (r.id == role) return std::string(r.name);
  }
  // An unknown role is shown by its own id instead of an empty label.
  return std::string(role);
}

std::string PartAsset::mode_label(std::string_view mode) {
  for (const auto& m : MODES) {
    if (m.id == mode) return std::string(m.name);
  }
  return std::string(mode);
}

ValidationResult PartAsset::error(std::string message) { return ValidationResult::failure(std::move(message)); }

// can_collide comes from the part's kind. When it is false, the collision in the input is not even
// read, and the mode "none" with no points is stored.
ValidationResult PartAsset::validate(const Json& raw, bool can_collide) {
  // 1. The picture.
  const Json* png = json::find(raw, "png");
  if (png == nullptr || !png->is_string() || !picture_decodes(png->get_ref<const std::string&>())) {
    return error(kBadPng);
  }
  const std::string& encoded = png->get_ref<const std::string&>();

  // 2-3. The size on the field.
  const Json* size = json::find(raw, "size");
  if (size == nullptr || !size->is_array() || size->size() != 2) {
    return error("Задайте ширину и высоту детали.");
  }
  double dims[2];
  for (std::size_t i = 0; i < 2; ++i) {
    auto v = json::as_number((*size)[i]);
    if (!v || *v < 8 || *v > 320) return error("Ширина и высота должны быть от 8 до 320 единиц.");
    dims[i] = *v;
  }
  Json asset = default_for(encoded, dims[0], dims[1]);

  // 4-9. The collision outline.
  if (can_collide) {
    static const Json kEmpty = Json::object();
    const Json* found = json::find(raw, "collision");
    const Json& collision = found != nullptr ? *found : kEmpty;
    const Json* mode_value = json::find(collision, "mode");
    // A missing or non-text mode becomes an empty string, which the next test refuses along with
    // unknown names.
    const std::string mode = mode_value != nullptr && mode_value->is_string() ? mode_value->get<std::string>() : "";
    if (!collision.is_object() || (mode != "box" && mode != "polygon")) {
      return error("Выберите форму коллизии.");
    }
    const Json* raw_points = json::find(collision, "points");
    if (raw_points == nullptr || !raw_points->is_array() || raw_points->size() < 3 || raw_points->size() > 16) {
      return error("Контур должен содержать от 3 до 16 точек.");
    }
    std::vector<SpritePoint> points;
    for (const Json& entry : *raw_points) {
      auto p = sprite_point(entry);
      if (!p) return error("Точки коллизии должны находиться на спрайте.");
      points.push_back(*p);
    }
    if (!is_convex_outline(points)) return error("Контур должен быть выпуклым, с точками по порядку.");
    if (mode == "box") {
      const char* const redraw = "Перерисуйте прямоугольник двумя противоположными углами.";
      if (points.size() != 4) return error(redraw);
      // Points 0 and 2 are taken as opposite corners, and the comparison goes index by index. A
      // proper rectangle that starts at another corner or runs the other way round is therefore
      // refused too.
      const auto box = box_points(points[0], points[2]);
      for (std::size_t i = 0; i < 4; ++i) {
        if (std::fabs(box[i][0] - points[i][0]) > kBoxTolerance ||
            std::fabs(box[i][1] - points[i][1]) > kBoxTolerance) {
          return error(redraw);
        }
      }
    }
    // The points are stored as they were given, not rebuilt from the parsed numbers or the
    // computed box.
    asset["collision"] = Json{{"mode", mode}, {"points", *raw_points}};
  } else {
    asset["collision"] = Json{{"mode", "none"}, {"points", Json::array()}};
  }

  // 10. Anchors.
  {
    static const Json kEmpty = Json::object();
    const Json* found = json::find(raw, "anchors");
    const Json& anchors = found != nullptr ? *found : kEmpty;
    if (!anchors.is_object()) return error("Некорректный список креплений.");
    for (auto it = anchors.begin(); it != anchors.end(); ++it) {
      // One unknown role refuses the whole asset, so the copy below, which looks up known roles
      // only, drops nothing silently.
      if (!is_role(it.key()) || !sprite_point(it.value())) {
        return error("Точка крепления должна находиться на спрайте.");
      }
    }
    // Stored in role order, so that one asset has one cleaned form whatever
    // order its author's tool wrote.
    Json cleaned = Json::object();
    for (const auto& role : ROLES) {
      if (const Json* point = json::find(anchors, role.id)) cleaned[std::string(role.id)] = *point;
    }
    asset["anchors"] = std::move(cleaned);
  }

  // 11-16. The resize rule.
  const Json* resize = json::find(raw, "resize");
  const Json* resize_mode = resize != nullptr ? json::find(*resize, "mode") : nullptr;
  if (resize_mode == nullptr || !resize_mode->is_string() ||
      !is_mode(resize_mode->get_ref<const std::string&>())) {
    return error("Выберите режим изменения размера.");
  }
  const std::string mode = resize_mode->get<std::string>();
  long long values[5];
  const char* const keys[5] = {"step", "min", "max", "cap_a", "cap_b"};
  // All five numbers are required in every mode. This wide range keeps the later sums small, and
  // the tighter limits follow with messages of their own.
  for (std::size_t i = 0; i < 5; ++i) {
    const Json* v = json::find(*resize, keys[i]);
    auto n = v != nullptr ? json::as_int_in(*v, -100, 100) : std::nullopt;
    if (!n) return error("Параметры изменения размера должны быть целыми.");
    values[i] = *n;
  }
  const long long step = values[0], min = values[1], max = values[2], cap_a = values[3], cap_b = values[4];
  // min is at most 0 and max at least 0, so the unchanged size, step 0, stays within the range.
  if (step < 5 || step > 40 || min < -3 || min > 0 || max < 0 || max > 5) {
    return error("Шаг должен быть от 5 до 40%, а диапазон ступеней от −3 до +5.");
  }
  if (cap_a < 0 || cap_b < 0 || cap_a + cap_b > 80) return error("Оставьте хотя бы 20% спрайта между краями.");
  // Size at the lowest step, in percent. With step 20 and min -3 it is 40: enough for "uniform",
  // which needs 25, but too small for "x" or "y" with caps of 20 and 20, which need 45. Other
  // modes skip this test.
  const long long smallest = 100 + step * min;
  if (((mode == "x" || mode == "y") && smallest < cap_a + cap_b + 5) || (mode == "uniform" && smallest < 25)) {
    return error("Уменьшите шаг или выберите менее низкую минимальную ступень.");
  }
  asset["resize"] =
      Json{{"mode", mode}, {"step", step}, {"min", min}, {"max", max}, {"cap_a", cap_a}, {"cap_b", cap_b}};

  return ValidationResult::success(std::move(asset));
}

}  // namespace cranklet
