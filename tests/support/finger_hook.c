/* A test's fingers for the real window: preloaded into the program
 * (LD_PRELOAD), it reads lines from the FIFO named by VOX_FINGER_FIFO and
 * puts finger events into SDL's own queue, as SDL does for a touch screen:
 *   down ID X Y | move ID X Y | up ID X Y   X, Y from 0 to 1 across the window
 *   wait MS                                  a pause between two events
 * For the first finger down SDL also makes mouse events of it, marked as
 * coming from touch (SDL_TOUCH_MOUSEID); they are sent too, so that the
 * program is seen to leave them alone. No X server here has a touch device
 * (no uinput to make one), so this is how finger events reach the window.
 * Never part of the shipped program. */
#include <SDL.h>

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const SDL_TouchID touch_device = 7;

static SDL_FingerID mouse_finger = -1; /* the finger SDL turns into the mouse */

static void push_mouse(Uint32 type, float x, float y, Uint32 window_id) {
    SDL_Window* w = SDL_GetWindowFromID(window_id);
    int ww = 1, wh = 1;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.timestamp = SDL_GetTicks();
        e.motion.windowID = window_id;
        e.motion.which = SDL_TOUCH_MOUSEID;
        e.motion.x = (int)(x * ww);
        e.motion.y = (int)(y * wh);
    } else {
        e.button.timestamp = SDL_GetTicks();
        e.button.windowID = window_id;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = (int)(x * ww);
        e.button.y = (int)(y * wh);
    }
    SDL_PushEvent(&e);
}

static void push_finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    const Uint32 window_id = focus ? SDL_GetWindowID(focus) : 0;
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = touch_device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    e.tfinger.windowID = window_id;
    SDL_PushEvent(&e);
    /* SDL's mouse made of the first finger, after the finger's own event. */
    if (type == SDL_FINGERDOWN && mouse_finger < 0) mouse_finger = id;
    if (id != mouse_finger) return;
    push_mouse(SDL_MOUSEMOTION, x, y, window_id);
    if (type == SDL_FINGERDOWN) push_mouse(SDL_MOUSEBUTTONDOWN, x, y, window_id);
    if (type == SDL_FINGERUP) {
        push_mouse(SDL_MOUSEBUTTONUP, x, y, window_id);
        mouse_finger = -1;
    }
}

static void* read_fingers(void* path) {
    for (;;) { /* the writer may close and open again */
        FILE* in = fopen((const char*)path, "r");
        if (!in) return NULL;
        char line[128];
        while (fgets(line, sizeof line, in)) {
            char what[16];
            long long id = 0;
            float x = 0, y = 0;
            long ms = 0;
            if (sscanf(line, "wait %ld", &ms) == 1) {
                struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
                nanosleep(&t, NULL);
            } else if (sscanf(line, "%15s %lld %f %f", what, &id, &x, &y) == 4) {
                Uint32 type = strcmp(what, "down") == 0   ? SDL_FINGERDOWN
                              : strcmp(what, "move") == 0 ? SDL_FINGERMOTION
                              : strcmp(what, "up") == 0   ? SDL_FINGERUP
                                                          : 0;
                if (type) push_finger(type, (SDL_FingerID)id, x, y);
            }
        }
        fclose(in);
    }
}

__attribute__((constructor)) static void start_fingers(void) {
    const char* path = getenv("VOX_FINGER_FIFO");
    if (!path || !*path) return;
    static char kept[4096];
    snprintf(kept, sizeof kept, "%s", path);
    pthread_t thread;
    if (pthread_create(&thread, NULL, read_fingers, kept) == 0) pthread_detach(thread);
}
