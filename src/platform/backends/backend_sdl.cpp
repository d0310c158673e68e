// A real window through SDL2: the picture at a true 4:3 whatever the mode's
// pixel shape, the keyboard as the PC reported it, the mouse mapped through
// the letterbox. Every wait sleeps in SDL's event wait; nothing spins.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/clock.h"
#include "platform/input/key_queue.h"
#include "platform/options.h"
#include "platform/input/pointer.h"
#include "platform/runtime.h"
#include "platform/input/script_player.h"
#include "platform/input/sdl_keys.h"
#include "platform/surface/surface.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60;
constexpr double PUMP_EVERY_MS = 8;      // events are looked at this often while drawing
constexpr double PRESENT_EVERY_MS = 33;  // and the picture shown at least this often
constexpr double SNAP_AFTER_MS = 400;    // a resized window is put back to 4:3 once resizing stops
constexpr double never = std::numeric_limits<double>::infinity();

struct sdl_state {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;    // the mode's pixels
    SDL_Texture* scaled = nullptr;   // the same, a whole number of times larger
    bool targets = true;             // the renderer can draw into textures
    int frame_w = 0, frame_h = 0, scaled_w = 0, scaled_h = 0;
    std::vector<uint32_t> rgb;
    // What was last sent to the screen: pixels, colours, pointer and place.
    std::vector<uint8_t> shown_pixels;
    uint32_t shown_palette[256] = {};
    int shown_pointer[3] = {-1, -1, -1};
    SDL_Rect shown_at{0, 0, 0, 0};
    SDL_Rect picture{0, 0, 1, 1};    // where the picture stands in the output
    bool fullscreen = true;
    int window_w = 960, window_h = 720;   // the size in a window
    bool dirty = false;              // something asks for a fresh present
    double snap_due = never;
    double last_pump = -1e9, last_present = -1e9, last_sync = 0;
    Uint64 start = 0, freq = 1;
    std::string error;
};

sdl_state sdl;
std::mutex alive_mutex;   // the signal thread may wake us while we close
bool alive = false;
Uint32 wake_event = 0;

double real_ms() {
    return static_cast<double>(SDL_GetPerformanceCounter() - sdl.start) * 1000.0 / static_cast<double>(sdl.freq);
}

void release_textures() {
    if (sdl.scaled) SDL_DestroyTexture(sdl.scaled);
    if (sdl.frame) SDL_DestroyTexture(sdl.frame);
    sdl.scaled = sdl.frame = nullptr;
    sdl.frame_w = sdl.frame_h = sdl.scaled_w = sdl.scaled_h = 0;
}

// The largest 4:3 rectangle centred in the output.
void place_picture(int out_w, int out_h) {
    int w = out_w, h = out_w * 3 / 4;
    if (h > out_h) {
        h = out_h;
        w = out_h * 4 / 3;
    }
    sdl.picture = {(out_w - w) / 2, (out_h - h) / 2, std::max(w, 1), std::max(h, 1)};
}

