/*
 * Keeps a 32-bit screen in step with a palette picture by redrawing just what differs. prepare
 * builds the picture plus pointer in composed_, compares it with shown_, and leaves its findings
 * in changes_, repaint_ and controls_due_. draw uses these up and swaps the two buffers. Each draw
 * needs its own prepare first, as a second draw would swap the older picture back into shown_.
 */
#include "platform/surface/picture_presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/surface/changed_rects.h"

bool picture_presenter::prepare(const surface_view& view, int w, int h, colour_map map, const void* context,
                                const pointer_overlay& pointer, const screen_overlay* overlay) {
    if (w != screen_w_ || h != screen_h_) repaint_ = true;
    overlay_ = overlay;
    // The controls over the screen came, went or moved: what they covered is drawn again.
    if (overlay_ && overlay_->layout_changed()) repaint_ = true;
    // dirty() reports a change once, so the result is held here until draw, even if prepare runs
    // several times before it.
    controls_due_ = (overlay_ && overlay_->dirty()) || controls_due_;
    map_ = map;
    context_ = context;
    screen_w_ = w;
    screen_h_ = h;
    if (w <= 0 || h <= 0) {  // a screen without pixels: nothing to draw, all of it once it has some
        have_picture_ = false;
        changes_.clear();
        return false;
    }
    // A 1920 x 1080 screen gives a 1440 x 1080 picture at x = 240.
    const pixel_rect place = letterbox_4_3(w, h);
    have_picture_ = view.width > 0 && view.height > 0;
    picture_w_ = view.width;
    if (have_picture_ &&
        (view.width != scaler_.src_w() || view.height != scaler_.src_h() || !(place == scaler_.place()))) {
        scaler_.configure(view.width, view.height, place);
        repaint_ = true;
    }
    if (have_picture_) {
        const size_t n = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
        // The arrow goes into this copy, so a pointer move shows up as an ordinary difference at
        // both its old and new place.
        composed_.assign(view.pixels, view.pixels + n);
        paint_pointer_arrow(composed_.data(), view.width, view.height, view.width, pointer);
        // Buffers of unequal size must not reach changed_rects, which is skipped when repaint_ is
        // set.
        if (shown_.size() != n) repaint_ = true;
        // A new map or context alone is not noticed here; forget_screen forces the remapping.
        if (remap_ || std::memcmp(shown_palette_, view.palette, sizeof shown_palette_) != 0) {
            remap_ = false;
            std::memcpy(shown_palette_, view.palette, sizeof shown_palette_);
            for (int i = 0; i < 256; ++i) mapped_[i] = map(view.palette[i], context);
            repaint_ = true;
        }
    }
    // Emptying shown_ makes this happen once, not on every prepare while graphics is closed.
    if (!have_picture_ && !shown_.empty()) {  // graphics closed: the screen goes black
        shown_.clear();
        repaint_ = true;
    }
    changes_.clear();
    if (repaint_)
        changes_.push_back({0, 0, view.width, view.height});
    else if (have_picture_)
        changes_ = changed_rects(shown_.data(), composed_.data(), view.width, view.height);
    return !changes_.empty() || repaint_ || (controls_due_ && overlay_ && overlay_->shown());
}

std::vector<pixel_rect> picture_presenter::draw(uint32_t* pixels, int pitch, uint32_t black) {
    std::vector<pixel_rect> sent;
    // Returning before the flags are cleared keeps the repaint pending until the screen has
    // pixels.
    if (screen_w_ <= 0 || screen_h_ <= 0) return sent;
    if (repaint_) {
        // The letterbox, or all of the screen while graphics is closed.
        const std::vector<pixel_rect> bars = have_picture_ ? outside_of(screen_w_, screen_h_, scaler_.place())
                                                           : std::vector<pixel_rect>{{0, 0, screen_w_, screen_h_}};
        for (const pixel_rect& b : bars) {
            for (int y = b.y; y < b.bottom(); ++y)
                std::fill_n(pixels + static_cast<size_t>(y) * pitch + b.x, b.w, black);
            sent.push_back(b);
        }
    }
    if (have_picture_) {
        for (const pixel_rect& c : changes_) {
            const pixel_rect r = scaler_.draw(composed_.data(), picture_w_, mapped_, c, pixels, pitch);
            if (!r.empty()) sent.push_back(r);
        }
        shown_.swap(composed_);
    }
    // The controls over it all, drawn again whenever anything under them
    // may have been.
    if (overlay_ && overlay_->shown() && map_ && (controls_due_ || !sent.empty()))
        for (const pixel_rect& r : overlay_->paint(pixels, pitch, screen_w_, screen_h_, map_, context_))
            sent.push_back(r);
    controls_due_ = false;
    repaint_ = false;
    changes_.clear();
    return sent;
}
