// What a backend with a real clock (a window, a page) does while the program
// waits: the emulated clock follows real time, and the key script's items
// arrive as they fall due. The backend says how it tells the time, sleeps
// (serving its events meanwhile) and shows the picture.
#pragma once

struct real_time_host {
    double (*now)();                 // real milliseconds since the start
    void (*sleep_until)(double ms);  // until then, or sooner when an event comes
    void (*present)();               // the picture as it stands, on the screen
    void (*idle)();                  // no key, no script: wait for the next event
};

// ms of emulated time, passed in step with real time.
void real_time_pass(const real_time_host& host, double ms);

// Until a key is queued.
void real_time_wait_for_key(const real_time_host& host);