bool ensure_textures(int w, int h) {
    if (!sdl.frame || sdl.frame_w != w || sdl.frame_h != h) {
        release_textures();
        sdl.frame = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!sdl.frame) return false;
        sdl.frame_w = w;
        sdl.frame_h = h;
        sdl.rgb.assign(static_cast<size_t>(w) * h, 0);
    }
    // Sharp pixels at any size: a whole-number nearest-neighbour upscale
    // per axis, then a smooth scale of what is left to the 4:3 frame.
    int kx = std::max(1, sdl.picture.w / w), ky = std::max(1, sdl.picture.h / h);
    if (sdl.targets && (!sdl.scaled || sdl.scaled_w != kx * w || sdl.scaled_h != ky * h)) {
        if (sdl.scaled) SDL_DestroyTexture(sdl.scaled);
        sdl.scaled = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kx * w, ky * h);
        if (sdl.scaled) {
            sdl.scaled_w = kx * w;
            sdl.scaled_h = ky * h;
            SDL_SetTextureScaleMode(sdl.scaled, SDL_ScaleModeLinear);
            SDL_SetTextureScaleMode(sdl.frame, SDL_ScaleModeNearest);
        } else {
            sdl.targets = false;
        }
    }
    if (!sdl.targets) SDL_SetTextureScaleMode(sdl.frame, SDL_ScaleModeLinear);
    return true;
}

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A program that only polls (the drawing board waiting for the mouse) asks
// for frame after frame of the same picture; sending those would keep a core
// busy scaling unchanged pixels. Remembers the picture when it has changed.
bool picture_unchanged(const surface_view& view) {
    size_t n = static_cast<size_t>(view.width) * view.height;
    int pointer[3] = {pointer_visible() ? 1 : 0, 0, 0};
    pointer_position(&pointer[1], &pointer[2]);
    bool same = sdl.shown_pixels.size() == n && same_rect(sdl.picture, sdl.shown_at) &&
                std::memcmp(sdl.shown_pixels.data(), view.pixels, n) == 0 &&
                std::memcmp(sdl.shown_palette, view.palette, sizeof sdl.shown_palette) == 0 &&
                std::memcmp(sdl.shown_pointer, pointer, sizeof pointer) == 0;
    if (!same) {
        sdl.shown_pixels.assign(view.pixels, view.pixels + n);
        std::memcpy(sdl.shown_palette, view.palette, sizeof sdl.shown_palette);
        std::memcpy(sdl.shown_pointer, pointer, sizeof pointer);
        sdl.shown_at = sdl.picture;
    }
    return same;
}

void present() {
    if (!sdl.renderer) return;
    bool forced = sdl.dirty;
    sdl.dirty = false;
    sdl.last_present = real_ms();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &out_w, &out_h);
    place_picture(out_w, out_h);

    surface_view view = surface_current();
    bool have_picture = view.width > 0 && view.height > 0 && ensure_textures(view.width, view.height);
    if (have_picture && !forced && picture_unchanged(view)) return;
    if (have_picture) {
        size_t n = static_cast<size_t>(view.width) * view.height;
        for (size_t i = 0; i < n; ++i) sdl.rgb[i] = view.palette[view.pixels[i]];
        pointer_paint(sdl.rgb.data(), view.width, view.height, view.width);
    }
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    if (have_picture) {
        SDL_UpdateTexture(sdl.frame, nullptr, sdl.rgb.data(), view.width * 4);
        if (sdl.targets && sdl.scaled) {
            SDL_SetRenderTarget(sdl.renderer, sdl.scaled);
            SDL_RenderCopy(sdl.renderer, sdl.frame, nullptr, nullptr);
            SDL_SetRenderTarget(sdl.renderer, nullptr);
            SDL_RenderCopy(sdl.renderer, sdl.scaled, nullptr, &sdl.picture);
        } else {
            SDL_RenderCopy(sdl.renderer, sdl.frame, nullptr, &sdl.picture);
        }
    }
    SDL_RenderPresent(sdl.renderer);
}

// A window position in the mode's pixels, through the letterbox.
void to_mode_pixels(int wx, int wy, int* x, int* y) {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    SDL_GetWindowSize(sdl.window, &win_w, &win_h);
    SDL_GetRendererOutputSize(sdl.renderer, &out_w, &out_h);
    place_picture(out_w, out_h);
    surface_view view = surface_current();
    int mw = view.width > 0 ? view.width : 640, mh = view.height > 0 ? view.height : 350;
    double ox = static_cast<double>(wx) * out_w / std::max(win_w, 1) - sdl.picture.x;
    double oy = static_cast<double>(wy) * out_h / std::max(win_h, 1) - sdl.picture.y;
    *x = std::clamp(static_cast<int>(std::floor(ox * mw / sdl.picture.w)), 0, mw - 1);
    *y = std::clamp(static_cast<int>(std::floor(oy * mh / sdl.picture.h)), 0, mh - 1);
}

