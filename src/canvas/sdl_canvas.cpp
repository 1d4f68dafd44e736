/*
 * Turns shapes, pictures and text into triangles in an ImGui draw list and sends them to an SDL
 * renderer. The draw calls take local coordinates, move them to pixels with to_pixels() and queue
 * them in the Batch; flush() replays the queue as SDL geometry calls and empties it. Because
 * drawing is delayed, whatever changes the render target, clears it, reads it back or destroys a
 * texture in use has to flush first. Bound targets form a stack that also parks the outer
 * transform and clip state. A software renderer gets hard edges and coarser shadows, an
 * accelerated one gets alpha fringes. The headless canvas runs the same path on a surface in
 * memory.
 */
#include "canvas/sdl_canvas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "canvas/fonts.hpp"
#include "platform/png_encode.hpp"

namespace cranklet::gfx {

namespace {

constexpr float kPi = 3.14159265358979f;
// Shaped text kept at most: entries and texture pixels.
constexpr std::size_t kTextEntries = 768;
// Counted as width times height: 8 << 20 is 8388608 pixels, about 32 MiB at four bytes each.
// evict_texts() applies whichever of the two limits is passed first.
constexpr std::size_t kTextPixels = 8u << 20;

// flush() hands these values to SDL as SDL_Color, so the bytes must lie in memory as r, g, b, a.
// ImGui's default packing does that on a little-endian machine; its BGRA packing option would swap
// red and blue.
ImU32 packed(Color c) {
  auto b = c.to_bytes();
  return IM_COL32(b[0], b[1], b[2], b[3]);
}

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// Outward miter offsets (unit at a straight edge) of a closed outline.
std::vector<Vec2> outline_normals(std::span<const Vec2> p) {
  std::size_t n = p.size();
  std::vector<Vec2> out(n);
  if (n < 3) return out;
  // With y pointing down, a positive area means clockwise on screen. The winding picks the side of
  // the normal: for a clockwise box the top edge runs along (1, 0) and gets (0, -1), which is up
  // and outward. An outline mirrored by a transform therefore still gets outward normals.
  const bool clockwise = signed_area(p) > 0;
  auto edge_normal = [&](Vec2 a, Vec2 b) {
    Vec2 d = (b - a).normalized();
    return clockwise ? Vec2{d.y, -d.x} : Vec2{-d.y, d.x};
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + n - 1) % n, k = (i + 1) % n;
    // Repeated points have no edge direction, so the search walks past them to the nearest
    // different neighbour on each side. The guard ends the walk after n steps when all points
    // coincide; such a point then keeps a zero offset.
    for (std::size_t guard = 0; guard < n && p[j] == p[i]; ++guard) j = (j + n - 1) % n;
    for (std::size_t guard = 0; guard < n && p[k] == p[i]; ++guard) k = (k + 1) % n;
    if (p[j] == p[i] || p[k] == p[i]) continue;
    Vec2 n1 = edge_normal(p[j], p[i]), n2 = edge_normal(p[i], p[k]);
    Vec2 m = (n1 + n2) * 0.5f;
    // m is the mean of two unit normals, so dividing by its squared length makes it reach one unit
    // out from both edges. At a square corner (0, -1) and (1, 0) give m = (0.5, -0.5), d2 = 0.5
    // and the offset (1, -1). The factor is capped at 16, which keeps a needle-sharp corner from
    // reaching further than 4 units.
    float d2 = Vec2::dot(m, m);
    if (d2 > 1e-6f) m = m * std::min(1.0f / d2, 16.0f);
    out[i] = m;
  }
  return out;
}

// Corner outlines of a rounded rectangle, clockwise on screen, each corner
// with `counts[c]` points (1: a sharp corner).
std::vector<Vec2> rounded_outline(const Rect& r, const std::array<Vec2, 4>& radii, const std::array<int, 4>& counts) {
  std::vector<Vec2> out;
  const Vec2 centers[4] = {{r.x + radii[0].x, r.y + radii[0].y},
                           {r.right() - radii[1].x, r.y + radii[1].y},
                           {r.right() - radii[2].x, r.bottom() - radii[2].y},
                           {r.x + radii[3].x, r.bottom() - radii[3].y}};
  // Corners go top left, top right, bottom right, bottom left, each sweeping a quarter turn. With
  // y down, the top left arc starts at pi (leftmost point) and ends at 1.5 pi (topmost), where the
  // top right one takes over.
  const float starts[4] = {kPi, 1.5f * kPi, 0, 0.5f * kPi};
  for (int c = 0; c < 4; ++c) {
    int n = std::max(1, counts[c]);
    for (int i = 0; i < n; ++i) {
      // A single point sits in the middle of its quarter turn, which also avoids dividing by n - 1
      // = 0. With radius zero the angle has no effect and the point is the corner itself; a higher
      // count with radius zero gives that many equal points.
      float t = n == 1 ? 0.5f : float(i) / float(n - 1);
      float a = starts[c] + t * 0.5f * kPi;
      out.push_back({centers[c].x + std::cos(a) * radii[c].x, centers[c].y + std::sin(a) * radii[c].y});
    }
  }
  return out;
}

// The triangles of a filled rounded rectangle whose outline came from
// rounded_outline: a fan round each corner's centre, the middle between the
// four centres and a strip along each side. (One fan over the whole outline
// would make long thin triangles, which rasterize slowly.) The centres are
// appended to pos.
std::vector<int> rounded_fill(std::vector<Vec2>& pos, const std::array<Vec2, 4>& centres,
                              const std::array<int, 4>& counts) {
  std::vector<int> tri;
  // The outline has to start at index 0 of pos and be all that pos holds, since the fans below
  // count its points from zero. The four centres land right behind it, at c0 to c0 + 3.
  int c0 = int(pos.size());
  pos.insert(pos.end(), centres.begin(), centres.end());
  int first[4], last[4];
  int at = 0;
  for (int c = 0; c < 4; ++c) {
    int n = std::max(1, counts[c]);
    first[c] = at;
    last[c] = at + n - 1;
    for (int i = at; i + 1 < at + n; ++i) tri.insert(tri.end(), {c0 + c, i, i + 1});
    at += n;
  }
  tri.insert(tri.end(), {c0, c0 + 1, c0 + 2, c0, c0 + 2, c0 + 3});
  // Each side strip joins the end of one corner's arc, the start of the next one's and their two
  // centres. With 9 points per corner the whole fill is 32 fan triangles, 2 in the middle and 8 in
  // the strips.
  for (int c = 0; c < 4; ++c) {
    int n = (c + 1) % 4;
    tri.insert(tri.end(), {last[c], first[n], c0 + n, last[c], c0 + n, c0 + c});
  }
  return tri;
}

// Has to use the same corner order and the same formulas as rounded_outline, or the fans would not
// meet their arcs. The result is in the units of r, so a caller working in pixels still has to
// transform it.
std::array<Vec2, 4> corner_centres(const Rect& r, const std::array<Vec2, 4>& radii) {
  return {Vec2{r.x + radii[0].x, r.y + radii[0].y}, Vec2{r.right() - radii[1].x, r.y + radii[1].y},
          Vec2{r.right() - radii[2].x, r.bottom() - radii[2].y}, Vec2{r.x + radii[3].x, r.bottom() - radii[3].y}};
}

// Radii scaled down together so that no side holds more than its length.
std::array<float, 4> fitted_radii(const Rect& r, std::array<float, 4> radius) {
  // Negative, infinite and NaN radii become zero here, so the sums below stay meaningful.
  for (float& v : radius) v = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
  float k = 1;
  // One factor serves all four corners, which keeps their proportions. A 100 x 40 box with radii
  // of 30 fits along the top (60 of 100) but not down the side (60 of 40), so k = 40 / 60 and
  // every radius becomes 20.
  auto limit = [&](float a, float b, float side) {
    if (a + b > side && a + b > 0) k = std::min(k, side / (a + b));
  };
  limit(radius[0], radius[1], r.w);
  limit(radius[3], radius[2], r.w);
  limit(radius[0], radius[3], r.h);
  limit(radius[1], radius[2], r.h);
  for (float& v : radius) v *= std::max(k, 0.0f);
  return radius;
}

// Dashes of a path: each a polyline of its own.
std::vector<std::vector<Vec2>> dash_runs(std::span<const Vec2> pts, bool closed, float dash, float gap) {
  std::vector<std::vector<Vec2>> runs;
  std::vector<Vec2> path(pts.begin(), pts.end());
  if (closed && !path.empty()) path.push_back(path.front());
  if (path.size() < 2) return runs;
  float pattern = dash + gap;
  // The negated comparisons also reject NaN, which a plain "dash <= 0" would let through.
  if (!(dash > 0) || !(gap >= 0) || !std::isfinite(pattern)) return runs;
  // Without a gap the dashes would touch end to end, so the path goes out as one run and keeps its
  // joins.
  if (!(gap > 0)) {
    runs.push_back(path);
    return runs;
  }
  float phase = 0;  // distance into the current pattern
  bool on = true;
  std::vector<Vec2> current{path[0]};
  // Counts dashes and gaps alike. When the limit is passed, the runs found so far are returned and
  // the rest of the path stays undrawn.
  std::size_t pieces = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    Vec2 a = path[i], b = path[i + 1];
    float len = (b - a).length();
    float at = 0;
    // Each step ends at the next pattern change or at the end of the segment, whichever is nearer.
    // On a straight path of length 10 with dash 4 and gap 2 the runs are 0 to 4 and 6 to 10. The
    // phase carries over to the next segment and the segment's end is added to the current run, so
    // a dash bends round a corner.
    while (at < len) {
      float left = (on ? dash : gap) - phase;
      float step = std::min(left, len - at);
      at += step;
      phase += step;
      Vec2 p = a + (b - a) * (at / len);
      if (on) current.push_back(p);
      // The small tolerance absorbs rounding in the summed steps, which could otherwise leave a
      // sliver of a dash or gap to walk.
      if (phase >= (on ? dash : gap) - 1e-6f) {
        if (on && current.size() >= 2) runs.push_back(std::move(current));
        // The vector may just have been moved from; clearing it puts it back in a known empty
        // state before it is filled again.
        current.clear();
        on = !on;
        phase = 0;
        if (on) current.push_back(p);
        // A pathological pattern on a long path must not run away.
        if (++pieces > 200000) return runs;
      }
    }
  }
  // The path may end inside a dash, which is then kept at its shorter length.
  if (on && current.size() >= 2) runs.push_back(std::move(current));
  return runs;
}

}  // namespace

