// The comparison of an incoming pack with the current one, the merge of the
// chosen changes, their display texts, and the refusal to place a merge over
// a pack that changed while it was reviewed.
#include "workshop/pack_diff.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/packs.hpp"

namespace cranklet {
namespace {

// Starts from the template of the base, so a test gets a filled-in definition and has to set only
// the fields it looks at.
Json definition(const std::string& id, const std::string& base, const std::string& title) {
  Json d = Packs::template_definition(id, base);
  d["title"] = title;
  return d;
}

// The parts come by value: constants such as SLIDE are copied into the vector on the call, and
// only those copies are moved into the array.
Json pack(const std::string& id, const std::string& title, std::vector<Json> parts) {
  Json p = Json::object();
  p["id"] = id;
  p["title"] = title;
  p["parts"] = Json::array();
  for (Json& part : parts) p["parts"].push_back(std::move(part));
  return p;
}

// Keeps the order of the array, so a comparison with an expected list checks the positions as well
// as the set of ids.
std::vector<std::string> ids_of(const Json& p) {
  std::vector<std::string> out;
  for (const Json& d : p["parts"]) out.push_back(d["id"].get<std::string>());
  return out;
}

// "kind id title [required]" per row, to compare whole comparisons at once.
std::vector<std::string> rows_of(const std::vector<PackChange>& changes) {
  std::vector<std::string> out;
  for (const PackChange& c : changes) {
    // An edit of SLIDE to "Скат" gives "edit slide Скат"; a locked removal ends in " required".
    // The differing fields of an edit are left out here and have a test of their own.
    out.push_back(c.kind + " " + c.id + " " + c.title + (c.required ? " required" : ""));
  }
  return out;
}

// Reverses the top-level keys alone: nested objects such as "settings" keep their order. It takes
// a whole pack as well, and then the definitions inside stay as they were.
Json reordered(const Json& d) {
  // The same definition with its keys written in the reverse order.
  Json out = Json::object();
  for (auto it = d.rbegin(); it != d.rend(); ++it) out[it.key()] = it.value();
  return out;
}

const Json SLIDE = definition("slide", "ramp", "Горка");
const Json LIFT = definition("lift", "spring", "Подкидыш");
const Json GUST = definition("gust", "fan", "Порыв");
// Keeps the id "ramp" and the template's own title, "Длинный желоб" in the rows below. As a stock
// definition it gives a removal marked required, and a merge keeps it even when that removal is
// ticked.
const Json STOCK_RAMP = Packs::template_definition("ramp", "ramp");

// Works on a copy, so the shared constants keep their titles for the other cases.
Json renamed(Json d, const std::string& title) {
  d["title"] = title;
  return d;
}

TEST(PackDiffCompare, RowsByKindInTheirOrder) {
  struct Case {
    const char* name;
    Json current;
    Json incoming;
    std::vector<std::string> rows;
  };
  // In the mixed case the incoming order is zeta, lift, slide, alpha, so adds and edits interleave
  // in that order; gust and ramp, found only in the current pack, follow in the current order. The
  // pack's title changes there too, from "Игрушки" to "Другое", and gives no row: compare reports
  // definitions alone.
  const Case cases[] = {
      {"a new pack adds every definition in its order",
       Json(),
       pack("toys", "Игрушки", {LIFT, SLIDE}),
       {"add lift Подкидыш", "add slide Горка"}},
      {"an added definition",
       pack("toys", "Игрушки", {SLIDE}),
       pack("toys", "Игрушки", {SLIDE, LIFT}),
       {"add lift Подкидыш"}},
      {"an edit carries the incoming title",
       pack("toys", "Игрушки", {SLIDE}),
       pack("toys", "Игрушки", {renamed(SLIDE, "Скат")}),
       {"edit slide Скат"}},
      {"a removal carries the current title",
       pack("toys", "Игрушки", {SLIDE, LIFT}),
       pack("toys", "Игрушки", {SLIDE}),
       {"remove lift Подкидыш"}},
      {"a stock definition missing is a locked removal",
       pack("garage", "Гараж", {STOCK_RAMP, SLIDE}),
       pack("garage", "Гараж", {SLIDE}),
       {"remove ramp Длинный желоб required"}},
      {"adds and edits in the incoming order, removals after them in the current order",
       pack("toys", "Игрушки", {GUST, SLIDE, STOCK_RAMP, LIFT}),
       pack("toys", "Другое", {definition("zeta", "ramp", "Зета"), renamed(LIFT, "Прыгун"), renamed(SLIDE, "Скат"),
                               definition("alpha", "spring", "Альфа")}),
       {"add zeta Зета", "edit lift Прыгун", "edit slide Скат", "add alpha Альфа", "remove gust Порыв",
        "remove ramp Длинный желоб required"}},
      {"an identical pack, keys in another order, gives no row",
       pack("toys", "Игрушки", {SLIDE, LIFT}),
       pack("toys", "Игрушки", {reordered(SLIDE), reordered(LIFT)}),
       {}},
  };
  // A mismatch does not stop the loop, and the case's name in the message tells which row of the
  // table failed.
  for (const Case& c : cases) {
    EXPECT_EQ(rows_of(PackDiff::compare(c.current, c.incoming)), c.rows) << c.name;
  }
}

// Changes nine fields of one definition and leaves the asset's size and resize rule equal, so a
// row for either of those two would make the list differ from the expected one.
TEST(PackDiffCompare, AnEditListsOnlyTheDifferingFieldsInTheirOrder) {
  Json before = definition("gust", "fan", "Порыв");
  before["material"] = "wood";
  before["settings"]["airflow"] = "forward";
  before["asset"] = Json{{"png", "AAAA"},
                         {"size", {40, 44}},
                         {"collision", {{"mode", "box"}, {"points", PartAsset::box_points_json({0, 0}, {1, 1})}}},
                         {"anchors", Json::object()},
                         {"resize", {{"mode", "fixed"}, {"step", 20}, {"min", -1}, {"max", 3}, {"cap_a", 20},
                                     {"cap_b", 20}}}};
  // A deep copy: what follows changes `after` alone, and the values of `before` remain for the
  // left column.
  Json after = before;
  after["title"] = "Вихрь";
  after["points"] = 12;
  after["scale"] = 150;
  after["material"] = "ice";
  after["settings"]["airflow"] = "reverse";
  // A setting that the old definition does not have. Its row carries the bare key "extra" as the
  // label and "—" for the missing old value.
  after["settings"]["extra"] = 2;
  after["asset"]["png"] = "BBBB";
  after["asset"]["collision"] = {{"mode", "none"}, {"points", Json::array()}};
  // The mount is written before the pivot, yet the expected text names the pivot first: the
  // display has its own order of points. The fractions become percents, so {0.25, 0.5} reads
  // "(25%, 50%)".
  after["asset"]["anchors"] = {{"mount", {0.5, 1}}, {"pivot", {0.25, 0.5}}};

  // The order of the rows is part of the check. The old cost of 9 and scale of 100% come from the
  // fan template, since `before` does not set them. The box from {0, 0} to {1, 1} is shown by its
  // four corners.
  const std::vector<FieldChange> expected = {
      {"Название", "Порыв", "Вихрь"},
      {"Стоимость", "9", "12"},
      {"Базовый масштаб", "100%", "150%"},
      {"Материал", "Дерево", "Лёд"},
      {"Направление ветра", "Вперёд", "Назад"},
      {"extra", "—", "2"},
      {"Спрайт", "Пользовательский PNG", "Новый PNG из файла"},
      {"Коллизия", "Прямоугольник (4)\n0%, 0% · 100%, 0% · 100%, 100% · 0%, 100%", "Без контура"},
      {"Точки крепления", "Без точек", "Ось (25%, 50%)\nКрепёж к щиту (50%, 100%)"},
  };
  const auto rows = PackDiff::compare(pack("p", "П", {before}), pack("p", "П", {after}));
  // Stops the test here on a wrong count, because the next lines index the first row.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "edit");
  EXPECT_EQ(rows[0].fields, expected);

  // A sprite added and one taken away; the stock geometry on the other side.
  Json plain = before;
  plain.erase("asset");
  // With the asset on one side only, each of its five parts gives a row: sprite, size, collision,
  // anchors, resize rule. The missing side is worded as the stock one.
  const auto added = PackDiff::field_changes(plain, before);
  ASSERT_EQ(added.size(), 5u);
  EXPECT_EQ(added[0], (FieldChange{"Спрайт", "Штатный спрайт", "Новый PNG из файла"}));
  EXPECT_EQ(added[1], (FieldChange{"Размер спрайта", "Штатное", "40 × 44"}));
  EXPECT_EQ(added[4], (FieldChange{"Правило изменения размера", "Штатное", "Фиксированный"}));
  // The same pair turned round. The wording of a sprite depends on its side: "Пользовательский
  // PNG" as the old value, "Новый PNG из файла" as the new one.
  const auto removed = PackDiff::field_changes(before, plain);
  ASSERT_EQ(removed.size(), 5u);
  EXPECT_EQ(removed[0], (FieldChange{"Спрайт", "Пользовательский PNG", "Штатный спрайт"}));
}

TEST(PackDiffMerge, OnlyTheSelectedChangesAreMerged) {
  const Json current = pack("toys", "Игрушки", {GUST, SLIDE, STOCK_RAMP, LIFT});
  const Json incoming = pack("toys", "Новые игрушки", {definition("zeta", "ramp", "Зета"), renamed(LIFT, "Прыгун"),
                                                         renamed(SLIDE, "Скат"), definition("alpha", "spring", "Альфа")});
  // `selected` is keyed by definition id, and `ids` and `titles` describe the same merged parts
  // position by position. An id absent from the map counts as unticked, as the cases with short
  // maps rely on.
  struct Case {
    const char* name;
    std::map<std::string, bool> selected;
    bool rename;
    std::string title;
    std::vector<std::string> ids;
    std::vector<std::string> titles;
  };
  // Traced for the first case: from gust, slide, ramp, lift the merge drops gust, swaps in the new
  // slide and lift where they stood, keeps ramp despite its tick, and appends zeta and alpha. The
  // result is slide, ramp, lift, zeta, alpha.
  const Case cases[] = {
      {"everything ticked: edits in place, additions appended in the incoming order, the stock one stays",
       {{"zeta", true}, {"lift", true}, {"slide", true}, {"alpha", true}, {"gust", true}, {"ramp", true}},
       true,
       "Новые игрушки",
       {"slide", "ramp", "lift", "zeta", "alpha"},
       {"Скат", "Длинный желоб", "Прыгун", "Зета", "Альфа"}},
      {"title unticked keeps the current title while the chosen definitions merge",
       {{"slide", true}, {"alpha", true}},
       false,
       "Игрушки",
       {"gust", "slide", "ramp", "lift", "alpha"},
       {"Порыв", "Скат", "Длинный желоб", "Подкидыш", "Альфа"}},
      {"unticked removal and edit keep the current definitions",
       {{"gust", false}, {"lift", false}, {"zeta", true}},
       false,
       "Игрушки",
       {"gust", "slide", "ramp", "lift", "zeta"},
       {"Порыв", "Горка", "Длинный желоб", "Подкидыш", "Зета"}},
      {"nothing ticked changes nothing",
       {},
       false,
       "Игрушки",
       {"gust", "slide", "ramp", "lift"},
       {"Порыв", "Горка", "Длинный желоб", "Подкидыш"}},
  };
  for (const Case& c : cases) {
    const Json merged = PackDiff::merge(current, incoming, c.selected, c.rename);
    EXPECT_EQ(merged["id"], "toys") << c.name;
    EXPECT_EQ(merged["title"], c.title) << c.name;
    EXPECT_EQ(ids_of(merged), c.ids) << c.name;
    std::vector<std::string> titles;
    for (const Json& d : merged["parts"]) titles.push_back(d["title"].get<std::string>());
    EXPECT_EQ(titles, c.titles) << c.name;
  }

  // A new pack always takes its title; with nothing ticked it has no definitions.
  const Json fresh = PackDiff::merge(Json(), incoming, {}, false);
  EXPECT_EQ(fresh["title"], "Новые игрушки");
  EXPECT_TRUE(fresh["parts"].empty());
  // The map iterates alpha before zeta, while the result has zeta first: additions follow the
  // incoming pack and not the order of the selection.
  EXPECT_EQ(ids_of(PackDiff::merge(Json(), incoming, {{"alpha", true}, {"zeta", true}}, false)),
            (std::vector<std::string>{"zeta", "alpha"}));

  // The merge of an identical pack is the pack itself.
  EXPECT_TRUE(PackDiff::same(PackDiff::merge(current, current, {{"gust", true}}, true), current));
}

TEST(PackDiffFormat, ValuesAndGeometryAsShown) {
  struct ValueCase {
    const char* key;
    Json value;
    const char* shown;
  };
  // A JSON null, an empty string and a null pointer all read "—". Fractions keep their digits,
  // 87.5 giving "87.5%", and the large integer must come out digit for digit, without an exponent
  // or rounding.
  const ValueCase values[] = {
      {"title", Json(), "—"},
      {"tint", "", "—"},
      {"title", "Горка", "Горка"},
      {"tint", "#ffd39a", "#ffd39a"},
      {"base", "spring", "Пружина"},
      {"scale", 125, "125%"},
      {"scale", 87.5, "87.5%"},
      {"surface_modifier", "none", "Без покрытия"},
      {"surface_modifier", "oil", "Масло"},
      {"material", "wood", "Дерево"},
      {"airflow", "reverse", "Назад"},
      {"points", 7, "7"},
      {"unlock_after_level", 9007199254740991LL, "9007199254740991"},
  };
  for (const ValueCase& c : values) {
    EXPECT_EQ(PackDiff::format_value(c.key, &c.value), c.shown) << c.key << " " << c.value.dump();
  }
  EXPECT_EQ(PackDiff::format_value("title", nullptr), "—");

  // Picked for rounding: 1.0 / 3.0 becomes "33.33%", 0.005 becomes "0.5%" and 0.4 becomes "40%",
  // so at most two decimals are shown and trailing zeros are dropped.
  const Json asset = {
      {"size", {168, 21}},
      {"collision",
       {{"mode", "polygon"}, {"points", {{0.5, 0}, {1, 0.4}, {0.8, 1}, {0.2, 1}, {0, 1.0 / 3.0}}}}},
      {"anchors", {{"hook", {0.125, 0.005}}}},
      {"resize", {{"mode", "y"}, {"step", 12}, {"min", -2}, {"max", 4}, {"cap_a", 15}, {"cap_b", 25}}},
  };
  struct GeometryCase {
    const char* key;
    Json asset;
    const char* shown;
  };
  // The whole asset is passed and the key picks the part to show. A positive upper limit gets a
  // plus sign, and the edges are named for the sectional modes "x" and "y" but left out for
  // "uniform", although its data has them. Null, or an object without the key, reads as stock
  // geometry.
  const GeometryCase geometry[] = {
      {"size", asset, "168 × 21"},
      {"collision", asset, "Многоугольник (5)\n50%, 0% · 100%, 40% · 80%, 100% · 20%, 100% · 0%, 33.33%"},
      {"anchors", asset, "Зацеп верёвки (12.5%, 0.5%)"},
      {"resize", asset, "Секциями по высоте, шаг 12, от -2 до +4, края 15% и 25%"},
      {"resize", {{"resize", {{"mode", "uniform"}, {"step", 10}, {"min", -1}, {"max", 2}, {"cap_a", 20}, {"cap_b", 20}}}},
       "Пропорциональный, шаг 10, от -1 до +2"},
      {"resize", {{"resize", {{"mode", "x"}, {"step", 8}, {"min", 0}, {"max", 5}, {"cap_a", 10}, {"cap_b", 30}}}},
       "Секциями по ширине, шаг 8, от 0 до +5, края 10% и 30%"},
      {"collision", {{"collision", {{"mode", "none"}, {"points", Json::array()}}}}, "Без контура"},
      {"anchors", {{"anchors", Json::object()}}, "Без точек"},
      {"collision", Json(), "Штатное"},
      {"size", Json::object(), "Штатное"},
  };
  for (const GeometryCase& c : geometry) {
    EXPECT_EQ(PackDiff::format_geometry(c.key, &c.asset), c.shown) << c.key << " " << c.asset.dump();
  }
  EXPECT_EQ(PackDiff::format_geometry("resize", nullptr), "Штатное");
}

TEST(PackDiffTables, KindsAsTheReviewShowsThem) {
  struct Case {
    const char* kind;
    const char* caption;
    const char* color;
    bool ticked;
  };
  const Case cases[] = {
      {"add", "Добавить", "#c3dfb9", true},
      {"edit", "Обновить", "#ffd39a", true},
      {"remove", "Удалить", "#ffbcb0", false},
  };
  // The rows are read by index, so the order add, edit, remove is fixed as well as the contents.
  // Removals are the one kind that starts unticked.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(PackDiff::STATUS[i].kind, c.kind);
    EXPECT_EQ(PackDiff::STATUS[i].ticked, c.ticked) << c.kind;
    EXPECT_EQ(PackDiff::caption(c.kind), c.caption);
    EXPECT_EQ(PackDiff::color(c.kind), c.color);
  }
  // An unknown kind gives an empty caption.
  EXPECT_EQ(PackDiff::caption("other"), "");
}

// The review's receiver gets the pack as it stood when the review opened; a
// pack that changed, appeared or vanished since is not overwritten.
TEST(PackDiffPlace, AStalePackIsRefusedAndAFreshOnePlaced) {
  const Json garage = Packs::stock()[0];
  const Json toys = pack("toys", "Игрушки", {SLIDE});
  const Json merged = pack("toys", "Игрушки", {SLIDE, LIFT});
  const Json catalogue = Json::array({garage, toys});
  struct Case {
    const char* name;
    Json packs;
    Json former;
    bool ok;
  };
  // A null `former` means that the pack did not exist when the review opened. It therefore agrees
  // with a catalogue without "toys" and conflicts with one that holds it. Agreement is by content,
  // so reversed keys still count as unchanged.
  const Case cases[] = {
      {"unchanged, keys in another order", catalogue, reordered(toys), true},
      {"edited since", Json::array({garage, pack("toys", "Игрушки", {renamed(SLIDE, "Скат")})}), toys, false},
      {"vanished since", Json::array({garage}), toys, false},
      {"appeared since", catalogue, Json(), false},
      {"new", Json::array({garage}), Json(), true},
  };
  for (const Case& c : cases) {
    const PackPlacement placed = PackDiff::place(c.packs, c.former, merged);
    EXPECT_EQ(placed.ok, c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(placed.error, "Пак изменился. Откройте сравнение ещё раз.") << c.name;
      // A refused placement has only its error checked; the checks below are for accepted ones.
      continue;
    }
    // Two packs are right for both accepted cases: "toys" is replaced where it stands in the first
    // and appended after the garage in the second.
    ASSERT_EQ(placed.packs.size(), 2u) << c.name;
    EXPECT_EQ(placed.packs[0], garage) << c.name;
    EXPECT_EQ(placed.packs[1], merged) << c.name;
  }
  // In place, not moved to the end.
  const Json first = PackDiff::place(Json::array({toys, garage}), toys, merged).packs;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], merged);
}

}  // namespace
}  // namespace cranklet
