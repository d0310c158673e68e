// A real window through SDL2: the picture at a true 4:3 whatever the mode's
// pixel shape, the keyboard as the PC reported it, the mouse mapped through
// the letterbox. Every wait sleeps in SDL's event wait; nothing spins. Only
// what changed is scaled into the window's pixels, at most 60 times a second.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_outputs.h"
#include "platform/backends/backend.h"
#include "platform/backends/real_time/real_time.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/backends/sdl/wayland_quiet.h"
#include "platform/backends/sdl/x11_resizes.h"
#include "platform/console/key_reads.h"
#include "platform/input/key_queue.h"
#include "platform/input/pointer.h"
#include "platform/input/script_player.h"
#include "platform/input/touch.h"
#include "platform/run/clock.h"
#include "platform/run/options.h"
#include "platform/run/runtime.h"
#include "platform/surface/picture_presenter.h"
#include "platform/surface/surface.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60;
constexpr double PUMP_EVERY_MS = 8;    // events are looked at this often while drawing
constexpr double SNAP_AFTER_MS = 400;  // a resized window is put back to 4:3 once resizing stops
// While the window is being resized, what it shows is drawn again once the
// size has held this long: a storm of resizes is drawn once, not at every step.
constexpr double SETTLE_AFTER_RESIZE_MS = 40;
// The period adapters showed 60 pictures a second; more would show nothing new.
constexpr double MIN_PRESENT_GAP_MS = 1000.0 / 60;
// Presents may take at most this share of the time; a slow one (a huge
// window on a slow machine) spaces out the next ones instead of slowing the
// program's pace.
constexpr double PRESENT_SHARE = 0.25;
// Lagging behind real time by a moment (a slow present) is made up by
// sleeping less later; lagging by more means the host is too slow, and the
// clock follows real time rather than rushing to catch up.
constexpr double CATCH_UP_MS = 250;
constexpr double never = std::numeric_limits<double>::infinity();

struct sdl_state {
    SDL_Window* window = nullptr;
    // The window's own pixels, and their size (the output, in pixels).
    SDL_Surface* screen = nullptr;
    int screen_w = 0, screen_h = 0;
    // 32-bit pixels to draw in when the window's are not (blitted across).
    SDL_Surface* staging = nullptr;
    picture_presenter presenter;              // what the window shows, drawn again where it changed
    bool pending = false;                     // the picture may have changed since the last present
    double next_present = 0;                  // no present before this (real ms)
    double refresh_gap = MIN_PRESENT_GAP_MS;  // one refresh of the display, at least MIN_PRESENT_GAP_MS
    double present_gap = MIN_PRESENT_GAP_MS;
    bool fullscreen = true;
    int window_w = 960, window_h = 720;  // the size in a window
    double snap_due = never;
    double settled = 0;  // a resize's size has held from this moment on
    double last_pump = -1e9, last_sync = 0;
    Uint64 start = 0, freq = 1;
    std::string error;
};

sdl_state sdl;
std::mutex alive_mutex;  // the signal thread may wake us while we close
bool alive = false;
Uint32 wake_event = 0;

double real_ms() {
    return static_cast<double>(SDL_GetPerformanceCounter() - sdl.start) * 1000.0 / static_cast<double>(sdl.freq);
}

void release_staging() {
    if (sdl.staging) SDL_FreeSurface(sdl.staging);
    sdl.staging = nullptr;
}

// The window's pixels, fetched again after a resize; false when it has none.
bool ensure_screen() {
    SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
    if (!s) return false;
    if (s != sdl.screen || s->w != sdl.screen_w || s->h != sdl.screen_h) {
        sdl.screen = s;
        sdl.screen_w = s->w;
        sdl.screen_h = s->h;
        sdl.presenter.forget_screen();
        release_staging();
        if (s->format->BytesPerPixel != 4) {
            sdl.staging = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!sdl.staging) return false;
        }
    }
    return true;
}