// The queue between the draw calls and flush(). The list keeps a pointer to shared, so shared has
// to be declared, and thereby constructed, before it. The clip is remembered here as well, to
// notice changes and to carry it across a flush.
struct SdlCanvas::Batch {
  ImDrawListSharedData shared;
  ImDrawList list;
  ImVec4 clip{0, 0, 0, 0};

  Batch() : list(&shared) {
    // The list picks these flags up in _ResetForNewFrame, so they have to be set before the first
    // reset(). AllowVtxOffset lets a list with 16-bit indices hold more than 65535 vertices by
    // starting a new vertex range. Textured antialiased lines are left off, since no font atlas is
    // bound here.
    shared.InitialFlags =
        ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    shared.SetCircleTessellationMaxError(0.3f);
    shared.TexUvWhitePixel = ImVec2(0, 0);
  }

  void reset(ImVec4 clip_rect) {
    list._ResetForNewFrame();
    list._FringeScale = 1.0f;
    clip = clip_rect;
    shared.ClipRectFullscreen = clip_rect;
    // These two entries stay at the bottom of their stacks until the next reset. The null texture
    // means plain colour, and each draw that pushes a texture has to pop it again to get back to
    // it.
    list.PushClipRect({clip.x, clip.y}, {clip.z, clip.w});
    list.PushTextureID(nullptr);
  }

  bool empty() const { return list.IdxBuffer.Size == 0; }

  void set_clip(ImVec4 c) {
    // A changed clip makes the list start a new command, and each command costs at least one SDL
    // call, so an equal clip is left alone to keep batches long.
    if (c.x == clip.x && c.y == clip.y && c.z == clip.z && c.w == clip.w) return;
    clip = c;
    list.PopClipRect();
    list.PushClipRect({c.x, c.y}, {c.z, c.w});
  }

  // Writes a fan-free indexed fill: vertices (with colours) and triangles.
  void triangles(std::span<const Vec2> pos, std::span<const ImU32> col, std::span<const int> tri) {
    // ImDrawIdx has 16 bits by default, so one shape can't address 65536 vertices or more; such a
    // shape is dropped whole. col must hold one entry for each position.
    if (pos.empty() || tri.empty() || pos.size() >= 65536) return;
    list.PrimReserve(int(tri.size()), int(pos.size()));
    // Has to be read after PrimReserve: when the 16-bit range would overflow, that call starts a
    // new vertex range and sets the running index back to zero.
    ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
    for (std::size_t i = 0; i < pos.size(); ++i) list.PrimWriteVtx(im(pos[i]), shared.TexUvWhitePixel, col[i]);
    for (int i : tri) list.PrimWriteIdx(ImDrawIdx(base + i));
  }
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, DesignView view, bool present)
    : renderer_(renderer), view_(view), present_(present), batch_(std::make_unique<Batch>()) {
  if (renderer_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      // Decides whether create_target() tries a blend mode of its own for premultiplied colour; it
      // still falls back to plain blending if the renderer refuses it.
      premultiplied_targets_ = !software;
      // The software rasterizer tests a pixel half a pixel further on than
      // its centre; moving the geometry by as much puts edges where the
      // outline says.
      pixel_offset_ = software ? 0.5f : 0.0f;
      // It also snaps every vertex to a whole pixel and blends each
      // translucent triangle through a scratch surface of its own, so a
      // one-pixel alpha fringe would cost much and smooth little: shapes get
      // hard edges there.
      smooth_ = !software;
    }
  }
  Vec2 px = target_pixels();
  batch_->reset({0, 0, px.x, px.y});
}

// The renderer isn't destroyed here, and it must still exist if any texture is left. A
// HeadlessCanvas has already released everything in its own destructor, so this call then finds
// empty containers.
SdlCanvas::~SdlCanvas() { release_all(); }