// The screen the window is on.
SDL_Rect display_bounds() {
    SDL_Rect r{0, 0, 1024, 768};
    int index = sdl.window ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
    SDL_GetDisplayBounds(index < 0 ? 0 : index, &r);
    return r;
}

void set_fullscreen(bool on) {
    sdl.fullscreen = on;
    if (on) {
        // Covering the screen first keeps it covered where no window
        // manager carries out the full-screen request (a bare X server).
        SDL_Rect r = display_bounds();
        SDL_SetWindowPosition(sdl.window, r.x, r.y);
        SDL_SetWindowSize(sdl.window, r.w, r.h);
        SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(sdl.window, 0);
        SDL_SetWindowSize(sdl.window, sdl.window_w, sdl.window_h);
        SDL_SetWindowPosition(sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // A child's banging cannot switch away from a full-screen program.
    SDL_SetWindowKeyboardGrab(sdl.window, on ? SDL_TRUE : SDL_FALSE);
    sdl.dirty = true;
}

// Puts a resized window back to 4:3 inside the size it was given.
void snap_window() {
    sdl.snap_due = never;
    if (sdl.fullscreen) return;
    Uint32 flags = SDL_GetWindowFlags(sdl.window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl.window, &w, &h);
    int nw = w, nh = h;
    if (w * 3 > h * 4) nw = h * 4 / 3;
    else nh = w * 3 / 4;
    if (std::abs(nw - w) > 1 || std::abs(nh - h) > 1) SDL_SetWindowSize(sdl.window, nw, nh);
}

void handle_keyboard(const SDL_Event& e) {
    switch (queue_keyboard_event(e)) {
    case keyboard_action::toggle_fullscreen: set_fullscreen(!sdl.fullscreen); break;
    case keyboard_action::ctrl_break: ctrl_break_noticed(); break;
    case keyboard_action::none: break;
    }
}

void handle_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: platform_quit(0);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: platform_quit(0);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!sdl.fullscreen) sdl.snap_due = real_ms() + SNAP_AFTER_MS;
            sdl.dirty = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: sdl.dirty = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: handle_keyboard(e); break;
    case SDL_MOUSEMOTION: {
        int x, y;
        to_mode_pixels(e.motion.x, e.motion.y, &x, &y);
        pointer_move(x, y);
        if (pointer_visible()) sdl.dirty = true;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT    ? POINTER_LEFT
                     : e.button.button == SDL_BUTTON_RIGHT ? POINTER_RIGHT
                     : e.button.button == SDL_BUTTON_MIDDLE ? POINTER_MIDDLE
                                                             : 0;
        if (button == 0) break;
        int x, y;
        to_mode_pixels(e.button.x, e.button.y, &x, &y);
        pointer_move(x, y);
        pointer_button(button, e.type == SDL_MOUSEBUTTONDOWN);
        if (pointer_visible()) sdl.dirty = true;
        break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        release_textures();
        sdl.dirty = true;
        break;
    default: break;
    }
}

void pump() {
    sdl.last_pump = real_ms();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    if (real_ms() >= sdl.snap_due) snap_window();
    honour_termination();
}

// Sleeps in SDL's event wait until real time reaches until_ms (for ever when
// infinite) or an event comes, handling whatever came.
void wait_some(double until_ms) {
    double wake = std::min(until_ms, sdl.snap_due);
    double left = wake - real_ms();
    SDL_Event e;
    bool got;
    if (std::isinf(left)) got = SDL_WaitEvent(&e) != 0;
    else if (left > 0) got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left))) != 0;
    else got = false;
    if (got) handle_event(e);
    pump();
    if (sdl.dirty) present();
}

void sleep_until_real(double t) {
    while (real_ms() < t) wait_some(t);
}

