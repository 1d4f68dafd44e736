/*
 * Chooses up to two hints for a level, one for the mentor and one for the cat, and draws a hint as
 * a card with a portrait. The texts sit in constant tables keyed by part kind, Russian and English
 * side by side, Turkish in a table of its own under the same keys. for_level gathers the level's
 * kinds in order, looks them up and passes each text through DialogueData::line with the level's
 * own dialogue. card takes the actor and text it is given, so choosing and drawing share no
 * changing state.
 */
#include "game/level_hints.hpp"

#include <algorithm>

#include "model/character_names.hpp"
#include "model/level_dialogue.hpp"
#include "model/mentor_portraits.hpp"
#include "model/story_data.hpp"

namespace cranklet {

// The mentor watches the track: where the cargo rolls, falls and slows.
const std::array<HintText, 10> LevelHints::SIMPLE{{
    {"ramp",
     "Смотри, куда наклонён длинный жёлоб: туда биток и скатится. Круче — быстрее.",
     "Watch which way the long ramp tilts: the cargo rolls that way. Steeper is faster."},
    {"short_ramp",
     "Короткий жёлоб влезет туда, где длинному тесно. Не дай битку перелететь край.",
     "A short ramp fits where a long one won’t. Don’t let the cargo fly past its end."},
    {"curved_ramp",
     "Изогнутый жёлоб ловит падающее и уводит вбок. Куда смотрит его выход?",
     "The curved ramp catches what falls and turns it sideways. Where does its exit face?"},
    {"gap_ramp",
     "Из жёлоба с проёмом биток проваливается вниз. Что ждёт его под проёмом?",
     "On the drop ramp the cargo falls through the opening. What waits below it?"},
    {"spiral_ramp",
     "Спираль крутит биток и гасит его скорость. С какой стороны он выйдет?",
     "The spiral winds the cargo round and slows it. Which side does it come out?"},
    {"domino",
     "Костяшки роняют друг друга, только если стоят близко. Первую толкает биток.",
     "Dominoes topple each other only when close enough. The cargo tips the first."},
    {"ball",
     "Шарик катится далеко и прыгает. Поставь ему стенку, чтобы не укатился.",
     "A marble rolls far and bounces. Give it a wall so it doesn’t roll away."},
    {"bumper",
     "Отбойник отражает биток, как мяч от стены. Его угол решает, куда тот полетит.",
     "A bumper bounces the cargo like a ball off a wall. Its angle decides where it goes."},
    {"cube",
     "Кубик не катится, а скользит и кувыркается. Ему нужен уклон покруче.",
     "A cube doesn’t roll, it slides and tumbles. It needs a steeper slope."},
    {"star",
     "Звёздочка цепляется лучами и скачет. Веди её по жёлобу, а не по полю.",
     "A star catches on its points and hops. Guide it along a ramp, not open board."},
}};

// The cat watches the mechanisms: what triggers what, and when.
const std::array<HintText, 17> LevelHints::MECHANISM{{
    {"gate",
     "Мур! Врата меняют форму битка. Какую форму ждёт воронка?",
     "Mrrow! The gate changes the cargo’s shape. Which shape does the funnel want?"},
    {"material_gate",
     "Эти ворота меняют материал битка. Тяжёлый катится иначе, чем лёгкий.",
     "This gate changes the cargo’s material. Heavy and light cargo roll differently."},
    {"spring",
     "Пружина подбрасывает всё, что на неё падает. Сила — это высота, наклон — направление.",
     "The spring throws up whatever lands on it. Power sets the height, tilt the way."},
    {"pressure_switch",
     "Выключатель щёлкает, когда на него давят. Куда ведёт его провод?",
     "A pressure switch clicks when pressed. Where does its wire lead?"},
    {"timer",
     "Таймер ждёт, прежде чем включить прибор. Всё слишком рано? Пусть ждёт дольше.",
     "The timer waits before powering a device. Too early? Let it wait longer."},
    {"cargo_dispenser",
     "Выпускатель держит груз, пока не получит ток. Сам он ничего не отпустит.",
     "The dispenser holds its cargo until it gets power. It won’t let go by itself."},
    {"brake_net",
     "Сетка ловит биток и гасит его скорость. Куда он покатится потом?",
     "The net catches the cargo and slows it. Where does it roll next?"},
    {"seesaw",
     "Упал груз на одну сторону рычага — другая взлетает. Что на ней лежит?",
     "Weight on one end of the seesaw sends the other end up. What sits there?"},
    {"fan",
     "Вентилятор дует, только когда есть ток. Лёгкое он сдувает дальше, фр-р.",
     "The fan blows only when it has power. Light things fly farther, fff."},
    {"boat",
     "Парусник плывёт, только когда ветер дует в парус. Кто включит вентилятор?",
     "The sailboat moves only when wind fills its sail. Who turns the fan on?"},
    {"ball_cradle",
     "Шар лежит в ложементе, пока его не толкнут. Нужен хороший удар.",
     "The ball rests in its cradle until pushed. It takes a good knock."},
    {"bowling_ball",
     "Шар для боулинга тяжёлый: что заденет, то и полетит. Я бы тут не спала.",
     "The bowling ball is heavy: whatever it hits goes flying. I wouldn’t nap here."},
    {"rope",
     "На верёвке всё висит, пока её не перерубят или не пережгут. Что держит этот конец?",
     "Things hang on a rope until it is cut or burnt. What holds this end?"},
    {"axe",
     "Топор рубит верёвку, когда падает. Ему нужен толчок в нужный миг.",
     "The axe cuts a rope as it falls. It needs a nudge at the right moment."},
    {"candle",
     "Свеча пережигает нить над собой. Посмотри, что на этой нити держится.",
     "The candle burns the thread above it. See what that thread holds."},
    {"electric_candle",
     "Эту свечу зажигает ток. Какой выключатель к ней подключён?",
     "This candle lights when it gets power. Which switch is wired to it?"},
    {"balance_scale",
     "Весы клонятся к тяжёлой чаше. Одного шарика может не хватить.",
     "The balance tips toward the heavier pan. One marble may not be enough."},
}};

// The mentor's own words on the first free levels.
const std::array<LevelLine, 3> LevelHints::LEVEL_LINES{{
    {11, "Первый уровень без подсказок! Смотри, куда падает биток из старта.",
     "Your first level on your own! Watch where the cargo drops from the start."},
    {12, "Короткий жёлоб влезет там, где длинный не помещается. Сравни, сколько они стоят.",
     "The short ramp fits where a long one won’t. Compare what each one costs."},
    {15, "Воронка ждёт кубик, а из старта выкатывается не он. Взгляни на значок воронки.",
     "The funnel wants a cube, and that’s not what leaves the start. Look at the funnel’s sign."},
}};

// Russian first, English second; for_level picks by position, so they must not change places. The
// Turkish text is looked up in TURKISH by WIRED_CHAIN_KEY.
const std::pair<std::string_view, std::string_view> LevelHints::WIRED_CHAIN{
    "Мяу, цепочка! Выключатель по проводу отпускает выпускатель.",
    "Meow, a chain! The switch frees the dispenser down its wire."};

// The 28 rows are the 10 keys of SIMPLE, the 17 of MECHANISM and wired_chain. Only the key text
// links the tables: a key renamed there but not here makes entry fall back to English.
const std::array<TurkishHint, 28> LevelHints::TURKISH{{
    {"ramp", "Uzun oluk hangi yöne eğikse oyuncak oraya yuvarlanır. Daha dik, daha hızlı."},
    {"short_ramp", "Kısa oluk, uzunun sığmadığı yere sığar. Oyuncak ucundan uçup gitmesin."},
    {"curved_ramp", "Kavisli oluk düşeni yakalar ve yana çevirir. Çıkışı nereye bakıyor?"},
    {"gap_ramp", "Açıklıklı olukta oyuncak açıklıktan düşer. Altında onu ne bekliyor?"},
    {"spiral_ramp", "Spiral oyuncağı döndürüp yavaşlatır. Hangi taraftan çıkacak?"},
    {"domino", "Taşlar ancak yakın durursa birbirini devirir. İlkini oyuncak iter."},
    {"ball", "Misket uzağa yuvarlanır ve seker. Kaçmasın diye ona bir duvar koy."},
    {"bumper", "Tampon oyuncağı duvardan seken top gibi geri iter. Açısı yönü belirler."},
    {"cube", "Küp yuvarlanmaz, kayar ve takla atar. Daha dik bir eğim ister."},
    {"star", "Yıldız uçlarına takılıp zıplar. Onu açık sahada değil, olukta götür."},
    {"gate", "Mırr! Kapı oyuncağın şeklini değiştirir. Huni hangi şekli bekliyor?"},
    {"material_gate", "Bu kapı oyuncağın malzemesini değiştirir. Ağır ve hafif farklı yuvarlanır."},
    {"spring", "Yay üstüne düşeni fırlatır. Güç yüksekliği, eğim yönü belirler."},
    {"pressure_switch", "Basınç düğmesi basılınca çalışır. Kablosu nereye gidiyor?"},
    {"timer", "Zamanlayıcı cihazı çalıştırmadan önce bekler. Çok mu erken? Daha uzun beklet."},
    {"cargo_dispenser", "Dağıtıcı elektrik gelene kadar yükü tutar. Kendiliğinden bırakmaz."},
    {"brake_net", "Ağ oyuncağı yakalar ve yavaşlatır. Sonra nereye yuvarlanır?"},
    {"seesaw", "Kaldıracın bir ucuna ağırlık düşünce öbürü kalkar. Orada ne var?"},
    {"fan", "Vantilatör yalnızca elektrikle üfler. Hafif şeyler daha uzağa gider, fff."},
    {"boat", "Yelkenli ancak yelkenine rüzgâr değince ilerler. Vantilatörü kim açacak?"},
    {"ball_cradle", "Top itilene kadar yuvasında durur. Sağlam bir vuruş gerekir."},
    {"bowling_ball", "Bovling topu ağırdır: neye çarparsa uçar. Ben burada uyumazdım."},
    {"rope", "İpe asılı olan, ip kesilene ya da yanana kadar durur. Bu ucu ne tutuyor?"},
    {"axe", "Balta düşerken ipi keser. Doğru anda bir dürtmeye ihtiyacı var."},
    {"candle", "Mum üstündeki ipliği yakar. O ipliğin neyi tuttuğuna bak."},
    {"electric_candle", "Bu mum elektrikle yanar. Ona hangi düğme bağlı?"},
    {"balance_scale", "Terazi ağır kefeye doğru eğilir. Tek misket yetmeyebilir."},
    {"wired_chain", "Miyav, bir zincir! Düğme, kablo üzerinden dağıtıcıyı açar."},
}};

namespace {

// "ru", "tr" or anything else (English), from the tag's primary part.
std::string column_of(std::string_view language) {
  return std::string(CharacterNames::base_of(CharacterNames::locale_of(language)));
}

// A template because the two tables differ in length and so in type. The result points into a
// table that lives as long as the program; null means the kind has no row in it.
template <class Table>
const HintText* find_row(const Table& table, std::string_view kind) {
  for (const HintText& row : table) {
    if (row.key == kind) return &row;
  }
  return nullptr;
}

// An empty result stands for a missing row, and entry relies on that for its fallback.
std::string turkish(std::string_view key) {
  for (const TurkishHint& row : LevelHints::TURKISH) {
    if (row.key == key) return std::string(row.tr);
  }
  return {};
}

// The kinds the level is about: what it introduces, then the kinds of its
// reference and player parts, each once.
std::vector<std::string> kinds_of(const LevelDocument& level) {
  // The order matters, since for_level takes the first matches. A level that introduces spring and
  // has the parts ramp, spring and ramp gives spring, ramp.
  std::vector<std::string> kinds;
  auto add = [&](const std::string& kind) {
    if (!kind.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  };
  if (const Json* campaign = json::find(level.data, "campaign")) {
    if (const Json* introduce = json::find(*campaign, "introduce"); introduce && introduce->is_array()) {
      for (const Json& e : *introduce) {
        if (e.is_string()) add(e.get<std::string>());
      }
    }
  }
  for (const PartRecord& part : level.parts) {
    // A part without a scope reads as an empty string and is left out, like one with any other
    // scope, so it has no effect on the hints.
    const std::string scope = json::string_or(part.data, "scope", "");
    if (scope == "test" || scope == "player") add(part.kind());
  }
  return kinds;
}

}  // namespace

// Accepts the null that find_row may return and gives an empty text. A Turkish row that is not
// found falls through to English, which also serves the languages without a column.
std::string LevelHints::entry(const HintText* row, std::string_view language) {
  if (!row) return {};
  const std::string column = column_of(language);
  if (column == "ru") return std::string(row->ru);
  if (column == "tr") {
    std::string tr = turkish(row->key);
    if (!tr.empty()) return tr;
  }
  return std::string(row->en);
}

LevelHintSet LevelHints::for_level(const LevelDocument& level, std::string_view language, long long number) {
  const std::vector<std::string> kinds = kinds_of(level);
  const std::string column = column_of(language);
  const Json* dialogue = json::find(level.data, "dialogue");
  // Static, so that lines can refer to it after this statement. As both arms of the conditional
  // are const Json objects, the reference binds to the level's dialogue directly; a temporary in
  // the second arm would force a copy.
  static const Json kNoDialogue = Json::object();
  const Json& lines = dialogue && dialogue->is_object() ? *dialogue : kNoDialogue;

  std::string mentor;
  // The first kind with a SIMPLE row wins. For spring, ramp, ball the mentor speaks of the ramp:
  // spring has no row there and ball is not reached.
  for (const std::string& kind : kinds) {
    if (const HintText* row = find_row(SIMPLE, kind)) {
      mentor = entry(row, language);
      break;
    }
  }
  // A line written for this level number replaces the hint found by kind. These rows hold only
  // Russian and English, so Turkish keeps its general hint instead of changing to English.
  if (column != "tr") {
    for (const LevelLine& own : LEVEL_LINES) {
      if (own.number == number) mentor = std::string(column == "ru" ? own.ru : own.en);
    }
  }
  // Has to follow both choices above: it takes their result as an argument, and run earlier its
  // own result could be overwritten.
  mentor = DialogueData::line(lines, "hint_vasya", language, mentor);

  std::string cat;
  const bool wired = std::find(kinds.begin(), kinds.end(), "pressure_switch") != kinds.end() &&
                     std::find(kinds.begin(), kinds.end(), "cargo_dispenser") != kinds.end();
  if (wired) {
    cat = column == "ru" ? std::string(WIRED_CHAIN.first)
          : column == "tr" ? turkish(WIRED_CHAIN_KEY)
                           : std::string(WIRED_CHAIN.second);
    // The chain text already covers the switch and the dispenser, so both are passed over and at
    // most one more mechanism is added. With fan and boat also present, in that order, the cat
    // speaks of the fan only.
    for (const std::string& kind : kinds) {
      if (kind == "pressure_switch" || kind == "cargo_dispenser") continue;
      if (const HintText* row = find_row(MECHANISM, kind)) {
        cat += " " + entry(row, language);
        break;
      }
    }
  } else {
    // Counts rows found, not kinds seen. For ramp, spring, fan, timer the ramp has no row here,
    // spring and fan are joined by a space, and the loop stops at timer.
    int taken = 0;
    for (const std::string& kind : kinds) {
      if (taken == 2) break;
      if (const HintText* row = find_row(MECHANISM, kind)) {
        cat += (taken ? " " : "") + entry(row, language);
        ++taken;
      }
    }
  }
  cat = DialogueData::line(lines, "hint_musya", language, cat);

  // Empty texts are left out, so the result holds none, one or two entries, the mentor's first. A
  // caller must go by the actor, not by a fixed index.
  LevelHintSet out;
  if (!mentor.empty()) out.emplace_back(std::string(MENTOR), std::move(mentor));
  if (!cat.empty()) out.emplace_back(std::string(CAT), std::move(cat));
  return out;
}

// portrait_art and face_of make the same choice, with the mentor for any actor but CAT. The three
// must agree, or a name would stand beside the wrong picture.
std::string LevelHints::name_for(std::string_view actor, std::string_view language) {
  return actor == CAT ? CharacterNames::murka(language) : CharacterNames::mentor(language);
}

std::string_view LevelHints::portrait_art(std::string_view actor) {
  return actor == CAT ? StoryData::MURKA_NEUTRAL : MentorPortraits::NEUTRAL;
}

gfx::Rect LevelHints::face_of(std::string_view actor) { return actor == CAT ? CAT_FACE : MENTOR_FACE; }

// Cuts region to the proportions of size, so the result fills a rectangle of that size without
// stretching. Only the side that is too long is shortened, equally at both ends. A region that
// lies outside the picture is replaced by the whole picture.
gfx::Rect LevelHints::cover(gfx::Rect region, gfx::Vec2 picture, gfx::Vec2 size) {
  region = region.intersection({0, 0, picture.x, picture.y});
  if (region.empty()) region = {0, 0, picture.x, picture.y};
  // Protects the divisions below from a picture without a size and from a target of zero size. The
  // negated form also catches NaN.
  if (region.empty() || !(size.x > 0 && size.y > 0)) return region;
  const float want = size.x / size.y;
  // Too wide: a region of 100 by 100 at 20, 10 for a size of 50 by 100 has want 0.5, so it becomes
  // 50 wide and starts at x 45.
  if (region.w / region.h > want) {
    const float w = region.h * want;
    return {region.x + (region.w - w) / 2, region.y, w, region.h};
  }
  // For the same region and a size of 100 by 50, want is 2, the height becomes 50 and y becomes
  // 35. Equal proportions also come here and keep the full height.
  const float h = region.w / want;
  return {region.x, region.y + (region.h - h) / 2, region.w, h};
}

// Returns an empty picture and draws nothing when the file is not found or does not load. card
// ignores the result and still draws the frame, name and hint.
gfx::Picture LevelHints::portrait(gfx::Canvas& canvas, const gfx::Rect& area, std::string_view actor) {
  const std::string file = PortraitLocator::instance().find(portrait_art(actor));
  if (file.empty()) {
    PortraitLocator::instance().report_missing(portrait_art(actor));
    return {};
  }
  const gfx::Picture picture = canvas.load_picture(file);
  if (!picture) return {};
  canvas.draw_picture_region(picture, cover(face_of(actor), picture.size(), area.size()), area);
  return picture;
}

// Paints from back to front: paper, portrait, frame, name, hint. Each push needs its pop, or a
// clip or the offset would carry over into what is drawn next.
void LevelHints::card(gfx::Canvas& canvas, const gfx::Rect& area, std::string_view actor, std::string_view hint,
                      std::string_view language) {
  static constexpr gfx::Color kPaper = gfx::Color::rgb(0xf9dca6);
  static constexpr gfx::Color kInk = gfx::Color::rgb(0x38241d);
  gfx::StyleBox panel;
  panel.background = kPaper;
  panel.border = kInk;
  panel.set_border(2);
  panel.set_radius(CARD_RADIUS);
  panel.shadow = gfx::Color(0.11f, 0.07f, 0.04f, 0.43f);
  panel.shadow_size = 4;
  panel.shadow_offset = {0, 3};
  // Drawn before the card's clip is set, because the shadow reaches past the edge and would be cut
  // off.
  canvas.draw_style_box(area, panel);

  canvas.push();
  // From here on positions count from the card's corner, as the CARD_ constants do, and only the
  // width and height of area are used.
  canvas.translate(area.position());
  canvas.clip({0, 0, area.w, area.h});
  const gfx::Rect face = CARD_PORTRAIT;
  canvas.push();
  canvas.clip(face);
  portrait(canvas, face, actor);
  canvas.pop();
  gfx::StyleBox frame;
  // With no filled centre the frame leaves the portrait visible. It follows the inner pop, so the
  // portrait's clip does not apply to it.
  frame.draw_center = false;
  frame.border = kInk;
  frame.set_border(1.5f);
  frame.set_radius(6);
  canvas.draw_style_box(face, frame);

  const float width = std::max(0.0f, area.w - CARD_TEXT_INSET);
  const gfx::Font name_font = gfx::Font::bold_of(CARD_NAME_SIZE);
  const float name_top = CARD_NAME_AT.y + (CARD_NAME_LINE - canvas.line_height(name_font)) / 2;
  canvas.push();
  canvas.clip({CARD_NAME_AT.x, CARD_NAME_AT.y, width, CARD_NAME_LINE});
  canvas.draw_text(name_for(actor, language), {CARD_NAME_AT.x, name_top}, name_font, kInk);
  canvas.pop();

  const gfx::Font text_font = gfx::Font::of(CARD_TEXT_SIZE);
  // This clip has no push of its own; the last pop removes it together with the card's. It ends 4
  // units above the card's bottom, and its height becomes 0 on a card too short for text.
  canvas.clip({CARD_TEXT_AT.x, CARD_TEXT_AT.y, width, std::max(0.0f, area.h - CARD_TEXT_AT.y - 4)});
  float y = CARD_TEXT_AT.y;
  const float step = canvas.line_height(text_font);
  for (const std::string& line : canvas.wrap_text(hint, text_font, width)) {
    // y counts from the card's top, so it is compared with the height alone. A line that starts
    // above the bottom may still be cut by the clip; lines from there on are skipped.
    if (y >= area.h) break;
    canvas.draw_text(line, {CARD_TEXT_AT.x, y}, text_font, kInk);
    y += step;
  }
  canvas.pop();
}

}  // namespace cranklet