// Destroys pictures, targets and cached text alike. The batch is neither drawn nor emptied, so
// nothing queued with a texture may be flushed afterwards. A second call finds nothing left to do.
void SdlCanvas::release_all() {
  for (auto& [id, tex] : textures_) {
    if (tex) SDL_DestroyTexture(tex);
  }
  textures_.clear();
  for (auto& e : text_cache_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  text_cache_.clear();
  text_index_.clear();
  text_pixels_ = 0;
}

// Tries an accelerated renderer first and a software one second; vsync is only asked for in the
// first case. The result may be null if both fail, and *accelerated is then false too. The caller
// gets the renderer to destroy.
SDL_Renderer* SdlCanvas::create_renderer(SDL_Window* window, bool vsync, bool* accelerated) {
  if (!window) return nullptr;
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  bool accel = r != nullptr;
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (accelerated) *accelerated = accel;
  return r;
}

void SdlCanvas::set_view(const DesignView& view) {
  // What is queued was placed with the old view and goes out before the change. The clip has to be
  // worked out again afterwards because it depends on view_.scale.
  flush();
  view_ = view;
  sync_clip();
}

Vec2 SdlCanvas::size() const {
  if (!targets_.empty()) return targets_.back().picture.size();
  return view_.size;
}

// The extent in real pixels, whereas size() gives the extent in drawing units. The two agree
// inside a bound target, which is drawn at one unit per pixel. Without a renderer the result is
// zero.
Vec2 SdlCanvas::target_pixels() const {
  if (!targets_.empty()) return targets_.back().picture.size();
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

Transform SdlCanvas::to_pixels() const {
  if (!targets_.empty()) return transform();
  // The canvas transform applies first and the view second. Inside a target the view is left out,
  // so a picture looks the same whatever the window's scale.
  return view_.to_pixels() * transform();
}

void SdlCanvas::sync_clip() {
  Vec2 px = target_pixels();
  ImVec4 c{0, 0, px.x, px.y};
  if (auto clip = clip_rect()) {
    // The clip rectangle is kept in drawing units. At a view scale of 1.5 a clip from 100 to 150
    // becomes 150 to 225 pixels.
    float k = targets_.empty() ? view_.scale : 1.0f;
    c.x = std::clamp(clip->x * k, 0.0f, px.x);
    c.y = std::clamp(clip->y * k, 0.0f, px.y);
    // The far edges are clamped from the near ones up, so the width can't turn negative. On a
    // target 200 wide, a clip starting at 300 gives 200 to 200: an empty rectangle, which flush()
    // skips.
    c.z = std::clamp(clip->right() * k, c.x, px.x);
    c.w = std::clamp(clip->bottom() * k, c.y, px.y);
  }
  batch_->set_clip(c);
}

void SdlCanvas::clip_changed() { sync_clip(); }

// Sends the queued commands in the order they were drawn, then empties the batch. It draws into
// whichever render target SDL has set at that moment, which is why target changes flush before
// they switch.
void SdlCanvas::flush() {
  if (!renderer_) return;
  ImDrawList& list = batch_->list;
  if (!batch_->empty()) {
    Vec2 px = target_pixels();
    // The vertices are moved in place. That happens once per vertex, because the batch is reset at
    // the end of this call.
    if (pixel_offset_ != 0) {
      for (ImDrawVert& v : list.VtxBuffer) {
        v.pos.x += pixel_offset_;
        v.pos.y += pixel_offset_;
      }
    }
    const ImDrawVert* vtx = list.VtxBuffer.Data;
    const ImDrawIdx* idx = list.IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.ElemCount == 0) continue;
      // Rounds outward to whole pixels, so a partly covered pixel is still drawn: 10.4 to 20.2
      // becomes x = 10 and a width of 11.
      SDL_Rect r{int(std::floor(cmd.ClipRect.x)), int(std::floor(cmd.ClipRect.y)), 0, 0};
      r.w = int(std::ceil(cmd.ClipRect.z)) - r.x;
      r.h = int(std::ceil(cmd.ClipRect.w)) - r.y;
      if (r.w <= 0 || r.h <= 0) continue;
      bool full = r.x <= 0 && r.y <= 0 && r.x + r.w >= int(px.x) && r.y + r.h >= int(px.y);
      SDL_RenderSetClipRect(renderer_, full ? nullptr : &r);
      // The indices of a command are relative to its VtxOffset, so both the vertex pointer and the
      // count handed to SDL start from there.
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      int count = list.VtxBuffer.Size - int(cmd.VtxOffset);
      auto* tex = static_cast<SDL_Texture*>(cmd.TextureId);
      if (!smooth_ && !tex) {
        // The software renderer has a much faster path for opaque triangles:
        // runs of them go out on their own.
        const ImDrawIdx* ix = idx + cmd.IdxOffset;
        auto opaque = [&](unsigned t) {
          for (unsigned k = 0; k < 3; ++k) {
            if ((v[ix[t + k]].col & IM_COL32_A_MASK) != IM_COL32_A_MASK) return false;
          }
          return true;
        };
        unsigned start = 0;
        // Groups neighbouring triangles of the same kind without reordering them, since their
        // order decides what lies on top. Two opaque triangles followed by a translucent one give
        // two calls, for indices 0 to 5 and 6 to 8.
        while (start + 3 <= cmd.ElemCount) {
          bool run_opaque = opaque(start);
          unsigned end = start + 3;
          while (end + 3 <= cmd.ElemCount && opaque(end) == run_opaque) end += 3;
          // Geometry without a texture uses the renderer's draw blend mode, while textured
          // geometry uses the mode set on its texture. The mode set here is put back to blending
          // after the loop.
          SDL_SetRenderDrawBlendMode(renderer_, run_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_RenderGeometryRaw(renderer_, nullptr, &v->pos.x, int(sizeof(ImDrawVert)),
                                reinterpret_cast<const SDL_Color*>(&v->col), int(sizeof(ImDrawVert)), &v->uv.x,
                                int(sizeof(ImDrawVert)), count, ix + start, int(end - start), int(sizeof(ImDrawIdx)));
          ++draw_calls_;
          start = end;
        }
        continue;
      }
      SDL_RenderGeometryRaw(renderer_, tex, &v->pos.x, int(sizeof(ImDrawVert)),
                            reinterpret_cast<const SDL_Color*>(&v->col), int(sizeof(ImDrawVert)), &v->uv.x,
                            int(sizeof(ImDrawVert)), count, idx + cmd.IdxOffset, int(cmd.ElemCount),
                            int(sizeof(ImDrawIdx)));
      ++draw_calls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  // The clip survives the flush, so draws that follow in the same frame stay inside it.
  ImVec4 clip = batch_->clip;
  batch_->reset(clip);
}

void SdlCanvas::begin_frame(Color color) {
  begin_frame_over();
  clear(color);
}

// Starts a frame on top of what the window already shows. Leftover drawing goes out first, then
// targets that were never ended are dropped along with their parked states. The call counter is
// zeroed after that flush, so it covers the new frame only.
void SdlCanvas::begin_frame_over() {
  flush();
  targets_.clear();
  if (renderer_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  reset_state();
  draw_calls_ = 0;
  Vec2 px = target_pixels();
  batch_->reset({0, 0, px.x, px.y});
}

void SdlCanvas::end_frame() {
  flush();
  if (renderer_ && present_) SDL_RenderPresent(renderer_);
}

void SdlCanvas::clear(Color color) {
  // Earlier drawing has to go out first; left in the queue it would be sent after the clear and
  // show up on top of it.
  flush();
  if (!renderer_) return;
  auto b = color.to_bytes();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, b[0], b[1], b[2], b[3]);
  SDL_RenderClear(renderer_);
}

// ---- shapes ----------------------------------------------------------------

void SdlCanvas::stroke(std::span<const Vec2> local, Color color, float width, bool closed, bool antialiased) {
  antialiased = antialiased && smooth_;
  if (local.size() < 2 || color.a <= 0 || !(width > 0)) return;
  Transform t = to_pixels();
  std::vector<ImVec2> px;
  px.reserve(local.size());
  for (const Vec2& p : local) {
    Vec2 q = t.apply(p);
    // One infinite or NaN point drops the whole line, rather than feeding a broken triangle to the
    // renderer.
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    // Points that fall on the same pixel position are merged, since a segment of length zero has
    // no direction to build a width from.
    if (!px.empty() && px.back().x == q.x && px.back().y == q.y) continue;
    px.push_back(im(q));
  }
  if (closed && px.size() > 2 && px.front().x == px.back().x && px.front().y == px.back().y) px.pop_back();
  if (px.size() < 2) return;
  float thickness = width * t.scale_factor();
  if (antialiased) {
    batch_->list.AddPolyline(px.data(), int(px.size()), packed(color), closed ? ImDrawFlags_Closed : 0, thickness);
    return;
  }
  // Hard edges: a quad per segment and bevels at the joins.
  std::size_t n = px.size();
  std::size_t segments = closed ? n : n - 1;
  // Hard-edged lines are at least one pixel wide, however small the scale makes them.
  float half = std::max(thickness, 1.0f) * 0.5f;
  std::vector<Vec2> pos;
  std::vector<int> tri;
  std::vector<Vec2> normals(segments);
  for (std::size_t i = 0; i < segments; ++i) {
    Vec2 a{px[i].x, px[i].y}, b{px[(i + 1) % n].x, px[(i + 1) % n].y};
    Vec2 d = (b - a).normalized();
    if (smooth_) {
      normals[i] = Vec2{-d.y, d.x} * half;
    } else {
      // Offsets along the minor axis, sized so that the width across the
      // line stays right: two vertices a whole number of pixels apart stay so
      // when the software rasterizer snaps them, so thin lines never vanish.
      bool flat = std::fabs(d.x) >= std::fabs(d.y);
      float k = flat ? std::fabs(d.x) : std::fabs(d.y);
      // A width measured along one axis is larger than the width across a slanted line. At 45
      // degrees a width of 3 is 3 / 0.707 = 4.24 along the axis, rounded to 4, so the offsets are
      // 2 to each side.
      float h = std::max(std::round(2 * half / std::max(k, 0.5f)), 1.0f) * 0.5f;
      normals[i] = flat ? Vec2{0, h} : Vec2{h, 0};
    }
    int base = int(pos.size());
    pos.insert(pos.end(), {a + normals[i], b + normals[i], b - normals[i], a - normals[i]});
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Joins of thin lines would fill gaps too small to see.
  for (std::size_t i = 0; i < segments && thickness > 2; ++i) {
    // The last segment of an open line has no successor, so its end gets no join.
    if (!closed && i + 1 >= segments) break;
    std::size_t j = (i + 1) % segments;
    Vec2 p{px[(i + 1) % n].x, px[(i + 1) % n].y};
    int base = int(pos.size());
    // A triangle goes on both sides of the joint because the turn may go either way; the one on
    // the inner side falls within the segments.
    pos.insert(pos.end(), {p, p + normals[i], p + normals[j], p - normals[i], p - normals[j]});
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 3, base + 4});
  }
  std::vector<ImU32> col(pos.size(), packed(color));
  batch_->triangles(pos, col, tri);
}

// Expects px in pixels already, and either one colour or one for each point. Nothing is drawn if
// the outline can't be triangulated.
void SdlCanvas::fill_outline(std::vector<Vec2>& px, std::span<const Color> colors, bool antialiased) {
  antialiased = antialiased && smooth_;
  std::vector<int> tri = triangulate(px);
  if (tri.empty()) return;
  std::vector<ImU32> col(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) col[i] = packed(colors.size() == 1 ? colors[0] : colors[i]);
  if (!antialiased) {
    batch_->triangles(px, col, tri);
    return;
  }
  // Half a pixel in, half out: the edge sits where the outline says.
  std::vector<Vec2> normals = outline_normals(px);
  std::size_t n = px.size();
  // The first n points are the inset outline and the next n the outset one. The inner ring keeps
  // the order of px, so the triangles found above fit it unchanged.
  std::vector<Vec2> pos(2 * n);
  std::vector<ImU32> c(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    pos[i] = px[i] - normals[i] * 0.5f;
    pos[n + i] = px[i] + normals[i] * 0.5f;
    c[i] = col[i];
    // Only alpha drops to zero. The colour stays, so the fringe fades out without turning dark.
    c[n + i] = col[i] & ~IM_COL32_A_MASK;
  }
  tri.reserve(tri.size() + 6 * n);
  for (std::size_t i = 0; i < n; ++i) {
    int a = int(i), b = int((i + 1) % n);
    int oa = int(n) + a, ob = int(n) + b;
    tri.insert(tri.end(), {a, b, ob, a, ob, oa});
  }
  batch_->triangles(pos, c, tri);
}

void SdlCanvas::do_draw_line(Vec2 from, Vec2 to, Color color, float width, bool antialiased) {
  Vec2 pts[2] = {from, to};
  stroke(pts, color, width, false, antialiased);
}

void SdlCanvas::do_draw_polyline(std::span<const Vec2> points, Color color, float width, bool closed,
                                 bool antialiased) {
  stroke(points, color, width, closed, antialiased);
}

void SdlCanvas::do_draw_dashed_polyline(std::span<const Vec2> points, Color color, float width, float dash,
                                        float gap, bool closed, bool antialiased) {
  // Dash and gap are measured in local units like the points, so they scale with the drawing. Each
  // dash is stroked as an open line.
  for (const auto& run : dash_runs(points, closed, dash, gap)) stroke(run, color, width, false, antialiased);
}

bool SdlCanvas::do_draw_polygon(std::span<const Vec2> points, Color color, bool antialiased) {
  Color one[1] = {color};
  return do_draw_colored_polygon(points, std::span<const Color>(one, 1), antialiased);
}

bool SdlCanvas::do_draw_colored_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                                        bool antialiased) {
  if (colors.size() != 1 && colors.size() != points.size()) return false;
  // Judged on the points as given, before the transform, so the answer tells about the shape and
  // not about where it lands. True is returned even if the colour is fully transparent.
  if (triangulate(points).empty()) return false;
  Transform t = to_pixels();
  // Distinct points only, keeping their colours.
  std::vector<Vec2> px;
  std::vector<Color> cols;
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vec2 q = t.apply(points[i]);
    // A point and its colour are skipped together; otherwise the later colours would slide onto
    // the wrong corners.
    if (!px.empty() && px.back() == q) continue;
    px.push_back(q);
    cols.push_back(colors.size() == 1 ? colors[0] : colors[i]);
  }
  while (px.size() > 1 && px.front() == px.back()) {
    px.pop_back();
    cols.pop_back();
  }
  fill_outline(px, cols, antialiased);
  return true;
}