// A finger's controls are sized in CSS pixels (a 96th of an inch): the
// display's density, as far as it is known.
double pixels_per_css_px() {
    float dpi = 0;
    int index = sdl.window ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
    if (SDL_GetDisplayDPI(index < 0 ? 0 : index, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 1;
    int win_w = 1, out_w = 1, h = 0;
    SDL_GetWindowSize(sdl.window, &win_w, &h);
    SDL_GetWindowSizeInPixels(sdl.window, &out_w, &h);
    return std::clamp(dpi / 96.0, 1.0, 4.0) * out_w / std::max(win_w, 1);
}

// Where the pixels are drawn: the window's own, or the staging copy.
SDL_Surface* target() { return sdl.staging ? sdl.staging : sdl.screen; }

// Sends the changed parts of the picture to the window: the mode's pixels
// (and the pointer) compared with what the window shows, and only the
// rectangles that differ enlarged and sent. Returns whether anything was sent.
bool show_changes() {
    if (!ensure_screen()) return false;
    SDL_Surface* t = target();
    auto map = [](uint32_t c, const void* format) {
        return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), static_cast<Uint8>(c >> 16),
                          static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
    };
    touch_set_output(sdl.screen_w, sdl.screen_h, pixels_per_css_px());
    if (!sdl.presenter.prepare(surface_current(), sdl.screen_w, sdl.screen_h, map, t->format, pointer_overlay_now(),
                               &touch_overlay()))
        return false;

    if (SDL_MUSTLOCK(t) && SDL_LockSurface(t) != 0) return false;
    const std::vector<pixel_rect> drawn =
        sdl.presenter.draw(static_cast<uint32_t*>(t->pixels), t->pitch / 4, SDL_MapRGB(t->format, 0, 0, 0));
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    std::vector<SDL_Rect> sent;
    for (const pixel_rect& r : drawn) sent.push_back({r.x, r.y, r.w, r.h});
    if (sdl.staging)
        for (SDL_Rect r : sent) {
            SDL_Rect to = r;
            SDL_BlitSurface(sdl.staging, &r, sdl.screen, &to);
        }
    if (!sent.empty() && SDL_UpdateWindowSurfaceRects(sdl.window, sent.data(), static_cast<int>(sent.size())) != 0) {
        sdl.screen = nullptr;  // gone with a resize: fetched and drawn whole next time
        sdl.pending = true;
    }
    return true;
}

// Shows what changed, at most once a present gap; until then the change
// waits (pending) and the event wait wakes for it.
void present() {
    if (!sdl.window) return;
    double now = real_ms();
    if (now < sdl.next_present || now < sdl.settled) {
        sdl.pending = true;
        return;
    }
    sdl.pending = false;
    if (!ensure_screen()) return;  // not counted: the first one sets up shared memory
    double start = real_ms();
    if (!show_changes()) return;
    double cost = real_ms() - start;
    sdl.present_gap = std::max(sdl.refresh_gap, cost / PRESENT_SHARE);
    sdl.next_present = now + sdl.present_gap;
}

// A window position in the mode's pixels, through the letterbox.
void to_mode_pixels(int wx, int wy, int* x, int* y) {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    SDL_GetWindowSize(sdl.window, &win_w, &win_h);
    SDL_GetWindowSizeInPixels(sdl.window, &out_w, &out_h);
    const pixel_rect picture = letterbox_4_3(out_w, out_h);
    surface_view view = surface_current();
    int mw = view.width > 0 ? view.width : 640, mh = view.height > 0 ? view.height : 350;
    double ox = static_cast<double>(wx) * out_w / std::max(win_w, 1) - picture.x;
    double oy = static_cast<double>(wy) * out_h / std::max(win_h, 1) - picture.y;
    *x = std::clamp(static_cast<int>(std::floor(ox * mw / picture.w)), 0, mw - 1);
    *y = std::clamp(static_cast<int>(std::floor(oy * mh / picture.h)), 0, mh - 1);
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
    sdl.presenter.repaint();
    sdl.pending = true;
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
    if (w * 3 > h * 4)
        nw = h * 4 / 3;
    else
        nh = w * 3 / 4;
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
            sdl.settled = real_ms() + SETTLE_AFTER_RESIZE_MS;
            sdl.presenter.repaint();
            sdl.pending = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            sdl.presenter.repaint();
            sdl.pending = true;
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: handle_keyboard(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A finger on a touch screen: the touch controls and rules take it
        // (SDL's own mouse made of it is left out below).
        int out_w = 1, out_h = 1;
        SDL_GetWindowSizeInPixels(sdl.window, &out_w, &out_h);
        const touch_phase phase = e.type == SDL_FINGERDOWN ? touch_phase::down
                                  : e.type == SDL_FINGERUP ? touch_phase::up
                                                           : touch_phase::move;
        touch_finger(static_cast<long long>(e.tfinger.fingerId), phase, static_cast<int>(e.tfinger.x * out_w),
                     static_cast<int>(e.tfinger.y * out_h), real_ms());
        sdl.pending = true;
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        int x, y;
        to_mode_pixels(e.motion.x, e.motion.y, &x, &y);
        pointer_move(x, y);
        if (pointer_visible()) sdl.pending = true;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = e.button.button == SDL_BUTTON_LEFT     ? POINTER_LEFT
                     : e.button.button == SDL_BUTTON_RIGHT  ? POINTER_RIGHT
                     : e.button.button == SDL_BUTTON_MIDDLE ? POINTER_MIDDLE
                                                            : 0;
        if (button == 0) break;
        int x, y;
        to_mode_pixels(e.button.x, e.button.y, &x, &y);
        pointer_move(x, y);
        pointer_button(button, e.type == SDL_MOUSEBUTTONDOWN);
        if (pointer_visible()) sdl.pending = true;
        break;
    }
    default: break;
    }
}

