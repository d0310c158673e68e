// What sits under the console and the clock: a real window (sdl), a browser
// page (web, in the browser build) or nothing at all (headless). The console
// and the pacing are written once over this; the sound goes to the output
// the backend hands out (audio_output.h).
#pragma once

struct audio_output;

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
    // Where the sound goes: a device, the page's, or the virtual output
    // (null: none, before a backend is chosen).
    const audio_output& (*audio)();
    // No window and no devices (headless): the machine's microphone is not opened.
    bool headless;
};

// The one in use: platform_start chooses it (backends/headless chooses
// headless for what runs without the start).
const backend& active_backend();
void set_active_backend(const backend& b);