void SdlCanvas::do_draw_mesh(std::span<const Vertex> vertices, std::span<const int> indices, Picture picture) {
  if (vertices.empty() || indices.size() < 3 || vertices.size() >= 65536) return;
  // All indices are checked before anything is queued. The batch is shared, so an index out of
  // range would pick up another shape's vertices.
  for (int i : indices) {
    if (i < 0 || std::size_t(i) >= vertices.size()) return;
  }
  SDL_Texture* tex = texture(picture);
  // A picture whose texture is gone draws nothing, instead of turning into a plain coloured mesh.
  if (picture && !tex) return;
  Transform t = to_pixels();
  ImDrawList& list = batch_->list;
  if (tex) list.PushTextureID(tex);
  // Left-over indices that don't fill a triangle are ignored: 8 indices draw 2 triangles.
  std::size_t tri_count = indices.size() / 3 * 3;
  list.PrimReserve(int(tri_count), int(vertices.size()));
  ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
  for (const Vertex& v : vertices) list.PrimWriteVtx(im(t.apply(v.position)), im(v.uv), packed(v.color));
  for (std::size_t i = 0; i < tri_count; ++i) list.PrimWriteIdx(ImDrawIdx(base + indices[i]));
  if (tex) list.PopTextureID();
}

void SdlCanvas::do_draw_circle(Vec2 center, float radius, Color color, int segments, bool antialiased) {
  if (!(radius > 0) || color.a <= 0) return;
  antialiased = antialiased && smooth_;
  // Without a usable segment count the number follows the radius in pixels, so a circle stays
  // round when the view is enlarged.
  int n = segments > 2 ? segments : circle_segments(radius * pixel_scale());
  std::vector<Vec2> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * float(i) / float(n);
    pts[std::size_t(i)] = center + Vec2{std::cos(a), std::sin(a)} * radius;
  }
  Transform t = to_pixels();
  for (Vec2& p : pts) p = t.apply(p);
  // Convex: a fan is enough, and cheaper than ear clipping.
  std::vector<int> tri;
  std::size_t m = pts.size();
  std::vector<ImU32> col(antialiased ? 2 * m : m, packed(color));
  std::vector<Vec2> pos;
  if (antialiased) {
    std::vector<Vec2> normals = outline_normals(pts);
    pos.resize(2 * m);
    for (std::size_t i = 0; i < m; ++i) {
      pos[i] = pts[i] - normals[i] * 0.5f;
      pos[m + i] = pts[i] + normals[i] * 0.5f;
      col[m + i] &= ~IM_COL32_A_MASK;
    }
  } else {
    pos = pts;
  }
  for (std::size_t i = 1; i + 1 < m; ++i) tri.insert(tri.end(), {0, int(i), int(i + 1)});
  if (antialiased) {
    for (std::size_t i = 0; i < m; ++i) {
      int a = int(i), b = int((i + 1) % m);
      tri.insert(tri.end(), {a, b, int(m) + b, a, int(m) + b, int(m) + a});
    }
  }
  batch_->triangles(pos, col, tri);
}