const char* open_window() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdl.error = SDL_GetError();
        return sdl.error.c_str();
    }
    // Without a display SDL falls back to drawing nowhere; a child would face
    // a program that talks but shows nothing. Only on request, then.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdl.error = "no display to show a window on";
        return sdl.error.c_str();
    }
    sdl.freq = SDL_GetPerformanceFrequency();
    sdl.start = SDL_GetPerformanceCounter() - static_cast<Uint64>(clock_now_ms() * static_cast<double>(sdl.freq) / 1000);
    wake_event = SDL_RegisterEvents(1);
    sdl.fullscreen = !options().window;

    // A window of a comfortable 4:3 size for the screen it opens on.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        int h = std::max(480, std::min(usable.h * 4 / 5, usable.w * 3 / 4 * 4 / 5));
        h -= h % 3;
        sdl.window_h = h;
        sdl.window_w = h * 4 / 3;
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = sdl.window_w, h = sdl.window_h;
    if (sdl.fullscreen) {   // created covering the screen, as set_fullscreen explains
        SDL_Rect r = display_bounds();
        x = r.x;
        y = r.y;
        w = r.w;
        h = r.h;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (sdl.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.window = SDL_CreateWindow("VOXAMELO for NUMBERS", x, y, w, h, flags);
    if (!sdl.window) {
        sdl.error = SDL_GetError();
        return sdl.error.c_str();
    }
    SDL_SetWindowMinimumSize(sdl.window, 320, 240);
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer) {
        sdl.error = SDL_GetError();
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        return sdl.error.c_str();
    }
    SDL_RendererInfo info;
    sdl.targets = SDL_GetRendererInfo(sdl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
    if (sdl.fullscreen) SDL_SetWindowKeyboardGrab(sdl.window, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);   // the program draws its own pointer when it wants one
    SDL_StartTextInput();
    {
        std::lock_guard<std::mutex> lock(alive_mutex);
        alive = true;
    }
    present();
    return nullptr;
}

void after_work() {
    double now = clock_now_ms();
    if (now - sdl.last_sync < 1.0) return;   // most drawing calls stop here
    sdl.last_sync = now;
    honour_termination();
    if (!sdl.renderer) return;
    double real = real_ms();
    if (now < real) clock_advance_to(real);   // a slow host: the clock follows real time
    if (clock_now_ms() - real > FRAME_MS) {
        present();
        pump();
        sleep_until_real(clock_now_ms());
    } else if (real - sdl.last_pump >= PUMP_EVERY_MS) {
        pump();
        if (real - sdl.last_present >= PRESENT_EVERY_MS || sdl.dirty) present();
    }
}

void pass_time(double ms) {
    if (!sdl.renderer) {
        clock_advance_to(clock_now_ms() + ms);
        return;
    }
    clock_advance_to(real_ms());
    double target = clock_now_ms() + ms;
    present();
    for (;;) {
        double real = real_ms();
        double t = std::min(real, target);
        clock_advance_to(t);
        script_run_due(t);
        if (real >= target) break;
        wait_some(std::min(target, script_next_deadline()));
    }
    clock_advance_to(target);
}

void wait_for_key() {
    if (!sdl.renderer) return;
    present();
    pump();
    while (key_queue_empty()) {
        clock_advance_to(real_ms());
        if (script_loaded()) {
            double due = script_block_due(clock_now_ms());   // a used-up script ends the run here
            if (due <= clock_now_ms()) {
                script_deliver_next(clock_now_ms());
                continue;
            }
            wait_some(due);
        } else {
            wait_some(never);
        }
    }
    clock_advance_to(real_ms());
}

void poll() {
    if (!sdl.renderer) return;
    if (real_ms() - sdl.last_pump >= 2) pump();
}

void close() {
    {
        std::lock_guard<std::mutex> lock(alive_mutex);
        alive = false;
    }
    release_textures();
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    SDL_Quit();
}

void present_now() { present(); }

const backend the_backend = {open_window, after_work, pass_time, wait_for_key, poll, present_now, close};

}  // namespace

const backend& sdl_backend() { return the_backend; }

void wake_backend() {
    std::lock_guard<std::mutex> lock(alive_mutex);
    if (!alive) return;
    SDL_Event e{};
    e.type = wake_event;
    SDL_PushEvent(&e);
}
