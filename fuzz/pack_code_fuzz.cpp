// Pasted pack codes and pack files through the pack page's receiver: any
// text gives either a message and no review, or "" and the review at the
// end of the frame; applying every change the review offers leaves the
// editor's catalogue valid, and the author's catalogue is never broken by
// what came in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/packs.hpp"
#include "ui/tree.hpp"
#include "workshop/pack_editor.hpp"
#include "workshop/pack_review.hpp"

namespace {

using cranklet::Json;
using cranklet::PackEditor;
using cranklet::Packs;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "pack_code_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cranklet::ui::UiTree tree({900, 700});
  auto* editor = tree.root().add<PackEditor>();
  int commits = 0;
  editor->show_packs(Packs::stock(), Json::array({"garage"}), [&commits](const Json& packs, const Json&) {
    require(Packs::validate(packs).ok, "a commit of a catalogue that does not pass the check");
    ++commits;
    return std::string();
  });
  tree.update_layout();
  const std::string answer = editor->load_code(text);
  const bool read = Packs::decode(text).ok;
  require(answer.empty() == read, "the receiver's answer disagrees with the reader");
  require(!editor->review->is_open(), "the review opened before the end of the frame");
  tree.end_frame();
  require(editor->review->is_open() == read, "a read code did not open the review");
  if (read) {
    cranklet::PackReview& review = *editor->review.get();
    if (!review.apply_button->disabled()) review.apply_button->pressed.emit();
    require(Packs::validate(editor->packs).ok, "the editor holds a catalogue that does not pass the check");
    require(commits <= 1, "one review applied more than once");
  }
  tree.end_frame();
  return 0;
}