void SdlCanvas::do_draw_circle_outline(Vec2 center, float radius, Color color, float width, int segments,
                                       bool antialiased) {
  if (!(radius > 0)) return;
  int n = segments > 2 ? segments : circle_segments(radius * pixel_scale());
  std::vector<Vec2> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * float(i) / float(n);
    pts[std::size_t(i)] = center + Vec2{std::cos(a), std::sin(a)} * radius;
  }
  stroke(pts, color, width, true, antialiased);
}

void SdlCanvas::do_draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color color,
                            float width, int point_count, bool antialiased) {
  if (!(radius > 0) || !std::isfinite(start_angle) || !std::isfinite(end_angle)) return;
  float sweep = end_angle - start_angle;
  bool full = std::fabs(sweep) >= 2 * kPi - 1e-5f;
  int n = point_count;
  if (n < 2) {
    float turns = std::min(std::fabs(sweep) / (2 * kPi), 1.0f);
    // Takes the arc's share of a full circle's segments, plus one because n points make n - 1
    // segments. If a full circle took 32, a quarter turn would get 8 + 1 = 9 points.
    n = std::max(2, int(std::ceil(float(circle_segments(radius * pixel_scale())) * turns)) + 1);
  }
  n = std::min(n, 4096);
  std::vector<Vec2> pts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = start_angle + sweep * float(i) / float(n - 1);
    pts[std::size_t(i)] = center + Vec2{std::cos(a), std::sin(a)} * radius;
  }
  // After exactly one turn the last point lies on the first. It is dropped and the line closed
  // instead, so the seam gets a join like the other points.
  if (full && n > 3) {
    pts.pop_back();
    stroke(pts, color, width, true, antialiased);
  } else {
    stroke(pts, color, width, false, antialiased);
  }
}

void SdlCanvas::do_draw_rect(const Rect& r, Color color) {
  if (r.empty() || color.a <= 0) return;
  Transform t = to_pixels();
  std::vector<Vec2> px = {t.apply(r.position()), t.apply({r.right(), r.y}), t.apply({r.right(), r.bottom()}),
                          t.apply({r.x, r.bottom()})};
  Color one[1] = {color};
  // Square on the pixel grid needs no fringe; a turned one does.
  fill_outline(px, one, !t.axis_aligned());
}

