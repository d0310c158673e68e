// What sits under the console and the clock: a real window (sdl), a browser
// page (web, in the browser build) or nothing at all (headless). The console and the pacing are written once over this.
#pragma once

struct backend {
    // Opens the window: null on success, else the reason (SDL's error text).
    const char* (*open_window)();
    // The emulated clock moved on by drawing or polling: present, sleep or
    // pump events as needed to keep it in step with real time.
    void (*after_work)();
    // Lets ms of emulated time pass (a delay, a sound), keys queued meanwhile.
    void (*pass_time)(double ms);
    // Returns once a key is queued.
    void (*wait_for_key)();
    // A key poll: fetch pending input without waiting.
    void (*poll)();
    // Shows the picture now.
    void (*present)();
    void (*close)();
    // Wakes the backend from a sleep for events; called from the signal
    // thread, so it must be safe there (and may do nothing).
    void (*wake)();
};

// The backends this build has, by name: the first is the build's default.
struct backend_entry {
    const char* name;
    const backend& (*get)();
};
// Made by the build from the backend folders it compiles.
extern const backend_entry backend_table[];
extern const int backend_count;
// The backend named name, or null when this build has none by that name.
const backend* find_backend(const char* name);

// Always built: the default before a backend is chosen, and under --headless.
const backend& headless_backend();
// The one in use; headless until platform_start chooses.
const backend& active_backend();
void set_active_backend(const backend& b);
