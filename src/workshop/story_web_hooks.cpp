// The workshop's browser sections for the mentor lines and the stories, and
// the frame renderer beside the story form.
#include <memory>

#include "workshop/story_preview.hpp"
#include "workshop/story_web_editor.hpp"
#include "workshop/web_dialogue.hpp"
#include "workshop/workshop.hpp"

namespace cranklet {

// Null until the editor exists and its section is built, so callers must test the result. The
// pointer leads into the object that story_web_editor holds, so it must not outlive that object.
EditorWebPage* Workshop::_story_web_section() {
  return story_web_editor && story_web_editor->built() ? &story_web_editor->pane : nullptr;
}

EditorWebPage* Workshop::_dialogue_web_section() {
  return web_dialogue && web_dialogue->built() ? &web_dialogue->pane : nullptr;
}

void Workshop::_edit_web_dialogue(const Json& value) {
  if (!_services.page) return;
  // Created once and reused: later calls only load new content through edit().
  if (!web_dialogue) web_dialogue = std::make_shared<WebDialogue>(*_services.page);
  web_dialogue->edit(
      value, [this](const Json& dialogue) { return _save_dialogue(dialogue); }, [this] { _back_workspace(); });
}

void Workshop::_edit_web_story(const std::string& page, const std::string& title) {
  if (!_services.page) return;
  if (!story_web_editor) story_web_editor = std::make_shared<StoryWebEditor>(*_services.page);
  // The given title is used only for a page other than "entry_story", and only when it is not
  // empty; otherwise story_title(page) supplies the heading.
  story_web_editor->edit(
      page == "entry_story" || title.empty() ? story_title(page) : title, _story_sessions[page],
      [this, page](const Json& story) { return _commit_story(story, page); }, [this] { _back_workspace(); },
      [this](const StoryDraft& draft) { _preview_story(draft); });
}

void use_story_preview(Workshop& workshop, StoryEditorPreview::Services services) {
  // Each call of this factory makes its own preview. The three seam functions share ownership of
  // it, so it lives as long as one of them is kept.
  workshop.make_story_preview = [services](Workshop& owner) {
    auto preview = std::make_shared<StoryEditorPreview>(services);
    preview->rendered.connect(owner, [&owner](const std::string& encoded) { owner._receive_story_frame(encoded); });
    Workshop::StoryPreviewSeam seam;
    seam.set_context = [preview](const LevelDocument& level, int number) { preview->set_context(level, number); };
    seam.present = [preview](const StoryDraft& draft) { preview->present(draft); };
    seam.picture = [preview](gfx::Canvas& canvas) {
      // Rendering comes first, so that the picture returned is of this frame.
      preview->viewport.render(canvas);
      return preview->viewport.picture();
    };
    return seam;
  };
}

}  // namespace cranklet