void SdlCanvas::do_draw_rect_outline(const Rect& r, Color color, float width) {
  // Unlike a filled rectangle, one with no width or height is let through: stroke() merges the
  // equal corners and draws a line.
  if (r.w < 0 || r.h < 0) return;
  Vec2 pts[4] = {r.position(), {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  // The line is centred on the rectangle's edge, so half of its width lies outside r.
  stroke(pts, color, width, true, !to_pixels().axis_aligned());
}

void SdlCanvas::do_draw_rounded_rect(const Rect& r, float radius, Color color, int corner_segments) {
  StyleBox style;
  style.background = color;
  style.set_radius(radius);
  style.corner_detail = corner_segments;
  style.anti_aliasing = 1;
  do_draw_style_box(r, style);
}

// Paints from back to front: shadow, border fringe, border, centre. Outlines are built in local
// units and then transformed, while fringes and the soft shadow are offset afterwards, in pixels.
void SdlCanvas::do_draw_style_box(const Rect& r, const StyleBox& style) {
  if (r.empty()) return;
  Transform t = to_pixels();
  const int detail = std::clamp(style.corner_detail, 1, 64);
  auto px_of = [&](std::vector<Vec2> pts) {
    for (Vec2& p : pts) p = t.apply(p);
    return pts;
  };
  // Joins two outlines with a quad per edge. Both must have the same number of points in the same
  // order, which is why outlines that get paired are built with the same counts.
  auto ring = [&](const std::vector<Vec2>& inner, const std::vector<Vec2>& outer, ImU32 ci, ImU32 co) {
    std::size_t n = inner.size();
    std::vector<Vec2> pos(inner);
    pos.insert(pos.end(), outer.begin(), outer.end());
    std::vector<ImU32> col(2 * n, ci);
    for (std::size_t i = n; i < 2 * n; ++i) col[i] = co;
    std::vector<int> tri;
    for (std::size_t i = 0; i < n; ++i) {
      int a = int(i), b = int((i + 1) % n);
      tri.insert(tri.end(), {a, b, int(n) + b, a, int(n) + b, int(n) + a});
    }
    batch_->triangles(pos, col, tri);
  };
  // pts is in pixels, but r and radii are in local units: the centres are worked out there and
  // then transformed.
  auto fill = [&](const std::vector<Vec2>& pts, const Rect& r, const std::array<Vec2, 4>& radii,
                  const std::array<int, 4>& counts, ImU32 c) {
    std::vector<Vec2> pos = pts;
    std::array<Vec2, 4> centres = corner_centres(r, radii);
    for (Vec2& p : centres) p = t.apply(p);
    std::vector<int> tri = rounded_fill(pos, centres, counts);
    std::vector<ImU32> col(pos.size(), c);
    batch_->triangles(pos, col, tri);
  };
  auto offset = [](const std::vector<Vec2>& pts, const std::vector<Vec2>& normals, float d) {
    std::vector<Vec2> out(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) out[i] = pts[i] + normals[i] * d;
    return out;
  };

  std::array<float, 4> radius = fitted_radii(r, style.corner_radius);
  std::array<int, 4> counts;
  std::array<Vec2, 4> outer_radii;
  for (int c = 0; c < 4; ++c) {
    // A rounded corner with detail 8 gets 9 points, for 8 segments; a sharp one needs a single
    // point.
    counts[c] = radius[c] > 0 ? detail + 1 : 1;
    outer_radii[c] = {radius[c], radius[c]};
  }
  const float aa = smooth_ ? std::max(0.0f, style.anti_aliasing) : 0.0f;

  // Shadow: the box's shape moved by the offset, fading out over its size.
  if (style.shadow.a > 0 && (style.shadow_size > 0 || style.shadow_offset != Vec2{})) {
    Rect sr{r.x + style.shadow_offset.x, r.y + style.shadow_offset.y, r.w, r.h};
    ImU32 c = packed(style.shadow);
    if (smooth_) {
      std::vector<Vec2> shape = px_of(rounded_outline(sr, outer_radii, counts));
      fill(shape, sr, outer_radii, counts, c);
      // The fade is at least one pixel wide, so a shadow that has an offset but no size still gets
      // a smooth edge.
      float soft = std::max(style.shadow_size * t.scale_factor(), 1.0f);
      ring(shape, offset(shape, outline_normals(shape), soft), c, c & ~IM_COL32_A_MASK);
    } else {
      // The software renderer pays for every translucent triangle: a hard
      // shadow, grown by half its soft size, with coarser corners.
      std::array<int, 4> coarse;
      // With detail 8 a rounded corner drops from 9 points to 5, and it never goes below 3.
      for (int k = 0; k < 4; ++k) coarse[k] = counts[k] > 1 ? std::max(3, detail / 2 + 1) : 1;
      Rect grown = sr.grown(style.shadow_size * 0.5f);
      std::array<Vec2, 4> grown_radii = outer_radii;
      // A rounded corner grows with the box so that its arc keeps its centre: with a shadow size
      // of 8 the box grows by 4 per side and a radius of 10 becomes 14. Sharp corners stay sharp.
      for (Vec2& v : grown_radii) {
        if (v.x > 0) v = v + Vec2{style.shadow_size * 0.5f, style.shadow_size * 0.5f};
      }
      std::vector<Vec2> shape = px_of(rounded_outline(grown, grown_radii, coarse));
      fill(shape, grown, grown_radii, coarse, c);
    }
  }

  const auto& bw = style.border_width;  // left, top, right, bottom
  bool has_border = style.border.a > 0 && (bw[0] > 0 || bw[1] > 0 || bw[2] > 0 || bw[3] > 0);
  std::vector<Vec2> outer = px_of(rounded_outline(r, outer_radii, counts));
  std::vector<Vec2> normals = outline_normals(outer);

  if (!has_border) {
    if (!style.draw_center || style.background.a <= 0) return;
    ImU32 c = packed(style.background);
    if (aa > 0) {
      std::vector<Vec2> in = offset(outer, normals, -aa * 0.5f);
      fill(in, r, outer_radii, counts, c);
      ring(in, offset(outer, normals, aa * 0.5f), c, c & ~IM_COL32_A_MASK);
    } else {
      fill(outer, r, outer_radii, counts, c);
    }
    return;
  }

  // Negative border widths count as zero. A 100 x 50 box with borders 2, 4, 2 and 4 leaves an
  // inner area of 96 x 42.
  Rect ir{r.x + std::max(0.0f, bw[0]), r.y + std::max(0.0f, bw[1]), r.w - std::max(0.0f, bw[0]) - std::max(0.0f, bw[2]),
          r.h - std::max(0.0f, bw[1]) - std::max(0.0f, bw[3])};
  ImU32 border = packed(style.border);
  std::vector<Vec2> edge = outer;
  if (aa > 0) {
    edge = offset(outer, normals, -aa * 0.5f);
    ring(edge, offset(outer, normals, aa * 0.5f), border, border & ~IM_COL32_A_MASK);
  }
  // The borders meet or overlap and leave no centre, so the whole box is filled in the border
  // colour.
  if (ir.empty()) {
    fill(edge, r, outer_radii, counts, border);  // all border
    return;
  }
  // The inner arcs keep the centres of the outer ones, so with unequal borders they become
  // elliptical. A radius of 10 with a left border of 2 and a top one of 4 gives 8 by 6. A border
  // thicker than the radius leaves a sharp inner corner.
  std::array<Vec2, 4> inner_radii = {
      Vec2{std::max(0.0f, radius[0] - bw[0]), std::max(0.0f, radius[0] - bw[1])},
      Vec2{std::max(0.0f, radius[1] - bw[2]), std::max(0.0f, radius[1] - bw[1])},
      Vec2{std::max(0.0f, radius[2] - bw[2]), std::max(0.0f, radius[2] - bw[3])},
      Vec2{std::max(0.0f, radius[3] - bw[0]), std::max(0.0f, radius[3] - bw[3])}};
  // Uses the outer box's counts even where an inner radius is zero; the repeated points keep both
  // outlines paired for ring().
  std::vector<Vec2> inner = px_of(rounded_outline(ir, inner_radii, counts));
  ring(inner, edge, border, border);
  if (style.draw_center && style.background.a > 0) fill(inner, ir, inner_radii, counts, packed(style.background));
}

// ---- pictures --------------------------------------------------------------

SDL_Texture* SdlCanvas::texture(Picture picture) const {
  if (!picture) return nullptr;
  auto found = textures_.find(picture.id);
  return found == textures_.end() ? nullptr : found->second;
}

Picture SdlCanvas::upload(const Image& image) {
  if (!renderer_ || !image.valid()) return {};
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!tex) return {};
  if (SDL_UpdateTexture(tex, nullptr, image.rgba.data(), image.width * 4) != 0) {
    SDL_DestroyTexture(tex);
    return {};
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  // Ids come from one counter shared with create_target() and aren't handed out again, so a
  // Picture that was freed finds no texture instead of someone else's.
  Picture pic{next_id_++, image.width, image.height};
  textures_[pic.id] = tex;
  return pic;
}

void SdlCanvas::free_picture(Picture picture) {
  auto found = textures_.find(picture.id);
  if (found == textures_.end()) return;
  for (const auto& t : targets_) {
    if (t.picture == picture) return;  // bound now: kept
  }
  flush();  // the batch may still refer to it
  if (found->second) SDL_DestroyTexture(found->second);
  textures_.erase(found);
}

void SdlCanvas::textured_quad(SDL_Texture* tex, const std::array<Vec2, 4>& px, const std::array<Vec2, 4>& uv,
                              Color modulate) {
  ImDrawList& list = batch_->list;
  // Pushed before the vertices are reserved, so that they fall into a command carrying this
  // texture. px and uv must list their corners in the same order round the quad.
  list.PushTextureID(tex);
  list.PrimReserve(6, 4);
  ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
  ImU32 c = packed(modulate);
  for (int i = 0; i < 4; ++i) list.PrimWriteVtx(im(px[std::size_t(i)]), im(uv[std::size_t(i)]), c);
  for (int i : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(ImDrawIdx(base + i));
  list.PopTextureID();
}

namespace {

// Texture coordinates of a source rectangle, given in the picture's pixels
// (which are the texture's unless the picture is stored smaller than it is
// laid out). A strict sub-region is sampled between its outer texel centres
// so that filtering never reaches into the neighbouring cells of an atlas.
std::array<Vec2, 4> region_uv(Picture picture, const Rect& source, SDL_Texture* tex) {
  float w = float(picture.width), h = float(picture.height);
  int tw = picture.width, th = picture.height;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // Half a texel, expressed in the picture's units. A picture 200 wide stored in a texture of 100
  // gives 0.5 * 200 / 100 = 1.
  const float half_x = tw > 0 ? 0.5f * w / float(tw) : 0.5f, half_y = th > 0 ? 0.5f * h / float(th) : 0.5f;
  Rect s = source;
  bool sub = s.x > 0 || s.y > 0 || s.right() < w || s.bottom() < h;
  if (sub) {
    // A region narrower than one texel shrinks to its middle instead of turning inside out. For a
    // picture stored at full size, a cell from 16 to 32 is sampled from 16.5 to 31.5.
    float ix = std::min(half_x, s.w / 2), iy = std::min(half_y, s.h / 2);
    s = {s.x + ix, s.y + iy, s.w - 2 * ix, s.h - 2 * iy};
  }
  return {Vec2{s.x / w, s.y / h}, Vec2{s.right() / w, s.y / h}, Vec2{s.right() / w, s.bottom() / h},
          Vec2{s.x / w, s.bottom() / h}};
}

// Premultiplied blending doesn't scale the source colour by alpha, so the tint has to do it: white
// at half opacity becomes 0.5 in all four channels.
Color target_modulate(Color c, bool premultiplied) {
  return premultiplied ? Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a} : c;
}

}  // namespace

void SdlCanvas::do_draw_picture(Picture picture, const Rect& dest, Color modulate) {
  do_draw_picture_region(picture, picture.bounds(), dest, modulate);
}

void SdlCanvas::do_draw_picture_region(Picture picture, const Rect& source, const Rect& dest, Color modulate) {
  std::array<Vec2, 4> quad = {dest.position(), Vec2{dest.right(), dest.y}, Vec2{dest.right(), dest.bottom()},
                              Vec2{dest.x, dest.bottom()}};
  do_draw_picture_quad(picture, source, quad, modulate);
}

void SdlCanvas::do_draw_picture_quad(Picture picture, const Rect& source, const std::array<Vec2, 4>& dest,
                                     Color modulate) {
  SDL_Texture* tex = texture(picture);
  if (!tex || source.empty() || modulate.a <= 0) return;
  // Only the source is cut to the picture; dest stays as it is, so the part that remains is
  // stretched over all of it.
  Rect s = source.intersection(picture.bounds());
  if (s.empty()) return;
  Transform t = to_pixels();
  std::array<Vec2, 4> px;
  for (std::size_t i = 0; i < 4; ++i) px[i] = t.apply(dest[i]);
  // The blend mode doubles as the mark of a premultiplied texture: uploaded pictures have the
  // plain one, and only create_target() sets another.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  textured_quad(tex, px, region_uv(picture, s, tex), target_modulate(modulate, mode != SDL_BLENDMODE_BLEND));
}

// Cuts the picture to the ellipse that fits dest, with a soft rim made of vertex alpha. It doesn't
// depend on smooth_, so a software renderer gets the soft rim too.
void SdlCanvas::do_draw_picture_circle(Picture picture, const Rect& source, const Rect& dest, Color modulate) {
  SDL_Texture* tex = texture(picture);
  if (!tex || dest.empty() || source.empty()) return;
  Rect s = source.intersection(picture.bounds());
  if (s.empty()) return;
  Transform t = to_pixels();
  float radius_px = std::max(dest.w, dest.h) * 0.5f * t.scale_factor();
  int n = circle_segments(radius_px);
  std::array<Vec2, 4> uv = region_uv(picture, s, tex);
  Vec2 uv0 = uv[0], uv1 = uv[2];
  auto vertex = [&](float fx, float fy, Color c) {
    // (fx, fy) in 0..1 across dest.
    Vertex v;
    v.position = {dest.x + fx * dest.w, dest.y + fy * dest.h};
    v.uv = {uv0.x + (uv1.x - uv0.x) * fx, uv0.y + (uv1.y - uv0.y) * fy};
    v.color = c;
    return v;
  };
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  Color solid = target_modulate(modulate, mode != SDL_BLENDMODE_BLEND);
  Color clear = target_modulate(modulate.with_alpha(0), mode != SDL_BLENDMODE_BLEND);
  // A centre, a ring at the start of the soft edge and one at its end.
  std::vector<Vertex> verts;
  verts.reserve(std::size_t(2 * n + 1));
  verts.push_back(vertex(0.5f, 0.5f, solid));
  for (int ring = 0; ring < 2; ++ring) {
    // The rim takes the last 3 percent of the radius: in a dest 100 wide the picture is solid up
    // to 48.5 from the centre and gone at 50.
    float k = ring == 0 ? 0.485f : 0.5f;
    for (int i = 0; i < n; ++i) {
      float a = 2 * kPi * float(i) / float(n);
      verts.push_back(vertex(0.5f + std::cos(a) * k, 0.5f + std::sin(a) * k, ring == 0 ? solid : clear));
    }
  }
  std::vector<int> idx;
  idx.reserve(std::size_t(9 * n));
  for (int i = 0; i < n; ++i) {
    // Vertex 0 is the centre, 1 to n the solid ring and n + 1 to 2n the clear one. Each step makes
    // one triangle of the disc and two of the rim, hence the 9 indices.
    int a = 1 + i, b = 1 + (i + 1) % n;
    idx.insert(idx.end(), {0, a, b, a, b, n + b, a, n + b, n + a});
  }
  ImDrawList& list = batch_->list;
  list.PushTextureID(tex);
  list.PrimReserve(int(idx.size()), int(verts.size()));
  ImDrawIdx base = ImDrawIdx(list._VtxCurrentIdx);
  for (const Vertex& v : verts) {
    auto b = v.color.to_bytes();
    list.PrimWriteVtx(im(t.apply(v.position)), im(v.uv), IM_COL32(b[0], b[1], b[2], b[3]));
  }
  for (int i : idx) list.PrimWriteIdx(ImDrawIdx(base + i));
  list.PopTextureID();
}

// ---- text ------------------------------------------------------------------

const SdlCanvas::TextEntry* SdlCanvas::text_texture(std::string_view line, const Font& font, int pixel_size) {
  // The key is the text, a separator, the pixel size and a letter for the style bits; bold with
  // underline is 'a' + 5 = 'f'. Colour is left out because the glyphs are drawn white and tinted
  // through the vertices, so one texture serves any colour.
  std::string key(line);
  key += '\x1f';
  key += std::to_string(pixel_size);
  key += char('a' + (font.bold ? 1 : 0) + (font.italic ? 2 : 0) + (font.underline ? 4 : 0) + (font.strike ? 8 : 0));
  auto found = text_index_.find(key);
  if (found != text_index_.end()) {
    // Moves the entry to the front, which marks it as used last. Splicing keeps list iterators
    // valid, so the index needs no update.
    text_cache_.splice(text_cache_.begin(), text_cache_, found->second);
    return &*found->second;
  }
  // An entry is stored even if the face or the texture can't be made. It then has no texture, and
  // the same text isn't tried again on every draw.
  TextEntry entry;
  entry.key = key;
  if (TTF_Font* face = fonts().face(font, pixel_size)) {
    std::string s(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.width = surface->w;
      entry.height = surface->h;
      SDL_FreeSurface(surface);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
    }
  }
  text_pixels_ += std::size_t(entry.width) * std::size_t(entry.height);
  text_cache_.push_front(std::move(entry));
  text_index_[key] = text_cache_.begin();
  const TextEntry* result = &text_cache_.front();
  // The newest entry is at the front and evict_texts() leaves at least one, so result outlives
  // this call. A later call may evict it, so callers have to use it straight away.
  evict_texts();
  return result;
}

void SdlCanvas::evict_texts() {
  bool flushed = false;
  // The last entry is kept even if it alone exceeds the pixel limit, because text_texture() is
  // about to return it.
  while (text_cache_.size() > 1 && (text_cache_.size() > kTextEntries || text_pixels_ > kTextPixels)) {
    if (!flushed) {
      flush();  // queued text may use the texture about to go
      flushed = true;
    }
    TextEntry& last = text_cache_.back();
    text_pixels_ -= std::size_t(last.width) * std::size_t(last.height);
    if (last.texture) SDL_DestroyTexture(last.texture);
    text_index_.erase(last.key);
    text_cache_.pop_back();
  }
}

void SdlCanvas::do_draw_text(std::string_view text, Vec2 at, const Font& font, Color color, TextOrigin origin) {
  if (text.empty() || color.a <= 0 || !renderer_) return;
  Transform t = to_pixels();
  float k = t.scale_factor();
  if (!(k > 0) || !std::isfinite(k)) return;
  // Glyphs are rasterized for their size on screen, not scaled up: a font of 20 at a scale of 1.5
  // asks for 30 pixels.
  int px = Fonts::pixel_size(font.size * k);
  TTF_Font* face = fonts().face(font, px);
  if (!face) return;
  // Local units per texture pixel.
  float unit = 1.0f / k;
  float line_step = line_height(font);
  float top = origin == TextOrigin::top ? at.y : at.y - float(TTF_FontAscent(face)) * unit;
  std::size_t start = 0;
  int line_no = 0;
  // The loop ends at the last piece without a newline. Empty lines queue nothing but still count,
  // so the lines after them keep their places; "a\n\nb" draws b two steps below a.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      const TextEntry* e = text_texture(line, font, px);
      if (e && e->texture) {
        float y = top + float(line_no) * line_step;
        float w = float(e->width) * unit, h = float(e->height) * unit;
        std::array<Vec2, 4> quad = {t.apply({at.x, y}), t.apply({at.x + w, y}), t.apply({at.x + w, y + h}),
                                    t.apply({at.x, y + h})};
        textured_quad(e->texture, quad, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, color);
      }
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
    ++line_no;
  }
}

// ---- render targets --------------------------------------------------------

Picture SdlCanvas::create_target(int width, int height) {
  if (!renderer_ || width <= 0 || height <= 0) return {};
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!tex) return {};
  // What a target holds is premultiplied (blending onto transparent black
  // multiplies colour by alpha), so it is drawn with the matching blend
  // where the renderer offers one.
  bool premultiplied = false;
  if (premultiplied_targets_) {
    SDL_BlendMode pm =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The call fails on a renderer that can't do this blend, and the target then uses the plain
    // mode. The mode that sticks tells the picture draws and read_target() how the colours are
    // stored.
    premultiplied = SDL_SetTextureBlendMode(tex, pm) == 0;
  }
  if (!premultiplied) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  // The queue belongs to the target bound now, so it goes out before the new texture is bound for
  // clearing. The earlier target is set again afterwards, so a target can be created in the middle
  // of a frame.
  flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, tex) == 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderTarget(renderer_, previous);
  Picture pic{next_id_++, width, height};
  textures_[pic.id] = tex;
  return pic;
}

