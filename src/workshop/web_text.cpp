/*
 * Turns story drafts, captions and picture files into plain values for a page: a counter line, a
 * tree of markup pieces, a data URL. The WebText functions keep no state. PictureUrls does: it
 * calls picture_url on a path's first request and answers later ones from its map.
 */
#include "workshop/web_text.hpp"

#include <algorithm>
#include <cmath>

#include "canvas/canvas.hpp"
#include "canvas/image_ops.hpp"
#include "model/story_markup.hpp"
#include "platform/base64.hpp"
#include "platform/page_bridge.hpp"
#include "platform/text.hpp"

namespace cranklet {

std::string WebText::clip(std::string_view text, std::size_t limit) { return text::truncate(text, limit); }

std::string WebText::story_status(const StoryDraft& draft) {
  const std::string raw = draft.raw_caption();
  std::string status = text::fill("%d / %d", {std::to_string(text::length(raw)), std::to_string(StoryData::MAX_LENGTH)});
  if (draft.index >= 0 && raw.empty() && !draft.preview_caption().empty())
    status = text::fill(std::string(FALLBACK_NOTE), {status});
  return status;
}

std::vector<WebText::Node> WebText::bubble(std::string_view caption) {
  const std::string cut = text::truncate(caption, StoryData::MAX_LENGTH);
  std::vector<Node> root;
  // The open elements, innermost last; paired tags always nest properly.
  std::vector<std::vector<Node>*> open{&root};
  for (const MarkupToken& t : StoryMarkup::tokens(cut)) {
    if (!t.is_tag()) {
      if (!t.text.empty()) open.back()->push_back(Node{0, t.text, {}});
      continue;
    }
    if (!t.close) {
      open.back()->push_back(Node{t.tag, {}, {}});
      // Pieces go only to the innermost list, so the parent's vector cannot grow and move this
      // child while it is open; the pointer stays valid until its pop.
      open.push_back(&open.back()->back().children);
    } else if (open.size() > 1) {
      open.pop_back();
    }
  }
  return root;
}

std::string WebText::picture_url(const std::string& path, int width) {
  const auto image = gfx::Canvas::load_image(path);
  if (!image || !image->valid() || width < 1) return {};
  // A 400 by 300 picture at width 150 gives 112.5, rounded to 113; a 1000 by 2 one gives 0.3,
  // raised to 1.
  const int height = std::max(1, int(std::lround(double(image->height) * width / image->width)));
  const std::string png = gfx::encode_png(gfx::resize_lanczos(*image, width, height));
  if (png.empty()) return {};
  return std::string(page::PNG_DATA_URL) + base64::encode(png);
}

const std::string& PictureUrls::url(const std::string& path) {
  auto found = _urls.find(path);
  if (found != _urls.end()) return found->second;
  ++encodings;
  // An empty result is kept too, so a failed path is not tried again. Map entries never move, so
  // the returned reference survives later inserts.
  return _urls.emplace(path, WebText::picture_url(path)).first->second;
}

}  // namespace cranklet
