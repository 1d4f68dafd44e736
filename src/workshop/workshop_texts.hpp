/*
 * Holds the fixed wording of the workshop's status line, score line and size row as compile-time
 * string views, so including it from several sources creates no duplicate definitions. Some
 * entries are complete sentences and others are patterns, whose placeholders the calling code
 * fills through text::fill. The arguments are matched by position, so a new wording must keep the
 * number and order of its placeholders. Where an English twin exists, the caller chooses between
 * the two by the interface language.
 */
#pragma once
// The workshop's own texts. The workshop speaks Russian; the few labels
// that follow an English interface locale have their English twin beside.
#include <string_view>

namespace cranklet::workshop_text {

// ---- status line ----
inline constexpr std::string_view FIRST_STATUS = "Нажмите «Запустить», чтобы проверить пример, или выберите деталь.";
inline constexpr std::string_view IDLE = "Выберите деталь или нажмите «Запустить».";
inline constexpr std::string_view SAVE_FAILED = "Не удалось сохранить черновик уровня.";
inline constexpr std::string_view TOO_LARGE = "Текст уровня слишком большой.";
// %s: the reader's message about the draft.
inline constexpr std::string_view BROKEN_DRAFT =
    "Черновик уровня не прочитан (%s). Он сохранён как «garage-draft-v1.json.bad», открыт пример.";
// Takes the same reader's message as the text above, so the two can be filled alike.
inline constexpr std::string_view BROKEN_DRAFT_KEPT =
    "Черновик уровня не прочитан (%s), и его не удалось отложить. Он не будет перезаписан.";
inline constexpr std::string_view ENTER_PLAYER = "Выберите набор и соберите своё решение. Детали уровня закреплены.";
inline constexpr std::string_view ENTER_EDITOR = "Запуск включает и детали уровня, и проверочную машину.";
inline constexpr std::string_view PLAYER_CLEARED = "Расстановка игрока снята. Исходное поле готово к новой попытке.";
inline constexpr std::string_view BLANK_NOTE = "Чистое поле. Вход и финиш можно переставить в редакторе.";
inline constexpr std::string_view DEMO_NOTE = "Загружен пример «Гаражный спуск».";
inline constexpr std::string_view RELAY_NOTE = "Первый шарик толкает домино. Финиширует второй.";
inline constexpr std::string_view UNDONE = "Последнее действие отменено.";
inline constexpr std::string_view BUDGET_EXCEEDED = "Бюджет превышен. Уберите лишнюю деталь.";
inline constexpr std::string_view OUTSIDE_FIELD = "Деталь выходит за пределы поля.";
inline constexpr std::string_view FIXED_ROPE_TAKEN = "У детали уже есть верёвка на неподвижном креплении.";
// Says the same as the Russian line above; a change to one needs the same change in the other.
inline constexpr std::string_view FIXED_ROPE_TAKEN_EN = "This part already has a rope on a fixed anchor.";
// The quotation marks belong to the pattern, so the part's name is passed without them.
inline constexpr std::string_view OVERLAPS = "Здесь деталь перекрывает «%s».";
inline constexpr std::string_view PART_LIMIT = "Достигнут лимит деталей на поле.";
inline constexpr std::string_view PLACED = "Установлено: %s.";
inline constexpr std::string_view REMOVED = "Деталь удалена.";
inline constexpr std::string_view PLACE_TOOL = "Нажмите на поле, чтобы установить «%s».";
inline constexpr std::string_view ROPE_NEEDS_TARGET = "Сначала поставьте груз, домино или парусник для подвеса.";
inline constexpr std::string_view TOOL_DROPPED = "Установка отменена.";
inline constexpr std::string_view KIT_CHOSEN = "Набор для теста — %s.";
// Shown when LevelData::set_wire refuses a pair of parts; the level keeps its old wires.
inline constexpr std::string_view WIRES_INCOMPATIBLE = "Несовместимые клеммы.";
// _change_wire chooses this text when the target id is empty and the next one when it is not.
inline constexpr std::string_view WIRE_REMOVED = "Провод удалён.";
inline constexpr std::string_view WIRE_CONNECTED = "Провод подключён.";
// Receives the material's name from the catalog, or its id if the catalog has no row for it.
inline constexpr std::string_view TRAVELLER_MATERIAL = "Материал игрушки — %s.";
// Width comes first, then height. Both arrive already formatted by format_int, so a width of 20
// and a height of 12 would read 20 × 12.
inline constexpr std::string_view FIELD_SIZE = "Размер поля: %d × %d.";
inline constexpr std::string_view BUDGET_SAVED = "Настройки бюджета сохранены.";
// Shown when the last remaining kit would be switched off, which _toggle_kit refuses.
inline constexpr std::string_view KEEP_ONE_KIT = "Оставьте хотя бы один доступный набор.";
inline constexpr std::string_view KITS_UPDATED = "Доступные наборы обновлены.";
inline constexpr std::string_view DIFFICULTY_SAVED = "Сложность кампании сохранена.";
inline constexpr std::string_view SCOPE_LEVEL = "Деталь попадёт в уровень и будет закреплена у игрока.";
inline constexpr std::string_view SCOPE_TEST = "Деталь останется в авторском тесте.";
// One message covers all the rope fields, so it names both accepted forms: a single length or a
// pair of coordinates. _apply_rope_settings also returns it to its caller.
inline constexpr std::string_view ROPE_FIELDS = "Введите длину или две координаты крепления в пикселях.";
inline constexpr std::string_view ROPE_FIELDS_EN = "Enter a length or two hook coordinates in pixels.";
inline constexpr std::string_view RUN_GOING = "Прогон идёт. Нажмите «Сброс», чтобы вернуться к расстановке.";
inline constexpr std::string_view GOAL_PROGRESS = "Финиш принял %d из %d.";
// The first placeholder is a whole sentence that stands before the score, so it must bring its own
// full stop.
inline constexpr std::string_view RUN_SCORED = "%s Зачтено %d очк.";
inline constexpr std::string_view RUN_RESET = "Исходная расстановка восстановлена.";
inline constexpr std::string_view TEST_STOPPED = "Тест остановлен. Правки сохранены в расстановке.";
inline constexpr std::string_view TEST_PLAYING = "Тест идёт.";
inline constexpr std::string_view TEST_ENDED = "Тест завершён.";
inline constexpr std::string_view TEST_PAUSED = "Тест на паузе. Можно менять детали.";

// ---- score line ----
inline constexpr std::string_view SCORE = "Сложность сборки   %d";
inline constexpr std::string_view PLAYER_BUDGET = "Бюджет   %d / %d";
inline constexpr std::string_view REFERENCE_BUDGET = "Бюджет эталона   %d";
// The first two placeholders touch, so any space or sign between them has to come with the
// arguments.
inline constexpr std::string_view LAST_RUN = "%s%s   %d";

// ---- size row ----
inline constexpr std::string_view SIZE_PERCENT = "%d%%";
inline constexpr std::string_view SIZE_BASE = "База";
// The text placeholder stands directly before the number, which leaves room for a sign: "+" and 2
// would read as +2.
inline constexpr std::string_view SIZE_SECTIONS = "%s%d секц.";

}  // namespace cranklet::workshop_text