bool SdlCanvas::begin_target(Picture target) {
  SDL_Texture* tex = texture(target);
  if (!tex) return false;
  int access = 0;
  if (SDL_QueryTexture(tex, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_TARGET) return false;
  for (const auto& t : targets_) {
    if (t.picture == target) return false;  // already bound further out
  }
  flush();
  if (SDL_SetRenderTarget(renderer_, tex) != 0) return false;
  Target t{target, State{}, {}};
  // Swaps the canvas state with a fresh one: drawing into the target starts without the outer
  // transform or clip, and the outer state waits in t until end_target() swaps it back.
  swap_stack(t.state, t.stack);
  targets_.push_back(std::move(t));
  batch_->reset({0, 0, float(target.width), float(target.height)});
  return true;
}

void SdlCanvas::end_target() {
  if (targets_.empty()) return;
  // Has to come before the pop, while both SDL and target_pixels() still refer to the target being
  // finished. An end_target() without a matching begin does nothing.
  flush();
  Target t = std::move(targets_.back());
  targets_.pop_back();
  swap_stack(t.state, t.stack);
  SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : texture(targets_.back().picture));
  Vec2 px = target_pixels();
  batch_->reset({0, 0, px.x, px.y});
  // The reset opened the clip to the full size of the outer target; this narrows it again to the
  // clip of the state just restored.
  sync_clip();
}