// SDL walks its whole queue for each exposure and resize it adds, to drop
// older ones: in a storm of resizes (the window's edge crossing the pointer
// each time) a queue of crossings and motions makes that slow. Crossings
// mean nothing here, and of motions only the newest position counts.
int SDLCALL keep_queue_short(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_ENTER || e->window.event == SDL_WINDOWEVENT_LEAVE))
        return 0;
    if (e->type == SDL_MOUSEMOTION) SDL_FlushEvent(SDL_MOUSEMOTION);
    return 1;
}

void pump() {
    sdl.last_pump = real_ms();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    if (touch_tick(real_ms())) sdl.pending = true;
    touch_deliver();
    if (real_ms() >= sdl.snap_due) snap_window();
    honour_termination();
}

// Sleeps in SDL's event wait until real time reaches until_ms (for ever when
// infinite) or an event comes, handling whatever came.
void wait_some(double until_ms) {
    double wake = std::min(until_ms, sdl.snap_due);
    if (sdl.pending) wake = std::min(wake, std::max(sdl.next_present, sdl.settled));
    wake = std::min(wake, real_ms() + touch_wake_in_ms(real_ms()));
    double left = wake - real_ms();
    SDL_Event e;
    bool got;
    if (std::isinf(left))
        got = SDL_WaitEvent(&e) != 0;
    else if (left > 0)
        got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left))) != 0;
    else
        got = false;
    if (got) handle_event(e);
    pump();
    if (sdl.pending && real_ms() >= std::max(sdl.next_present, sdl.settled)) present();
}

void sleep_until_real(double t) {
    while (real_ms() < t) wait_some(t);
}

const char* open_window() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    quiet_wayland_without_display();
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
    // On X11, the window's own pixels (shared memory with the server) rather
    // than a texture: without a graphics card a texture means a software
    // OpenGL drawing the whole window for every change, and a second window
    // made for it. Other systems (Wayland) have only the texture way, which
    // SDL then takes. SDL_FRAMEBUFFER_ACCELERATION in the environment still
    // chooses otherwise.
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.freq = SDL_GetPerformanceFrequency();
    sdl.start =
        SDL_GetPerformanceCounter() - static_cast<Uint64>(clock_now_ms() * static_cast<double>(sdl.freq) / 1000);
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
    if (sdl.fullscreen) {  // created covering the screen, as set_fullscreen explains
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
    coalesce_window_resizes(sdl.window);
    SDL_SetEventFilter(keep_queue_short, nullptr);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(sdl.window, &mode) == 0 && mode.refresh_rate > 0)
        sdl.refresh_gap = std::max(MIN_PRESENT_GAP_MS, 1000.0 / mode.refresh_rate);
    if (sdl.fullscreen) SDL_SetWindowKeyboardGrab(sdl.window, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer when it wants one
    SDL_StartTextInput();
    {
        std::lock_guard<std::mutex> lock(alive_mutex);
        alive = true;
    }
    return nullptr;
}

void after_work() {
    double now = clock_now_ms();
    if (now - sdl.last_sync < 1.0) return;  // most drawing calls stop here
    sdl.last_sync = now;
    honour_termination();
    if (!sdl.window) return;
    double real = real_ms();
    if (real - now > CATCH_UP_MS) clock_advance_to(real - CATCH_UP_MS);  // a slow host
    if (clock_now_ms() - real > FRAME_MS) {
        present();
        pump();
        sleep_until_real(clock_now_ms());
    } else {
        if (real - sdl.last_pump >= PUMP_EVERY_MS) pump();
        if (real >= sdl.next_present) present();
    }
}

const real_time_host sdl_time = {
    real_ms,
    wait_some,
    present,
    [] { wait_some(never); },
};

void pass_time(double ms) {
    if (!sdl.window) {
        clock_advance_to(clock_now_ms() + ms);
        return;
    }
    real_time_pass(sdl_time, ms);
}

void wait_for_key() {
    if (!sdl.window) return;
    present();
    pump();
    real_time_wait_for_key(sdl_time);
}

void poll() {
    if (!sdl.window) return;
    if (real_ms() - sdl.last_pump >= 2) pump();
}

void close() {
    {
        std::lock_guard<std::mutex> lock(alive_mutex);
        alive = false;
    }
    release_staging();
    if (sdl.window) SDL_DestroyWindow(sdl.window);  // the window's pixels go with it
    sdl.window = nullptr;
    sdl.screen = nullptr;
    if (audio_left_hanging())
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    else
        SDL_Quit();
}

void present_now() { present(); }

void wake() {
    std::lock_guard<std::mutex> lock(alive_mutex);
    if (!alive) return;
    SDL_Event e{};
    e.type = wake_event;
    SDL_PushEvent(&e);
}

const backend the_backend = {open_window, after_work, pass_time, wait_for_key,     poll,
                             present_now, close,      wake,      sdl_audio_output, false};

}  // namespace

const backend& sdl_backend() { return the_backend; }
