/*
 * Builds a small test field around one part definition and picks the status line that goes with a
 * kind. scenario() starts from the sandbox level, chooses positions, fixtures, wires and preset
 * settings by the base kind, and keeps the player's parts apart from the level. The device kinds
 * share one layout in which the tried device takes the place of its own fixture; other kinds fill
 * a Row, whose defaults hold wherever a branch leaves them alone. Wires and ropes name parts by
 * id, so those ids must match the ones the parts are made with.
 */
#include "game/build/part_trials.hpp"

#include <algorithm>

#include "model/campaign.hpp"
#include "model/catalog.hpp"
#include "model/guide_rails.hpp"
#include "model/packs.hpp"

namespace cranklet {

namespace {

using geometry::Vec2;

// Built on the first call and kept until the program ends, so iterators and references into it
// stay usable. Later calls do not read the packs again.
const std::map<std::string, DefinitionRef>& stock() {
  static const std::map<std::string, DefinitionRef> index = Packs::index(Packs::stock());
  return index;
}

// A fixed piece of the bench: the kind's stock entry, fixed for the player.
PartRecord fixture(std::string_view id, std::string_view kind, Vec2 at) {
  // The map is keyed by std::string, so the view is copied for the lookup. A kind without a stock
  // entry goes on with a null definition.
  auto it = stock().find(std::string(kind));
  PartRecord part = Catalog::entry(id, kind, at, 0.0, it != stock().end() ? it->second : nullptr);
  part.data["scope"] = "level";
  return part;
}

void move(PartRecord& part, Vec2 at) {
  part.data["x"] = at.x;
  part.data["y"] = at.y;
}

// Overwrites a setting that is already there, so a preset applied after the part is made wins over
// the value from its definition.
void set(PartRecord& part, std::string_view key, Json value) { part.data["settings"][std::string(key)] = std::move(value); }

// A wire has a direction: the first id gives the signal and the second receives it, as in switch
// to timer and timer to fan.
Json wire(std::string_view from, std::string_view to) {
  return Json{{"from", std::string(from)}, {"to", std::string(to)}};
}

bool is_device(std::string_view kind) {
  return std::find(PartTrials::DEVICE_KINDS.begin(), PartTrials::DEVICE_KINDS.end(), kind) !=
         PartTrials::DEVICE_KINDS.end();
}

// A variant names the kind it derives from in "base"; without one the definition's own id is the
// kind. {"id": "my_fan", "base": "fan"} gives "fan", and so does {"id": "fan"}. An empty object
// gives an empty string, which matches no branch in scenario() and gets the default Row.
std::string base_kind(const PartDefinition& definition) {
  const std::string base = json::string_or(definition, "base", "");
  return base.empty() ? json::string_or(definition, "id", "") : base;
}

// Where the rows put the start box, the funnel and the tried part.
struct Row {
  // In field units, with y growing downwards. The defaults form a nearly straight drop: cargo
  // starts at y 1.75, meets the part at 6.5 and ends in the funnel at 13.
  Vec2 start{4.75, 1.75};
  Vec2 finish{4.91, 13.0};
  Vec2 at{4.75, 6.5};
  double angle = 0.0;
};

}  // namespace

// Each row holds Russian, English and Turkish in that order, which must match the fields of
// TextVariants. The row count is part of the type in the header, so a sixteenth row needs both
// places changed. With a repeated kind the first row wins.
const std::array<std::pair<std::string_view, TextVariants>, 15> PartTrials::TIPS{{
    {"gate",
     {"Кубик проходит врата и выходит шариком. Смените форму на выходе и сравните.",
      "The cube goes through the gate and comes out a ball. Change the output shape and compare.",
      "Küp kapıdan geçer ve top olarak çıkar. Çıkış şeklini değiştirip karşılaştır."}},
    {"material_gate",
     {"Врата превращают дерево в металл. Попробуйте другой материал на выходе.",
      "The gate turns wood into metal. Try another output material.",
      "Kapı ahşabı metale çevirir. Başka bir çıkış malzemesi dene."}},
    {"gap_ramp",
     {"Шарик проваливается в прорезь. Сдвиньте прорезь в настройках и сравните путь.",
      "The ball drops through the opening. Move the opening in the settings and compare the path.",
      "Top açıklıktan düşer. Ayarlardan açıklığı kaydır ve yolu karşılaştır."}},
    {"curved_ramp",
     {"Изогнутый жёлоб поворачивает шарик. Смените направление изгиба и запустите снова.",
      "The curved chute turns the ball. Reverse the bend in the settings and run again.",
      "Kavisli oluk topu döndürür. Ayarlardan bükümü ters çevir ve yeniden çalıştır."}},
    {"spiral_ramp",
     {"Шарик скатывается по виткам спирали, а кубик застревает на перекладине.",
      "A ball rolls down through the turns; a cube catches on the crossbar.",
      "Top spiralin kıvrımlarından aşağı yuvarlanır; küp ise çubuğa takılır."}},
    {"candle",
     {"Пламя пережигает джутовую верёвку. Отодвиньте свечу и посмотрите, упадёт ли шарик.",
      "The flame burns through the jute rope. Move the candle aside and see whether the ball still falls.",
      "Alev jüt ipi yakıp koparır. Mumu kenara çek ve topun yine düşüp düşmediğine bak."}},
    {"electric_candle",
     {"Кубик нажимает выключатель, а после таймера искра зажигает фитиль.",
      "The cube presses the switch; after the timer the spark lights the wick.",
      "Küp düğmeye basar; zamanlayıcıdan sonra kıvılcım fitili yakar."}},
    {"spring",
     {"Запустите пружину, смените её силу в настройках и сравните дальность.",
      "Run the spring, change its power in the settings and compare the distance.",
      "Yayı çalıştır, ayarlardan gücünü değiştir ve mesafeyi karşılaştır."}},
    {"fan",
     {"Второй шарик нажимает выключатель, и вентилятор гонит гружёный парусник.",
      "A second ball presses the switch and the fan moves the loaded sailboat.",
      "İkinci top düğmeye basar ve vantilatör yüklü yelkenliyi iter."}},
    {"boat",
     {"Ветер везёт шарик на паруснике. Выберите его, смените жидкость в лотке и сравните ход.",
      "The wind carries the ball aboard the sailboat. Select it, change the tray liquid and compare the ride.",
      "Rüzgâr topu yelkenliyle taşır. Onu seç, haznedeki sıvıyı değiştir ve yolculuğu karşılaştır."}},
    {"pressure_switch",
     {"Шарик нажимает выключатель и запускает вентилятор. Уберите провод и сравните ещё один запуск.",
      "A ball presses the switch and starts the fan. Remove the wire and compare another run.",
      "Top düğmeye basar ve vantilatörü çalıştırır. Kabloyu çıkar ve bir çalıştırmayla daha karşılaştır."}},
    {"timer",
     {"Шарик нажимает выключатель. Смотрите, как таймер отсчитывает время до пуска вентилятора.",
      "A ball presses the switch; watch the timer count down before the fan starts.",
      "Top düğmeye basar; vantilatör çalışmadan önce zamanlayıcının geri saymasını izle."}},
    {"ramp",
     {"Пустите шарик по жёлобу, потом поверните жёлоб и сравните путь.",
      "Send the ball down the ramp, then rotate it and compare the path.",
      "Topu oluktan gönder, sonra oluğu döndür ve yolu karşılaştır."}},
    {"brake_net",
     {"Шарик прогибает сетку и летит дальше. Смените торможение и сравните падение.",
      "The ball bends the net and goes on. Change the damping and compare the fall.",
      "Top ağı büker ve yoluna devam eder. Sönümlemeyi değiştir ve düşüşü karşılaştır."}},
    {"cargo_dispenser",
     {"Первый шарик нажимает выключатель, и раздатчик отправляет в воронку ещё один.",
      "The first ball presses the switch and the dispenser sends another to the funnel.",
      "İlk top düğmeye basar ve dağıtıcı huniye bir tane daha gönderir."}},
}};

const TextVariants PartTrials::GENERAL_TIP{
    "Запустите стенд, затем передвиньте деталь или смените её настройки и сравните.",
    "Run the bench, then move the part or change its settings and compare.",
    "Tezgâhı çalıştır, sonra parçayı taşı ya da ayarlarını değiştir ve karşılaştır."};

// Compares the kind as given and does not resolve a variant to its base, so pass the base kind to
// get its tip. "short_ramp" shares the ramp's bench in scenario() but has no row here, so it gets
// the general tip.
std::string PartTrials::instruction(std::string_view kind, std::string_view language) {
  for (const auto& [tip_kind, text] : TIPS) {
    if (tip_kind == kind) return LocaleChoice::text(text, language);
  }
  return LocaleChoice::text(GENERAL_TIP, language);
}

TrialScenario PartTrials::scenario(const DefinitionRef& definition, int spring_level) {
  static const PartDefinition none = Json::object();
  // A null definition is read as an empty object. That object is static because def is a reference
  // and must not outlive what it refers to.
  const PartDefinition& def = definition ? *definition : none;
  const std::string kind = base_kind(def);
  TrialScenario out;
  LevelDocument& level = out.level = Campaign::sandbox();
  PartRecord* start = level.part("start");
  PartRecord* finish = level.part("finish");
  Json wires = Json::array();
  std::vector<PartRecord> fixtures;
  Json merged = Json::object();
  Row row;

  if (is_device(kind)) {
    // The start box sits just above the boat's place at (3.9, 9.2), and the funnel is further
    // right, on the side away from the fan at x 2.1.
    row.start = {3.3, 8.25};
    row.finish = {7.4, 12.0};
    set(*finish, "form", "ball");
    // Same x as the switch at (1.4, 7.15) and 2.75 units above it, so the ball drops straight onto
    // it.
    fixtures.push_back(fixture("trial_trigger", "ball", {1.4, 4.4}));
    const bool timed = kind == "boat" || kind == "timer";
    struct Place {
      std::string_view kind;
      Vec2 at;
    };
    const Place places[] = {{"fan", {2.1, 9}}, {"boat", {3.9, 9.2}}, {"pressure_switch", {1.4, 7.15}}, {"timer", {6.75, 6}}};
    // Parts and wires both rely on this mapping. When the kind is "timer", the timer is "player_1"
    // and the fan is "trial_fan". The branch for the tried device below uses PLAYER_PART directly,
    // so the two must agree.
    auto id_of = [&](std::string_view device) {
      return device == kind ? std::string(PLAYER_PART) : "trial_" + std::string(device);
    };
    for (const Place& place : places) {
      if (place.kind == "timer" && !timed) continue;
      PartRecord device;
      if (place.kind == kind) {
        device = Campaign::player_part(PLAYER_PART, kind, place.at, 0.0, spring_level, definition);
      } else {
        device = fixture(id_of(place.kind), place.kind, place.at);
      }
      // These presets apply to the fixture and to the tried device alike, so a fan variant also
      // runs at 4 here, whatever its definition says.
      if (place.kind == "fan") set(device, "rpm", 4);
      if (place.kind == "boat") set(device, "boat_position", -39);
      if (place.kind == "timer") set(device, "delay", 1);
      if (place.kind == kind) {
        out.parts.push_back(std::move(device));
      } else {
        fixtures.push_back(std::move(device));
      }
    }
    if (timed) {
      wires.push_back(wire(id_of("pressure_switch"), id_of("timer")));
      wires.push_back(wire(id_of("timer"), id_of("fan")));
    } else {
      wires.push_back(wire(id_of("pressure_switch"), id_of("fan")));
    }
  } else {
    if (kind == "gate") {
      set(*start, "form", "cube");
      set(*start, "material", "metal");
      set(*finish, "form", "ball");
      // Kept aside until the player's part exists. The start form, the finish form and these two
      // values belong together: cube in, ball out.
      merged = {{"from", "cube"}, {"to", "ball"}};
    } else if (kind == "material_gate") {
      set(*finish, "form", "ball");
      set(*finish, "material", "metal");
      row.angle = 90;
      merged = {{"target_material", "metal"}};
    } else if (kind == "gap_ramp") {
      row.start = {3.926056, 5.151019};
      row.finish = {4.69, 9.45};
      row.at = {5, 7};
      row.angle = 45;
      merged = {{"gap_position", "gap_3"}};
    } else if (kind == "curved_ramp") {
      row.start = {5.209723, 4.537377};
      row.finish = {6.79, 10.0};
      row.at = {5, 7};
      merged = {{"bend_profile", "gentle_bend"}, {"bend_direction", "right_bend"}};
    } else if (kind == "spring") {
      row.start = {1.5, 1.5};
      row.finish = {6.34, 11.52};
      row.at = {1.5, 4};
      row.angle = 60;
      merged = {{"power", 3}};
    } else if (kind == "ramp" || kind == "short_ramp") {
      row.start = {2.25, 1.75};
      row.finish = {8.56, 12};
      row.at = {3.25, 3.75};
      row.angle = 30;
    } else if (kind == "spiral_ramp") {
      // The openings of a probe spiral of this very definition, which is
      // never added: the cargo falls into the inlet and the funnel waits
      // under the outlet.
      const PartRecord probe = Catalog::entry("probe", kind, {5, 8}, 0.0, definition);
      // The openings are offsets from the part's centre, and dividing by CELL turns them into
      // field units. An inlet half a cell to the right puts the start at x 5.5. The 5 added here
      // must stay equal to the x in row.at, and the probe's angle to row.angle.
      const auto openings = GuideRails::spiral_openings(probe);
      row.start = {5 + openings[0].x / Catalog::CELL, 5.4};
      row.finish = {5 + openings[1].x / Catalog::CELL, 10.65};
      row.at = {5, 8};
    } else if (kind == "candle" || kind == "electric_candle") {
      row.start = {2.0, 1.75};
      row.finish = {6.0, 8.0};
      // The rope hangs at x 6 from y 3 down to the ball at y 5, and the candle stands right beside
      // that stretch. Once the rope parts, the ball falls towards the funnel at (6, 8).
      row.at = {6.15, 4.375};
      set(*start, "form", "cube");
      set(*finish, "form", "ball");
      fixtures.push_back(fixture("trial_ball", "ball", {6, 5}));
      PartRecord rope = fixture("trial_rope", "rope", {6, 3});
      rope.data["attach"] = "trial_ball";
      fixtures.push_back(std::move(rope));
      if (kind == "electric_candle") {
        // Directly under the start box at x 2, so the dropped cube presses it. The signal then
        // passes through the timer to the player's candle.
        fixtures.push_back(fixture("trial_pressure_switch", "pressure_switch", {2, 4.6}));
        PartRecord timer = fixture("trial_timer", "timer", {3.35, 5.6});
        set(timer, "delay", 2);
        fixtures.push_back(std::move(timer));
        wires.push_back(wire("trial_pressure_switch", "trial_timer"));
        wires.push_back(wire("trial_timer", PLAYER_PART));
      }
    } else if (kind == "brake_net") {
      row.finish = {4.75, 13.0};
      merged = {{"damping", 3}};
    } else if (kind == "cargo_dispenser") {
      // The dispenser keeps the default place above the funnel at x 4.75. The cargo from the start
      // box falls at x 1.6 onto the switch instead.
      row.start = {1.6, 1.75};
      row.finish = {4.75, 13.0};
      fixtures.push_back(fixture("trial_pressure_switch", "pressure_switch", {1.6, 5.5}));
      wires.push_back(wire("trial_pressure_switch", PLAYER_PART));
    }
    PartRecord part = Campaign::player_part(PLAYER_PART, kind, row.at, row.angle, spring_level, definition);
    for (auto it = merged.begin(); it != merged.end(); ++it) set(part, it.key(), it.value());
    if (kind == "rope") {
      // A rope brings a load that is also the player's, 1.5 units lower: (4.75, 8) for the default
      // place. The rope is pushed first because the tried part must head the list.
      PartRecord weight = Campaign::player_part(PLAYER_WEIGHT, "weight", {row.at.x, row.at.y + 1.5}, 0.0, spring_level,
                                                stock().count("weight") ? stock().at("weight") : nullptr);
      part.data["attach"] = std::string(PLAYER_WEIGHT);
      out.parts.push_back(std::move(part));
      out.parts.push_back(std::move(weight));
    } else {
      out.parts.push_back(std::move(part));
    }
  }
  // Both pointers were taken from the level at the top, so they are used before the fixtures are
  // appended; growing the list could leave them dangling.
  move(*start, row.start);
  move(*finish, row.finish);
  for (PartRecord& f : fixtures) level.parts.push_back(std::move(f));
  level.data["connections"] = std::move(wires);
  // An id that differs from its base kind marks a variant, so the level carries that definition in
  // an enabled pack of its own. A stock part, or a definition without an id, adds no pack.
  if (json::string_or(def, "id", kind) != kind) {
    level.data["packs"].push_back(Json{{"id", std::string(PACK_ID)}, {"title", std::string(PACK_TITLE)}, {"parts", Json::array({def})}});
    level.data["enabled_packs"].push_back(std::string(PACK_ID));
  }
  return out;
}

}  // namespace cranklet