Image SdlCanvas::read_target(Picture target) {
  SDL_Texture* tex = texture(target);
  if (!tex) return {};
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(tex, nullptr, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_TARGET) return {};
  // Without this the drawing still in the queue would be missing from the picture.
  flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
  bool ok = SDL_SetRenderTarget(renderer_, tex) == 0 &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  if (!ok) return {};
  // A target drawn with the premultiplied blend holds premultiplied colour.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(tex, &mode);
  if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) {
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
      const unsigned a = img.rgba[i + 3];
      if (a == 0 || a == 255) continue;
      // Divides the colour by alpha, rounding to the nearest value: 64 stored at alpha 128 gives
      // (64 * 255 + 64) / 128 = 128. The cap catches colours stored brighter than their alpha
      // allows.
      for (std::size_t c = 0; c < 3; ++c) img.rgba[i + c] = std::uint8_t(std::min(255u, (img.rgba[i + c] * 255u + a / 2) / a));
    }
  }
  return img;
}

// ---- headless ---------------------------------------------------------------

std::unique_ptr<HeadlessCanvas> HeadlessCanvas::create(int width, int height, float scale) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !(scale > 0)) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  DesignView view;
  view.scale = scale;
  view.pixels = {float(width), float(height)};
  // The drawing area is the pixel size divided by the scale: 960 x 1840 at scale 2 gives a 480 x
  // 920 column.
  view.design = view.size = {float(width) / scale, float(height) / scale};
  return std::unique_ptr<HeadlessCanvas>(new HeadlessCanvas(surface, renderer, view));
}

HeadlessCanvas::HeadlessCanvas(SDL_Surface* surface, SDL_Renderer* renderer, DesignView view)
    : SdlCanvas(renderer, view, false), surface_(surface) {}

// The order matters: textures belong to the renderer and the renderer draws into the surface, so
// they go in that order. The textures can't be left to the base destructor, which runs once the
// renderer is gone.
HeadlessCanvas::~HeadlessCanvas() {
  release_all();
  SDL_DestroyRenderer(renderer());
  SDL_FreeSurface(surface_);
}

int HeadlessCanvas::pixel_width() const { return surface_->w; }

int HeadlessCanvas::pixel_height() const { return surface_->h; }

Image HeadlessCanvas::snapshot() {
  flush();
  // flush() only hands the batch to SDL, which may queue commands itself; this makes SDL carry
  // them out before the surface is read.
  SDL_RenderFlush(renderer());
  Image img;
  img.width = surface_->w;
  img.height = surface_->h;
  img.rgba.resize(std::size_t(img.width) * img.height * 4);
  SDL_LockSurface(surface_);
  for (int y = 0; y < img.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + std::size_t(y) * surface_->pitch;
    // Copied row by row because the surface's pitch may be larger than four bytes per pixel, while
    // Image has no padding.
    std::copy(row, row + std::size_t(img.width) * 4, img.rgba.begin() + std::ptrdiff_t(std::size_t(y) * img.width * 4));
  }
  SDL_UnlockSurface(surface_);
  return img;
}

// Copies the whole picture for a single pixel; to test many, take one snapshot() and read from
// that.
Color HeadlessCanvas::pixel(int x, int y) { return snapshot().pixel(x, y); }

bool HeadlessCanvas::save_png(const std::string& path) { return gfx::save_png(snapshot(), path); }

bool save_png(const Image& image, const std::string& path) {
  if (!image.valid()) return false;
  return png::write_file(path, image.rgba, image.width, image.height, 4).ok;
}

}  // namespace cranklet::gfx
