/*
 * Holds three short conversations as constant tables, each line in Russian, English and Turkish,
 * and hands them out as JSON messages. MESSAGES picks a list by channel name. The first call turns
 * all three tables into lists through build, and later calls return references to those same
 * lists.
 */
#include "game/chat_examples.hpp"

#include <map>
#include <string>

namespace cranklet {

namespace {

// The tables fill this by position, so the order of ru, en and tr matters: swapped members would
// still compile and show the wrong language. The views point at string literals, which last for
// the whole program.
struct Sample {
  std::string_view speaker, ru, en, tr;
};

// "general" opens with the cat, the other two with the mentor; the two take
// turns.
constexpr Sample GENERAL[] = {
    {"murka", "Я уронила банку с гайками. Они раскатились под верстак.",
     "I knocked over the jar of nuts. They rolled under the workbench.",
     "Somun kavanozunu devirdim. Hepsi tezgâhın altına yuvarlandı."},
    {"mentor", "Ничего, достанем магнитом. Главное — лапы не порежь.",
     "No harm done, we'll fish them out with a magnet. Just mind your paws.",
     "Sorun değil, mıknatısla çıkarırız. Yeter ki patilerine dikkat et."},
    {"murka", "Одна гайка закатилась в мой ботинок. Теперь это моя гайка.",
     "One nut rolled into my boot. It's my nut now.",
     "Bir somun botumun içine kaçtı. Artık o benim somunum."},
    {"mentor", "Хорошо, оставь себе. Остальные сложим обратно в банку.",
     "Fine, keep it. The rest go back in the jar.",
     "Peki, sende kalsın. Gerisini kavanoza geri koyalım."},
};

constexpr Sample CLAN[] = {
    {"mentor", "Вечером обещают дождь. Пойдём гулять всё равно?",
     "Rain is due this evening. Shall we go for a walk anyway?",
     "Akşam yağmur bekleniyor. Yine de yürüyüşe çıkalım mı?"},
    {"murka", "Только если ты понесёшь зонт. И меня, если будут лужи.",
     "Only if you carry the umbrella. And me, if there are puddles.",
     "Şemsiyeyi sen taşırsan olur. Su birikintisi varsa beni de."},
    {"mentor", "Договорились. Возьму большой зонт, под ним поместимся вдвоём.",
     "Deal. I'll take the big umbrella, there's room for both of us.",
     "Anlaştık. Büyük şemsiyeyi alırım, altına ikimiz de sığarız."},
    {"murka", "И давай вернёмся до темноты. Я не люблю мокрый хвост.",
     "And let's be back before dark. I don't like a wet tail.",
     "Bir de karanlık basmadan dönelim. Islak kuyruğu sevmem."},
};

constexpr Sample DIRECT[] = {
    {"mentor", "Мурка, на столе лежал кусок пирога. Ты не видела, куда он делся?",
     "Murka, there was a slice of pie on the table. Have you seen where it went?",
     "Murka, masada bir dilim turta vardı. Nereye gittiğini gördün mü?"},
    {"murka", "Пирог? Какой пирог? Я весь день спала на подоконнике.",
     "Pie? What pie? I slept on the windowsill all day.",
     "Turta mı? Ne turtası? Bütün gün pencere kenarında uyudum."},
    {"mentor", "А крошки на твоих усах тоже спали на подоконнике?",
     "And did the crumbs on your whiskers sleep on the windowsill too?",
     "Bıyıklarındaki kırıntılar da mı pencere kenarında uyudu?"},
    {"murka", "Ладно, он был очень вкусный. В следующий раз оставлю тебе половину.",
     "All right, it was very tasty. Next time I'll leave you half.",
     "Tamam, çok lezzetliydi. Bir dahaki sefere yarısını sana bırakırım."},
};

// Takes a reference to an array of exactly four, so a table of any other length fails to compile.
std::vector<ChatMessage> build(const Sample (&samples)[4]) {
  std::vector<ChatMessage> out;
  for (const Sample& s : samples) {
    // The three texts are nested under their language codes, the keys by which a reader picks one.
    // The views are copied into strings, so the messages own their text.
    Json text = Json::object();
    text["ru"] = std::string(s.ru);
    text["en"] = std::string(s.en);
    text["tr"] = std::string(s.tr);
    Json message = Json::object();
    message["speaker"] = std::string(s.speaker);
    message["text"] = std::move(text);
    out.push_back(std::move(message));
  }
  return out;
}

}  // namespace

// The returned reference stays valid until the program shuts down, so callers may keep it and need
// not copy.
const std::vector<ChatMessage>& ChatExamples::MESSAGES(std::string_view channel) {
  // Static locals are built once, on the first call, and the language makes that safe across
  // threads. The empty list gives an unknown channel something valid to refer to, so callers can
  // loop without a check.
  static const std::vector<ChatMessage> general = build(GENERAL), clan = build(CLAN), direct = build(DIRECT), none;
  if (channel == "general") return general;
  if (channel == "clan") return clan;
  if (channel == "direct") return direct;
  return none;
}

}  // namespace cranklet
